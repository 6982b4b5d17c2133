#pragma once
// Reading 16-bit PCM WAV files in tests: the game's sound assets and --audio-out recordings.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

struct Wav {
    int rate = 0;
    int channels = 0;
    /// Interleaved samples in [-1, 1].
    std::vector<float> samples;

    size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    /// Frame `i` averaged over the channels.
    float Mono(size_t i) const {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        return sum / static_cast<float>(channels);
    }
};

/// The file's sound, or an empty Wav (rate 0) when it is not a 16-bit PCM WAV file. Chunks
/// other than "fmt " and "data" are skipped.
inline Wav ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u32 = [&](size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    const auto u16 = [&](size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    Wav wav;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return wav;
    int bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (body + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (u16(body) != 1) return Wav{};
            wav.channels = u16(body + 2);
            wav.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (bits != 16) return Wav{};
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<float>(static_cast<std::int16_t>(u16(body + 2 * i))) / 32768.0f;
            return wav;
        }
        at = body + size + (size & 1);
    }
    return Wav{};
}

}  // namespace test_support
