#pragma once
// The picture of the sky and the backdrop, split into bands of rows for showing it cheaply.
// Much of it is rows of one colour all across: the sky's gradient above, the haze over the far
// plain below. Runs of such rows are drawn as flat bands whose colour runs from the bottom to
// the top, which a software renderer fills about as fast as it clears; only the rows with
// something in them (hills, mountains, clouds) are read from the picture, which costs it
// several times as much per pixel.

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

/// Splits a picture of `width` × `height` RGBA pixels (`rgba`, rows from the bottom, 4 bytes a
/// pixel, no padding) into bands that cover every row once, bottom to top: neighbouring rows
/// that are not flat go into one band, and runs of flat rows into as few flat bands as keep
/// within kFlatTolerance of every row.
std::vector<PictureBand> SplitIntoBands(const std::uint8_t* rgba, int width, int height);

}  // namespace app
