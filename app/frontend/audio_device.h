#pragma once
// The sound output: an SDL audio device whose callback (on SDL's audio thread) fills each
// buffer with the Audio module's mix. While it is open the device is the Audio module's clock.

#include <cstdint>
#include <memory>

#include "engine/audio/audio.h"

namespace app {

class AudioDevice {
public:
    /// Opens the default output (48 kHz stereo float, or what the device offers nearest) and
    /// starts playing `audio`'s mix, which must outlive the device. When no device can be
    /// opened, logs a warning and returns nullptr: `audio` keeps the frame as its clock.
    static std::unique_ptr<AudioDevice> Open(engine::Audio& audio);
    /// Stops the callback, then hands the clock back to the frame.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }

private:
    explicit AudioDevice(engine::Audio& audio) : audio_(audio) {}
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    engine::Audio& audio_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
};

}  // namespace app
