/*
 * Puts a colour on the image beside it and hands the fade to the world's tween engine, so nothing
 * here runs per frame.
 */
#include "ui/screen_flash.h"

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/ui/elements.h"
#include "engine/ui/ui_tweens.h"

namespace Game {

void ScreenFlash::Describe(engine::FieldTable<ScreenFlash>&) {}

void ScreenFlash::Flash(engine::Rgba color, float seconds) {
    engine::UIImage* image = object().GetComponent<engine::UIImage>();
    if (!image) {
        engine::LogError("ScreenFlash on \"{}\": there is no image to flash", ObjectName());
        return;
    }
    engine::TweenEngine& tweens = world().tweens();
    // An earlier fade still running on this image would keep pulling the new colour's alpha down,
    // so it is ended first.
    tweens.KillTarget(image);
    image->SetColor(color);
    engine::TweenFade(tweens, *image, 0, seconds).SetClock(engine::TweenClock::Real);
}

}  // namespace Game
