#include "app/frontend/sprite_looks.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace app {

namespace {

struct LookRule {
    std::string_view words;  // all of them, separated by spaces, must appear in the name
    SpriteLook look;
};

SpriteLook IconLook(Icon icon, std::optional<glm::vec3> color = std::nullopt, int quarterTurns = 0) {
    return {IconShape(icon), quarterTurns, Style::Flat, color, {}};
}

SpriteLook BadgeLook(std::string_view label) {
    return {Shape::RoundedRect, 0, Style::Flat, glm::vec3{1.0f, 0.82f, 0.2f}, label};
}

const glm::vec3 kGreen{0.3f, 0.78f, 0.35f};
const glm::vec3 kGold{1.0f, 0.8f, 0.2f};
const glm::vec3 kGrey{0.56f, 0.58f, 0.63f};

// The table documented in ui_batch.h, in the same order.
const LookRule kLooks[] = {
    {"storecard raised", {Shape::RoundedRect, 0, Style::Panel, glm::vec3{0.98f, 0.74f, 0.22f}}},
    {"storebuy coins", {Shape::RoundedRect, 0, Style::Button, glm::vec3{0.3f, 0.74f, 0.3f}}},
    {"storebuy idle", {Shape::RoundedRect, 0, Style::Button, glm::vec3{0.36f, 0.4f, 0.52f}}},
    {"storebuy advert", {Shape::RoundedRect, 0, Style::Button, glm::vec3{0.62f, 0.3f, 0.86f}}},
    {"dojo clicker", {Shape::RoundedRect, 0, Style::Button, glm::vec3{0.96f, 0.62f, 0.16f}}},
    {"emoji dead", IconLook(Icon::FaceDead)},
    {"emoji happy", IconLook(Icon::FaceHappy)},
    {"emoji", IconLook(Icon::FaceWorried)},
    {"coin", IconLook(Icon::Coin)},
    {"level completed", IconLook(Icon::LevelDone, kGreen)},
    {"level current", IconLook(Icon::LevelCurrent, kGold)},
    {"level locked", IconLook(Icon::LevelLocked, kGrey)},
    {"skull", IconLook(Icon::Skull)},
    {"boss mark", IconLook(Icon::Skull)},
    {"boss sensei", IconLook(Icon::BossSensei, glm::vec3{0.96f, 0.78f, 0.6f})},
    {"boss angry", IconLook(Icon::BossNinja, glm::vec3{0.36f, 0.36f, 0.44f})},
    {"boss samurai", IconLook(Icon::BossSamurai, glm::vec3{0.82f, 0.22f, 0.18f})},
    {"enemy day", IconLook(Icon::Enemy, glm::vec3{0.85f, 0.2f, 0.2f})},
    {"enemy night", IconLook(Icon::Enemy, glm::vec3{0.5f, 0.32f, 0.75f})},
    {"enemy winter", IconLook(Icon::Enemy, glm::vec3{0.35f, 0.62f, 0.88f})},
    {"enemy", IconLook(Icon::Enemy, glm::vec3{0.85f, 0.2f, 0.2f})},
    {"day", IconLook(Icon::Sun)},
    {"sun", IconLook(Icon::Sun)},
    {"night", IconLook(Icon::Moon)},
    {"moon", IconLook(Icon::Moon)},
    {"winter", IconLook(Icon::Snowflake)},
    {"snow", IconLook(Icon::Snowflake)},
    {"gear", IconLook(Icon::Gear)},
    {"music off", IconLook(Icon::MusicOff, kGrey)},
    {"music", IconLook(Icon::Music)},
    {"sound off", IconLook(Icon::SoundOff, kGrey)},
    {"sound", IconLook(Icon::Sound)},
    {"swords", IconLook(Icon::Swords)},
    {"dojo", IconLook(Icon::Dojo)},
    {"play", IconLook(Icon::Play)},
    {"pause", IconLook(Icon::Pause)},
    {"soon", BadgeLook("SOON")},
    {"ad badge", BadgeLook("AD")},
    {"duel arrow red", IconLook(Icon::Arrow, glm::vec3{0.93f, 0.16f, 0.12f})},
    {"duel arrow green", IconLook(Icon::Arrow, glm::vec3{0.22f, 0.86f, 0.3f})},
    {"arrow right", IconLook(Icon::Arrow, std::nullopt, 1)},
    {"arrow down", IconLook(Icon::Arrow, std::nullopt, 2)},
    {"arrow left", IconLook(Icon::Arrow, std::nullopt, 3)},
    {"arrow", IconLook(Icon::Arrow)},
    {"finger", IconLook(Icon::Finger)},
    {"hand", IconLook(Icon::Finger)},
    {"pointer", IconLook(Icon::Finger)},
    {"tap", IconLook(Icon::Finger)},
    {"circle", {Shape::Circle}},
    {"dot", {Shape::Circle}},
    {"ball", {Shape::Circle}},
    {"ring", {Shape::Circle}},
    {"button", {Shape::RoundedRect, 0, Style::Button}},
    {"btn", {Shape::RoundedRect, 0, Style::Button}},
    {"panel", {Shape::RoundedRect, 0, Style::Panel}},
    {"frame", {Shape::RoundedRect, 0, Style::Panel}},
    {"card", {Shape::RoundedRect, 0, Style::Panel}},
    {"box", {Shape::RoundedRect, 0, Style::Panel}},
    {"bar", {Shape::RoundedRect}},
    {"rounded", {Shape::RoundedRect}},
};

bool HasAllWords(const std::string& name, std::string_view words) {
    while (!words.empty()) {
        const size_t space = words.find(' ');
        if (name.find(words.substr(0, space)) == std::string::npos) return false;
        if (space == std::string_view::npos) break;
        words.remove_prefix(space + 1);
    }
    return true;
}

}  // namespace

SpriteLook LookForSprite(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.empty()) return {};
    for (const LookRule& rule : kLooks) {
        if (HasAllWords(lower, rule.words)) return rule.look;
    }
    return {};
}
}  // namespace app
