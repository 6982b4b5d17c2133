#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/bot_shop.h"
#include "app/game_trace.h"
#include "bosses/duel_support.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/screen/screen.h"
#include "engine/sdk/ads.h"
#include "engine/sdk/sdk_module.h"
#include "engine/ui/ui_system.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/hostage.h"
#include "gameplay/slow_motion_mode.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

// How a person plays, in seconds of real time and world units measured on the screen.
constexpr double kReactionSeconds = 0.6;  // from the slow motion to the first touch
constexpr float kBodySlackUnits = 0.5f;   // how far from a body's centre a line still crosses it
constexpr float kLeadUnits = 1.0f;        // a stroke starts and ends this far outside the bodies
constexpr float kStepUnits = 0.35f;       // pointer travel per frame
constexpr float kHostageClearUnits = 1.1f;
constexpr float kPlayerClearUnits = 1.1f;
constexpr float kOtherEnemyClearUnits = 0.7f;
constexpr float kCrateClearUnits = 0.95f;  // a crate stops the line's ray cast where it crosses it
constexpr int kFramesAfterClick = 20;
constexpr int kFramesAfterStroke = 15;
// Detours pass an obstacle this many radii from its centre.
constexpr float kDetourClearance = 1.3f;
constexpr int kMaxDetours = 32;
// A duel swipe: its length across the arrow, world units (over 2 units along each leg of a
// diagonal, so it reads as one).
constexpr float kDuelSwipeUnits = 4.5f;

// Distance from `p` to the segment a-b, and the nearest point of the segment.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2* nearest = nullptr) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 q = a + ab * t;
    if (nearest) *nearest = q;
    return glm::length(p - q);
}

// How far `p` is outside the nearest obstacle (negative inside one).
float Clearance(glm::vec2 p, const std::vector<StrokeObstacle>& obstacles) {
    float clearance = std::numeric_limits<float>::infinity();
    for (const StrokeObstacle& o : obstacles)
        clearance = std::min(clearance, glm::length(p - o.center) - o.radius);
    return clearance;
}

// The point of a target's body a stroke goes through: its centre, or up to its slack above or
// below when that is clearer of the obstacles.
glm::vec2 ViaPoint(const StrokeTarget& target, const std::vector<StrokeObstacle>& obstacles) {
    glm::vec2 best = target.center;
    float bestClearance = Clearance(best, obstacles);
    for (float k : {0.5f, -0.5f, 1.0f, -1.0f}) {
        if (bestClearance >= 0) break;
        const glm::vec2 p = target.center + glm::vec2(0, k * target.slack);
        const float c = Clearance(p, obstacles);
        if (c > bestClearance) {
            best = p;
            bestClearance = c;
        }
    }
    return best;
}

// Direction of the line that fits the points best, pointing right (or down when upright).
glm::vec2 SweepAxis(const std::vector<glm::vec2>& points) {
    glm::vec2 mean(0);
    for (glm::vec2 p : points) mean += p;
    mean /= static_cast<float>(points.size());
    float xx = 0, xy = 0, yy = 0;
    for (glm::vec2 p : points) {
        const glm::vec2 d = p - mean;
        xx += d.x * d.x;
        xy += d.x * d.y;
        yy += d.y * d.y;
    }
    if (xx + yy < 1e-6f) return {1, 0};
    // Major axis of the spread: the angle that diagonalises the covariance.
    const float angle = 0.5f * std::atan2(2 * xy, xx - yy);
    glm::vec2 axis(std::cos(angle), std::sin(angle));
    if (axis.x < -1e-4f || (std::abs(axis.x) <= 1e-4f && axis.y > 0)) axis = -axis;
    return axis;
}

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The first obstacle the straight stroke a-b comes too close to, or null. Obstacles covering
// an end cannot be kept clear of and are passed over.
const StrokeObstacle* FirstBlocking(glm::vec2 a, glm::vec2 b, const std::vector<StrokeObstacle>& obstacles) {
    for (const StrokeObstacle& o : obstacles) {
        if (glm::length(a - o.center) < o.radius || glm::length(b - o.center) < o.radius) continue;
        if (SegmentDistance(o.center, a, b) < o.radius) return &o;
    }
    return nullptr;
}

bool OnScreen(glm::vec2 p, glm::vec2 screenSize) {
    return p.x >= 1 && p.y >= 1 && p.x <= screenSize.x - 1 && p.y <= screenSize.y - 1;
}

// The end of a stroke `lead` pixels out from `from`, as nearly along `direction` as the
// obstacles and the edges of the screen allow.
glm::vec2 LeadPoint(glm::vec2 from, glm::vec2 direction, float lead,
                    const std::vector<StrokeObstacle>& obstacles, glm::vec2 screenSize) {
    for (float degrees : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f}) {
        const glm::vec2 p = from + Rotate(direction, glm::radians(degrees)) * lead;
        if (OnScreen(p, screenSize) && Clearance(p, obstacles) >= 0 && !FirstBlocking(from, p, obstacles))
            return p;
    }
    return from + direction * lead;
}

}  // namespace

std::vector<glm::vec2> PlanStroke(const std::vector<StrokeTarget>& targets,
                                  const std::vector<StrokeObstacle>& obstacles, float lead,
                                  glm::vec2 screenSize) {
    if (targets.empty()) return {};
    std::vector<glm::vec2> via;
    for (const StrokeTarget& t : targets) via.push_back(ViaPoint(t, obstacles));
    const glm::vec2 axis = SweepAxis(via);
    std::sort(via.begin(), via.end(),
              [&](glm::vec2 a, glm::vec2 b) { return glm::dot(a, axis) < glm::dot(b, axis); });

    const auto direction = [&](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 d = to - from;
        return glm::length(d) > 1e-3f ? glm::normalize(d) : axis;
    };
    std::vector<glm::vec2> path;
    path.push_back(LeadPoint(via.front(), via.size() > 1 ? direction(via[1], via[0]) : -axis, lead, obstacles,
                             screenSize));
    path.insert(path.end(), via.begin(), via.end());
    path.push_back(LeadPoint(via.back(), via.size() > 1 ? direction(via[via.size() - 2], via.back()) : axis,
                             lead, obstacles, screenSize));

    // Each detour goes over (or under) the obstacle with two corners, so both of its new
    // straight parts keep clear of it too.
    for (int detours = 0; detours < kMaxDetours; ++detours) {
        bool detoured = false;
        for (size_t i = 0; i + 1 < path.size() && !detoured; ++i) {
            const glm::vec2 a = path[i], b = path[i + 1];
            const StrokeObstacle* o = FirstBlocking(a, b, obstacles);
            if (!o) continue;
            glm::vec2 nearest;
            SegmentDistance(o->center, a, b, &nearest);
            const glm::vec2 u = direction(a, b);
            glm::vec2 away = nearest - o->center;
            // An obstacle right on the line is passed over the top (for a sweep either way).
            if (glm::length(away) < 1e-3f) away = u.x >= 0 ? glm::vec2(-u.y, u.x) : glm::vec2(u.y, -u.x);
            away = glm::normalize(away);
            const glm::vec2 side = o->center + away * (o->radius * kDetourClearance);
            const glm::vec2 corners[] = {side - u * (o->radius * 0.8f), side + u * (o->radius * 0.8f)};
            path.insert(path.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::begin(corners),
                        std::end(corners));
            detoured = true;
        }
        if (!detoured) break;
    }
    for (glm::vec2& p : path) p = glm::clamp(p, glm::vec2(1), screenSize - glm::vec2(1));
    return path;
}

std::vector<glm::vec2> StrokeSteps(const std::vector<glm::vec2>& path, float step) {
    std::vector<glm::vec2> steps;
    if (path.empty()) return steps;
    steps.push_back(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec2 a = path[i - 1], b = path[i];
        const int n = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / std::max(step, 1.0f))));
        for (int k = 1; k <= n; ++k) steps.push_back(a + (b - a) * (static_cast<float>(k) / n));
    }
    return steps;
}

Bot::Bot(engine::World& world, const GameTrace& watch, int levels, bool shop)
    : watch_(watch),
      levels_(levels),
      input_(world.GetModule<engine::Input>()),
      ui_(world.GetModule<engine::UiSystem>()) {
    if (shop)
        shopper_ =
            std::make_unique<BotShopper>([this](engine::UIButton* button) { return ClickButton(button); });
    if (!input_ || !ui_)
        engine::LogError("autoplay: the world has no pointer input or no interface; the bot stays idle");
}

Bot::~Bot() = default;

bool Bot::Done() const {
    return watch_.LevelsWon() >= levels_;
}

void Bot::AfterUpdate(engine::World& world) {
    if (!input_ || !ui_) return;
    if (Done()) {
        // Let go of a stroke cut short, so the pointer is not left held.
        if (strokeStep_ > 0 && strokeStep_ <= stroke_.size())
            input_->FeedPointer({engine::PointerEventKind::Up, stroke_.back()});
        stroke_.clear();
        strokeStep_ = 0;
        return;
    }
    if (!stroke_.empty()) {
        if (strokeStep_ < stroke_.size()) {
            const engine::PointerEventKind kind =
                strokeStep_ == 0 ? engine::PointerEventKind::Down : engine::PointerEventKind::Move;
            input_->FeedPointer({kind, stroke_[strokeStep_++]});
        } else {
            input_->FeedPointer({engine::PointerEventKind::Up, stroke_.back()});
            stroke_.clear();
            strokeStep_ = 0;
            idleFrames_ = kFramesAfterStroke;
        }
        return;
    }
    if (idleFrames_ > 0) {
        --idleFrames_;
        return;
    }
    if (CloseAdvert(world)) return;
    // A zone stays slow after a death until the restart, so it is played only during a run.
    const Game::GameController* controller = Game::GameController::Instance();
    Game::SlowMotionMode* zone = watch_.ActiveZone();
    if (zone && controller && controller->GameState() == Game::GameState::Play) {
        PlayZone(*zone, world);
        return;
    }
    zone_.Reset();
    if (controller && controller->GameState() == Game::GameState::Play && PlayDuel(world)) return;
    if (shopper_ && shopper_->Act(world, watch_.LevelsWon())) return;
    ClickOfferedButton();
}

bool Bot::PlayDuel(engine::World& world) {
    engine::Object* shown = nullptr;
    const engine::SpriteRenderer* look = nullptr;
    for (const engine::Ref<engine::Object>& arrow : watch_.DuelArrows()) {
        if (!arrow || !arrow->ActiveInHierarchy()) continue;
        look = arrow->GetComponentInChildren<engine::SpriteRenderer>();
        if (look && look->Sprite() == Game::kRedArrowSprite) {
            shown = arrow.Get();
            break;
        }
    }
    if (!shown) {
        arrow_.Reset();
        return false;
    }
    const double now = world.time().RealTime();
    if (arrow_.Get() != shown) {
        arrow_ = shown;
        arrowSince_ = now;
        arrowAnswered_ = false;
    }
    if (arrowAnswered_) return false;
    if (now - arrowSince_ < kReactionSeconds) return true;

    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const glm::vec3 at = look->transform().Position();
    const glm::vec3 points = look->transform().TransformDirection({0, 1, 0});
    const glm::vec3 a = camera->WorldToScreenPoint(at);
    const glm::vec3 b = camera->WorldToScreenPoint(at + points);
    if (a.z <= 0 || b.z <= 0) return false;
    const glm::vec2 along = glm::vec2(b) - glm::vec2(a);
    if (glm::length(along) < 1e-3f) return false;
    const float half = kDuelSwipeUnits * PixelsPerUnitAt(at) / 2;
    const glm::vec2 centre(a);
    const glm::vec2 direction = glm::normalize(along);
    stroke_ =
        StrokeSteps({centre - direction * half, centre + direction * half}, kStepUnits * PixelsPerUnitAt(at));
    strokeStep_ = 0;
    arrowAnswered_ = true;
    return true;
}

void Bot::PlayZone(Game::SlowMotionMode& zone, engine::World& world) {
    const double now = world.time().RealTime();
    if (zone_.Get() != &zone) {
        zone_ = &zone;
        zoneSince_ = now;
        strokes_ = 0;
    }
    if (now - zoneSince_ < kReactionSeconds) return;

    std::vector<StrokeTarget> targets;
    float pixelsPerUnit = 0;
    for (const Game::Enemy* enemy : zone.StandingEnemies()) {
        if (enemy->IsSelected()) continue;
        const engine::Collider* body = enemy->_enemyCollider.Get();
        const std::optional<glm::vec2> pixel = BodyOnScreen(enemy->object(), body);
        if (!pixel) continue;
        if (pixelsPerUnit == 0) {
            pixelsPerUnit = PixelsPerUnitAt(body ? enemy->transform().TransformPoint(body->Center())
                                                 : enemy->transform().Position());
        }
        targets.push_back({*pixel, 0});
    }
    if (targets.empty() || pixelsPerUnit <= 0) return;

    // A stroke that left the group incomplete is drawn again higher, then lower.
    const float slack = kBodySlackUnits * pixelsPerUnit;
    const float offsets[] = {0.0f, 0.6f, -0.6f};
    const float offset = offsets[strokes_ % 3] * slack;
    for (StrokeTarget& t : targets) {
        t.center.y += offset;
        t.slack = slack - std::abs(offset);
    }

    std::vector<StrokeObstacle> obstacles;
    const auto avoid = [&](const engine::Object& object, const engine::Collider* body, float units) {
        if (!object.ActiveInHierarchy()) return;
        if (const std::optional<glm::vec2> pixel = BodyOnScreen(object, body)) {
            obstacles.push_back({*pixel, units * pixelsPerUnit});
        }
    };
    if (const Game::Hostage* hostage = zone._hostage.Get()) {
        avoid(hostage->object(), hostage->object().GetComponent<engine::Collider>(), kHostageClearUnits);
    }
    // The crates ("Cube") standing among the group's members.
    if (const engine::Object* group = zone.object().Parent()) {
        for (const engine::Object* member : group->Children()) {
            if (member->CompareTag("Cube"))
                avoid(*member, member->GetComponent<engine::Collider>(), kCrateClearUnits);
        }
    }
    if (const Game::GameController* controller = Game::GameController::Instance()) {
        if (const engine::Object* player = controller->Player()) {
            avoid(*player, player->GetComponent<engine::Collider>(), kPlayerClearUnits);
        }
    }
    for (const Game::Enemy* enemy : world.FindComponents<Game::Enemy>()) {
        const bool inGroup = std::any_of(zone._enemiesList.begin(), zone._enemiesList.end(),
                                         [&](const engine::Ref<Game::Enemy>& e) { return e.Get() == enemy; });
        if (!inGroup && !enemy->IsSelected())
            avoid(enemy->object(), enemy->_enemyCollider.Get(), kOtherEnemyClearUnits);
    }

    const engine::Screen* screen = world.GetModule<engine::Screen>();
    const glm::vec2 screenSize = screen ? screen->Size() : glm::vec2(720, 1280);
    stroke_ = StrokeSteps(PlanStroke(targets, obstacles, kLeadUnits * pixelsPerUnit, screenSize),
                          kStepUnits * pixelsPerUnit);
    strokeStep_ = 0;
    ++strokes_;
}

bool Bot::ClickOfferedButton() {
    const Game::GameController* controller = Game::GameController::Instance();
    const Game::UIManager* ui = controller ? controller->UI() : nullptr;
    if (!ui) return false;
    const auto buttonOn = [](const engine::Ref<engine::Object>& object,
                             bool inChildren) -> engine::UIButton* {
        if (!object || !object->ActiveInHierarchy()) return nullptr;
        return inChildren ? object->GetComponentInChildren<engine::UIButton>()
                          : object->GetComponent<engine::UIButton>();
    };
    for (engine::UIButton* button :
         {buttonOn(ui->_nextButton, false), buttonOn(ui->_restartButton, false),
          buttonOn(ui->_endGamePanel, true), buttonOn(ui->_tapToContinue, false)}) {
        if (ClickButton(button)) return true;
    }
    return false;
}

bool Bot::ClickButton(engine::UIButton* button) {
    if (!button || !button->CanClick()) return false;
    const engine::UIRect* rect = button->object().GetComponent<engine::UIRect>();
    if (!rect) return false;
    // The first point of the button, from its centre outwards, where nothing covers it.
    const engine::PixelRect area = rect->ScreenRect();
    std::vector<glm::vec2> points{area.Center()};
    for (float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            points.push_back({area.x + fx * area.width, area.y + fy * area.height});
    }
    for (glm::vec2 p : points) {
        if (ui_->ButtonAt(p) != button) continue;
        input_->Click(p);
        idleFrames_ = kFramesAfterClick;
        return true;
    }
    return false;
}

bool Bot::CloseAdvert(engine::World& world) {
    auto* sdks = world.GetModule<engine::sdk::SdkModule>();
    auto* ads = sdks ? engine::sdk::As<engine::sdk::DesktopAdsKit>(sdks->All().ads) : nullptr;
    if (!ads || !ads->Overlay().visible) return false;
    // Headless adverts end by themselves; in the window the close button waits for a click.
    if (ads->Overlay().canClose) {
        world.Guard(nullptr, "autoplay: closing the advert", [ads] { ads->Close(); });
        idleFrames_ = kFramesAfterClick;
    }
    return true;
}

}  // namespace app
