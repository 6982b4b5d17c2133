#pragma once
// The rules of one boss duel as a table, and the state its triggers share.
//
// A duel runs through its stages in a cycle, one stage per exchange: the stage says what the
// boss does (its attack), which of a trigger's choices it may ask for, how the player turns at
// the contact and whether the boss moves on after a right answer. The windows (how long after
// the contact the boss attacks, how long after the attack the swipe window opens, and the time
// scale while it is open) and the swipe rules hold for every stage of the duel. DuelTrigger
// (duel_trigger.h) plays any such table; each boss's trigger names its own.

#include <string>
#include <vector>

#include "engine/object/ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace Game {

/// What the boss does in a stage.
enum class BossAttack {
    /// It dashes at the player (a run or a somersault toward the point the trigger names); it
    /// arrives harmless after a right answer, takes the hit then, and its arrival moves the
    /// player on. The right answer's arrow stays green until then.
    Dash,
    /// It throws its weapon at the player (DuelBoss::Throw); a right answer moves the player
    /// on at once.
    Throw,
    /// The player strikes it at the contact (one hit point), and it answers with its close
    /// attack (DuelBoss::CloseAttack); a right answer moves the player on at once.
    Strike,
};

/// Which of a trigger's choices a stage may ask for.
enum class AskedChoice {
    Any,
    /// Only those whose destination is not beside the boss (DuelTrigger::BesideBoss).
    AwayFromBoss,
    /// Only those whose destination is beside the boss.
    BesideBoss,
};

/// How the player turns at a contact.
enum class ContactTurn {
    /// At every contact after the duel's first.
    AfterTheFirst,
    /// When the last swipe had a sideways part (the diagonals, Left, Right; Up and Down clear
    /// it, Other leaves it).
    AfterSideSwipe,
    /// Never; the sideways swipe before it is forgotten.
    Never,
};

struct DuelStage {
    BossAttack attack = BossAttack::Throw;
    AskedChoice asked = AskedChoice::Any;
    ContactTurn turn = ContactTurn::AfterSideSwipe;
    /// After a right answer the boss moves on to the point the trigger names for it.
    bool bossMovesOn = false;
};

struct DuelRules {
    /// The trigger's component name (for the log) and the boss's name in the duel's reports.
    std::string trigger;
    std::string boss;
    /// The trigger's field naming its boss (for the log).
    std::string bossField;
    /// Scaled seconds from the contact to the boss's attack, and from the attack to the swipe
    /// window; the time scale while the window is open.
    float attackDelay = 0;
    float windowDelay = 0;
    float windowTimeScale = 1;
    /// The swipe classification has the rules for Up and Down.
    bool verticalSwipes = true;
    std::vector<DuelStage> stages;
};

/// The state every trigger of one duel shares: one record per duel and world, made on first
/// use, set back by a restart and gone with the world.
struct DuelState {
    /// The stage of the next exchange, an index into the duel's stages.
    int battleStage = 0;
    /// The player may still somersault (false once it was killed).
    bool canJump = true;
    /// The camera is in its normal place (not shifted).
    bool cameraIsRight = true;
    /// A trigger was entered since the last restart.
    bool startFight = false;
    /// The player turns at the next contact (ContactTurn::AfterSideSwipe).
    bool needToChangeDir = false;
    /// At the next strike the player first turns (the angry-ninja duel).
    bool isUpOrDown = true;
    /// The boss point the duel takes as current (the angry-ninja duel).
    engine::Ref<engine::Object> currentBossPoint;
};

/// The shared state of the duel against `boss` in `world`.
DuelState& DuelStateOf(engine::World& world, const std::string& boss);

}  // namespace Game
