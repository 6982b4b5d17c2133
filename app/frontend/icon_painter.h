#pragma once
// The pictures of the atlas's icon cells, painted on the CPU from signed distances (DrawIcon)
// and baked into the atlas once (BakeIcons). What each picture is made of, shape by shape, is
// the table Data/IconLooks.json (icon_looks.h); this paints it.
// Each texel of an icon holds a
// tone, texel value / 63.75: 0 clear, 1 outline (the colour × 0.3), 2 shade (× 0.7), 3 the
// colour, 4 light (the colour 80% of the way to white). So one picture takes any colour, keeps
// its dark outline on every background, and the shader sharpens the steps between tones at any
// size.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/frontend/ui_batch.h"

namespace app {

class GlyphAtlas;

/// The pictures of the atlas's icon cells, by cell number; the sprite-look table names them as
/// written here. Cells from Count on hold the further icons of Data/IconLooks.json.
enum class Icon : int {
    Coin,          ///< gold disc with a rim, a square mark and a glint
    LevelDone,     ///< disc with a tick
    LevelCurrent,  ///< ring around a light centre
    LevelLocked,   ///< disc with a small lock
    Skull,         ///< skull
    BossSensei,    ///< old master with a long beard
    BossNinja,     ///< hooded ninja with angry brows and a scar
    BossSamurai,   ///< helmeted samurai with a crest
    Sun,           ///< sun with eight rays
    Moon,          ///< crescent moon with two stars
    Snowflake,     ///< snowflake
    Enemy,         ///< hooded ninja head with a headband's tails
    Gear,          ///< gear
    Music,         ///< beamed notes
    MusicOff,      ///< beamed notes struck through
    Sound,         ///< loudspeaker with two waves
    SoundOff,      ///< loudspeaker struck through
    Swords,        ///< two crossed swords
    Dojo,          ///< pagoda roof over a doorway
    Play,          ///< play triangle
    Pause,         ///< two bars
    Arrow,         ///< arrow pointing up
    Finger,        ///< pointing hand
    FaceWorried,   ///< face with raised inner brows and a small frown
    FaceHappy,     ///< smiling face
    FaceDead,      ///< face with crossed-out eyes and a flat mouth
    Logo,          ///< the game's emblem: a sun cut in two by a blade's streak
    Count
};

constexpr Shape IconShape(Icon icon) {
    return static_cast<Shape>(kFirstIconShape + static_cast<int>(icon));
}

/// Draws `icon` as tones (see above) into `out`: size × size values, row 0 at the top. Pictures
/// keep within 95% of the half side, so at the atlas's cell size the outermost two texels stay
/// clear and a cell never bleeds into its neighbours.
void DrawIcon(Icon icon, int size, std::vector<std::uint8_t>& out);

/// The icon whose enumerator is `name` ("Coin", "BossSensei"), or a further icon of that name
/// in Data/IconLooks.json (icon_looks.h); nullopt for any other name.
std::optional<Icon> IconNamed(std::string_view name);

/// The enumerator's name of `icon` ("Coin"); empty for a cell past the enumerators.
std::string_view IconName(Icon icon);

/// Draws every Icon, and the further icons of Data/IconLooks.json, into its cell of `atlas`.
void BakeIcons(GlyphAtlas& atlas);

}  // namespace app
