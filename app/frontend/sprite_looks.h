#pragma once
// How the front end draws a named sprite: a shape or an icon, a style and a colour.
//
// Sprite names and their looks (LookForSprite; any case; the first row whose words all appear
// in the name wins; "colour" replaces the image's colour, its alpha kept, in the interface and
// the world alike):
//
//   words              look
//   storecard raised   card (Style::Panel), colour gold: the raised store card
//   storebuy coins     raised button, colour green: a coin purchase
//   storebuy idle      raised button, colour slate: the buy button of a card not raised
//   storebuy advert    raised button, colour violet: an advert offer
//   dojo clicker       raised button, colour orange: a dojo clicker
//   emoji dead         face with crossed-out eyes and a flat mouth
//   emoji happy        smiling face
//   emoji              worried face (raised inner brows, small frown)
//   coin               gold disc with a rim, a square mark and a glint
//   level completed    disc with a tick, colour green
//   level current      ring around a light centre, colour gold
//   level locked       disc with a small lock, colour grey
//   skull, boss mark   skull
//   boss sensei        old master with a long beard, colour skin
//   boss angry         hooded ninja with angry brows, colour dark grey
//   boss samurai       helmeted samurai with a crest, colour red
//   enemy day          ninja head, colour red (also "enemy" alone)
//   enemy night        ninja head, colour purple
//   enemy winter       ninja head, colour ice blue
//   day, sun           sun with eight rays
//   night, moon        crescent moon with two stars
//   winter, snow       snowflake
//   gear               gear
//   music off          beamed notes struck through, colour grey
//   music              beamed notes
//   sound off          loudspeaker struck through, colour grey
//   sound              loudspeaker with two waves
//   swords             two crossed swords
//   dojo               pagoda roof over a doorway
//   play               play triangle
//   pause              two bars
//   soon               gold pill with "SOON"
//   ad badge           gold pill with "AD"
//   duel arrow red     arrow pointing up, colour red (a duel's asked direction; the sprite's
//                      own rotation turns it)
//   duel arrow green   the same, colour green (answered right)
//   arrow              arrow pointing up ("right", "down", "left": turned that way)
//   finger, hand, pointer, tap   pointing hand
//   circle, dot, ball, ring      plain circle
//   button, btn        raised rounded button (Style::Button)
//   panel, frame, card, box      card with a soft shadow (Style::Panel)
//   bar, rounded       rounded bar
//   anything else      plain rectangle of the colour (also "")

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "app/frontend/icon_painter.h"
#include "app/frontend/ui_batch.h"

namespace app {

/// How the interface dresses an image beyond its shape.
enum class Style {
    Flat,
    /// Raised: a soft shadow, a darker bottom edge, a lighter top; pushed down and darker while
    /// its button is pressed, grey when that is not interactable.
    Button,
    /// A card: a soft drop shadow and a lighter rim.
    Panel,
};

/// How a sprite name is drawn (see the table above). The world's sprites use the shape and the
/// turns only.
struct SpriteLook {
    Shape shape = Shape::Solid;
    /// For arrows the direction, in quarter turns clockwise from pointing up.
    int quarterTurns = 0;
    Style style = Style::Flat;
    /// Replaces the image's colour (its alpha stays).
    std::optional<glm::vec3> color;
    /// Bold text drawn over the shape in its dark tone.
    std::string_view label;
    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

/// The look of a sprite by words in its name (the table above).
SpriteLook LookForSprite(std::string_view name);

}  // namespace app
