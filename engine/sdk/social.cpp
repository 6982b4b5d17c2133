#include "engine/sdk/social.h"

#include <utility>

namespace engine::sdk {

void DesktopSocial::Initialize(std::function<void()> onComplete, std::function<void(bool hidden)>) {
    Report({{"kind", "social"}, {"call", "initialize"}});
    if (initialized_ || starting_) return;
    starting_ = true;
    onComplete_ = std::move(onComplete);
}

void DesktopSocial::ActivateApp() {
    Report({{"kind", "social"}, {"call", "activate"}});
}

void DesktopSocial::Update(float) {
    if (!starting_) return;
    starting_ = false;
    initialized_ = true;
    Report({{"kind", "social"}, {"call", "initialized"}});
    // Moved out first: the callback may start the kit again or replace itself.
    if (auto onComplete = std::move(onComplete_)) CallGuarded("social onComplete", onComplete);
}

}  // namespace engine::sdk
