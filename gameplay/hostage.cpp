/*
 * Drives how a hostage looks and sounds as it is tied, selected, freed, killed and tied again. The
 * state changes work through the same few parts: an animator trigger, an emoji picked by index and
 * the ropes' active flag. Most linked parts may be unset, and then that part of the change is
 * skipped.
 */
#include "gameplay/hostage.h"

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/render/particles.h"
#include "gameplay/audio/audio_manager.h"
#include "util/random.h"

namespace Game {

namespace {

constexpr size_t kCalmEmoji = 0;
constexpr size_t kFreedEmoji = 1;
constexpr size_t kDeadEmoji = 2;

}  // namespace

void Hostage::Describe(engine::FieldTable<Hostage>& t) {
    t.Field("_hostageAnimator", &Hostage::_hostageAnimator)
        .Field("_effectOfSelection", &Hostage::_effectOfSelection)
        .Field("_hostagecolors", &Hostage::_hostagecolors)
        .Field("_skinnedMeshRenderer", &Hostage::_skinnedMeshRenderer)
        .Field("_emoji", &Hostage::_emoji)
        .Field("_enmojis", &Hostage::_enmojis)
        .Field("_ropes", &Hostage::_ropes);
}

void Hostage::Start() {
    if (_skinnedMeshRenderer && !_hostagecolors.empty()) {
        const int pick = Game::Extensions::DefaultRandom().Index(static_cast<int>(_hostagecolors.size()));
        // The full list is read, changed in its first slot and written back, so further materials
        // survive: with [body, hair] and pick 2 the result is [_hostagecolors[2], hair]. An empty
        // list first grows to one slot, as index 0 must exist.
        std::vector<engine::Material> materials = _skinnedMeshRenderer->Materials();
        if (materials.empty()) materials.resize(1);
        materials[0] = _hostagecolors[static_cast<size_t>(pick)];
        _skinnedMeshRenderer->SetMaterials(std::move(materials));
    }
    ShowEmoji(kCalmEmoji);
}

void Hostage::ShowEmoji(size_t index) {
    if (!_emoji) return;
    // With two looks set up, index 2 (dead) is out of range: the warning is logged and the sign
    // keeps its previous look.
    if (index >= _enmojis.size()) {
        engine::LogWarning("Hostage \"{}\": there is no emoji {} (only {})", ObjectName(), index,
                           _enmojis.size());
        return;
    }
    _emoji->SetSprite(_enmojis[index].name);
    _emoji->SetColor(_enmojis[index].color);
}

void Hostage::HostageSelected() {
    _isSelected = true;
    if (_effectOfSelection) _effectOfSelection->Play();
}

void Hostage::StopSelectionParticle() {
    if (_effectOfSelection) _effectOfSelection->StopAndClear();
}

// Leaves `_isSelected` and the selection effect as they are; ResetHostage ends both.
void Hostage::Free() {
    if (_hostageAnimator) {
        _hostageAnimator->ResetTrigger("Hostage");
        _hostageAnimator->SetTrigger("Free");
    }
    ShowEmoji(kFreedEmoji);
    ShowRopes(false);
}

void Hostage::Death() {
    if (_hostageAnimator) _hostageAnimator->SetTrigger("Death");
    ShowEmoji(kDeadEmoji);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayGirlDeathAudioSource();
    } else {
        engine::LogWarning("there is no AudioManager; the death of hostage \"{}\" is silent", ObjectName());
    }
}

// Clears the pending "Death" trigger before setting "Hostage", so a death left over from the last
// attempt cannot fire after the restart.
void Hostage::ResetHostage() {
    _isSelected = false;
    if (_hostageAnimator) {
        _hostageAnimator->ResetTrigger("Death");
        _hostageAnimator->SetTrigger("Hostage");
    }
    ShowEmoji(kCalmEmoji);
    ShowRopes(true);
    StopSelectionParticle();
}

void Hostage::ShowRopes(bool tied) {
    for (const engine::Ref<engine::Object>& rope : _ropes) {
        if (rope) rope->SetActive(tied);
    }
}

}  // namespace Game
