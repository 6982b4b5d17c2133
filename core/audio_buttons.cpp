#include "core/audio_buttons.h"

#include "core/audio_controller.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"

namespace AppCore {

namespace {

// Plays `clip` (a clip or a clip's name) once from its start through the audio controller,
// stopping it first where it is already playing; `button` of type `type` is named when there
// is no controller.
template <typename Clip>
void PlayFromStart(const engine::Component& button, std::string_view type, const Clip& clip) {
    IAudioController* audio = AudioController::Instance();
    if (!audio) {
        engine::LogError("{} '{}': there is no audio controller to play with", type, button.ObjectName());
        return;
    }
    audio->Stop(clip, 0);
    audio->Play(clip, 0, false);
}

}  // namespace

void AudioClipButton::Describe(engine::FieldTable<AudioClipButton>& t) {
    t.Field("_audioClip", &AudioClipButton::_audioClip);
}

void AudioClipButton::Click() {
    PlayFromStart(*this, "AudioClipButton", _audioClip);
}

void AudioNameButton::Describe(engine::FieldTable<AudioNameButton>& t) {
    t.Field("_audioClipName", &AudioNameButton::_audioClipName);
}

void AudioNameButton::Click() {
    PlayFromStart(*this, "AudioNameButton", _audioClipName);
}

}  // namespace AppCore
