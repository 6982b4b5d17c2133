/*
 * Gives the duels their common tools: reading the swipe, showing arrows, shifting the camera,
 * turning the boss, playing sounds and reporting results. DuelSwipe draws the pointer's path into
 * the game controller's line renderer, and the stroke's two ends are what a duel classifies. Each
 * world keeps a single exchange record: OpenExchange fills it, and an answer, an unanswered hit or
 * ForgetExchange closes it. Most helpers look up the game controller at each call and do nothing,
 * or just log, when it is absent.
 */
#include "bosses/duel_support.h"

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "bosses/boss_slider.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/camera_controller.h"
#include "gameplay/death_beat.h"
#include "gameplay/first_hints.h"
#include "gameplay/game_controller.h"
#include "gameplay/hit_stop.h"
#include "gameplay/player_controller.h"
#include "gameplay/pointers_controller.h"
#include "gameplay/swipe_line.h"
#include "gameplay/swipe_stroke.h"
#include "gameplay/swords_trail.h"
#include "ui/screen_flash.h"
#include "ui/ui_manager.h"
#include "util/random.h"

namespace Game {

namespace {

constexpr float kTurnSeconds = 0.5f;
// The flash of a boss's fall, and the bar's fade-out after it (real seconds).
constexpr engine::Rgba kBossFallFlash{1.0f, 0.95f, 0.82f, 0.7f};
constexpr float kBossFallFlashSeconds = 0.8f;
constexpr float kBarFadeDelay = 1.2f, kBarFadeSeconds = 0.8f;
constexpr glm::vec3 kRight{1, 0, 0};
constexpr glm::vec3 kLeft{-1, 0, 0};

/// The pointer's point on the level plane; the origin when the ray misses it.
glm::vec3 PointerOnPlane(bool* hit = nullptr) {
    glm::vec3 point(0);
    const bool met = SwipeLine::GetWorldPos(PointerPosition(), point);
    if (hit) *hit = met;
    return point;
}

/// A world's duel reports: the exchange open now and the events that tell of exchanges and
/// boss deaths.
struct DuelReports : engine::Module {
    // Gates the reports: boss and asked mean something only while this is true, and whichever
    // ending comes first clears it.
    bool open = false;
    std::string boss;
    Direction asked = Direction::Other;
    engine::Event<const DuelExchange&> exchanges;
    engine::Event<const std::string&> deaths;
};

DuelReports& Reports(engine::World& world) {
    return world.GetOrAddModule<DuelReports>();
}

engine::Animator* AnimatorOf(PlayerController* player) {
    return player ? player->PlayerAnimator() : nullptr;
}

}  // namespace

// --- the swipe --------------------------------------------------------------------------------

void DuelSwipe::Bind(const std::string& owner) {
    // The line belongs to the game controller and is only borrowed. Without it the other methods
    // skip their drawing and Ends returns two origins.
    GameController* game = GameController::Instance();
    _swipeLineRenderer = game ? game->SwipeLineRenderer() : nullptr;
    indexLineRenderer = 0;
    _lastWorldPoint.reset();
    if (!_swipeLineRenderer) {
        engine::LogError("{}: the game controller has no SwipeLineRenderer; the duel reads no swipe", owner);
        return;
    }
    // Index 0 with one point is the starting state; Held then raises index and count together,
    // keeping the index one below the count.
    _swipeLineRenderer->SetPositionCount(1);
    _swipeLineRenderer->SetPosition(0, glm::vec3(0));
    _swipeLineRenderer->SetEnabled(false);
}

// Cuts the point count only; indexLineRenderer is put back to 0 by Close.
void DuelSwipe::ResetLine() {
    if (_swipeLineRenderer) _swipeLineRenderer->SetPositionCount(1);
}

void DuelSwipe::Touched() {
    if (!_swipeLineRenderer) return;
    const glm::vec3 point = PointerOnPlane();
    PlaceStrokePoint(*_swipeLineRenderer, indexLineRenderer, point);
    _lastWorldPoint = point;
}

void DuelSwipe::Held() {
    if (!_swipeLineRenderer) return;
    // Places the current point at the pointer first, then a further point is added after it below.
    Touched();
    bool hit = false;
    const glm::vec3 point = PointerOnPlane(&hit);
    // A pointer off the plane has no usable position, so the stroke is not lengthened.
    if (!hit) return;
    engine::LineRenderer& line = *_swipeLineRenderer;
    ++indexLineRenderer;
    line.SetPositionCount(line.PositionCount() + 1);
    line.SetPosition(indexLineRenderer, point);
    if (PointersController* pointers = PointersController::Instance()) {
        // The first segment joins points 0 and 1; later calls pass the newest one, so at index 5
        // it is points 4 and 5.
        if (indexLineRenderer == 1) {
            pointers->SetFirstLine(line.Position(0), line.Position(1));
        } else if (indexLineRenderer > 1) {
            pointers->UpdateEnd(line.Position(indexLineRenderer - 1), line.Position(indexLineRenderer));
        }
    }
    if (!line.Enabled()) line.SetEnabled(true);
    if (_lastWorldPoint) _lastWorldPoint = point;
}

// With a single point both ends are equal, and so they are without a line. ClassifySwipe reads
// equal ends as Left, because both legs are 0 and its Left rule is tested before Right.
std::pair<glm::vec3, glm::vec3> DuelSwipe::Ends() const {
    if (!_swipeLineRenderer || _swipeLineRenderer->PositionCount() == 0) return {glm::vec3(0), glm::vec3(0)};
    const engine::LineRenderer& line = *_swipeLineRenderer;
    return {line.Position(0), line.Position(line.PositionCount() - 1)};
}

void DuelSwipe::Close() {
    indexLineRenderer = 0;
    if (!_swipeLineRenderer) return;
    // Overwrites the stroke's first point, so Ends must be read before Close.
    _swipeLineRenderer->SetPosition(0, glm::vec3(0));
    // Closed by a restart in the middle of a swipe, the line would stay on screen otherwise.
    _swipeLineRenderer->SetEnabled(false);
}

// Hides the line but keeps its points, so Ends can still read the stroke after the release.
void DuelSwipe::Released() {
    _lastWorldPoint.reset();
    if (_swipeLineRenderer) _swipeLineRenderer->SetEnabled(false);
}

// --- arrows, camera, facing -----------------------------------------------------------------

void SetArrow(const engine::Ref<engine::Object>& arrow, bool shown, const std::string& sprite) {
    if (!arrow) {
        engine::LogError("a duel arrow is not set");
        return;
    }
    if (auto* renderer = arrow->GetComponentInChildren<engine::SpriteRenderer>(true)) {
        renderer->SetSprite(sprite);
    } else {
        // A missing renderer is only logged; the arrow is still shown or hidden below.
        engine::LogError("the duel arrow \"{}\" has no sprite renderer", arrow->Name());
    }
    arrow->SetActive(shown);
}

// Shows the arrow green now and, after kDuelArrowHideSeconds, hides it with the red sprite back in
// place for its next use. The delay runs on real time, so slowed time does not stretch it. The
// returned tween lets the caller cancel the hiding; it is empty when there is no arrow.
engine::Tween ShowRightAnswer(const engine::Trackable& owner, const engine::Ref<engine::Object>& arrow,
                              const std::string& greenSprite, const std::string& redSprite) {
    if (!arrow) return {};
    SetArrow(arrow, true, greenSprite);
    return arrow->world()
        .tweens()
        .DelayedCall(
            kDuelArrowHideSeconds,
            [arrow, redSprite] {
                // The arrow may have been destroyed during the delay.
                if (arrow) SetArrow(arrow, false, redSprite);
            },
            engine::TweenClock::Real)
        .SetLifeWatch(owner.Watch());
}

void ShiftCamera(float offsetX) {
    GameController* game = GameController::Instance();
    engine::Object* camera = game ? game->MainCamera() : nullptr;
    CameraController* follow = camera ? camera->GetComponent<CameraController>() : nullptr;
    if (!follow) {
        engine::LogError("a duel: the main camera has no CameraController to shift");
        return;
    }
    follow->ChangeOffset(offsetX, 0);
}

void BossFacing::Apply(bool wantRight, engine::Object* model) {
    const glm::vec3 wanted = wantRight ? kRight : kLeft;
    // Called every physics step, so an unchanged wish must leave here, or the turn would restart
    // each time and never finish.
    if (_dirVector == wanted) return;
    // Stored before the model check: a wish made without a model counts as handled and is not
    // tried again until the facing changes.
    _dirVector = wanted;
    if (!model) return;
    _turn.Kill();
    engine::Transform& t = model->transform();
    // The yaw the model faces now (its forward is +z at yaw 0), and the target reached the
    // shorter way round from it.
    const glm::vec3 forward = t.Forward();
    // Taking x before z measures yaw from +z: a forward of (1, 0, 0) gives 90 and (-1, 0, 0) gives
    // -90.
    const float from = glm::degrees(std::atan2(forward.x, forward.z));
    // Facing -170 and wanting 90 would mean a turn of 260 degrees; the target becomes -270 and the
    // model turns 100 the other way.
    float target = wantRight ? 90.0f : -90.0f;
    while (target - from > 180.0f) target -= 360.0f;
    while (from - target > 180.0f) target += 360.0f;
    engine::Ref<engine::Object> turned(model);
    // The tween keeps its own angle instead of reading the rotation back, because a target such as
    // -270 lies outside the range atan2 returns.
    auto yaw = std::make_shared<float>(from);
    _turn = model->world()
                .tweens()
                .To([yaw] { return *yaw; },
                    [yaw, turned](float degrees) {
                        *yaw = degrees;
                        if (turned)
                            turned->transform().SetRotation(
                                glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
                    },
                    target, kTurnSeconds)
                .SetTarget(&t)
                .SetLifeWatch(model->Watch());
}

// The flag makes each shift happen once and lets the pair cancel out: a right point gives -5 and
// clears it, further right points do nothing, and the next left point gives +5 and sets it.
// Returns whether the camera was shifted, at most once a call.
bool ShiftCameraAtSide(bool isLeftPoint, bool isRightPoint, bool& cameraIsRight) {
    if (isLeftPoint && !cameraIsRight) {
        ShiftCamera(5);
        cameraIsRight = true;
        return true;
    }
    if (isRightPoint && cameraIsRight) {
        ShiftCamera(-5);
        cameraIsRight = false;
        return true;
    }
    return false;
}

// Returns one of the values in qualifying, not a position in that list. When none qualifies it
// falls back to any of the count choices, and to 0 when count is not positive, so a caller with no
// choices must not index with the result.
int PickChoice(const std::vector<int>& qualifying, int count, const std::string& owner) {
    if (!qualifying.empty())
        return qualifying[Extensions::DefaultRandom().Index(static_cast<int>(qualifying.size()))];
    engine::LogError("{}: no destination suits this stage of the duel; one is taken at random", owner);
    return count > 0 ? Extensions::DefaultRandom().Index(count) : 0;
}

bool SamePoint(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    // Compares squared lengths, so the points count as the same when less than 0.00001 units
    // apart; this absorbs rounding without a square root.
    return glm::dot(d, d) < 1e-10f;
}

std::optional<glm::vec3> PointOf(const engine::Ref<engine::Object>& point) {
    // An unset point gives an empty result, which callers can tell from a real point at the
    // origin.
    if (!point) return std::nullopt;
    return point->transform().Position();
}

// --- sounds and the player --------------------------------------------------------------------

void PlayBossSound(BossAudioSource sound, engine::AudioSource* source) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayBossAudioSource(sound, source);
    } else {
        engine::LogWarning("there is no AudioManager; boss sound {} is not played", static_cast<int>(sound));
    }
}

void PlayEnemySound(EnemyAudioSource sound, engine::AudioSource* source) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEnemyAudioSource(sound, source);
    } else {
        engine::LogWarning("there is no AudioManager; enemy sound {} is not played", static_cast<int>(sound));
    }
}

void PlayPlayerSound(MainCharacterAudioSource sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMainCharacterAudioSource(sound);
    } else {
        engine::LogWarning("there is no AudioManager; player sound {} is not played",
                           static_cast<int>(sound));
    }
}

void PlayerTrigger(PlayerController* player, const char* trigger) {
    // A missing player or animator makes this a no-op, so the result of GamePlayer can be passed
    // on unchecked.
    if (engine::Animator* animator = AnimatorOf(player)) animator->SetTrigger(trigger);
}

void PlayerResetTrigger(PlayerController* player, const char* trigger) {
    if (engine::Animator* animator = AnimatorOf(player)) animator->ResetTrigger(trigger);
}

void PlayerInteger(PlayerController* player, const char* parameter, int value) {
    if (engine::Animator* animator = AnimatorOf(player)) animator->SetInteger(parameter, value);
}

void TurnPlayer(PlayerController* player) {
    if (player) player->SetIsRightDirection(!player->IsRightDirection());
}

void PlayerTrails(PlayerController* player, bool on) {
    if (player && player->SwordsTrail()) player->SwordsTrail()->EnableTrails(on);
}

void RunOnAfterBossFell(PlayerController* player) {
    PlayerTrails(player, false);
    PlayerTrigger(player, "Run");
    if (GameController* game = GameController::Instance())
        game->SetEnemyCountOnLevel(game->EnemyCountOnLevel() + 1);
    if (player) {
        // Vertical speed is cleared before the body stops being kinematic, so the player, now
        // ungrounded, does not carry old speed into the fall.
        player->SetVerticalVelocity(0);
        player->SetIsKinematic(false);
        player->SetIsRightDirection(true);
        player->SetIsGrounded(false);
    }
}

PlayerController* GamePlayer() {
    GameController* game = GameController::Instance();
    engine::Object* player = game ? game->Player() : nullptr;
    PlayerController* controller = player ? player->GetComponent<PlayerController>() : nullptr;
    // One message covers a missing controller, player or component; the caller gets null in each
    // case.
    if (!controller) engine::LogError("a duel: the game controller has no player with a PlayerController");
    return controller;
}

void ChangeBossBar(float value) {
    GameController* game = GameController::Instance();
    if (UIManager* ui = game ? game->UI() : nullptr) ui->ChangeHPBarr(value);
}

void ResetBossBar() {
    GameController* game = GameController::Instance();
    if (UIManager* ui = game ? game->UI() : nullptr) ui->ResetBossSlider();
}

void LoseRun() {
    if (GameController* game = GameController::Instance()) {
        // The death beat starts before GameOver ends the run, and neither happens without a game
        // controller.
        PlayDeathBeat(DeathCause::Boss);
        game->GameOver(false);
    } else {
        engine::LogError("a duel: there is no game controller to end the run");
    }
}

// --- reports ----------------------------------------------------------------------------------

engine::Event<const DuelExchange&>& DuelExchanges(engine::World& world) {
    return Reports(world).exchanges;
}

engine::Event<const std::string&>& BossDeaths(engine::World& world) {
    return Reports(world).deaths;
}

void OpenExchange(engine::World& world, const std::string& boss, Direction asked) {
    DuelReports& reports = Reports(world);
    // An exchange still open is overwritten without a report, so close or forget it first if
    // listeners need to hear of it.
    reports.open = true;
    reports.boss = boss;
    reports.asked = asked;
    ShowFirstHint(FirstHint::Duel);
}

void AnswerExchange(engine::World& world, Direction drawn, int health) {
    DuelReports& reports = Reports(world);
    // A swipe and a landing attack can both try to end the same exchange; the second finds it
    // closed and is not reported.
    if (!reports.open) return;
    // Closed before the event is raised, so an exchange opened by a listener stays open.
    reports.open = false;
    EndFirstHint(FirstHint::Duel);
    reports.exchanges.Raise({reports.boss, reports.asked, drawn, health});
}

void ExchangeUnanswered(engine::World& world, int health) {
    DuelReports& reports = Reports(world);
    if (!reports.open) return;
    reports.open = false;
    EndFirstHint(FirstHint::Duel);
    // The empty direction means that no swipe was drawn, unlike Direction::Other, which is a swipe
    // that fits no rule.
    reports.exchanges.Raise({reports.boss, reports.asked, std::nullopt, health});
}

void ForgetExchange(engine::World& world) {
    // Closes the exchange without telling listeners, as a restart needs; the hint is ended even if
    // nothing was open.
    Reports(world).open = false;
    EndFirstHint(FirstHint::Duel);
}

// --- a boss's fall ----------------------------------------------------------------------------

void BossFell(engine::World& world, const std::string& boss) {
    // Raised first, so listeners hear of the death even when there is no UI and the rest is
    // skipped.
    BossDeaths(world).Raise(boss);
    HoldTimescale(kBossFallTimeScale, kBossFallSlowSeconds);
    GameController* game = GameController::Instance();
    UIManager* ui = game ? game->UI() : nullptr;
    if (!ui) return;
    if (auto* flash = ui->object().GetComponentInChildren<ScreenFlash>(true))
        flash->Flash(kBossFallFlash, kBossFallFlashSeconds);
    // On real time the bar starts fading at 1.2 s, 0.4 s after the 0.8 s flash is over, and is
    // gone at 2 s.
    if (Boss_Slider* bar = ui->_bossSlider.Get()) bar->FadeOut(kBarFadeDelay, kBarFadeSeconds);
}

}  // namespace Game
