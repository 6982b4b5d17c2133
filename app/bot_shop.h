#pragma once
// BotShopper: the autoplay bot's trips to the store (--shop). After each level the bot wins, at
// the next tap prompt, it opens the store, goes to the page of the cheapest item it can afford
// and has not bought, selects that card, buys it with coins and closes the store, all through
// the pointer like a player. It shops only when something is affordable.

#include <functional>
#include <optional>

#include "engine/object/world.h"
#include "store/equipment.h"

namespace engine {
class UIButton;
}

namespace app {

class BotShopper {
public:
    /// `click` presses a button through the pointer and returns whether it could.
    explicit BotShopper(std::function<bool(engine::UIButton*)> click) : click_(std::move(click)) {}

    /// Takes the next step of a trip to the store when one is due (`levelsWon` went up since the
    /// last trip). Returns whether it acted or waits for the store, so the bot does nothing else
    /// this frame.
    bool Act(engine::World& world, int levelsWon);

private:
    struct Pick {
        ShopPage page = ShopPage::Skin;
        int card = 0;
    };
    /// The cheapest card not bought whose price the stored balance covers.
    static std::optional<Pick> Cheapest();
    bool ClickNamed(engine::World& world, const char* name);

    std::function<bool(engine::UIButton*)> click_;
    int shoppedAfter_ = 0;
    bool due_ = false;
    bool bought_ = false;
    int steps_ = 0;
    std::optional<Pick> pick_;
};

}  // namespace app
