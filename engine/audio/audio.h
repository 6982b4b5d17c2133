#pragma once
// The Audio module: the live audio sources, the master volume and the mixer.
//
//   auto& audio = world.AddModule<engine::Audio>();
//   audio.SetMasterVolume(0.8f);
//   // front end, once the device is open:
//   audio.SetDeviceAttached(true);
//   // in the device callback, on the audio thread:
//   audio.Mix(buffer, frames, channels, sampleRate);
//
// Threads. Sources live on the main thread. The mixer keeps its own copy of each source's
// playback state (a voice); once per frame, in AfterUpdate, the main thread exchanges state
// with the voices under one mutex, and Mix holds the same mutex while it fills a buffer. This
// is the only lock in the engine: the device callback runs on its own thread, and the
// exchange is short (a few fields per source), so neither side waits long.
//
// Clocks. Headless (no device attached, the default) the frame is the clock: each
// AfterUpdate first moves every playing, unpaused voice on by the frame's unscaled length
// times its pitch (so sounds keep time while the game's time scale is 0 or slowed), then
// reads the positions back and hands over the frame's calls. With a device
// attached, the device is the clock: Mix moves the voices by what it consumed, and AfterUpdate
// only reads the positions back. Either way a non-looping voice stops at its clip's end and a
// looping one wraps. Mix may be called headless too (tests, offline rendering), but then both
// clocks move the voices.

#include <mutex>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/object/world.h"

namespace engine {

/// The output the front end asks its audio device for (and what a recording of a run uses):
/// frames per second and interleaved channels.
inline constexpr int kDeviceSampleRate = 48000;
inline constexpr int kDeviceChannels = 2;

class Audio : public Module {
public:
    Audio() = default;
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Factor applied to every source, in [0, 1] (clamped).
    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    /// Whether a device consumes the mix (and so is the clock; see above). Main thread.
    bool DeviceAttached() const { return deviceAttached_; }
    void SetDeviceAttached(bool attached) { deviceAttached_ = attached; }

    /// Sources enabled on active objects, in the order they were enabled.
    const std::vector<AudioSource*>& Sources() const { return sources_; }

    /// Exchanges state with the mixer and, headless, moves the play positions (see above).
    void AfterUpdate(World& world) override;

    /// Fills `out` with `frames` interleaved frames of `channels` samples at `sampleRate`
    /// frames per second: the sum of the playing voices (each times its volume and the master
    /// volume; muted ones are skipped but move on), resampled linearly from the clip rate,
    /// clamped to [-1, 1]. A mono clip feeds every output channel; on a mono output a stereo
    /// clip is averaged. Non-positive sizes or rates leave silence. Safe from any thread.
    void Mix(float* out, int frames, int channels, int sampleRate);

private:
    friend class AudioSource;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Exchange(AudioSource& source);

    std::vector<AudioSource*> sources_;
    float masterVolume_ = 1;
    bool deviceAttached_ = false;
    bool adopted_ = false;

    std::mutex mutex_;  // guards everything below
    std::vector<std::shared_ptr<audio_detail::Voice>> voices_;
    float mixMasterVolume_ = 1;
};

}  // namespace engine
