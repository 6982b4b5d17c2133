/*
 * Decodes WAV bytes into float samples and refuses input it cannot read, with a message. DecodeWav
 * checks the header, walks the chunks to find the format and the data, validates the two together
 * and only then converts the samples. Chunk order does not matter, because nothing is interpreted
 * until the walk is over. LoadWav adds file reading, clip naming and logging around it.
 */
#include "engine/audio/clip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Marks a wrapper format: the code that counts is stored further on in the chunk, so this value is
// replaced before the format is checked.
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Reads little-endian, whatever the machine's byte order: 0x44 0xAC gives 0xAC44, or 44100. The
// bytes go through uint8_t because a signed char would spread its sign into the high byte. The
// caller must ensure that both bytes exist.
uint16_t ReadU16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

uint32_t ReadU32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(ReadU16(b, at)) | (static_cast<uint32_t>(ReadU16(b, at + 2)) << 16);
}

struct Format {
    uint16_t code = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    // Bytes per frame, all channels together.
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Only extracts the fields; whether they are supported is left to CheckFormat.
bool ReadFormat(std::string_view chunk, Format& f, std::string& error) {
    if (chunk.size() < 16) {
        error = fmt::format("format chunk is too short ({} bytes, at least 16 needed)", chunk.size());
        return false;
    }
    f.code = ReadU16(chunk, 0);
    f.channels = ReadU16(chunk, 2);
    f.sampleRate = ReadU32(chunk, 4);
    f.blockAlign = ReadU16(chunk, 12);
    f.bits = ReadU16(chunk, 14);
    if (f.code == kFormatExtensible) {
        // The real sample format is the first two bytes of the sub-format identifier.
        if (chunk.size() < 26) {
            error = "extensible format chunk is too short to name its sample format";
            return false;
        }
        f.code = ReadU16(chunk, 24);
    }
    return true;
}

bool CheckFormat(const Format& f, std::string& error) {
    if (f.channels != 1 && f.channels != 2) {
        error = fmt::format("unsupported channel count {} (mono or stereo only)", f.channels);
        return false;
    }
    if (f.sampleRate == 0) {
        error = "sample rate is 0";
        return false;
    }
    if (f.code == kFormatPcm) {
        if (f.bits != 8 && f.bits != 16) {
            error = fmt::format("unsupported PCM sample size of {} bits (8 or 16 only)", f.bits);
            return false;
        }
    } else if (f.code == kFormatFloat) {
        if (f.bits != 32) {
            error = fmt::format("unsupported float sample size of {} bits (32 only)", f.bits);
            return false;
        }
    } else {
        error = fmt::format("unsupported sample format {} (integer PCM or IEEE float only)", f.code);
        return false;
    }
    // 16-bit stereo must have 2 * 2 = 4 bytes per frame. Passing this test also proves the frame
    // size is not zero, which the division in DecodeWav relies on.
    if (f.blockAlign != f.channels * (f.bits / 8)) {
        error = fmt::format("frame size {} does not match {} channel(s) of {} bits", f.blockAlign, f.channels,
                            f.bits);
        return false;
    }
    return true;
}

// Expects a format that passed CheckFormat, since everything that is neither float nor 8-bit is
// read as 16-bit. Float samples are returned as stored, without clamping.
float DecodeSample(std::string_view data, size_t at, const Format& f) {
    if (f.code == kFormatFloat) {
        const uint32_t bits = ReadU32(data, at);
        float v;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Unsigned 8-bit has its silence at 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    if (f.bits == 8) return (static_cast<float>(static_cast<uint8_t>(data[at])) - 128.0f) / 128.0f;
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    return static_cast<float>(static_cast<int16_t>(ReadU16(data, at))) / 32768.0f;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, std::string name, std::string& error) {
    if (bytes.size() < 12) {
        error = "too short to be a WAV file";
        return nullptr;
    }
    if (bytes.substr(0, 4) != "RIFF") {
        error = "not a WAV file (no RIFF header)";
        return nullptr;
    }
    if (bytes.substr(8, 4) != "WAVE") {
        error = "not a WAV file (the RIFF form is not WAVE)";
        return nullptr;
    }
    std::optional<Format> format;
    std::optional<std::string_view> data;
    // The RIFF size field is often wrong in the wild, so the chunks are walked to the real end.
    size_t at = 12;
    // The subtraction is unsigned, so `at` must not pass the end here. Fewer than 8 bytes left
    // over cannot hold a chunk header and are ignored.
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = ReadU32(bytes, at + 4);
        at += 8;
        // Compares with the bytes that remain, so a false size is refused before the body is
        // taken.
        if (size > bytes.size() - at) {
            error = fmt::format("chunk '{}' runs past the end of the file", id);
            return nullptr;
        }
        const std::string_view body = bytes.substr(at, size);
        if (id == "fmt ") {
            // A repeated format chunk replaces the earlier one, as a repeated data chunk does.
            format.emplace();
            if (!ReadFormat(body, *format, error)) return nullptr;
        } else if (id == "data") {
            data = body;
        }
        // A 5-byte chunk moves the position on by 6.
        at += size + (size & 1);  // chunks are padded to an even size
        // A final odd chunk may lack its padding byte, which puts `at` one past the end; without
        // this break the loop condition would wrap to a huge number.
        if (at > bytes.size()) break;
    }
    if (!format) {
        error = "no format chunk";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    // Must come before the division below, as an unchecked frame size could be zero.
    if (!CheckFormat(*format, error)) return nullptr;
    if (data->size() % format->blockAlign != 0) {
        error = fmt::format("data size {} is not a whole number of {}-byte frames", data->size(),
                            format->blockAlign);
        return nullptr;
    }

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = static_cast<int>(format->sampleRate);
    clip->channels = format->channels;
    const size_t sampleBytes = format->bits / 8;
    // Counts samples, not frames: 400 bytes of 16-bit stereo give 200 samples, or 100 frames. An
    // empty data chunk gives a clip with no samples.
    clip->samples.resize(data->size() / sampleBytes);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = DecodeSample(*data, i * sampleBytes, *format);
    return clip;
}

std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string* error) {
    std::string problem;
    std::shared_ptr<AudioClip> clip;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot open the file";
    } else {
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Accepts both kinds of slash: "Sounds/Hit.wav" becomes "Hit.wav", then "Hit" once the
        // extension is cut.
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        name = name.substr(0, name.find_last_of('.'));
        clip = DecodeWav(bytes.str(), std::move(name), problem);
    }
    // Both failures, opening and decoding, end here, so each is logged once with its path.
    if (!clip) {
        std::string message = path + ": " + problem;
        LogError("{}", message);
        if (error) *error = std::move(message);
    }
    return clip;
}

}  // namespace engine
