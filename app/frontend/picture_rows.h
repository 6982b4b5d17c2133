#pragma once
// The picture of the sky and the backdrop, split into bands of rows for showing it cheaply.
// Its rows are copied, but for those the world hides; while a tint changes (slow motion fading
// in or out) they are drawn, and much of the picture is rows of one colour all across: the
// sky's gradient above, the haze over the far plain below. Runs of such rows are drawn as flat
// bands whose colour runs from the bottom to the top, which a software renderer fills about as
// fast as it clears; only the rows with something in them (hills, mountains, clouds) are read
// from the picture, which costs it several times as much per pixel.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace app {

struct PictureBand {
    int firstRow = 0;  ///< from the bottom of the picture (row 0), as OpenGL reads it
    int rows = 0;
    /// True for rows that are each of one colour all across, drawn as a band whose colour goes
    /// linearly from `bottom` to `top`; false for rows to be read from the picture.
    bool flat = false;
    /// A flat band's colours (RGBA, 0 to 1) at its bottom and top edges: interpolated at the
    /// centre of each row they give that row's colour to within kFlatTolerance.
    glm::vec4 bottom{0}, top{0};
};

/// How far (in levels of 0 to 255) a flat band's interpolated colour may be from a row's own.
constexpr float kFlatTolerance = 0.75f;

/// What the bands need to know of each row of a picture: whether it is one colour all across,
/// and that colour. Read a few rows at a time, as a picture drawn in strips comes in.
class PictureRows {
public:
    /// Forgets every row; the picture has `height` rows.
    void Reset(int height);
    /// Reads rows `first` to `first + count − 1` from `rgba` (those rows only, from the bottom,
    /// `width` RGBA pixels each, no padding).
    void Read(const std::uint8_t* rgba, int width, int first, int count);
    /// The bands of the rows read (rows not read count as not flat); see SplitIntoBands.
    std::vector<PictureBand> Bands() const;

private:
    std::vector<bool> flat_;
    std::vector<glm::vec4> colors_;  // levels 0..255 of each row's first pixel
};

/// Splits a picture of `width` × `height` RGBA pixels (`rgba`, rows from the bottom, 4 bytes a
/// pixel, no padding) into bands that cover every row once, bottom to top: neighbouring rows
/// that are not flat go into one band, and runs of flat rows into as few flat bands as keep
/// within kFlatTolerance of every row.
std::vector<PictureBand> SplitIntoBands(const std::uint8_t* rgba, int width, int height);

/// Rows from `first` up to (not including) `end`, from the bottom of the screen.
struct RowSpan {
    int first = 0, end = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

/// The rows of a screen of `size` pixels that an opaque box hides from edge to edge: the unit
/// cubes placed by `models`, seen through `viewProjection`. The sky need not be drawn there, for
/// the box is drawn over every pixel of them. A row counts only when one box alone spans it with
/// a pixel to spare at both ends; a box that reaches behind the camera or beyond the far plane
/// counts for nothing. Sorted, apart and not touching.
std::vector<RowSpan> RowsHiddenByBoxes(const std::vector<glm::mat4>& models, const glm::mat4& viewProjection,
                                       glm::ivec2 size);

/// `bands` without the rows of `hidden` (sorted, apart): each band cut into the parts between
/// them, a flat part keeping the colours its rows had.
std::vector<PictureBand> WithoutRows(const std::vector<PictureBand>& bands,
                                     const std::vector<RowSpan>& hidden);

}  // namespace app
