/*
 * Routes pointer events to buttons and finds elements by name. Both jobs flatten the enabled
 * canvases into one bottom-to-top list and search it backwards, so the topmost match wins. A press
 * is remembered in pressed_ until the release, which clicks only if the same button is found
 * again. The list of canvases is kept in join order as they come and go, and sorted by sorting
 * order on a copy for each query.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/log/log.h"

namespace engine {

namespace {

bool IsHitTarget(const Object& o) {
    // Only Enabled() is checked, so a non-interactable button still counts as a target and blocks
    // what lies under it.
    if (const UIButton* button = o.GetComponent<UIButton>(); button && button->Enabled()) return true;
    for (const UIImage* image : o.GetComponents<UIImage>()) {
        if (image->Enabled() && image->RaycastTarget()) return true;
    }
    return false;
}

// Adds parents before children. Skipping an inactive child drops its whole subtree; the root
// itself is not checked, so callers pass the object of a listed canvas.
void AppendTree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (Object* child : o.Children()) {
        // A nested canvas is drawn as a root of its own.
        if (child->IsDestroyed() || !child->ActiveSelf() || child->GetComponent<Canvas>()) continue;
        AppendTree(*child, out);
    }
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world), input_(world.GetModule<Input>()) {
    for (Component* c : world.LiveComponents()) {
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->IsActiveAndEnabled())
            ListCanvas(*canvas, true);
    }
    if (!input_) {
        LogError("the interface module needs the Input module, added before it; buttons will take no clicks");
        return;
    }
    input_->SetElementResolver([this, alive = LifeWatch(alive_)](const std::string& name) {
        // The lambda captures this and Input may outlive the module, so the life check has to come
        // before FindElementCenter is called.
        return alive.expired() ? std::nullopt : FindElementCenter(name);
    });
}

void UiSystem::ReadInput(World&) {
    if (!input_) return;
    for (const PointerEvent& e : input_->EventsThisFrame()) {
        if (e.kind == PointerEventKind::Down) {
            SetPressed(ButtonAt(e.position));
        } else if (e.kind == PointerEventKind::Up) {
            UIButton* pressed = pressed_.Get();
            // Cleared before the click runs, so the button's actions already see it as not
            // pressed, and a release elsewhere also ends the press.
            SetPressed(nullptr);
            if (pressed && pressed == ButtonAt(e.position)) pressed->Click();
        }
    }
}

void UiSystem::SetPressed(UIButton* button) {
    // Clearing comes first so that passing the same button again leaves its flag true.
    if (UIButton* previous = pressed_.Get()) previous->pressed_ = false;
    pressed_ = button;
    if (button) button->pressed_ = true;
}

void UiSystem::ListCanvas(Canvas& canvas, bool enabled) {
    // The binary search relies on canvases_ being sorted by JoinOrder, and inserting at the found
    // place keeps it so. Listing twice or removing an absent canvas changes nothing.
    const auto at =
        std::lower_bound(canvases_.begin(), canvases_.end(), &canvas,
                         [](const Canvas* a, const Canvas* b) { return a->JoinOrder() < b->JoinOrder(); });
    const bool listed = at != canvases_.end() && *at == &canvas;
    if (enabled && !listed) canvases_.insert(at, &canvas);
    if (!enabled && listed) canvases_.erase(at);
}

std::vector<Object*> UiSystem::ElementsInDrawOrder() const {
    std::vector<Canvas*> canvases = canvases_;
    // Stability keeps join order among equals: A, B, C with orders 1, 0, 0 become B, C, A.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::vector<Object*> out;
    for (Canvas* canvas : canvases) AppendTree(canvas->object(), out);
    return out;
}

UIButton* UiSystem::ButtonAt(glm::vec2 position) const {
    const std::vector<Object*> order = ElementsInDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Object& o = **it;
        const UIRect* rect = o.GetComponent<UIRect>();
        if (!rect || !IsHitTarget(o) || !rect->ScreenRect().Contains(position)) continue;
        // Climbs from the target, so a press on an image inside a button reaches that button. The
        // canvas object itself is still examined before the climb stops.
        for (const Object* a = &o; a; a = a->Parent()) {
            for (UIButton* button : a->GetComponents<UIButton>()) {
                // The nearest enabled button decides alone: if it is not interactable, the search
                // ends rather than trying a button further up.
                if (button->Enabled()) return button->Interactable() ? button : nullptr;
            }
            if (a->GetComponent<Canvas>()) break;
        }
        return nullptr;
    }
    return nullptr;
}

std::optional<glm::vec2> UiSystem::FindElementCenter(std::string_view name) const {
    const std::vector<Object*> order = ElementsInDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const UIRect* rect = (*it)->GetComponent<UIRect>();
        if (rect && (*it)->Name() == name) return rect->ScreenRect().Center();
    }
    // Reached when no canvas tree holds a match, for example for a UIRect with no canvas above it.
    for (const UIRect* rect : world_.FindComponents<UIRect>()) {
        if (rect->object().Name() == name) return rect->ScreenRect().Center();
    }
    return std::nullopt;
}

void RegisterUiComponents() {
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<UIRect>("UIRect");
    RegisterComponent<UIText>("UIText");
    RegisterComponent<UIImage>("UIImage");
    RegisterComponent<UIButton>("UIButton");
}

}  // namespace engine
