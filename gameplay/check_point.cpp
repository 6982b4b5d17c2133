/*
 * Puts out and lights a restart marker's two fires and hands out the position a run resumes from.
 * Start subscribes the reset that OnDestroy removes, both through the controller reference kept in
 * between. GetCheckPointPos lights and sounds the marker on the way, while RestartPoint just reads
 * the same position.
 */
#include "gameplay/check_point.h"

#include "engine/assets/fields.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/render/particles.h"
#include "gameplay/audio/audio_manager.h"
#include "gameplay/game_controller.h"

void CheckPoint::Describe(engine::FieldTable<CheckPoint>& t) {
    t.Field("_checkPoint", &CheckPoint::_checkPoint);
    t.Field("fire1", &CheckPoint::fire1);
    t.Field("fire2", &CheckPoint::fire2);
    t.Field("_audioSource", &CheckPoint::_audioSource);
}

void CheckPoint::Start() {
    ResetCheckPoint();
    // Kept so that OnDestroy unsubscribes from this same controller; with none found it stays
    // empty and there is nothing to undo.
    subscribedTo_ = Game::GameController::Instance();
    if (subscribedTo_) {
        subscribedTo_->OnGameStart.Subscribe(this, &CheckPoint::ResetCheckPoint);
    } else {
        engine::LogError(
            "CheckPoint on '{}': there is no game controller; its fires stay lit until destroyed",
            ObjectName());
    }
}

void CheckPoint::OnDestroy() {
    if (subscribedTo_) subscribedTo_->OnGameStart.Unsubscribe(this, &CheckPoint::ResetCheckPoint);
}

void CheckPoint::ResetCheckPoint() {
    if (fire1) fire1->Stop();
    if (fire2) fire2->Stop();
}

glm::vec3 CheckPoint::GetCheckPointPos() {
    if (fire1) fire1->Play();
    if (fire2) fire2->Play();
    if (Game::AudioManager* audio = Game::AudioManager::Instance()) {
        audio->PlayCheckPointAudioSource(_audioSource.Get());
    } else {
        engine::LogWarning("there is no AudioManager; the checkpoint '{}' is silent", ObjectName());
    }
    // The missing point is logged, but RestartPoint still falls back to the marker's own position,
    // so the caller gets a place either way.
    if (!_checkPoint)
        engine::LogError("CheckPoint on '{}' has no restart point; its own position is used", ObjectName());
    return RestartPoint();
}

glm::vec3 CheckPoint::RestartPoint() const {
    return _checkPoint ? _checkPoint->transform().Position() : transform().Position();
}
