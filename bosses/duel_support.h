#pragma once
// What the three boss duels share: reading one swipe on the duel line, the direction arrows,
// the camera shift, the boss's turn toward its wanted facing, the sounds, and the reports of
// each exchange to whoever watches the game (the run trace).
//
// A duel trigger reads input only while its swipe window is open. Every trigger of a level is
// subscribed to the three pointer events for its whole life; each ignores the touch and the
// hold while its own window is closed, and the release handler always forgets the last point
// and hides the line. The duel line is the game controller's SwipeLineRenderer; it is hidden by
// disabling the renderer, and a trigger sets its point count back to 1 at every contact.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "bosses/direction.h"
#include "engine/event/event.h"
#include "engine/object/ref.h"
#include "engine/render/renderers.h"
#include "engine/tween/tween.h"
#include "gameplay/audio/audio_manager.h"

namespace engine {
class AudioSource;
class Object;
class Transform;
}  // namespace engine

namespace engine {
class World;
}

namespace Game {

class PlayerController;

/// The arrow's sprite before the answer and after a right one (the triggers' defaults).
inline constexpr const char* kRedArrowSprite = "duel_arrow_red";
inline constexpr const char* kGreenArrowSprite = "duel_arrow_green";

/// Timings every duel shares: the player's somersault over or under a boss's attack, and how
/// long a direction arrow stays after its exchange. A duel's attack is the player controller's
/// attack type 2.
inline constexpr float kDuelSaltoSeconds = 1.1f;
inline constexpr float kDuelArrowHideSeconds = 1.0f;
inline constexpr int kDuelAttackType = 2;

/// Every direction arrow of the duel triggers in `world` (shown or not).
std::vector<engine::Object*> DuelArrows(engine::World& world);

/// The swipe of one duel trigger on the duel line.
class DuelSwipe {
public:
    /// Takes the game controller's SwipeLineRenderer and leaves it one hidden point at the
    /// origin (an error is logged when there is none: the duel then reads no swipe).
    void Bind(const std::string& owner);
    /// Point count 1: a new exchange starts with an empty line.
    void ResetLine();
    /// Touch (window open): the pointer's point on the level plane (the origin when the ray
    /// misses it) becomes the line's newest point, and the last point.
    void Touched();
    /// Hold (window open): as Touched, then the pointer's point is appended (nothing when the
    /// ray misses the plane) and the pointer markers follow the line.
    void Held();
    /// The line's first and last points: the swipe to classify.
    std::pair<glm::vec3, glm::vec3> Ends() const;
    /// The window closed (after a release, or by a restart): the newest index back to 0, point
    /// 0 at the origin, the line hidden.
    void Close();
    /// Every release, open window or not: no last point, the line hidden.
    void Released();

    engine::LineRenderer* Line() const { return _swipeLineRenderer.Get(); }

private:
    engine::Ref<engine::LineRenderer> _swipeLineRenderer;
    int indexLineRenderer = 0;
    std::optional<glm::vec3> _lastWorldPoint;
};

/// Shows or hides an arrow and gives its sprite renderer `sprite` (an error is logged when the
/// arrow is missing or has no sprite renderer).
void SetArrow(const engine::Ref<engine::Object>& arrow, bool shown, const std::string& sprite);
/// A right answer: `arrow` (nothing when it is not set) turns to `greenSprite`, and after
/// kDuelArrowHideSeconds of real time it is hidden with `redSprite` again, unless `owner` is gone by then.
/// Returns that delayed hide, for the owner to kill at a restart.
engine::Tween ShowRightAnswer(const engine::Trackable& owner, const engine::Ref<engine::Object>& arrow,
                              const std::string& greenSprite, const std::string& redSprite);

/// Adds `offsetX` world units to the main camera's follow offset (CameraController::ChangeOffset).
void ShiftCamera(float offsetX);

/// The facing rule of a boss: once per change of the wanted facing, the model turns in 0.5 s of
/// scaled time to yaw 90 (facing +x) or -90 degrees. `_dirVector` starts at +x and the wanted
/// facing of every boss starts at -x, so each boss turns to -90 in its first physics step.
class BossFacing {
public:
    /// One physics step: starts the turn when `wantRight` differs from the facing last applied.
    void Apply(bool wantRight, engine::Object* model);
    glm::vec3 DirVector() const { return _dirVector; }

private:
    glm::vec3 _dirVector{1, 0, 0};
    engine::Tween _turn;
};

/// The camera shift at a contact of every duel: back in place at a left point when shifted,
/// 5 units left at a right point when in place. Whether it shifted.
bool ShiftCameraAtSide(bool isLeftPoint, bool isRightPoint, bool& cameraIsRight);

/// A uniformly random one of the choices `qualifying` (indices below `count`). With none, the
/// level is laid out wrong: an error naming `owner` is logged and any of the `count` is taken.
int PickChoice(const std::vector<int>& qualifying, int count, const std::string& owner);

/// Two points count as the same when their squared distance is below 1e-10.
bool SamePoint(const glm::vec3& a, const glm::vec3& b);
/// The position of a scene point, or nullopt when the reference is empty.
std::optional<glm::vec3> PointOf(const engine::Ref<engine::Object>& point);

/// The game's sounds, through the AudioManager (a warning when there is none).
void PlayBossSound(BossAudioSource sound, engine::AudioSource* source);
void PlayEnemySound(EnemyAudioSource sound, engine::AudioSource* source);
void PlayPlayerSound(MainCharacterAudioSource sound);

/// The player's animator: trigger, reset and integer (nothing without one).
void PlayerTrigger(PlayerController* player, const char* trigger);
void PlayerResetTrigger(PlayerController* player, const char* trigger);
void PlayerInteger(PlayerController* player, const char* parameter, int value);
/// The player turns to face the other way.
void TurnPlayer(PlayerController* player);
/// The player's sword trails on or off.
void PlayerTrails(PlayerController* player, bool on);
/// After the boss has fallen: the kill counts on the level, and the player puts its sword trails
/// away, is released from the duel (not kinematic, falling, facing right) and runs to the finish.
void RunOnAfterBossFell(PlayerController* player);
/// The player of the game controller (nullptr with an error when there is none).
PlayerController* GamePlayer();
/// The game controller's UI: ChangeHPBarr and ResetBossSlider (nothing without one).
void ChangeBossBar(float value);
void ResetBossBar();
/// The player died in the duel: the death beat (the lose panel's line "hit by the boss"), then
/// GameOver(false) on the game controller.
void LoseRun();

/// One exchange of a duel, as it was decided.
struct DuelExchange {
    std::string boss;  ///< "Sensei", "AngryNinja" or "WinterBoss"
    Direction asked = Direction::Other;
    std::optional<Direction> drawn;  ///< empty when the window closed without a release
    int health = 0;                  ///< the boss's health when the exchange was decided
};

// The reports below belong to one world: its open exchange and its two events, made on first
// use and gone with the world, so a second world in the same process starts with none.

/// Raised once per exchange: at the release that answered it, or when the boss's attack landed
/// on a player who drew nothing.
engine::Event<const DuelExchange&>& DuelExchanges(engine::World& world);

// An exchange's window is also when the first duel teaches its one rule: opening the first
// exchange ever shows the hint "swipe the way the arrow points" (first_hints.h), and the end of
// the exchange (answered, unanswered, forgotten) takes it down.

/// The exchange of `boss` asking for `asked` is open (its swipe window opened).
void OpenExchange(engine::World& world, const std::string& boss, Direction asked);
/// The open exchange was answered with `drawn` (the boss has `health` left): reported once.
void AnswerExchange(engine::World& world, Direction drawn, int health);
/// The boss's attack landed: an exchange still open is reported without a swipe.
void ExchangeUnanswered(engine::World& world, int health);
/// A restart: the open exchange is dropped unreported.
void ForgetExchange(engine::World& world);
/// Raised with the boss's name when its last hit point is taken.
engine::Event<const std::string&>& BossDeaths(engine::World& world);

/// Real seconds of the slow motion when a boss falls, and its time scale.
inline constexpr float kBossFallSlowSeconds = 1.2f;
inline constexpr float kBossFallTimeScale = 0.3f;

/// The boss `boss` has taken its last hit point: BossDeaths is raised, and the fall gets its
/// beat. Time runs at kBossFallTimeScale for kBossFallSlowSeconds of real time (then as before,
/// unless something else set the time scale meanwhile: HoldTimescale), the screen flashes a warm white
/// and the health bar, emptying, fades out. The duel's own timings stay as they are in scaled
/// time; the slow motion only stretches them on the clock.
void BossFell(engine::World& world, const std::string& boss);

}  // namespace Game
