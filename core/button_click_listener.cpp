#include "core/button_click_listener.h"

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/ui/elements.h"

namespace AppCore {

void ButtonClickListener::Start() {
    button_ = object().GetComponent<engine::UIButton>();
    if (!button_) {
        engine::LogError("'{}' has no UIButton: its clicks can not reach the button's action", ObjectName());
        return;
    }
    button_->OnClick.Subscribe(this, &ButtonClickListener::Click);
}

void ButtonClickListener::OnDestroy() {
    // The button may already be gone (its object's components are destroyed in order).
    if (engine::UIButton* button = button_.Get())
        button->OnClick.Unsubscribe(this, &ButtonClickListener::Click);
}

}  // namespace AppCore
