#include "core/audio_buttons.h"

#include "core/audio_controller.h"
#include "engine/log/log.h"

namespace AppCore {

void AudioClipButton::Describe(engine::FieldTable<AudioClipButton>& t) {
    t.Field("_audioClip", &AudioClipButton::_audioClip);
}

void AudioClipButton::Click() {
    IAudioController* audio = AudioController::Instance();
    if (!audio) {
        engine::LogError("AudioClipButton '{}': there is no audio controller to play with", ObjectName());
        return;
    }
    audio->Stop(_audioClip, 0);
    audio->Play(_audioClip, 0, false);
}

void AudioNameButton::Describe(engine::FieldTable<AudioNameButton>& t) {
    t.Field("_audioClipName", &AudioNameButton::_audioClipName);
}

void AudioNameButton::Click() {
    IAudioController* audio = AudioController::Instance();
    if (!audio) {
        engine::LogError("AudioNameButton '{}': there is no audio controller to play with", ObjectName());
        return;
    }
    audio->Stop(_audioClipName, 0);
    audio->Play(_audioClipName, 0, false);
}

}  // namespace AppCore
