#pragma once
// Audio clips: decoded sound held in memory, and the WAV reader that makes them.
//
// A clip keeps its samples as floats in [-1, 1], interleaved by channel (left, right, left, …
// for stereo). Clips are immutable once made and shared (AssetRef<AudioClip>), so the mixer on
// the audio thread can read them while the main thread holds or drops its handles.
//
// WAV files: RIFF "WAVE" with a "fmt " chunk and a "data" chunk (other chunks are skipped).
// Read: integer PCM of 8 bits (unsigned) or 16 bits (signed), and 32-bit IEEE float, with
// one or two channels, at any sample rate; the extensible format header is accepted when it
// wraps one of those. Loaded through Resources::LoadAsset<AudioClip>("Sounds/Hit") from
// <root>/Sounds/Hit.wav once RegisterAudioComponents (audio_source.h) has run.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;  ///< frames per second
    int channels = 1;        ///< 1 (mono) or 2 (stereo)
    std::vector<float> samples;

    /// Number of sample frames (one sample per channel each).
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    /// Duration in seconds.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0;
    }
};

/// Decodes the bytes of a WAV file into a clip called `name`. Returns nullptr with `error` set
/// to the problem (without the file name) when the data is malformed or of an unsupported kind.
std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, std::string name, std::string& error);

/// Reads and decodes the WAV file at `path`; the clip is named after the file without folder
/// and extension. Returns nullptr on failure, with "<path>: <problem>" logged and put in `error`.
std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string* error = nullptr);

}  // namespace engine
