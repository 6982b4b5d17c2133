/*
 * Gives the fixed texts for skin, sword and trail numbers and for shop pages. Each number goes
 * through InRangeOrZero before it indexes its table. The returned views point at string literals,
 * so they stay valid for the whole run.
 */
#include "store/equipment.h"

#include <array>

namespace Game {

namespace {

// Position is the number: skin 3 is "deadpool". Inserting a name in the middle would shift the
// later ones.
constexpr std::array<std::string_view, kSkinCount> kSkinNames{
    "default", "cyberNinja",  "spiderMan", "deadpool", "wolverine",
    "krueger", "mandalorean", "goku",      "scorpion", "kaonashi"};
constexpr std::array<std::string_view, kSwordCount> kSwordNames{"katana", "sai",    "ninjato", "odachi",
                                                                "tanto",  "rapier", "sword",   "epicSword"};
constexpr std::array<std::string_view, kTrailCount> kTrailNames{"blue", "lime",   "red",   "yellow",
                                                                "pink", "purple", "green", "black"};

}  // namespace

std::string_view SkinName(int number) {
    return kSkinNames[InRangeOrZero(number, kSkinCount)];
}

std::string_view SwordName(int number) {
    return kSwordNames[InRangeOrZero(number, kSwordCount)];
}

std::string_view TrailName(int number) {
    return kTrailNames[InRangeOrZero(number, kTrailCount)];
}

std::string_view ShopPageName(ShopPage page) {
    switch (page) {
        case ShopPage::Skin:
            return "Skin";
        case ShopPage::SwordTail:
            return "SwordTail";
        case ShopPage::Sword:
            return "Sword";
    }
    // Reached only when `page` holds a value that none of the cases names.
    return "Skin";
}

}  // namespace Game
