/*
 * Kills a tween only while its state is Running, and finds a clip's length by a linear,
 * case-sensitive search through the animator's clips.
 */
#include "util/extensions.h"

namespace Game::Extensions::Extensions {

void KillIfPlaying(engine::Tween tween, bool complete) {
    if (tween.State() == engine::TweenState::Running) tween.Kill(complete);
}

float GetClipLength(const engine::Animator& animator, std::string_view clipName) {
    for (const engine::AnimationClip* clip : animator.Clips()) {
        if (clip->name == clipName) return clip->length;
    }
    return 0;
}

}  // namespace Game::Extensions::Extensions
