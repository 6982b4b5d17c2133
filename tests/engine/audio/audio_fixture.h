#pragma once
// Helpers for the audio tests: WAV bytes built by hand, clips made in code, and a world with
// the Audio module.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "tests/support/frames.h"

namespace audio_test {

inline void PutU16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

inline void PutU32(std::string& s, uint32_t v) {
    PutU16(s, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(s, static_cast<uint16_t>(v >> 16));
}

/// A RIFF chunk: id, size, body and the pad byte an odd body needs.
inline std::string Chunk(const std::string& id, const std::string& body) {
    std::string s = id;
    PutU32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (body.size() % 2) s.push_back('\0');
    return s;
}

/// The body of a 16-byte format chunk; `blockAlign` 0 means the right one.
inline std::string FmtBody(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits,
                           uint16_t blockAlign = 0) {
    if (blockAlign == 0) blockAlign = static_cast<uint16_t>(channels * bits / 8);
    std::string s;
    PutU16(s, code);
    PutU16(s, channels);
    PutU32(s, rate);
    PutU32(s, rate * blockAlign);
    PutU16(s, blockAlign);
    PutU16(s, bits);
    return s;
}

/// A whole WAV file around the given chunks.
inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    PutU32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

inline std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string s;
    for (int16_t v : samples) PutU16(s, static_cast<uint16_t>(v));
    return s;
}

/// A clip of `seconds` whose every sample is `value`.
inline engine::AssetRef<engine::AudioClip> ConstantClip(float seconds, float value, int rate = 1000,
                                                        int channels = 1) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "Constant";
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)) * channels, value);
    return engine::AssetRef<engine::AudioClip>("", std::move(clip));
}

struct AudioWorld {
    static constexpr float kDt = test_support::kFrame;

    AudioWorld() { engine::RegisterAudioComponents(); }

    /// A source holding `clip`, not yet playing.
    engine::AudioSource& MakeSource(engine::AssetRef<engine::AudioClip> clip, bool loop = false) {
        auto& source = world.CreateObject("Speaker").AddComponent<engine::AudioSource>();
        source.SetClip(std::move(clip));
        source.SetLoop(loop);
        return source;
    }

    /// Plays `source` and runs the frame that hands it to the mixer; its position moves from the
    /// next frame on, as it would with a device.
    void Start(engine::AudioSource& source) {
        source.Play();
        world.Step(kDt);
    }

    void Steps(int frames) { test_support::StepFrames(world, frames); }

    /// Mixes `frames` frames and returns the buffer.
    std::vector<float> Mix(int frames, int channels = 2, int rate = 1000) {
        std::vector<float> out(static_cast<size_t>(frames * channels), -99.0f);
        audio.Mix(out.data(), frames, channels, rate);
        return out;
    }

    engine::World world;
    engine::Audio& audio = world.AddModule<engine::Audio>();
};

}  // namespace audio_test
