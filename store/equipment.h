#pragma once
// The equipment a character wears: ten skins and eight swords (the trail colours are
// TraliColor, gameplay/trali_color.h). A value is the card number of the item in the store and
// the index kept under "SkinIndex", "SwordIndex" and "TrailIndex"; 0 is owned from the start.
//
// Each value has the name the store writes to "skin_name", "sword_name" and "tail_color" and the
// level-finish metrics send. A number outside a kind's range reads as its value 0.

#include <string_view>

#include "gameplay/trali_color.h"

enum class Skins : int {
    Default = 0,
    CyberNinja = 1,
    SpiderMan = 2,
    Deadpool = 3,
    Wolverine = 4,
    Krueger = 5,
    Mandalorean = 6,
    Goku = 7,
    Scorpion = 8,
    Kaonashi = 9
};

enum class Swords : int {
    Katana = 0,
    Sai = 1,
    Ninjato = 2,
    Odachi = 3,
    Tanto = 4,
    Rapier = 5,
    Sword = 6,
    EpicSword = 7
};

/// The pages of the store screen. The carousel shows them left to right as Skin ("CHARACTERS"),
/// Sword ("WEAPONS") and SwordTail ("COLORS").
enum class ShopPage : int { Skin = 0, SwordTail = 1, Sword = 2 };

namespace Game {

/// "Skin", "SwordTail" or "Sword".
std::string_view ShopPageName(ShopPage page);

/// Number of values of each kind: 10 skins, 8 swords, 8 trail colours.
inline constexpr int kSkinCount = 10;
inline constexpr int kSwordCount = 8;
inline constexpr int kTrailCount = 8;

/// The stored name of skin `number` ("default", "cyberNinja", ...).
std::string_view SkinName(int number);
/// The stored name of sword `number` ("katana", "sai", ...).
std::string_view SwordName(int number);
/// The stored name of trail colour `number` ("blue", "lime", ...).
std::string_view TrailName(int number);

/// `number` when it lies in [0, count), else 0.
constexpr int InRangeOrZero(int number, int count) {
    return number >= 0 && number < count ? number : 0;
}

}  // namespace Game
