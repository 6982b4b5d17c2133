/*
 * Insets a child rect so that it clears the unsafe strips at the top and bottom of the screen.
 * Awake takes the object's own rect, Start makes one fit through RecalculateCheck and then removes
 * the component. The anchors and offsets it wrote keep working without it.
 */
#include "ui/safe_area_helper.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/screen/screen.h"

namespace Game {

void SafeAreaHelper::Describe(engine::FieldTable<SafeAreaHelper>& t) {
    t.Field("_screenRect", &SafeAreaHelper::_screenRect);
}

void SafeAreaHelper::Awake() {
    _rt = object().GetComponent<engine::UIRect>();
}

void SafeAreaHelper::Start() {
    RecalculateCheck();
    world().Destroy(*this);
}

void SafeAreaHelper::RecalculateCheck() {
    const engine::Screen* screen = world().GetModule<engine::Screen>();
    if (!screen) {
        engine::LogError("SafeAreaHelper '{}': the world has no Screen", ObjectName());
        return;
    }
    const glm::ivec2 size{screen->Width(), screen->Height()};
    if (size == _lastScreenSize) return;
    _lastScreenSize = size;
    Recalculate();
}

void SafeAreaHelper::Recalculate() {
    engine::UIRect* target = _screenRect.Get();
    engine::UIRect* own = _rt.Get();
    const engine::Screen* screen = world().GetModule<engine::Screen>();
    if (!target || !own || !screen) {
        engine::LogError("SafeAreaHelper '{}': {}", ObjectName(),
                         !target ? "_screenRect is not set"
                         : !own  ? "its object has no UIRect"
                                 : "the world has no Screen");
        return;
    }
    const float screenHeight = static_cast<float>(screen->Height());
    // Guards the division below; the rect then keeps its set-up.
    if (screenHeight <= 0) return;
    // Interface units per screen pixel: a rect 2400 pixels high at scale 2 on a 2400 pixel screen
    // gives 1200 / 2400 = 0.5.
    const float k = own->ScreenRect().height / own->Scale() / screenHeight;
    const engine::PixelRect safe = screen->SafeArea();
    const float bottomInset = safe.y;
    const float topInset = screenHeight - std::trunc(safe.y + safe.height);

    target->SetAnchors({target->AnchorMin().x, 0}, {target->AnchorMax().x, 1});
    target->SetOffsetMin({target->OffsetMin().x, k * bottomInset});
    // Negative because the top edge moves down from its anchor. With k 0.5 and a safe area from 60
    // to 2260 of 2400 pixels, the offsets are 30 and -70.
    target->SetOffsetMax({target->OffsetMax().x, -k * topInset});
}

}  // namespace Game
