/*
 * Tests the asset cache and its frame-by-frame loading, for object templates and for two asset
 * types defined here, one read from JSON and one from raw bytes. The fixture registers the loaders
 * and the component that holds an asset reference, which must happen before a file using them is
 * loaded. Synchronous and asynchronous loads share one cache, so tests compare addresses to show
 * that a path gives one object. Failures are checked for the file they name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_fixture.h"
#include "engine/assets/instantiate.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A JSON asset type.
struct Curve {
    // Keeps the path given to the loader, so a test can see that it arrives without the file
    // extension.
    std::string path;
    std::vector<float> keys;
};

/// A raw-bytes asset type.
struct Blob {
    std::string bytes;
};

// Gives the tests a component field that refers to a typed asset, so loading a template has to
// load the asset too.
class Holder : public engine::Component {
public:
    static void Describe(engine::FieldTable<Holder>& t) { t.Field("_curve", &Holder::curve); }
    engine::AssetRef<Curve> curve;
};

class ResourcesTest : public AssetTest {
protected:
    ResourcesTest() {
        // The constructor runs again for each test; registering the same type under the same name
        // a second time is accepted.
        engine::RegisterComponent<Holder>("Holder");
        engine::RegisterJsonAssetLoader<Curve>(
            "curve.json",
            [](const std::string& path, const engine::Json& j, std::string& error) -> std::shared_ptr<Curve> {
                // Presence is tested first, so the key is indexed only when it exists.
                if (!j.contains("keys") || !j["keys"].is_array()) {
                    // The message leaves out the file name; the text handed to the caller still
                    // has to contain it, which BrokenTypedAssetsNameTheFile checks.
                    error = "a curve needs \"keys\"";
                    return nullptr;
                }
                return std::make_shared<Curve>(Curve{path, j["keys"].get<std::vector<float>>()});
            });
        // The registered extension is added to the requested path: "Blobs/Data" is read from
        // Blobs/Data.bin.
        engine::RegisterAssetLoader<Blob>("bin",
                                          [](const std::string&, const std::string& bytes, std::string&) {
                                              // The whole content is kept as a counted string, so
                                              // zero bytes inside it survive.
                                              return std::make_shared<Blob>(Blob{bytes});
                                          });
    }
};

TEST_F(ResourcesTest, AsyncLoadReportsProgressAndCompletes) {
    Write("Prefabs/Part.json", R"({"components": [{"type": "Probe", "_count": 1}]})");
    Write("Prefabs/Gear.json", R"({"components": [{"type": "Marker"}]})");
    Write("Prefabs/Machine.json", R"json({"name": "Machine", "children": [
      {"template": "Prefabs/Part"}, {"template": "Prefabs/Gear"},
      {"template": "Prefabs/Part", "name": "Part2"}]})json");

    auto request = engine::Resources::LoadAsync("Prefabs/Machine");
    // The request has made no progress when it is returned; the work is done by the frames stepped
    // below.
    EXPECT_FALSE(request->done);
    EXPECT_EQ(request->progress, 0);
    std::vector<float> progress;
    // Bounded so that a request that never completes fails the assertion after the loop instead of
    // hanging.
    for (int i = 0; i < 20 && !request->done; ++i) {
        world.Step(kFrame);
        progress.push_back(request->progress);
        if (!request->done) {
            // Full progress is reserved for the finished state, so a caller never sees 1 while the
            // result is still pending.
            EXPECT_LT(request->progress, 1);
        }
    }
    ASSERT_TRUE(request->done);
    ASSERT_FALSE(request->failed) << request->error;
    // A frame each to read, parse, load the two templates and build.
    EXPECT_EQ(progress.size(), 5u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);

    engine::Object* machine = request->Result();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->Scene(), engine::kTemplateScene);
    EXPECT_EQ(machine->Children().size(), 3u);
    EXPECT_NE(machine->FindChild("Part2"), nullptr);
    // The finished request has filled the same cache the synchronous call reads, so the pointers
    // are equal.
    EXPECT_EQ(engine::Resources::Load("Prefabs/Machine"), machine);

    auto again = engine::Resources::LoadAsync("Prefabs/Machine");
    // A cached path completes inside the call itself, with no frame stepped in between.
    EXPECT_TRUE(again->done);
    EXPECT_EQ(again->Result(), machine);
}

TEST_F(ResourcesTest, AsyncLoadBuildsTemplatesNamedInFieldsInFramesOfTheirOwn) {
    // A list of big templates named in a field (as the game scene names its levels) must not
    // all be built in the frame that builds the file.
    Write("Prefabs/Near.json", R"({"components": [{"type": "Marker"}]})");
    Write("Prefabs/Far.json", R"({"components": [{"type": "Marker"}]})");
    Write("Prefabs/Map.json", R"json({"name": "Map", "components": [{"type": "Probe",
      "_target": {"asset": "Prefabs/Near"}, "_other": {"asset": "Prefabs/Far.json"}}],
      "children": [{"name": "Twin", "components": [{"type": "Probe", "_target": {"asset": "Prefabs/Near"}}]}]})json");

    auto request = engine::Resources::LoadAsync("Prefabs/Map");
    int frames = 0;
    for (; frames < 20 && !request->done; ++frames) world.Step(kFrame);
    ASSERT_TRUE(request->done);
    ASSERT_FALSE(request->failed) << request->error;
    // Read, parse, one frame for each of the two distinct templates, build.
    EXPECT_EQ(frames, 5);
    const Probe* probe = request->Result()->GetComponent<Probe>();
    EXPECT_EQ(probe->target.Get(), engine::Resources::Load("Prefabs/Near"));
    // The file names this template with its .json extension and this call without; both spellings
    // must lead to one object.
    EXPECT_EQ(probe->other.Get(), engine::Resources::Load("Prefabs/Far"));
}

TEST_F(ResourcesTest, AsyncLoadOfAMissingFileFailsWithItsName) {
    auto request = engine::Resources::LoadAsync("Prefabs/Nowhere");
    for (int i = 0; i < 10 && !request->done; ++i) world.Step(kFrame);
    ASSERT_TRUE(request->done);
    // A failure also sets done, so waiting loops end, and callers have to look at failed before
    // using the result.
    EXPECT_TRUE(request->failed);
    EXPECT_EQ(request->Result(), nullptr);
    EXPECT_THAT(request->error, HasSubstr("Prefabs/Nowhere.json"));
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "Prefabs/Nowhere.json"));
}

TEST_F(ResourcesTest, TypedAssetsLoadOncePerPathAndCloneAsTheSameAsset) {
    Write("Curves/Jump.curve.json", R"({"keys": [0, 0.5, 1]})");
    // The explicit length keeps the zero byte; without it the string would stop there and hold
    // only "a".
    Write("Blobs/Data.bin", std::string("a\0b", 3));
    Write("Prefabs/Jumper.json", R"json({"components": [{"type": "Holder", "_curve": "Curves/Jump"}],
      "children": [{"name": "Twin",
                    "components": [{"type": "Holder", "_curve": "Curves/Jump.curve.json"}]}]})json");

    engine::Object* tpl = engine::Resources::Load("Prefabs/Jumper");
    ASSERT_NE(tpl, nullptr);
    // Bound by reference to the field in the template, and tested for null before it is
    // dereferenced.
    const auto& curve = tpl->GetComponent<Holder>()->curve;
    ASSERT_TRUE(curve);
    // The path is kept without the extension, in the form used as the cache key for both
    // spellings.
    EXPECT_EQ(curve.Path(), "Curves/Jump");
    EXPECT_EQ(curve->path, "Curves/Jump");
    EXPECT_THAT(curve->keys, ElementsAre(0, 0.5f, 1));
    EXPECT_EQ(tpl->FindChild("Twin")->GetComponent<Holder>()->curve, curve) << "one asset per path";
    EXPECT_EQ(engine::Resources::LoadAsset<Curve>("Curves/Jump"), curve);

    engine::Object* copy = engine::Instantiate(*tpl);
    // Copying an object shares the asset: the copy's field points at the same Curve, not at a
    // clone of it.
    EXPECT_EQ(copy->GetComponent<Holder>()->curve.Get(), curve.Get());

    auto blob = engine::Resources::LoadAsset<Blob>("Blobs/Data");
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->bytes, std::string("a\0b", 3));

    // An asset made in code is found by its path.
    auto made =
        engine::Resources::AddAsset<Curve>("Curves/Made", std::make_shared<Curve>(Curve{"made", {2}}));
    // No file exists for this path, and the curve's own path member says "made", so the lookup can
    // only rest on the path given to AddAsset.
    EXPECT_EQ(engine::Resources::LoadAsset<Curve>("Curves/Made"), made);
}

TEST_F(ResourcesTest, BrokenTypedAssetsNameTheFile) {
    // The cases fail at different stages: Flat parses but is refused by the curve loader, Torn
    // does not parse, and Gone is never written.
    Write("Curves/Flat.curve.json", R"({"points": []})");
    Write("Curves/Torn.curve.json", R"({"keys": [)");
    const struct {
        const char* path;
        std::vector<const char*> mentions;
    } cases[] = {
        {"Curves/Flat", {"Curves/Flat.curve.json", "needs \"keys\""}},
        {"Curves/Torn", {"Curves/Torn.curve.json", "not valid JSON"}},
        {"Curves/Gone", {"Curves/Gone.curve.json", "cannot open"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        // An empty asset reference converts to false, which is how a failed typed load is told
        // from a successful one.
        EXPECT_FALSE(engine::Resources::LoadAsset<Curve>(c.path, &error));
        for (const char* part : c.mentions) EXPECT_THAT(error, HasSubstr(part));
    }

    // As a field value, the failure is a load error of the template naming the field.
    Write("Prefabs/Bent.json",
          R"({"name": "Bent", "components": [{"type": "Holder", "_curve": "Curves/Flat"}]})");
    std::string error;
    EXPECT_EQ(engine::Resources::Load("Prefabs/Bent", &error), nullptr);
    // Matched as one unbroken piece, so the order is checked as well: file, object, component,
    // field.
    EXPECT_THAT(error,
                HasSubstr("Prefabs/Bent.json: object \"Bent\": component \"Holder\": field \"_curve\""));
    // The cause is kept behind that context, so the message names both the template and the broken
    // asset.
    EXPECT_THAT(error, HasSubstr("Curves/Flat.curve.json"));
}

}  // namespace
}  // namespace engine_test
