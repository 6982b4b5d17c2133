#pragma once
// A headless run's sound, written to a WAV file (--audio-out).
//
// The recorder stands in for the window's audio device: it attaches to the engine's mixer, so
// the mixer is the clock of the voices as it is with a device, and after every frame it asks the
// mixer for that frame's length of sound at the device's rate and channel count and appends it
// to the file as 16-bit PCM. What it writes is the mix the device would play, with the audio
// controller's sound and music switches applied (they mute the sources). Sample n of the file
// covers real time n / rate from the start of the run; the sound of frame k, whose calls the
// mixer takes over at the end of its update, is the stretch from the end of frame k - 1 to the
// end of frame k.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace app {

class AudioRecorder {
public:
    /// Creates `path` and attaches to `audio`; null with `error` set when the file cannot be
    /// written.
    static std::unique_ptr<AudioRecorder> Open(engine::Audio& audio, const std::string& path,
                                               std::string& error);
    /// Finishes the file if Finish has not, and detaches from the mixer.
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    /// Appends the mix of the frame that just ran, `realSeconds` long. Fractions of a sample
    /// carry over to the next frame, so the file keeps time with the run.
    void Capture(double realSeconds);
    /// Writes the header's sizes and closes the file. Logs a warning and returns false when the
    /// file could not be written completely. Later calls do nothing and return true.
    bool Finish();

private:
    AudioRecorder(engine::Audio& audio, std::ofstream file, std::string path);

    engine::Audio& audio_;
    std::ofstream file_;
    std::string path_;
    std::uint32_t framesWritten_ = 0;
    double owedFrames_ = 0;
    std::vector<float> mix_;
    std::vector<std::int16_t> pcm_;
    bool finished_ = false;
};

}  // namespace app
