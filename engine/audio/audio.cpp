/*
 * Mixes the clips of registered sources into output buffers and keeps each source in step with its
 * voice. Registering a source creates its voice; each frame AfterUpdate exchanges state between
 * the two, and Mix then works from voices alone, so it does not touch an AudioSource. A one-shot
 * is an extra voice whose owner is the source's voice, and it goes when it runs out, is cut or its
 * source is removed. The voice list and the mixer's master volume are shared between threads, so
 * both are used under the mutex.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace audio_detail {

/// The mixer's copy of a source's playback state (or of one of its one-shots).
struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double frame = 0;  // read position, in clip frames
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool paused = false;
    bool playing = false;
    // Set on one-shots: they take mute, pitch and pause from their source's voice, and their
    // own volume multiplies the source's.
    std::shared_ptr<const Voice> owner;
};

}  // namespace audio_detail

namespace {

using audio_detail::Voice;

// The voice whose mute, pitch and pause apply: the owner for a one-shot, the voice itself
// otherwise.
const Voice& Controls(const Voice& v) {
    return v.owner ? *v.owner : v;
}

bool Moving(const Voice& v) {
    return v.playing && v.clip && !Controls(v).paused;
}

// A one-shot at 0.5 on a source at 0.8 plays at 0.4. Mute is read from the controlling voice, so
// it silences the one-shots too.
float Gain(const Voice& v) {
    const Voice& c = Controls(v);
    if (c.mute) return 0;
    return v.owner ? c.volume * v.volume : v.volume;
}

/// Moves the voice on by `amount` clip frames; false once a non-looping voice has run out.
bool Advance(Voice& v, double amount) {
    v.frame += amount;
    const double length = static_cast<double>(v.clip->Frames());
    if (v.frame < length) return true;
    if (v.loop && length > 0) {
        // The remainder keeps the overshoot, even over several loops: frame 250 of a 100-frame
        // clip becomes 50.
        v.frame = std::fmod(v.frame, length);
        return true;
    }
    v.playing = false;
    v.frame = 0;
    return false;
}

// Adds the voice to what is already in `out`, so the caller must clear the buffer first. Requires
// a clip and a positive sample rate.
void MixVoice(Voice& v, float* out, int frames, int channels, int sampleRate, float master) {
    const AudioClip& clip = *v.clip;
    const size_t length = clip.Frames();
    if (length == 0) {
        v.playing = false;
        return;
    }
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875
    // frames each time.
    const double step = static_cast<double>(clip.sampleRate) * Controls(v).pitch / sampleRate;
    const float gain = master * Gain(v);
    // A silent voice takes the whole buffer's movement in one step, so it is in the right place
    // when it becomes audible again.
    if (gain <= 0) {
        Advance(v, step * frames);
        return;
    }
    const int clipChannels = clip.channels;
    const float* samples = clip.samples.data();
    for (int f = 0; f < frames; ++f) {
        const size_t i = static_cast<size_t>(v.frame);
        // The last frame has no successor: a loop blends into frame 0, any other voice holds its
        // last sample. With 100 frames, frame 99 pairs with 0 or 99.
        const size_t next = i + 1 < length ? i + 1 : (v.loop ? 0 : i);
        // Position 10.25 gives t = 0.25, a quarter of the way from frame 10 to frame 11.
        const float t = static_cast<float>(v.frame - static_cast<double>(i));
        auto sample = [&](int ch) {
            const float a = samples[i * clipChannels + ch];
            return a + (samples[next * clipChannels + ch] - a) * t;
        };
        float* o = out + static_cast<size_t>(f) * channels;
        if (channels == 1) {
            float sum = 0;
            for (int ch = 0; ch < clipChannels; ++ch) sum += sample(ch);
            o[0] += gain * sum / static_cast<float>(clipChannels);
        } else if (clipChannels == 1) {
            const float s = gain * sample(0);
            for (int ch = 0; ch < channels; ++ch) o[ch] += s;
        } else {
            for (int ch = 0; ch < std::min(channels, clipChannels); ++ch) o[ch] += gain * sample(ch);
        }
        // Once the voice has run out, the rest of the buffer keeps what other voices put there.
        if (!Advance(v, step)) break;
    }
}

}  // namespace

// Sources may outlive the module, so their back pointers are cleared; otherwise a later OnDisable
// would call Remove on a destroyed object.
Audio::~Audio() {
    for (AudioSource* s : sources_) {
        s->audio_ = nullptr;
        s->voice_.reset();
    }
}

void Audio::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::Add(AudioSource& source) {
    source.audio_ = this;
    source.voice_ = std::make_shared<Voice>();
    // A fresh voice knows nothing yet: the source's state goes to it at the next exchange.
    source.transportChanged_ = true;
    sources_.push_back(&source);
    std::lock_guard lock(mutex_);
    voices_.push_back(source.voice_);
}

void Audio::Remove(AudioSource& source) {
    std::erase(sources_, &source);
    {
        std::lock_guard lock(mutex_);
        // One-shots go with their source. This must run before voice_ is reset: a null voice_
        // would equal the null owner of every source voice and erase them all.
        std::erase_if(voices_, [&](const std::shared_ptr<Voice>& v) {
            return v == source.voice_ || v->owner == source.voice_;
        });
    }
    source.voice_.reset();
    source.audio_ = nullptr;
}

void Audio::AfterUpdate(World& world) {
    if (!adopted_) {
        // Sources enabled before this module was added did not find it.
        adopted_ = true;
        for (AudioSource* s : world.FindComponents<AudioSource>()) {
            if (!s->audio_ && s->IsActiveAndEnabled()) Add(*s);
        }
    }
    std::lock_guard lock(mutex_);
    if (!deviceAttached_) {
        const double seconds = world.time().UnscaledDeltaTime();
        for (const auto& v : voices_) {
            // A 0.02 s frame at 44100 Hz and pitch 1.5 moves the voice 1323 clip frames.
            if (Moving(*v)) Advance(*v, seconds * v->clip->sampleRate * Controls(*v).pitch);
        }
    }
    for (AudioSource* s : sources_) Exchange(*s);
    // Finished one-shots are dropped here and not in Mix, which leaves the list unchanged while
    // walking it. Source voices stay, since they can be started again.
    std::erase_if(voices_, [](const std::shared_ptr<Voice>& v) { return v->owner && !v->playing; });
    mixMasterVolume_ = masterVolume_;
}

// Needs the mutex held by the caller and a registered source, as voice_ is dereferenced unchecked.
void Audio::Exchange(AudioSource& s) {
    Voice& v = *s.voice_;
    const AudioClip* clip = s.clip_.Get();
    // Transport flows one way per exchange. After a call such as Play the source overwrites the
    // voice; otherwise the voice's progress is read back, which is how a source learns that its
    // clip has ended.
    if (s.transportChanged_) {
        v.clip = s.clip_.Shared();
        v.frame = clip ? static_cast<double>(s.time_) * clip->sampleRate : 0;
        v.playing = s.playing_ && clip;
        s.transportChanged_ = false;
    } else {
        s.playing_ = v.playing;
        s.time_ = clip && clip->sampleRate > 0 ? static_cast<float>(v.frame / clip->sampleRate) : 0;
    }
    // Cutting comes before the queue is taken, so a one-shot started after Stop in the same frame
    // still plays.
    if (s.cutOneShots_) {
        std::erase_if(voices_, [&](const std::shared_ptr<Voice>& shot) { return shot->owner == s.voice_; });
        s.cutOneShots_ = false;
    }
    for (AudioSource::OneShot& shot : s.pendingOneShots_) {
        auto voice = std::make_shared<Voice>();
        voice->clip = std::move(shot.clip);
        voice->volume = shot.volume;
        voice->playing = true;
        voice->owner = s.voice_;
        voices_.push_back(std::move(voice));
    }
    s.pendingOneShots_.clear();
    // These settings go to the voice at every exchange, so their setters need not flag a transport
    // change.
    v.volume = s.volume_;
    v.pitch = s.pitch_;
    v.loop = s.loop_;
    v.mute = s.mute_;
    v.paused = s.paused_;
}

void Audio::Mix(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    std::fill(out, out + count, 0.0f);
    if (sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    for (const auto& v : voices_) {
        if (Moving(*v)) MixVoice(*v, out, frames, channels, sampleRate, mixMasterVolume_);
    }
    // Clamping waits until all voices are summed: 0.7 and 0.6 give 1.3, which becomes 1.
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
