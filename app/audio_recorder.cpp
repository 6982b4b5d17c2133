/*
 * Turns the engine's mix into a WAV file. Open writes a header with zero sizes and hands the open
 * stream to a recorder, whose constructor attaches to the mixer. Each Capture pulls one stretch of
 * float samples, converts it to 16-bit and appends it, counting frames as it goes. Finish goes
 * back to the start and writes the header again from that count, after which Capture does nothing.
 * The engine::Audio is held by reference, so it must outlive the recorder.
 */
#include "app/audio_recorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/log/log.h"

namespace app {
namespace {

constexpr int kRate = engine::kDeviceSampleRate;
constexpr int kChannels = engine::kDeviceChannels;
constexpr int kBytesPerSample = 2;
constexpr std::size_t kHeaderBytes = 44;

// Stores the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void PutU32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xff);
}
void PutU16(char* at, std::uint16_t value) {
    at[0] = static_cast<char>(value & 0xff);
    at[1] = static_cast<char>(value >> 8);
}

// The 44-byte header of a PCM WAV file holding `frames` frames.
std::array<char, kHeaderBytes> Header(std::uint32_t frames) {
    std::array<char, kHeaderBytes> h{};
    const std::uint32_t dataBytes = frames * kChannels * kBytesPerSample;
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the header adds 44 - 8 = 36.
    PutU32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    PutU32(h.data() + 16, 16);  // size of the format chunk
    PutU16(h.data() + 20, 1);   // PCM
    PutU16(h.data() + 22, kChannels);
    PutU32(h.data() + 24, kRate);
    PutU32(h.data() + 28, kRate * kChannels * kBytesPerSample);
    PutU16(h.data() + 32, kChannels * kBytesPerSample);
    PutU16(h.data() + 34, 8 * kBytesPerSample);
    std::memcpy(h.data() + 36, "data", 4);
    PutU32(h.data() + 40, dataBytes);
    return h;
}

}  // namespace

std::unique_ptr<AudioRecorder> AudioRecorder::Open(engine::Audio& audio, const std::string& path,
                                                   std::string& error) {
    // The header is rewritten at the end, so only a file that can be sought in will do: not a
    // device (/dev/full), a FIFO or a folder.
    std::error_code ignored;
    // With an error code, status reports failure through the type instead of throwing. A missing
    // file passes, since the stream creates it.
    const auto type = std::filesystem::status(path, ignored).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        error = "the sound file '" + path + "' is not a regular file";
        return nullptr;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Reserves the first 44 bytes, so samples land after them and Finish can overwrite in place.
    const std::array<char, kHeaderBytes> header = Header(0);
    file.write(header.data(), header.size());
    if (!file) {
        error = "cannot write the sound file '" + path + "'";
        return nullptr;
    }
    return std::unique_ptr<AudioRecorder>(new AudioRecorder(audio, std::move(file), path));
}

AudioRecorder::AudioRecorder(engine::Audio& audio, std::ofstream file, std::string path)
    : audio_(audio), file_(std::move(file)), path_(std::move(path)) {
    audio_.SetDeviceAttached(true);
}

AudioRecorder::~AudioRecorder() {
    Finish();
    audio_.SetDeviceAttached(false);
}

void AudioRecorder::Capture(double realSeconds) {
    if (finished_) return;
    owedFrames_ += realSeconds * kRate;
    const auto frames = static_cast<int>(std::floor(owedFrames_));
    if (frames <= 0) return;
    // Keeps only the fraction: 736.47 owed frames write 736 and carry 0.47 over.
    owedFrames_ -= frames;
    mix_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    audio_.Mix(mix_.data(), frames, kChannels, kRate);
    // Scaling by 32767 maps 1.0 to the largest int16_t, so full volume cannot wrap.
    pcm_.resize(mix_.size());
    // The mix is clamped to [-1, 1] already.
    std::transform(mix_.begin(), mix_.end(), pcm_.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::lround(s * 32767.0f)); });
    // A failed write leaves the stream in error, which Finish detects.
    file_.write(reinterpret_cast<const char*>(pcm_.data()),
                static_cast<std::streamsize>(pcm_.size() * sizeof(std::int16_t)));
    framesWritten_ += static_cast<std::uint32_t>(frames);
}

bool AudioRecorder::Finish() {
    if (finished_) return true;
    finished_ = true;
    const std::array<char, kHeaderBytes> header = Header(framesWritten_);
    file_.seekp(0);
    file_.write(header.data(), header.size());
    // Closing flushes buffered data and can itself fail, so the stream is tested afterwards.
    file_.close();
    if (!file_) {
        engine::LogWarning("the sound file {} could not be written completely", path_);
        return false;
    }
    return true;
}

}  // namespace app
