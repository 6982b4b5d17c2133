#pragma once
// Clickable sound controls: components placed beside an engine::UIButton that act on one sound
// of the audio controller on each click (see ButtonClickListener). With no audio controller a
// click logs an error.

#include <string>

#include "core/button_click_listener.h"
#include "core/i_audio_controller.h"
#include "engine/assets/fields_fwd.h"

namespace AppCore {

/// Restarts its clip on each click: Stop(_audioClip, 0), then Play(_audioClip, 0, false).
class AudioClipButton : public ButtonClickListener {
public:
    static void Describe(engine::FieldTable<AudioClipButton>& t);

    void Click() override;

    AudioClipRef _audioClip;
};

/// Stop(_audioClipName, 0), then Play(_audioClipName, 0, false) on each click. There is no clip
/// lookup by name, so the play throws NotImplementedException: a click only stops the sound (the
/// button's click handling logs the exception).
class AudioNameButton : public ButtonClickListener {
public:
    static void Describe(engine::FieldTable<AudioNameButton>& t);

    void Click() override;

    std::string _audioClipName;
};

}  // namespace AppCore
