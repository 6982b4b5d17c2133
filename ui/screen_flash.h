#pragma once
// ScreenFlash: a flash of colour over the whole screen that fades out, for a hit the player
// must feel (the death of the ninja).
//
// It sits on a full-screen interface image drawn above everything else, fully transparent and
// catching no pointer. Flash shows the colour at once and fades it to nothing over the given
// real seconds, so it also fades while the time scale is 0 or slow.

#include "engine/assets/fields.h"
#include "engine/object/component.h"
#include "engine/render/render_component.h"

namespace Game {

class ScreenFlash : public engine::Component {
public:
    /// No set-up fields: the image is the one on the same object.
    static void Describe(engine::FieldTable<ScreenFlash>& t);

    /// Shows `color` (its alpha is the flash's strength) and fades it out over `seconds` of
    /// real time; a flash still fading is replaced. Logs an error without an image.
    void Flash(engine::Rgba color, float seconds);
};

}  // namespace Game
