#include "util/random.h"

namespace Game::Extensions {

int SeededRandom::Index(int count) {
    if (count <= 1) return 0;
    const auto range = static_cast<std::uint32_t>(count);
    // Draws at or above the largest multiple of `range` are redrawn so that every index is
    // equally likely.
    const std::uint32_t limit = std::uint32_t(0) - (std::uint32_t(0) - range) % range;
    for (;;) {
        const std::uint32_t draw = static_cast<std::uint32_t>(engine_());
        if (limit == 0 || draw < limit) return static_cast<int>(draw % range);
    }
}

SeededRandom& DefaultRandom() {
    static SeededRandom random;
    return random;
}

}  // namespace Game::Extensions
