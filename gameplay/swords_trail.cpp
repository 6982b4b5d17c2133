/*
 * Paints a set of trail renderers with a two-colour gradient and switches their objects on and
 * off. Start reads the stored colour index, the TraliColor overload of SetTrailColor looks up its
 * pair in kTrailColors, and the vector overload writes that pair to the renderers. Table rows must
 * therefore stay in the order of the enumeration.
 */
#include "gameplay/swords_trail.h"

#include <array>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/trail.h"

namespace Game {

namespace {

// First and second gradient key of each TraliColor value, in enumeration order.
constexpr std::array<std::pair<glm::vec3, glm::vec3>, 8> kTrailColors{{
    {{0, 0.6912f, 1}, {0.3647f, 1, 0.9815f}},        // Blue
    {{0, 1, 0.1465f}, {0.6736f, 1, 0.3647f}},        // Lime
    {{1, 0, 0}, {1, 0.322f, 0}},                     // Red
    {{1, 0.6267f, 0}, {1, 0.9713f, 0.3647f}},        // Yellow
    {{1, 0, 0.767f}, {1, 0.3647f, 0.6696f}},         // Pink
    {{0.6877f, 0, 1}, {0.8785f, 0.3647f, 1}},        // Purple
    {{0, 0.4433f, 0.1596f}, {0.3647f, 1, 0.5483f}},  // Green
    {{0, 0, 0}, {0.4716f, 0.4716f, 0.4716f}},        // Black
}};

}  // namespace

void SwordsTrail::Describe(engine::FieldTable<SwordsTrail>& t) {
    t.Field("_trailColor", &SwordsTrail::_trailColor);
    t.Field("_trails", &SwordsTrail::_trails);
}

// Replaces whatever _trailColor was set up with, since the stored index wins.
void SwordsTrail::Start() {
    SetTrailColor(static_cast<::TraliColor>(engine::PrefsModule::Store().GetInt("TrailIndex", 0)));
}

void SwordsTrail::SetTrailColor(::TraliColor color) {
    _trailColor = color;
    const int index = static_cast<int>(color);
    // The index comes from preferences and may match no row: 2 picks the red pair, while 8 or -1
    // leaves the trails as they were, though _trailColor already holds the value.
    if (index < 0 || index >= static_cast<int>(kTrailColors.size())) return;
    SetTrailColor(kTrailColors[index].first, kTrailColors[index].second);
}

void SwordsTrail::SetTrailColor(const glm::vec3& col1, const glm::vec3& col2) {
    for (const auto& trail : _trails) {
        if (!trail) {
            engine::LogWarning("SwordsTrail on '{}': a trail renderer is missing", ObjectName());
            continue;
        }
        trail->SetColors(engine::Rgba(col1, trail->StartColor().a), engine::Rgba(col2, trail->EndColor().a));
    }
}

void SwordsTrail::EnableTrails(bool isEnable) {
    for (const auto& trail : _trails) {
        // Acts on the whole object, not just the renderer, so anything else placed on it is
        // switched too.
        if (trail) trail->object().SetActive(isEnable);
    }
}

}  // namespace Game
