/*
 * Takes a new screen size and raises each side to at least one pixel.
 */
#include "engine/screen/screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

}  // namespace engine
