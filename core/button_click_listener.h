#pragma once
// Base of the clickable core components (SceneButton, PauseButton).
//
// Such a component sits on the same object as an engine::UIButton and acts on every click of
// it: when it starts it subscribes Click() to the button's OnClick event, and it unsubscribes
// when destroyed. The scene set-up therefore only places both components on one object; the
// button's data actions must not call Click() as well, or each click would act twice.
// Click() is public so code (and an input script's click on the element) reaches the same action.

#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class UIButton;
}  // namespace engine

namespace AppCore {

class ButtonClickListener : public engine::Component {
public:
    /// The action of one click.
    virtual void Click() = 0;

    /// Subscribes Click() to the UIButton on this object; logs an error when there is none.
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::UIButton> button_;
};

}  // namespace AppCore
