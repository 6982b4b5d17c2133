#pragma once
// The picture of the sky and the backdrop, split into bands of rows for showing it cheaply.
// Much of it is rows of one colour all across: the sky's gradient above, the haze over the far
// plain below. Such rows are drawn as flat strips of their colour, which a software renderer
// fills about as fast as it clears; only the rows with something in them (hills, mountains,
// clouds) are read from the picture, which costs it several times as much per pixel.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace app {

struct PictureBand {
    int firstRow = 0;  ///< from the bottom of the picture (row 0), as OpenGL reads it
    int rows = 0;
    /// True for rows that are all one colour, the same in every row of the band; false for rows
    /// to be read from the picture.
    bool flat = false;
    glm::u8vec4 color{0};  ///< the colour of a flat band (RGBA)
};

/// Splits a picture of `width` × `height` RGBA pixels (`rgba`, rows from the bottom, 4 bytes a
/// pixel, no padding) into bands that cover every row once, bottom to top. Neighbouring rows
/// go into one band when both are flat and of the same colour, or when neither is flat.
std::vector<PictureBand> SplitIntoBands(const std::uint8_t* rgba, int width, int height);

}  // namespace app
