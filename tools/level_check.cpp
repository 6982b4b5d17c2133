/*
 * Builds level templates one at a time from their JSON files and searches the built object tree
 * for set-up mistakes that would break play, collecting each as a LevelProblem. The folder and
 * scene entry points gather the file list and derive the asset folder, then both hand over to
 * CheckLevelFiles, which loads the campaign, builds a level, runs a LevelChecker on it and
 * destroys it before the next. Files must come in play order, because the finish that Run returns
 * is the start CheckStart probes in the following level. A level that does not build is reported
 * and the run goes on, with the next start unknown.
 */
#include "tools/level_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/game_app.h"
#include "core/campaign.h"
#include "engine/assets/fields.h"
#include "engine/assets/loader.h"
#include "engine/assets/resources.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "gameplay/check_point.h"
#include "gameplay/enemy.h"
#include "gameplay/hanging_crate.h"
#include "gameplay/hostage.h"
#include "gameplay/rope.h"
#include "gameplay/slow_motion_mode.h"
#include "gameplay/tutorial.h"
#include "services/services_components.h"
#include "tools/duel_check.h"

namespace Game::Tools {

namespace {

namespace fs = std::filesystem;

/// How far the ground under a level's start may lie from the previous finish, world units.
constexpr float kStartTolerance = 0.5f;
/// How far behind the finish marker the player is when it touches the marker's trigger: the
/// next level's ground must reach back that far.
constexpr float kArrivalBehindFinish = 1.5f;
/// Head room of the player: ground up to this height above a point counts as lying under it.
constexpr float kProbeAbove = 2.0f;
/// From this level on, every level but the duels has a group whose hostage stands in line.
constexpr size_t kFirstHostageInLineLevel = 4;
/// Where the skip advert puts the player, from the finish marker's origin.
constexpr glm::vec2 kSkipLanding{1.0f, -1.5f};
/// How far along x a hanging crate's centre may be from an enemy's feet to hang over it.
constexpr float kOverEnemy = 0.6f;

// Climbs the parent chain, so the root counts as inside itself and a null object gives false.
bool Within(const engine::Object* object, const engine::Object& root) {
    for (const engine::Object* o = object; o; o = o->Parent()) {
        if (o == &root) return true;
    }
    return false;
}

/// Names from the level's root down to `object`, as the loader writes them: "Level3/Group2/Enemy1".
std::string PathOf(const engine::Object& object, const engine::Object& root) {
    std::string path = object.Name();
    // Stops once the root's own name is in front, so the holder above the root does not show. For
    // Enemy1 the loop adds Group2, then Level3, and ends because o is now the root. The Parent()
    // test ends the climb for an object outside the root.
    for (const engine::Object* o = &object; o != &root && o->Parent(); o = o->Parent()) {
        path = o->Parent()->Name() + "/" + path;
    }
    return path;
}

template <typename T>
std::vector<T*> AllIn(const engine::Object& root) {
    return root.GetComponentsInChildren<T>(true);
}

// Depth first, each parent before its children and the starting object included.
void ForEachObject(const engine::Object& object, const std::function<void(const engine::Object&)>& fn) {
    fn(object);
    for (const engine::Object* child : object.Children()) ForEachObject(*child, fn);
}

/// Writes references as markers: {"in": true} for an object of the level, {"outside": name}
/// for anything else, null for none.
class ReferenceMarker final : public engine::WriteContext {
public:
    // Keeps a reference to the root, so a marker must not outlive the level it was made for.
    explicit ReferenceMarker(const engine::Object& root) : root_(root) {}
    engine::Json WriteObject(const engine::Object* object) override {
        // Null stays distinct from the two markers: CheckReferenceValue accepts it in a single
        // field but reports it inside a list.
        if (!object) return nullptr;
        if (Within(object, root_)) return engine::Json{{"in", true}};
        return engine::Json{{"outside", object->Name()}};
    }
    // A component is judged by the object that carries it; a null component takes the same path as
    // a null object.
    engine::Json WriteComponent(const engine::Component* component) override {
        return WriteObject(component ? &component->object() : nullptr);
    }

private:
    const engine::Object& root_;
};

/// Top of the ground under (x, y): the first "Ground" box met by a ray coming down from
/// kProbeAbove above the point, at most kProbeAbove + kStartTolerance long; nullopt when none.
std::optional<float> GroundUnder(const engine::Object& root, float x, float y) {
    // The ray starts above the point so that ground slightly higher than the point is found too.
    // With y = 0 it starts at 2 and, being 2.5 long, reaches down to -0.5.
    const glm::vec3 origin{x, y + kProbeAbove, 0};
    const glm::vec3 down{0, -1, 0};
    const float reach = kProbeAbove + kStartTolerance;
    std::optional<float> nearest;
    for (engine::BoxCollider* box : AllIn<engine::BoxCollider>(root)) {
        // Other solid boxes, such as crates without the tag, do not count as ground, and neither
        // do triggers.
        if (!box->object().CompareTag("Ground") || box->IsTrigger()) continue;
        // The ray in the box's own space, where the box is the unit cube around the origin.
        const glm::mat4 toWorld =
            glm::scale(glm::translate(box->object().transform().LocalToWorld(), box->Center()), box->Size());
        const glm::mat4 toLocal = glm::inverse(toWorld);
        const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1));
        // The direction is transformed with w = 0 and not normalised, so distances along the local
        // ray remain world units and can be compared with reach.
        const glm::vec3 d = glm::vec3(toLocal * glm::vec4(down, 0));
        float enter = -std::numeric_limits<float>::infinity();
        float leave = std::numeric_limits<float>::infinity();
        bool misses = false;
        for (int axis = 0; axis < 3 && !misses; ++axis) {
            // The ray runs parallel to this pair of faces, so there is no crossing to divide out:
            // it either stays between them or misses the box.
            if (std::abs(d[axis]) < 1e-9f) {
                misses = o[axis] < -0.5f || o[axis] > 0.5f;
                continue;
            }
            float t0 = (-0.5f - o[axis]) / d[axis];
            float t1 = (0.5f - o[axis]) / d[axis];
            // A negative direction meets the far face first; the swap keeps t0 as the entry.
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        // A negative enter means the box already surrounds the ray's start or lies above it, so
        // its top is no ground to stand on. For y = 0, a top at 0.3 gives enter = 1.7 and is kept,
        // while a top at -0.7 gives 2.7 and is beyond reach.
        if (misses || enter > leave || enter < 0 || enter > reach) continue;
        // The shortest distance belongs to the highest top, which is the surface a falling player
        // meets first.
        if (!nearest || enter < *nearest) nearest = enter;
    }
    if (!nearest) return std::nullopt;
    return origin.y - *nearest;
}

std::string Point(glm::vec2 p) {
    return fmt::format("({:.2f}, {:.2f})", p.x, p.y);
}

// Checks one built level. It holds references to the file name, the root and the problem list, so
// all three must outlive it, and it must not be used after the level is destroyed.
class LevelChecker {
public:
    LevelChecker(const std::string& file, const engine::Object& root, std::vector<LevelProblem>& out)
        : file_(file), root_(root), out_(out) {}

    /// Runs every check on the built level; returns the finish position when there is exactly
    /// one finish standing on ground. `needsHostageInLine`: some group's hostage must stand in
    /// the straight line through its enemies.
    std::optional<glm::vec2> Run(bool needsHostageInLine) {
        // No check depends on the outcome of another, and a problem in one does not stop the rest;
        // their order only sets the order of the report. CheckFinish comes last because its result
        // is the return value.
        CheckReferences();
        CheckZones();
        CheckMembership();
        CheckTriggerLayers();
        CheckCheckPoints();
        CheckHangingCrates();
        if (needsHostageInLine) CheckHostageInLine();
        // The duel rules know neither the file nor the problem list, so the callback routes their
        // findings through Report, which adds both.
        CheckDuels(root_, [this](const engine::Object* object, std::string message) {
            Report(object, std::move(message));
        });
        return CheckFinish();
    }

    /// The level continues from `start` (the previous finish): ground under it and behind it.
    void CheckStart(glm::vec2 start, const std::string& from) {
        // Two points are probed: the start itself and 1.5 behind it. For a start at x = 50 those
        // are 50 and 48.5, so a level whose ground begins at 49 fails on the second.
        for (float x : {start.x, start.x - kArrivalBehindFinish}) {
            const std::optional<float> top = GroundUnder(root_, x, start.y);
            // The probe can find ground up to 2 above the start, so the height difference still
            // has to be tested in both directions. With start.y = 0, a top at 0.4 passes and one
            // at 0.6 is reported.
            if (top && std::abs(*top - start.y) <= kStartTolerance) continue;
            Report(nullptr,
                   fmt::format("the level does not continue from {} at {}: {}", from, Point(start),
                               top ? fmt::format("the ground under x = {:.2f} is at y = {:.2f}", x, *top)
                                   : fmt::format("there is no ground under {}", Point({x, start.y}))));
            // One report per level is enough; a level placed wrongly would usually fail at both
            // points.
            return;
        }
    }

private:
    // A null object or the root itself leaves the object path empty, which marks a problem of the
    // whole level; ToString then omits the object part.
    void Report(const engine::Object* object, std::string message) {
        out_.push_back(
            {file_, object && object != &root_ ? PathOf(*object, root_) : std::string(), std::move(message)});
    }

    // Finds references without knowing any component class: each registered field is written to
    // JSON through the marker, and only the resulting markers are looked at. A new component type
    // is covered as soon as its fields are registered.
    void CheckReferences() {
        ReferenceMarker marker(root_);
        ForEachObject(root_, [&](const engine::Object& object) {
            for (const auto& component : object.Components()) {
                const engine::TypeInfo* type = engine::ComponentTypes::Of(*component);
                // A component without type information has no field list to go through.
                if (!type) continue;
                for (const engine::FieldInfo& field : type->fields) {
                    const engine::Json value = field.write(*component, marker);
                    CheckReferenceValue(object, type->name, field.name, value);
                }
            }
        });
    }

    // Calls itself for list entries, adding the index to the field name, so a fault in a nested
    // list reads like Type.field[2][0]. The type is passed on separately so that it is put in
    // front only once.
    void CheckReferenceValue(const engine::Object& object, const std::string& type, const std::string& field,
                             const engine::Json& value) {
        const std::string where = fmt::format("{}.{}", type, field);
        if (value.is_object() && value.contains("outside")) {
            Report(&object, fmt::format("{} refers to \"{}\", which is not part of the level", where,
                                        value["outside"].get<std::string>()));
            return;
        }
        // Plain values, inside markers and an empty single reference all end here without a
        // report; an unset single reference may be intended, whereas a hole in a list is not.
        if (!value.is_array()) return;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i].is_null()) {
                Report(&object, fmt::format("{}[{}] is empty (a missing object)", where, i));
            } else {
                CheckReferenceValue(object, type, fmt::format("{}[{}]", field, i), value[i]);
            }
        }
    }

    void CheckZones() {
        for (Game::SlowMotionMode* zone : AllIn<Game::SlowMotionMode>(root_)) {
            const engine::Object& o = zone->object();
            const size_t group = zone->_enemiesList.size();
            if (group == 0) {
                Report(&o,
                       "the slow-motion zone has no enemies (_enemiesList is empty): it would never launch");
                // The remaining sizes are measured against the group, so they say nothing for an
                // empty one. The zone's tutorial is skipped as well.
                continue;
            }
            // One point more than there are enemies: a group of 3 needs 4. Extra points are
            // accepted.
            if (zone->_pathPoints.size() < group + 1) {
                Report(&o,
                       fmt::format("_pathPoints has {} points; a group of {} needs at least {} (the player's "
                                   "placeholder, then the way through every enemy)",
                                   zone->_pathPoints.size(), group, group + 1));
            }
            // The second path is required only when the zone has a hostage. The problem is filed
            // under the hostage, with the zone named in the message.
            if (zone->_hostage && zone->_pathPointsIfHostage.size() < group + 1) {
                Report(
                    &zone->_hostage->object(),
                    fmt::format("the hostage has no second path: _pathPointsIfHostage of zone \"{}\" has {} "
                                "points, a group of {} needs at least {}",
                                PathOf(o, root_), zone->_pathPointsIfHostage.size(), group, group + 1));
            }
            // Only a tutorial on the zone's own object is checked here.
            if (const auto* tutorial = o.GetComponent<Game::Tutorial>()) CheckTutorial(*tutorial);
        }
    }

    void CheckTutorial(const Game::Tutorial& tutorial) {
        const size_t highlights = tutorial._enemyParticles.size();
        // The range and the one-per-enemy match share a single report, so 4 highlights for 4
        // enemies fail just as 2 for 3 do.
        if (highlights < 1 || highlights > 3 || tutorial._enemies.size() != highlights) {
            Report(&tutorial.object(),
                   fmt::format("the tutorial has {} highlights for {} enemies; it shows one to "
                               "three, one per enemy",
                               highlights, tutorial._enemies.size()));
        }
        // Three highlights need 2 finger points; one or two need 1. The count is tested even when
        // the number of highlights was already reported.
        const size_t fingerPoints = highlights >= 3 ? 2 : 1;
        if (tutorial._pointsForFinger.size() < fingerPoints) {
            Report(&tutorial.object(),
                   fmt::format("the tutorial's finger needs {} points (_pointsForFinger has {})",
                               fingerPoints, tutorial._pointsForFinger.size()));
        }
    }

    // Counts in how many zones each enemy and hostage is listed, then walks the level's own
    // enemies and hostages, so that those no zone mentions are found too.
    void CheckMembership() {
        std::map<const Game::Enemy*, int> enemyZones;
        std::map<const Game::Hostage*, int> hostageZones;
        for (Game::SlowMotionMode* zone : AllIn<Game::SlowMotionMode>(root_)) {
            // An enemy repeated in one zone's list counts once, so the total is a number of zones
            // and not of entries.
            std::set<const Game::Enemy*> listed;
            for (const auto& enemy : zone->_enemiesList) {
                if (enemy && listed.insert(enemy.Get()).second) ++enemyZones[enemy.Get()];
            }
            if (zone->_hostage) ++hostageZones[zone->_hostage.Get()];
        }
        for (Game::Enemy* enemy : AllIn<Game::Enemy>(root_)) {
            // For an enemy no zone listed, the lookup creates an entry with 0, which is the case
            // reported next.
            const int zones = enemyZones[enemy];
            if (zones == 0) {
                Report(&enemy->object(),
                       "the enemy belongs to no slow-motion zone: it is never reset, and a line "
                       "crossing it would count it for the zone being played");
            } else if (zones > 1) {
                Report(&enemy->object(), fmt::format("the enemy belongs to {} slow-motion zones", zones));
            }
        }
        for (Game::Hostage* hostage : AllIn<Game::Hostage>(root_)) {
            const int zones = hostageZones[hostage];
            if (zones == 0) {
                Report(&hostage->object(),
                       "the hostage is guarded by no slow-motion zone: nothing frees or resets it");
            } else if (zones > 1) {
                Report(&hostage->object(),
                       fmt::format("the hostage is guarded by {} slow-motion zones", zones));
            }
        }
    }

    /// Whether the straight line from the first to the last enemy of `zone` (by x, through the
    /// centres of their bodies) crosses its hostage's box, seen from the camera (x and y).
    static bool HostageInLine(const Game::SlowMotionMode& zone) {
        const Game::Hostage* hostage = zone._hostage.Get();
        const auto* box = hostage ? hostage->object().GetComponent<engine::BoxCollider>() : nullptr;
        // Without a hostage, or without a box on the hostage's object, there is nothing the line
        // could cross.
        if (!box) return false;
        std::vector<glm::vec2> bodies;
        for (const auto& enemy : zone._enemiesList) {
            if (!enemy) continue;
            const engine::Collider* body = enemy->_enemyCollider.Get();
            const engine::Transform& t = enemy->object().transform();
            // The body's centre is used where the enemy has a collider, otherwise the object's own
            // position; the depth is dropped in the conversion to two dimensions.
            bodies.emplace_back(body ? t.TransformPoint(body->Center()) : t.Position());
        }
        if (bodies.size() < 2) return false;
        // The group's ends are chosen by x and not by list order. The results are iterators into
        // bodies, which must stay unchanged while they are used.
        const auto [first, last] = std::minmax_element(
            bodies.begin(), bodies.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
        const engine::Transform& h = hostage->object().transform();
        const glm::vec2 centre(h.TransformPoint(box->Center()));
        const glm::vec2 half = glm::vec2(box->Size() * h.LossyScale()) * 0.5f;
        // Clip the segment against the box (slab by slab).
        const glm::vec2 a = *first, d = *last - *first;
        // Positions along the segment, 0 at the first enemy and 1 at the last. For enemies at (0,
        // 1) and (10, 1) and a box over x 4 to 5 and y 0 to 2, the x slab narrows this to 0.4 and
        // 0.5, the y slab holds the line throughout, and the line crosses.
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 2; ++axis) {
            const float lo = centre[axis] - half[axis], hi = centre[axis] + half[axis];
            // Typical for enemies standing at equal height: the segment does not move on this
            // axis, so it is either within the slab all along or never.
            if (std::abs(d[axis]) < 1e-6f) {
                if (a[axis] < lo || a[axis] > hi) return false;
                continue;
            }
            float t0 = (lo - a[axis]) / d[axis], t1 = (hi - a[axis]) / d[axis];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        // Touching a face or corner counts as crossing.
        return enter <= leave;
    }

    void CheckHostageInLine() {
        for (const Game::SlowMotionMode* zone : AllIn<Game::SlowMotionMode>(root_)) {
            // A single such group satisfies the whole level, which is why the report below names
            // no object.
            if (HostageInLine(*zone)) return;
        }
        Report(nullptr,
               "no group has its hostage in the straight line through its enemies (a careless stroke "
               "must be able to cross one)");
    }

    void CheckTriggerLayers() {
        for (engine::Collider* collider : AllIn<engine::Collider>(root_)) {
            const engine::Object& o = collider->object();
            if (!collider->IsTrigger() || o.Layer() == engine::kIgnoreRaycastLayer) continue;
            // Enemies and hostages are what a drawn line is meant to meet, so their triggers may
            // stay on other layers. The component must sit on the same object as the collider.
            if (o.GetComponent<Game::Enemy>() || o.GetComponent<Game::Hostage>()) continue;
            Report(&o,
                   fmt::format("a trigger on layer {}: lines drawn across enemies stop at it (put it on the "
                               "ignore-ray-cast layer {})",
                               o.Layer(), engine::kIgnoreRaycastLayer));
        }
    }

    // A hanging crate drops when the player runs through its rope. It needs a rope, and one over
    // an enemy must drop before the player reaches that enemy's zone: a crate knocking out the
    // last enemy not yet selected during the slow motion would leave the group unfinishable.
    void CheckHangingCrates() {
        for (const Game::HangingCrate* crate : AllIn<Game::HangingCrate>(root_)) {
            const engine::Object& o = crate->object();
            // The rope reference may be set and still point to an object without a Rope component;
            // the two cases get different messages.
            if (!crate->_rope || !crate->_rope->GetComponent<Game::Rope>()) {
                Report(&o, crate->_rope
                               ? fmt::format("the crate's rope \"{}\" has no Rope: the player cannot "
                                             "take it away, so the crate never drops",
                                             PathOf(*crate->_rope, root_))
                               : std::string("the hanging crate has no rope (_rope): it never drops"));
                // Without a usable rope there is no position to compare with the zones.
                continue;
            }
            const float crateX = o.transform().Position().x;
            const float ropeX = crate->_rope->transform().Position().x;
            for (const Game::SlowMotionMode* zone : AllIn<Game::SlowMotionMode>(root_)) {
                const float zoneX = zone->object().transform().Position().x;
                // Only x is compared, whatever the height. A crate at x = 10 hangs over an enemy
                // at 10.5 but not over one at 10.7. Empty list entries are passed over.
                const bool over =
                    std::any_of(zone->_enemiesList.begin(), zone->_enemiesList.end(), [&](const auto& e) {
                        return e && std::abs(e->object().transform().Position().x - crateX) < kOverEnemy;
                    });
                // The player runs toward larger x, so the rope must lie at a smaller x than the
                // zone. A rope at 8 before a zone at 9 is fine; equal positions are reported,
                // because the crate would not have dropped beforehand.
                if (over && ropeX >= zoneX) {
                    Report(&o, fmt::format("the crate's rope at x = {:.2f} is not before the zone \"{}\" at "
                                           "x = {:.2f} that guards the enemy under it: the crate would drop "
                                           "during the slow motion",
                                           ropeX, PathOf(zone->object(), root_), zoneX));
                }
            }
        }
    }

    void CheckCheckPoints() {
        for (::CheckPoint* checkPoint : AllIn<::CheckPoint>(root_)) {
            // The restart point is the separate object when one is set, otherwise the checkpoint
            // itself. A problem is filed under the checkpoint in both cases.
            const engine::Object& point =
                checkPoint->_checkPoint ? *checkPoint->_checkPoint : checkPoint->object();
            const glm::vec3 p = point.transform().Position();
            const std::optional<float> top = GroundUnder(root_, p.x, p.y);
            // The ground may be at most 0.5 above or below the point; no ground within the probe's
            // reach is reported as well.
            if (top && std::abs(*top - p.y) <= kStartTolerance) continue;
            Report(&checkPoint->object(),
                   fmt::format("the restart point at {} does not stand on ground (a player "
                               "restarted there would fall)",
                               Point({p.x, p.y})));
        }
    }

    // Returns nothing unless exactly one finish with proper ground exists; CheckLevelFiles then
    // skips the continuity test of the next level instead of measuring from a wrong place.
    std::optional<glm::vec2> CheckFinish() {
        std::vector<const engine::Object*> finishes;
        ForEachObject(root_, [&](const engine::Object& o) {
            if (o.CompareTag("Finish")) finishes.push_back(&o);
        });
        if (finishes.empty()) {
            Report(nullptr, "no object is tagged \"Finish\": the level can never be won");
            return std::nullopt;
        }
        if (finishes.size() > 1) {
            std::string names;
            for (const engine::Object* f : finishes)
                names += (names.empty() ? "\"" : ", \"") + PathOf(*f, root_) + "\"";
            Report(nullptr, fmt::format("{} objects are tagged \"Finish\" ({}); a level has one",
                                        finishes.size(), names));
            return std::nullopt;
        }
        const glm::vec3 p = finishes.front()->transform().Position();
        // The skip advert puts the player at the marker + kSkipLanding; it must land on ground,
        // and the next level starts on that ground where the running player touches the marker.
        const glm::vec2 landing = glm::vec2(p) + kSkipLanding;
        const std::optional<float> top = GroundUnder(root_, landing.x, landing.y);
        if (!top || std::abs(*top - landing.y) > kStartTolerance) {
            Report(finishes.front(),
                   fmt::format("the finish at {} does not stand 1.5 above ground (the skip advert puts "
                               "the player at {}, and the next level starts on that ground)",
                               Point({p.x, p.y}), Point(landing)));
            return std::nullopt;
        }
        // The x is the marker's but the y is the measured ground, so small height errors within
        // the tolerance do not add to those of the next level.
        return glm::vec2(p.x, *top);
    }

    const std::string& file_;
    const engine::Object& root_;
    std::vector<LevelProblem>& out_;
};

// Returns false only when the file cannot be opened, leaving text untouched. An empty file gives
// an empty text and true, and is left to the JSON parser.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

/// Builds one level under `holder`; nullptr with a problem reported when it does not build.
engine::Object* BuildLevel(engine::World& world, engine::Object& holder, const std::string& file,
                           std::vector<LevelProblem>& out) {
    // Each way of failing adds exactly one problem and gives nullptr, so the caller need not
    // report anything itself.
    std::string text;
    if (!ReadFile(file, text)) {
        out.push_back({file, "", "cannot be read"});
        return nullptr;
    }
    engine::Json entry;
    std::string error;
    if (!engine::detail::ParseJson(text, entry, error)) {
        out.push_back({file, "", error});
        return nullptr;
    }
    engine::Object* root = engine::BuildObject(world, entry, file, &holder, &error);
    if (!root) {
        // The loader's line names the file, and the holder as the first object of each path.
        for (const std::string& prefix : {file + ": ", std::string()}) {
            // The file is already a field of the problem, so its name at the start of the message
            // would be printed twice.
            if (!prefix.empty() && error.rfind(prefix, 0) == 0) error.erase(0, prefix.size());
        }
        const std::string holderPath = "\"" + holder.Name() + "/";
        // With a holder named Levels, "Levels/Level3/Enemy1" becomes "Level3/Enemy1", matching the
        // paths PathOf writes. The opening quote is kept, and each replacement shortens the text,
        // so searching again from the same place comes to an end.
        for (size_t at = error.find(holderPath); at != std::string::npos; at = error.find(holderPath, at)) {
            error.replace(at, holderPath.size(), "\"");
        }
        out.push_back({file, "", error});
    }
    return root;
}

/// Points the resources at `root` while it lives, and back afterwards.
class AssetRootScope {
public:
    // The old root is saved in the initialiser, before the body replaces it.
    explicit AssetRootScope(const std::string& root) : previous_(engine::Resources::Root()) {
        engine::Resources::SetRoot(root);
    }
    ~AssetRootScope() { engine::Resources::SetRoot(previous_); }
    // A copy would put the old root back a second time, at the end of its own life.
    AssetRootScope(const AssetRootScope&) = delete;
    AssetRootScope& operator=(const AssetRootScope&) = delete;

private:
    std::string previous_;
};

}  // namespace

std::string LevelProblem::ToString() const {
    if (object.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{}: object \"{}\": {}", file, object, message);
}

std::vector<std::string> FindLevelFiles(const std::string& levelsFolder) {
    static const std::regex kName(R"(Level(\d+)\.json)");
    std::vector<std::pair<int, std::string>> found;
    // With an error code, a folder that cannot be opened yields an empty list instead of an
    // exception; CheckLevelFolder reports that as a folder without levels.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(levelsFolder, error)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        // The whole name must match, so Level3.json.bak or MyLevel3.json is left out.
        if (entry.is_regular_file() && std::regex_match(name, m, kName)) {
            found.emplace_back(std::stoi(m[1].str()), entry.path().string());
        }
    }
    // Sorts by the number first, so Level2.json comes before Level10.json, which sorting by name
    // would reverse.
    std::sort(found.begin(), found.end());
    std::vector<std::string> files;
    for (auto& [n, path] : found) files.push_back(std::move(path));
    return files;
}

std::vector<LevelProblem> CheckLevelFiles(const std::vector<std::string>& files, const std::string& assetRoot,
                                          glm::vec2 firstStart) {
    // Must come before the first level is built: the reference check looks up each component's
    // registered type and passes over those it does not find.
    app::RegisterAllComponents();
    std::vector<LevelProblem> problems;
    // The first level of each setting starts at the default checkpoint, the last is its duel.
    const fs::path campaignFile = fs::path(assetRoot) / "Data" / "Campaign.json";
    const AppCore::Campaign::Loaded campaign = AppCore::Campaign::Load(campaignFile);
    if (!campaign.problems.empty()) {
        for (const std::string& problem : campaign.problems)
            problems.push_back({campaignFile.string(), "", problem});
        // Without a sound campaign it is unknown which levels open a setting and which are duels,
        // so no level is checked at all.
        return problems;
    }
    AssetRootScope assets(assetRoot);
    // Declared after the asset scope and therefore destroyed before it, while the resources still
    // point at this asset folder.
    engine::World world;
    // Built under an inactive holder in the template scene, the levels never run a hook.
    engine::Object& holder = world.CreateObjectInScene("Levels", engine::kTemplateScene);
    holder.SetActive(false);

    // Where the next level starts; unknown after a level without a sound finish.
    bool startKnown = true;
    glm::vec2 start = firstStart;
    std::string from = "the default checkpoint";
    for (size_t index = 0; index < files.size(); ++index) {
        const std::string& file = files[index];
        // The campaign is asked by position in the list, not by the number in the file name.
        const int level = static_cast<int>(index);
        // A new setting does not continue from the previous finish, so this also restores a start
        // lost to a broken level before it.
        if (campaign.campaign.IsFirstOfSetting(level)) {
            startKnown = true;
            start = firstStart;
            from = "the default checkpoint";
        }
        engine::Object* root = BuildLevel(world, holder, file, problems);
        if (!root) {
            // The next level's start would be this one's finish, which cannot be known now.
            startKnown = false;
            continue;
        }
        LevelChecker checker(file, *root, problems);
        const bool duel = campaign.campaign.IsBossLevel(level);
        // Positions count from 0, so the hostage rule first applies to the fifth file, and duels
        // are exempt.
        const std::optional<glm::vec2> finish = checker.Run(index >= kFirstHostageInLineLevel && !duel);
        // Uses the start left by the previous level, so it has to run before the lines below
        // replace it with this level's finish.
        if (startKnown) checker.CheckStart(start, from);
        startKnown = finish.has_value();
        // The zero is only a filler: CheckStart is not called while startKnown is false.
        start = finish.value_or(glm::vec2(0));
        from = "the finish of " + file;
        // Only one level exists at a time. The problems hold strings and the finish is a plain
        // value, so nothing kept here refers to the destroyed objects.
        world.DestroyImmediate(*root);
    }
    return problems;
}

std::vector<LevelProblem> CheckLevelFolder(const std::string& levelsFolder, glm::vec2 firstStart) {
    const std::vector<std::string> files = FindLevelFiles(levelsFolder);
    if (files.empty()) return {{levelsFolder, "", "holds no level files (Level0.json, Level1.json, ...)"}};
    std::vector<LevelProblem> problems;
    // Continuity runs through the levels in order, so a gap in the numbering is a fault too.
    static const std::regex kName(R"(Level(\d+)\.json)");
    // The next number due. For Level0, Level1 and Level4 it is 2 on meeting 4, so 2 and 3 are
    // reported missing and it moves on to 5. Missing files after the last one cannot be noticed
    // here.
    int expected = 0;
    for (const std::string& file : files) {
        std::smatch m;
        const std::string name = fs::path(file).filename().string();
        // The match cannot fail, since FindLevelFiles accepted the name by the same pattern.
        std::regex_match(name, m, kName);
        const int n = std::stoi(m[1].str());
        for (; expected < n; ++expected) {
            problems.push_back({levelsFolder, "", fmt::format("Level{}.json is missing", expected)});
        }
        expected = n + 1;
    }
    const fs::path root = fs::absolute(fs::path(levelsFolder)).lexically_normal();
    // A path ending in a slash has no file name, and its first parent merely drops the slash. Both
    // assets/Levels and assets/Levels/ thus give the assets folder.
    const std::string assetRoot = (root.has_filename() ? root : root.parent_path()).parent_path().string();
    // The files that do exist are checked even when the numbering has gaps.
    for (LevelProblem& p : CheckLevelFiles(files, assetRoot, firstStart)) problems.push_back(std::move(p));
    return problems;
}

// Returns the files in the order listed, repeats included. An empty result always comes with error
// set, which CheckLevelList relies on.
std::vector<std::string> LevelListFiles(const std::string& gameScene, std::string& error) {
    std::string text;
    if (!ReadFile(gameScene, text)) {
        error = gameScene + ": cannot be read";
        return {};
    }
    engine::Json scene;
    if (!engine::detail::ParseJson(text, scene, error)) {
        error = gameScene + ": " + error;
        return {};
    }
    // Two steps up from the scene: assets/Scenes/Game.json gives assets.
    const fs::path assetRoot = fs::path(gameScene).parent_path().parent_path();
    std::vector<std::string> files;
    const engine::Json objects = scene.value("objects", engine::Json::array());
    for (const engine::Json& object : objects) {
        const engine::Json overrides = object.value("overrides", engine::Json::object());
        for (const auto& [type, fields] : overrides.items()) {
            // The list is recognised by its field name alone, whatever component type the
            // overrides belong to.
            if (!fields.contains("_levelList")) continue;
            for (const engine::Json& entry : fields["_levelList"]) {
                // Entries name assets without extension, relative to the asset folder:
                // Levels/Level3 becomes assets/Levels/Level3.json.
                files.push_back((assetRoot / (entry.value("asset", std::string()) + ".json")).string());
            }
        }
    }
    // Covers both a scene without the field and one whose list is empty.
    if (files.empty()) error = gameScene + ": no _levelList";
    return files;
}

std::vector<LevelProblem> CheckLevelList(const std::string& gameScene) {
    std::string error;
    const std::vector<std::string> files = LevelListFiles(gameScene, error);
    if (files.empty()) return {{gameScene, "", error}};
    const std::string assetRoot = fs::path(gameScene).parent_path().parent_path().string();
    // CheckLevelFiles starts continuity again at the first level of each setting.
    std::vector<LevelProblem> problems = CheckLevelFiles(files, assetRoot);
    const fs::path campaignFile = fs::path(assetRoot) / "Data" / "Campaign.json";
    const int levels = AppCore::Campaign::Load(campaignFile).campaign.LevelCount();
    // A list shorter or longer than the campaign is reported in addition to the problems of the
    // levels themselves; a campaign count of 0 gives nothing to compare with.
    if (levels > 0 && static_cast<int>(files.size()) != levels) {
        problems.push_back({gameScene, "",
                            fmt::format("_levelList has {} entries, but {} has {} levels", files.size(),
                                        campaignFile.string(), levels)});
    }
    return problems;
}

}  // namespace Game::Tools
