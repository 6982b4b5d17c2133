#pragma once
// The pictures of the atlas's icon cells, painted on the CPU from signed distances (DrawIcon)
// and baked into the atlas once (BakeIcons).
// Each texel of an icon holds a
// tone, texel value / 63.75: 0 clear, 1 outline (the colour × 0.3), 2 shade (× 0.7), 3 the
// colour, 4 light (the colour 80% of the way to white). So one picture takes any colour, keeps
// its dark outline on every background, and the shader sharpens the steps between tones at any
// size.

#include <cstdint>
#include <vector>

#include "app/frontend/ui_batch.h"

namespace app {

class GlyphAtlas;

/// The pictures of the atlas's icon cells, by cell number.
enum class Icon : int {
    Coin,
    LevelDone,
    LevelCurrent,
    LevelLocked,
    Skull,
    BossSensei,
    BossNinja,
    BossSamurai,
    Sun,
    Moon,
    Snowflake,
    Enemy,
    Gear,
    Music,
    MusicOff,
    Sound,
    SoundOff,
    Swords,
    Dojo,
    Play,
    Pause,
    Arrow,
    Finger,
    FaceWorried,
    FaceHappy,
    FaceDead,
    Count
};

constexpr Shape IconShape(Icon icon) {
    return static_cast<Shape>(kFirstIconShape + static_cast<int>(icon));
}

/// Draws `icon` as tones (see above) into `out`: size × size values, row 0 at the top. Pictures
/// keep within 95% of the half side, so at the atlas's cell size the outermost two texels stay
/// clear and a cell never bleeds into its neighbours.
void DrawIcon(Icon icon, int size, std::vector<std::uint8_t>& out);

/// Draws every Icon into its cell of `atlas`.
void BakeIcons(GlyphAtlas& atlas);

}  // namespace app
