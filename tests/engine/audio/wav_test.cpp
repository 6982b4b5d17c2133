/*
 * WAV files are assembled in memory as byte strings and put through the decoder, first directly,
 * then from disk, and last through an asset entry that builds an audio source. Accepted files are
 * compared sample by sample, and refused ones by a piece of their error text. Two tests change
 * engine-wide state, the log's stderr switch and the resource root, and each puts it back itself
 * because tests in one process share it.
 */
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/fields.h"
#include "engine/assets/loader.h"
#include "engine/log/log.h"
#include "tests/engine/audio/audio_fixture.h"
#include "tests/support/scratch_dir.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::HasSubstr;
using ::testing::Pointwise;

/// A folder of the running test's own (see ScratchDir), so parallel runs do not share files.
class TempFolder {
public:
    std::string Write(const std::string& relative, const std::string& bytes) const {
        // The relative path may hold subfolders, as "Sounds/Beep.wav" does, so the parents are
        // created before the file is opened.
        const fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // flushed before a caller uses the returned path. Binary mode keeps sample bytes that look
        // like line ends unchanged.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    std::string Path() const { return path_.string(); }

private:
    test_support::ScratchDir scratch_;
    // Bound from scratch_, so it must stay declared after it: members are initialised in
    // declaration order.
    const fs::path& path_ = scratch_.Path();
};

// An input file with the clip expected from it. The samples are interleaved by channel, so their
// count must be a multiple of channels.
struct GoodWav {
    std::string label;
    std::string bytes;
    int rate;
    int channels;
    std::vector<float> samples;
};

// Encodes samples as raw IEEE floats. The bits are copied with memcpy because reading a float
// through an integer pointer is undefined behaviour; 0.25f, for example, gives 0x3E800000.
std::string Float32(const std::vector<float>& samples) {
    std::string s;
    for (float v : samples) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        PutU32(s, bits);
    }
    return s;
}

// In the extensible layout the main format tag is 0xFFFE and the real sample format moves into the
// extension. The 22 bytes announced are 2 for valid bits, 4 for the mask, 2 for subFormat and 14
// for the filler, so a field added here must change that size too.
std::string ExtensibleFmt(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string s = FmtBody(0xFFFE, channels, rate, bits);
    PutU16(s, 22);                     // size of the extension
    PutU16(s, bits);                   // valid bits
    PutU32(s, channels == 1 ? 4 : 3);  // speaker mask
    PutU16(s, subFormat);
    // The filler differs from the standard identifier's tail, so the extensible case passes only
    // if the decoder does not insist on that tail.
    s += std::string(14, '\x01');  // rest of the sub-format identifier
    return s;
}

TEST(WavDecode, ReadsEachSupportedKind) {
    // Expected values follow from full scale: 16384 / 32768 is 0.5 for 16-bit data. 8-bit data is
    // unsigned around 128, so 0xff gives 127 / 128 and 0xc0 gives 64 / 128. The 8-bit string is
    // built with an explicit length of 4 because it contains a zero byte.
    const std::vector<GoodWav> cases = {
        {"16-bit mono",
         Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16)) + Chunk("data", Pcm16({0, 16384, -32768}))),
         22050,
         1,
         {0.0f, 0.5f, -1.0f}},
        // An odd-sized chunk before the data checks that chunks are skipped with their pad byte.
        {"8-bit stereo after an odd chunk",
         Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 8)) + Chunk("LIST", "abc") +
              Chunk("data", std::string("\x80\xff\x00\xc0", 4))),
         8000,
         2,
         {0.0f, 127.0f / 128, -1.0f, 0.5f}},
        {"float mono",
         Riff(Chunk("fmt ", FmtBody(3, 1, 48000, 32)) + Chunk("data", Float32({0.25f, -0.75f}))),
         48000,
         1,
         {0.25f, -0.75f}},
        {"extensible 16-bit stereo",
         Riff(Chunk("fmt ", ExtensibleFmt(1, 2, 44100, 16)) + Chunk("data", Pcm16({8192, -8192}))),
         44100,
         2,
         {0.25f, -0.25f}},
    };
    for (const GoodWav& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        auto clip = engine::DecodeWav(c.bytes, "Clip", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_THAT(clip->samples, Pointwise(FloatEq(), c.samples));
        // The division by channels is done in integers to get whole frames before the cast. The
        // 8-bit stereo case has 4 / 2 = 2 frames, which at 8000 Hz last 0.00025 s.
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.samples.size() / c.channels) / c.rate);
    }
}

TEST(WavDecode, RejectsMalformedOrUnsupportedFiles) {
    const std::string fmt16 = Chunk("fmt ", FmtBody(1, 1, 8000, 16));
    const std::string data16 = Chunk("data", Pcm16({1, 2}));
    // Written out by hand so that the size field can disagree with the content: it announces 1000
    // bytes and two follow.
    std::string overlong = "data";
    PutU32(overlong, 1000);
    overlong += "ab";
    // The data usually fits the format so that one fault decides the message: six bytes are two
    // whole 24-bit frames, and eight are one 64-bit frame. The three-channel case is different,
    // since its 4 data bytes do not fill a 6-byte frame, so the channel count has to be judged
    // before the data length.
    const struct {
        std::string label;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"empty", "", "too short"},
        {"not RIFF", "RIFX" + Riff(fmt16 + data16).substr(4), "no RIFF header"},
        {"not WAVE", "RIFF\x04\x00\x00\x00" + std::string("AVI ") + fmt16 + data16, "not WAVE"},
        {"no format", Riff(data16), "no format chunk"},
        {"no data", Riff(fmt16), "no data chunk"},
        {"chunk past the end", Riff(fmt16 + overlong), "chunk 'data' runs past the end"},
        {"short format", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16).substr(0, 8)) + data16),
         "format chunk is too short"},
        {"compressed", Riff(Chunk("fmt ", FmtBody(2, 1, 8000, 16)) + data16), "unsupported sample format 2"},
        {"24-bit", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 24)) + Chunk("data", "abcdef")),
         "unsupported PCM sample size of 24 bits"},
        {"64-bit float", Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 64)) + Chunk("data", "abcdefgh")),
         "unsupported float sample size of 64 bits"},
        {"three channels", Riff(Chunk("fmt ", FmtBody(1, 3, 8000, 16)) + data16),
         "unsupported channel count 3"},
        {"rate 0", Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + data16), "sample rate is 0"},
        {"frame size", Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 16, 2)) + data16),
         "frame size 2 does not match"},
        {"partial frame", Riff(fmt16 + Chunk("data", "abc")), "not a whole number of 2-byte frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(engine::DecodeWav(c.bytes, "Clip", error));
        EXPECT_THAT(error, HasSubstr(c.problem));
    }
}

TEST(WavLoad, ReadsAFileAndNamesTheClipAfterIt) {
    TempFolder folder;
    const std::string path =
        folder.Write("Hit.wav", Riff(Chunk("fmt ", FmtBody(1, 1, 1000, 16)) + Chunk("data", Pcm16({16384}))));
    std::string error;
    auto clip = engine::LoadWav(path, &error);
    ASSERT_TRUE(clip) << error;
    // The clip takes the file name without folder or extension.
    EXPECT_EQ(clip->name, "Hit");
    EXPECT_THAT(clip->samples, ElementsAreArray({0.5f}));
}

TEST(WavLoad, ErrorsNameTheFile) {
    TempFolder folder;
    // Twelve bytes that start like a RIFF file but have "junk" where the form type belongs, so
    // this path fails in decoding while the missing one fails in reading.
    const std::string broken = folder.Write("Broken.wav", "RIFF....junk");
    const std::string missing = folder.Path() + "/Missing.wav";
    std::vector<std::string> logged;
    engine::SetLogToStderr(false);
    // The sink receives a view of the text, so each message is copied into a string that can be
    // examined after the call.
    engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    for (const std::string& path : {broken, missing}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(engine::LoadWav(path, &error));
        EXPECT_THAT(error, HasSubstr(path + ": "));
    }
    // One log entry for each failed load, even though the caller also receives the error text.
    EXPECT_EQ(logged.size(), 2u);
    engine::SetLogToStderr(true);
}

// The source's set-up fields and the WAV loader, through a template entry naming a clip file.
TEST(AudioAssets, BuildsASourceFromAssetJson) {
    TempFolder folder;
    folder.Write("Sounds/Beep.wav",
                 Riff(Chunk("fmt ", FmtBody(1, 1, 1000, 16)) + Chunk("data", Pcm16({1, 2, 3, 4}))));
    const std::string oldRoot = engine::Resources::Root();
    engine::Resources::SetRoot(folder.Path());
    AudioWorld w;
    // The clip is named without its extension, and the volume of 2 is deliberately above the range
    // so that clamping shows.
    const auto entry = engine::Json::parse(R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Sounds/Beep", "volume": 2, "pitch": 1.5, "loop": true, "mute": true}]})");
    std::string error;
    engine::Object* o = engine::BuildObject(w.world, entry, "speaker.json", nullptr, &error);
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // later tests would then look for resources in this test's folder.
    engine::Resources::SetRoot(oldRoot);
    ASSERT_TRUE(o) << error;
    auto* source = o->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->Clip());
    EXPECT_EQ(source->Clip().Path(), "Sounds/Beep");
    EXPECT_EQ(source->Clip()->name, "Beep");
    EXPECT_EQ(source->Clip()->Frames(), 4u);
    EXPECT_EQ(source->Volume(), 1.0f);  // clamped
    EXPECT_EQ(source->Pitch(), 1.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->Mute());
    EXPECT_TRUE(source->Playing());  // playOnAwake defaults to on
}

}  // namespace
}  // namespace audio_test
