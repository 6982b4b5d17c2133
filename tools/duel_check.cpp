#include "tools/duel_check.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "bosses/duel_boss.h"
#include "bosses/duel_rules.h"
#include "bosses/duel_support.h"
#include "bosses/duel_trigger.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"

namespace Game::Tools {

namespace {

/// A duel trigger as the rules see it, whatever its duel.
struct Station {
    const engine::Object* object = nullptr;
    glm::vec2 min{0}, max{0};  ///< the trigger box on the level plane, world units
    /// Where each choice sends the player (empty entries are left out: the reference check
    /// reports them).
    std::vector<glm::vec3> destinations;
    /// The points the boss stands on for this trigger, for a boss that moves between the
    /// level's way points (the Sensei).
    std::vector<glm::vec3> bossPoints;
    bool bossOnWayPoints = false;
    const DuelTrigger* duel = nullptr;
};

std::string Point(const glm::vec3& p) {
    return fmt::format("({:.2f}, {:.2f})", p.x, p.y);
}

// The edges count as inside, so a point on the shared edge of two touching boxes lies in both, and
// CheckLandings then reports it as being in two. Depth is ignored.
bool Inside(const Station& s, const glm::vec3& p) {
    return p.x >= s.min.x && p.x <= s.max.x && p.y >= s.min.y && p.y <= s.max.y;
}

/// Half the player's width and its height above its feet, world units: the body a somersault
/// carries along the line of its feet.
constexpr glm::vec2 kBodyHalfWidth{0.3f, 0};
constexpr glm::vec2 kBodyHeight{0, 1.9f};

/// Whether the player's body, its feet moving along a-b, meets the box of `s` (a slab test of
/// the feet's segment against the box grown by the body, on the level plane).
bool Crosses(const Station& s, const glm::vec3& a, const glm::vec3& b) {
    // The box grows downwards by the body height because the segment is that of the feet: feet 1.9
    // below the box already touch it with the head. A box of x 10 to 12 and y 2 to 4 becomes x 9.7
    // to 12.3 and y 0.1 to 4.
    const glm::vec2 min = s.min - kBodyHalfWidth - kBodyHeight;
    const glm::vec2 max = s.max + kBodyHalfWidth;
    // The part of the segment inside all axes' ranges so far, as fractions of the way from a to b;
    // starting with 0 and 1 limits it to the segment itself.
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 2; ++axis) {
        const float d = b[axis] - a[axis];
        // With no movement along this axis there is nothing to divide by: the segment is within
        // the range for its whole length or misses the box altogether.
        if (std::abs(d) < 1e-9f) {
            if (a[axis] < min[axis] || a[axis] > max[axis]) return false;
            continue;
        }
        float t0 = (min[axis] - a[axis]) / d;
        float t1 = (max[axis] - a[axis]) / d;
        // Moving towards smaller coordinates meets the max side first, so the two fractions change
        // places.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // Feet going from (0, 1) to (20, 1) past the grown box of x 9.7 to 12.3 and y 0.1 to 4 are
    // inside from 0.485 to 0.615, so they cross. Equal fractions, a mere touch, count as crossing
    // too.
    return enter <= leave;
}

// Gives nullopt for an object without a box collider or with one that is not a trigger; the
// callers report it and leave the object out of the stations.
std::optional<Station> BoxOf(const engine::Object& object) {
    const auto* box = object.GetComponent<engine::BoxCollider>();
    if (!box || !box->IsTrigger()) return std::nullopt;
    Station s;
    s.object = &object;
    const glm::vec3 centre = object.transform().TransformPoint(box->Center());
    // A mirrored object has a negative scale. Without the absolute value min and max would change
    // places and no point would be inside: scale -2 and size 3 give a half width of 3, not -3.
    const glm::vec3 half = glm::abs(object.transform().LossyScale() * box->Size()) / 2.0f;
    s.min = glm::vec2(centre - half);
    s.max = glm::vec2(centre + half);
    return s;
}

void AddPoints(const std::vector<engine::Ref<engine::Object>>& refs, std::vector<glm::vec3>& out) {
    for (const auto& ref : refs) {
        // Skipping empty references shifts the later entries, so an index into the result need not
        // match the answer's index in the source list. LandingOf therefore reads the source list.
        if (ref) out.push_back(ref->transform().Position());
    }
}

const char* WhatTheStageAsks(AskedChoice asked) {
    switch (asked) {
        case AskedChoice::AwayFromBoss:
            return "the stage asks for one away from the boss";
        case AskedChoice::BesideBoss:
            return "the stage asks for one beside the boss";
        case AskedChoice::Any:
            break;
    }
    return "it has none";
}

class DuelChecker {
public:
    DuelChecker(const engine::Object& root,
                const std::function<void(const engine::Object*, std::string)>& report)
        : root_(root), report_(report) {}

    void Run() {
        Collect();
        if (stations_.empty()) return;
        CheckLandings();
        CheckReachable();
        PlayStages();
    }

private:
    /// Every boss's and duel trigger's own set-up problems, and a station per trigger with a
    /// trigger box.
    void Collect() {
        for (const DuelBoss* boss : root_.GetComponentsInChildren<DuelBoss>(true)) {
            for (const std::string& problem : boss->SetUpProblems()) report_(&boss->object(), problem);
        }
        for (const DuelTrigger* t : root_.GetComponentsInChildren<DuelTrigger>(true)) {
            const engine::Object& o = t->object();
            for (const std::string& problem : t->SetUpProblems()) report_(&o, problem);
            std::optional<Station> s = BoxOf(o);
            if (!s) {
                report_(&o, "the duel trigger has no trigger box");
                continue;
            }
            s->duel = t;
            AddPoints(t->Destinations(), s->destinations);
            if (const auto* bossPoints = t->BossWayPoints()) {
                s->bossOnWayPoints = true;
                AddPoints(*bossPoints, s->bossPoints);
            }
            stations_.push_back(*s);
        }
    }

    /// The station a destination of `a` lands in, or nullopt (reported by CheckLandings).
    std::optional<size_t> LandingOf(size_t a, size_t choice) const {
        const Station& s = stations_[a];
        const std::vector<engine::Ref<engine::Object>>& points = s.duel->Destinations();
        if (choice >= points.size() || !points[choice]) return std::nullopt;
        const glm::vec3 d = points[choice]->transform().Position();
        std::optional<size_t> found;
        for (size_t b = 0; b < stations_.size(); ++b) {
            if (!Inside(stations_[b], d)) continue;
            if (found) return std::nullopt;
            found = b;
        }
        return found;
    }

    /// Plays every course of right answers the duel can take by its table of stages (the
    /// battle stage, the shared boss point and the trigger at each exchange) and reports a
    /// trigger whose stage finds no destination it may ask for.
    void PlayStages() {
        const DuelTrigger* first = stations_[Entry()].duel;
        if (!first) return;
        const std::vector<DuelStage>& stages = first->Rules().stages;
        struct State {
            size_t station;
            size_t stage;
            const engine::Object* bossPoint;
            auto operator<=>(const State&) const = default;
        };
        std::set<State> seen;
        std::vector<State> open{{Entry(), 0, first->StartBossPoint()}};
        std::set<std::pair<size_t, size_t>> reported;
        while (!open.empty()) {
            const State state = open.back();
            open.pop_back();
            if (!seen.insert(state).second) continue;
            const DuelTrigger& t = *stations_[state.station].duel;
            const AskedChoice asked = stages[state.stage].asked;
            bool any = false;
            for (size_t r = 0; r < t.Destinations().size(); ++r) {
                if (asked != AskedChoice::Any &&
                    t.BesideBoss(r, state.bossPoint) != (asked == AskedChoice::BesideBoss))
                    continue;
                any = true;
                const std::optional<size_t> next = LandingOf(state.station, r);
                if (next && stations_[*next].duel && &stations_[*next].duel->Rules() == &t.Rules())
                    open.push_back({*next, (state.stage + 1) % stages.size(), t.BossPointAfterSalto()});
            }
            if (!any && reported.insert({state.station, state.stage}).second)
                report_(&t.object(),
                        fmt::format("entered in stage {} the trigger offers no destination for it ({})",
                                    state.stage, WhatTheStageAsks(asked)));
        }
    }

    /// The trigger the running player meets first: the one whose box begins furthest left.
    size_t Entry() const {
        size_t entry = 0;
        for (size_t i = 1; i < stations_.size(); ++i) {
            // The strict comparison keeps the earlier station when two boxes begin at the same x.
            if (stations_[i].min.x < stations_[entry].min.x) entry = i;
        }
        return entry;
    }

    void CheckLandings() {
        const size_t entry = Entry();
        const Station& first = stations_[entry];
        if (first.bossOnWayPoints && first.bossPoints.size() != 1)
            report_(first.object,
                    fmt::format("the trigger the running player meets first has {} {} points; it "
                                "needs exactly 1 (the player stops wherever the contact happens)",
                                first.bossPoints.size(), first.duel->Rules().boss));
        // Where the player stands in each trigger: the landing points, and the entry's box
        // centre for the run-in.
        std::vector<std::vector<glm::vec3>> standing(stations_.size());
        standing[entry].push_back(glm::vec3((first.min.x + first.max.x) / 2.0f, first.min.y, 0));
        landsIn_.assign(stations_.size(), {});
        for (size_t a = 0; a < stations_.size(); ++a) {
            for (const glm::vec3& d : stations_[a].destinations) {
                std::vector<size_t> in;
                for (size_t b = 0; b < stations_.size(); ++b) {
                    if (Inside(stations_[b], d)) in.push_back(b);
                }
                if (in.size() != 1) {
                    report_(stations_[a].object,
                            fmt::format(
                                "the way point at {} lies in {} duel triggers; it must lie in exactly one",
                                Point(d), in.size()));
                    continue;
                }
                const Station& b = stations_[in.front()];
                landsIn_[a].push_back(in.front());
                standing[in.front()].push_back(d);
                if (b.bossOnWayPoints) CheckOnBossWayPoint(stations_[a], b, d);
            }
        }
        for (size_t a = 0; a < stations_.size(); ++a) {
            for (const glm::vec3& from : standing[a]) {
                for (const glm::vec3& to : stations_[a].destinations) CheckPath(a, from, to);
            }
        }
    }

    /// A boss that stands on way points attacks only a player landing on one of them.
    void CheckOnBossWayPoint(const Station& from, const Station& to, const glm::vec3& d) {
        const bool on = std::any_of(to.bossPoints.begin(), to.bossPoints.end(),
                                    [&](const glm::vec3& p) { return SamePoint(p, d); });
        if (to.bossPoints.size() != 2 || !on) {
            report_(from.object,
                    fmt::format("the way point at {} is not one of the two {} points of \"{}\", "
                                "where it lands (the {} would not attack)",
                                Point(d), to.duel->Rules().boss, to.object->Name(), to.duel->Rules().boss));
        }
    }

    void CheckPath(size_t a, const glm::vec3& from, const glm::vec3& to) {
        for (size_t c = 0; c < stations_.size(); ++c) {
            // The trigger the jump starts from and the one it lands in are bound to be touched, so
            // only the others can be in the way.
            if (c == a || Inside(stations_[c], to)) continue;
            if (Crosses(stations_[c], from, to)) {
                report_(stations_[a].object,
                        fmt::format("the somersault from {} to {} passes through the duel trigger \"{}\"",
                                    Point(from), Point(to), stations_[c].object->Name()));
            }
        }
    }

    void CheckReachable() {
        std::set<size_t> reached{Entry()};
        std::vector<size_t> open{Entry()};
        while (!open.empty()) {
            const size_t a = open.back();
            open.pop_back();
            for (size_t b : landsIn_[a]) {
                // A station is queued only when it is first reached, so triggers that lead back to
                // each other do not keep the loop going. Stages play no part here: any way point
                // with a valid landing counts as a link.
                if (reached.insert(b).second) open.push_back(b);
            }
        }
        for (size_t i = 0; i < stations_.size(); ++i) {
            if (!reached.count(i))
                report_(
                    stations_[i].object,
                    "the duel trigger is never reached: no somersault from the first trigger leads to it");
        }
    }

    // Both references are borrowed from the caller, so a checker must not outlive the arguments it
    // was built with.
    const engine::Object& root_;
    const std::function<void(const engine::Object*, std::string)>& report_;
    std::vector<Station> stations_;
    /// The stations each station's way points land in.
    std::vector<std::vector<size_t>> landsIn_;
};

}  // namespace

void CheckDuels(const engine::Object& root,
                const std::function<void(const engine::Object*, std::string)>& report) {
    // The checker is a temporary that lives until Run returns, well within the lifetime of the two
    // arguments it refers to.
    DuelChecker(root, report).Run();
}

}  // namespace Game::Tools
