/*
 * Carries an enemy from aiming and throwing to being cut apart, and back to its start state. Start
 * caches the animator, player and pool and records the pieces' poses for ResetEnemy. Selection
 * swaps the enabled collider, so that the contact in OnTriggerEnter can hand the enemy to the
 * player's attack. EnemyAttacked then picks the cut model and directions, and Cut pushes the
 * pieces and leaves their list in _fallingPieces for Update to watch. ResetEnemy drops that list
 * and the selection, but leaves the kill-count flag and IgnorePlayer as they are.
 */
#include "gameplay/enemy.h"

#include "core/pool.h"
#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "engine/sdk/sdk_module.h"
#include "gameplay/audio/audio_manager.h"
#include "gameplay/bullet.h"
#include "gameplay/game_controller.h"
#include "gameplay/hanging_crate.h"
#include "gameplay/hostage.h"
#include "gameplay/player_controller.h"
#include "gameplay/rope.h"

namespace Game {

namespace {

void PlayEnemySound(EnemyAudioSource sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEnemyAudioSource(sound);
    } else {
        engine::LogWarning("there is no AudioManager; enemy sound {} is not played", static_cast<int>(sound));
    }
}

}  // namespace

void Enemy::Describe(engine::FieldTable<Enemy>& t) {
    t.Field("_bulletPoint", &Enemy::_bulletPoint)
        .Field("_cutAfterSingleAttack", &Enemy::_cutAfterSingleAttack)
        .Field("_cutAfterComboAttack", &Enemy::_cutAfterComboAttack)
        .Field("_cutThird", &Enemy::_cutThird)
        .Field("_mainModel", &Enemy::_mainModel)
        .Field("_shuriken", &Enemy::_shuriken)
        .Field("_bonesSingleAttack", &Enemy::_bonesSingleAttack)
        .Field("_bonesComboAttack", &Enemy::_bonesComboAttack)
        .Field("_bonesCutThird", &Enemy::_bonesCutThird)
        .Field("_effectOfSelection", &Enemy::_effectOfSelection)
        .Field("_attackType", &Enemy::_attackType)
        .Field("_forseOfSplitParts", &Enemy::_forseOfSplitParts)
        .Field("_pieces", &Enemy::_pieces)
        .Field("_enemyCollider", &Enemy::_enemyCollider)
        .Field("_enemyAttackCollider", &Enemy::_enemyAttackCollider);
}

void Enemy::Start() {
    _mainModelAnimator = _mainModel ? _mainModel->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (!_mainModelAnimator) engine::LogError("Enemy \"{}\": the main model has no animator", ObjectName());
    _defaultRotation = transform().Rotation();
    if (GameController* game = GameController::Instance()) {
        _player = game->Player();
        _pool = game->BulletPool();
    }
    if (!_player) engine::LogError("Enemy \"{}\": there is no player to aim at", ObjectName());
    if (!_pool) engine::LogError("Enemy \"{}\": there is no bullet pool", ObjectName());
    if (_effectOfSelection) _effectOfSelection->Stop();
    SetColliders(false);
    ActiveShuriken(false);
    _piecesPos.clear();
    _piecesRot.clear();
    // An unset piece still gets a placeholder pose, which keeps both pose lists index for index
    // with _pieces; skipping it would give the pieces after it the wrong poses.
    for (const auto& piece : _pieces) {
        _piecesPos.push_back(piece ? piece->transform().LocalPosition() : glm::vec3(0));
        _piecesRot.push_back(piece ? piece->transform().LocalRotation() : glm::quat(1, 0, 0, 0));
    }
}

void Enemy::Update() {
    // Null until a cut and again after a reset, so an intact enemy has no pieces to check.
    if (!_fallingPieces) return;
    // Measured from the enemy, so it suits a level at any height: an enemy at y = 5 has its pieces
    // put away below -95.
    const float floor = transform().Position().y - kFallenDepth;
    for (const engine::Ref<engine::Rigidbody>& piece : *_fallingPieces) {
        if (piece && piece->transform().Position().y < floor) piece->object().SetActive(false);
    }
}

// Changes the colliders alone. EnemySelected and ResetEnemy set _isSelected beside it, whereas
// SetIsSelected changes the flag without touching the colliders.
void Enemy::SetColliders(bool selected) {
    if (_enemyCollider) _enemyCollider->SetEnabled(!selected);
    if (_enemyAttackCollider) _enemyAttackCollider->SetEnabled(selected);
}

void Enemy::EnemySelected() {
    _isSelected = true;
    SetColliders(true);
    if (_effectOfSelection) _effectOfSelection->Play();
}

void Enemy::StopSelectionParticle() {
    if (_effectOfSelection) _effectOfSelection->StopAndClear();
}

void Enemy::ActiveShuriken(bool show) {
    if (_shuriken) _shuriken->SetActive(show);
}

void Enemy::EnemyTracking() {
    if (!_mainModelAnimator) return;
    _mainModelAnimator->SetBool("NeedIdle", false);
    _mainModelAnimator->SetBool("IsRightDirection", false);
    _mainModelAnimator->SetTrigger("Aim");
}

void Enemy::OpenFire() {
    if (_mainModelAnimator) {
        // Withdraws an aim request that may still be pending, so it does not compete with the
        // throw.
        _mainModelAnimator->ResetTrigger("Aim");
        _mainModelAnimator->SetTrigger("Attack");
    }
    // The throw animation has been triggered by now, so a missing pool or player costs the bullet
    // and not the motion. When both are missing the message names the pool.
    if (!_pool || !_player) {
        engine::LogError("Enemy \"{}\" can not fire: {}", ObjectName(),
                         _pool ? "no player" : "no bullet pool");
        return;
    }
    Bullet* bullet = _pool->Get<Bullet>();
    if (!bullet) {
        engine::LogError("Enemy \"{}\" can not fire: the bullet pool hands out no Bullet", ObjectName());
        return;
    }
    const glm::vec3 start = _bulletPoint ? _bulletPoint->transform().Position() : transform().Position();
    bullet->Setup(start, _player->transform());
    bullet->ShurikenOwnerAudioSource(object());
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    engine::Object& otherObject = other.object();
    // When one of these conditions fails, the contact goes on to the "Cube" test, so a cube knocks
    // out an unselected enemy as well.
    if (!_ignorePlayer && _isSelected && otherObject.CompareTag("Player")) {
        if (auto* player = otherObject.GetComponentInParent<PlayerController>()) {
            player->PlayerAttack(object());
        } else {
            engine::LogError("Enemy \"{}\": the player \"{}\" has no PlayerController", ObjectName(),
                             otherObject.Name());
        }
        // Counted on contact, before the blow lands. ResetEnemy does not set the flag again, so an
        // enemy run into on three attempts adds 1 to the count, not 3.
        if (_needToCountEnemie) {
            if (GameController* game = GameController::Instance()) {
                game->SetEnemyCountOnLevel(game->EnemyCountOnLevel() + 1);
            }
            _needToCountEnemie = false;
        }
        if (_attackType == Game::AttackType::SingleAttackFirst && _mainModelAnimator) {
            _mainModelAnimator->SetTrigger("Attack_2");
        }
    } else if (otherObject.CompareTag("Cube")) {
        // Deactivates the whole object instead of hiding the model, which is why ResetEnemy has to
        // activate it again.
        object().SetActive(false);
        engine::sdk::PlayHaptic(engine::World::Current(), engine::sdk::HapticImpact::Medium);
    }
}

void Enemy::EnemyAttacked() {
    // Hidden first, so the intact body is not drawn together with its own cut pieces.
    if (_mainModel) _mainModel->SetActive(false);
    switch (_attackType) {
        case Game::AttackType::ComboAttackFirst:
            Cut(_cutAfterComboAttack.Get(), _bonesComboAttack, {0, 0, 1}, {0, 0, 1});
            break;
        // These four types use the same cut model as the first combo attack but push both pieces
        // the opposite way along z.
        case Game::AttackType::ComboAttackSecond:
        case Game::AttackType::ComboAttackThird:
        case Game::AttackType::SingleAttackSecond:
        case Game::AttackType::SingleAttackThird:
            Cut(_cutAfterComboAttack.Get(), _bonesComboAttack, {0, 0, -1}, {0, 0, -1});
            break;
        case Game::AttackType::AttackFromTop:
            Cut(_cutThird.Get(), _bonesCutThird, {0, 0, -1}, {0, 0, 1});
            break;
        // With the default force of 200 the pieces get impulses of (-200, 0, 0) and (200, 0, 0),
        // so they part along x.
        case Game::AttackType::SingleAttackFirst:
            Cut(_cutAfterSingleAttack.Get(), _bonesSingleAttack, {-1, 0, 0}, {1, 0, 0});
            break;
        default:
            engine::LogWarning("Enemy \"{}\": attack type {} has no cut", ObjectName(),
                               static_cast<int>(_attackType));
            break;
    }
}

void Enemy::Cut(engine::Object* _cutModel, const std::vector<engine::Ref<engine::Rigidbody>>& _bones,
                const glm::vec3& _firstPartDir, const glm::vec3& _secondPArtDir) {
    if (_cutModel) {
        // Activated before the loop below, so the pieces belong to a shown model by the time the
        // impulses reach them.
        _cutModel->SetActive(true);
    } else {
        engine::LogError("Enemy \"{}\": the cut version is not set", ObjectName());
    }
    // Stores the address of the caller's list, not a copy. The list must outlive this call, as the
    // member lists passed by EnemyAttacked do; a temporary would leave Update reading freed
    // memory.
    _fallingPieces = &_bones;
    const float force = static_cast<float>(_forseOfSplitParts);
    const glm::vec3 directions[2] = {_firstPartDir, _secondPArtDir};
    // One push for each direction, so entries past the second get no impulse, though Update still
    // watches them. A list with fewer than two entries yields a null piece and a logged error, not
    // a read past its end.
    for (size_t i = 0; i < 2; ++i) {
        engine::Rigidbody* piece = i < _bones.size() ? _bones[i].Get() : nullptr;
        if (piece) {
            piece->AddForce(directions[i] * force, engine::ForceMode::Impulse);
        } else {
            engine::LogError("Enemy \"{}\": piece {} of the cut is not set", ObjectName(), i);
        }
    }
    PlayEnemySound(EnemyAudioSource::Death);
}

void Enemy::PenetrationSound() {
    PlayEnemySound(EnemyAudioSource::ShurikenDamage);
}

void Enemy::HideCutVersions() {
    // Hides all three without asking which was shown, so a change of attack type between the cut
    // and the reset leaves no version behind.
    for (engine::Object* cut : {_cutAfterSingleAttack.Get(), _cutAfterComboAttack.Get(), _cutThird.Get()}) {
        if (cut) cut->SetActive(false);
    }
}

void Enemy::ResetEnemy() {
    transform().SetRotation(_defaultRotation);
    object().SetActive(true);
    _isSelected = false;
    StopSelectionParticle();
    if (_mainModel) _mainModel->SetActive(true);
    HideCutVersions();
    if (_mainModelAnimator) _mainModelAnimator->SetBool("NeedIdle", true);
    SetColliders(false);
    ActiveShuriken(false);
    _fallingPieces = nullptr;
    // The second bound covers a reset that comes before Start: no poses are recorded yet, so no
    // piece is moved.
    for (size_t i = 0; i < _pieces.size() && i < _piecesPos.size(); ++i) {
        engine::Object* piece = _pieces[i].Get();
        if (!piece) continue;
        piece->SetActive(true);  // a piece put away after a fall comes back with its cut version
        piece->transform().SetLocalPosition(_piecesPos[i]);
        piece->transform().SetLocalRotation(_piecesRot[i]);
        // A body keeps its velocity while inactive; a piece put back must not fly on at the next cut.
        if (auto* body = piece->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(glm::vec3(0));
            body->SetAngularVelocity(glm::vec3(0));
        }
    }
}

}  // namespace Game
