// The renderer end to end: scenes drawn in a real OpenGL context, written as screenshots and
// read back. Needs a display (the test runs inside xvfb-run); skips without one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>
#include <stb_image.h>

#include "app/frontend/ads_overlay.h"
#include "app/frontend/frontend.h"
#include "app/frontend/scene_batch.h"
#include "app/frontend/sprite_looks.h"
#include "engine/input/input.h"
#include "engine/object/object.h"
#include "engine/render/render.h"
#include "engine/screen/screen.h"
#include "engine/sdk/sdk_module.h"
#include "engine/ui/ui_system.h"
#include "tests/support/scratch_dir.h"

namespace app {
namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    /// Colour of the pixel at `p` (pixels, origin bottom-left), components 0..1.
    glm::vec3 At(glm::vec2 p) const {
        const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
    }
};

bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 0.03f) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto display = Display::Open({.width = 360, .height = 640, .vsync = false}, error);
        if (!display) GTEST_SKIP() << error;
        world_.AddModule<engine::Screen>();
        world_.AddModule<engine::Input>();
        ui_ = &world_.AddModule<engine::UiSystem>(world_);
        registry_ = &world_.AddModule<engine::RenderRegistry>(world_);
        frontEnd_ = &world_.AddModule<FrontEnd>(world_, std::move(display));
    }

    // Draws the next frame shown and reads back its screenshot. The first picture of a scene's
    // backdrop takes a few frames, which are not shown.
    Image Shoot() {
        const std::string path = (scratch_.Path() / ("shot_" + std::to_string(shots_++) + ".png")).string();
        frontEnd_->SaveScreenshot(path);
        for (int i = 0; i < kMostFrames && frontEnd_->PendingScreenshots() > 0; ++i) world_.Step(1.0f / 60);
        EXPECT_EQ(frontEnd_->PendingScreenshots(), 0u);
        EXPECT_EQ(frontEnd_->FailedScreenshots(), 0);
        Image image;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
        if (!data) {
            ADD_FAILURE() << "cannot read " << path;
            return image;
        }
        image.rgb.assign(data,
                         data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
        stbi_image_free(data);
        return image;
    }

    // Draws frames until one shows a new picture of the backdrop, drawn a strip a frame.
    void DrawTheNewBackdrop() {
        for (int i = 0; i < kMostFrames; ++i) {
            world_.Step(1.0f / 60);
            if (frontEnd_->display().LastFrame().events & kBackdropRedrawn) return;
        }
        ADD_FAILURE() << "no new picture of the backdrop in " << kMostFrames << " frames";
    }
    static constexpr int kMostFrames = 30;

    engine::MeshRenderer& Mesh(engine::PrimitiveMesh kind, glm::vec3 at, glm::vec4 color, bool emissive) {
        auto& o = world_.CreateObject("Mesh");
        o.transform().SetPosition(at);
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        mesh.SetMesh(kind);
        mesh.SetColor(color);
        mesh.SetEmissive(emissive);
        return mesh;
    }

    engine::World world_;
    engine::UiSystem* ui_ = nullptr;
    engine::RenderRegistry* registry_ = nullptr;
    FrontEnd* frontEnd_ = nullptr;
    /// The screenshots of this test, apart from any other run's.
    const test_support::ScratchDir scratch_;
    int shots_ = 0;
};

TEST_F(RenderTest, DrawsTheSkyMeshesAndFlatThingsWhereTheCameraSeesThem) {
    auto& camera = world_.CreateObject("Camera").AddComponent<engine::Camera>();
    registry_->Settings().SetSky({"test", {1, 0, 0, 1}, {0, 0, 1, 1}});
    const glm::vec3 green(0, 1, 0);
    Mesh(engine::PrimitiveMesh::Quad, {-2, 2, 10}, glm::vec4(green, 1), true);
    // A quad shows one side only: this one is turned away from the camera.
    Mesh(engine::PrimitiveMesh::Quad, {2, 2, 10}, glm::vec4(green, 1), true)
        .transform()
        .SetEulerAngles({0, 180, 0});
    Mesh(engine::PrimitiveMesh::Cube, {0, -2, 10}, glm::vec4(1), false);
    // Mirrored by a negative scale, its triangles turn the other way round.
    Mesh(engine::PrimitiveMesh::Cube, {-2, -2, 10}, glm::vec4(1), false)
        .transform()
        .SetLocalScale({-1, 1, 1});
    auto& sprite = world_.CreateObject("Coin");
    sprite.transform().SetPosition({2, -2, 10});
    sprite.transform().SetLocalScale(glm::vec3(1.5f));
    auto& coin = sprite.AddComponent<engine::SpriteRenderer>();
    coin.SetSprite("coin");
    coin.SetColor({1, 1, 0, 1});
    auto& line = world_.CreateObject("Line").AddComponent<engine::LineRenderer>();
    line.SetPositions({{-3, -4, 10}, {3, -4, 10}});
    line.SetWidth(0.3f, 0.3f);
    line.SetColors({1, 0, 1, 1}, {1, 0, 1, 1});

    engine::DirectionalLight sun;
    sun.direction = {0, 0, 1};  // from behind the camera onto the faces it sees
    sun.color = glm::vec4(1);
    registry_->Settings().SetSun(sun);
    const Image lit = Shoot();
    ASSERT_EQ(lit.width, 360);
    ASSERT_EQ(lit.height, 640);
    const auto pixel = [&](glm::vec3 world) { return glm::vec2(camera.WorldToScreenPoint(world)); };

    EXPECT_GT(lit.At({180, 630}).r, 0.9f) << "the top of the sky";
    EXPECT_GT(lit.At({180, 10}).b, 0.9f) << "the horizon colour at the bottom";
    EXPECT_TRUE(Near(lit.At(pixel({-2, 2, 10})), green));
    EXPECT_FALSE(Near(lit.At(pixel({2, 2, 10})), green));
    EXPECT_GT(lit.At(pixel({0, -2, 9.5f})).r, 0.95f) << "the lit face of the cube";
    EXPECT_GT(lit.At(pixel({-2, -2, 9.5f})).r, 0.95f) << "the lit face of the mirrored cube";
    // The coin's look gives it its own colour in place of the sprite's, in the world as well.
    const glm::vec3 gold = LookForSprite("coin").color.value_or(glm::vec3(1, 1, 0));
    EXPECT_TRUE(Near(lit.At(pixel({2, -2, 10})), gold));
    EXPECT_FALSE(Near(lit.At(pixel({2.7f, -1.3f, 10})), gold)) << "outside the drawn circle";
    const glm::vec3 core = glm::mix(glm::vec3(1, 0, 1), glm::vec3(1), SceneBatch::kCoreWhite);
    EXPECT_TRUE(Near(lit.At(pixel({-2, -4, 10})), core)) << "the line's core, lighter than its colour";

    sun.direction = {0, 0, -1};  // from beyond the cube: the face the camera sees is in its shade
    registry_->Settings().SetSun(sun);
    const Image shaded = Shoot();
    const glm::vec3 face = shaded.At(pixel({0, -2, 9.5f}));
    // Ambient light only: on a face turned sideways, half from the sky above (tinted by its red
    // top) and half from the warm bounce off the ground.
    const SceneLighting light = LightingFor(registry_->Sun(), registry_->Settings());
    EXPECT_NEAR(face.r, (light.skyAmbient.r + light.groundAmbient.r) / 2, 0.02f);
    EXPECT_GT(face.r, face.b);
}

TEST_F(RenderTest, TheBackdropOnTheCameraShowsBehindTheWorldAndFollowsItsChanges) {
    auto& camera = world_.CreateObject("Camera").AddComponent<engine::Camera>();
    registry_->Settings().SetSky({"blue", {0, 0, 1, 1}, {0, 0, 1, 1}});
    engine::MeshRenderer& hill = Mesh(engine::PrimitiveMesh::Quad, {0, 0, 0}, {0, 1, 0, 1}, true);
    hill.object().SetParent(&camera.object());
    hill.transform().SetLocalPosition({0, 0, 100});
    hill.transform().SetLocalScale({40, 40, 1});
    // In front of the hill's middle, in the world.
    Mesh(engine::PrimitiveMesh::Quad, {0, 0, 10}, {1, 0, 0, 1}, true);
    const glm::vec2 middle(180, 320), side(180 + 70, 320), sky(180, 630);
    // So far off, the backdrop takes a little of the haze: near its colour, not at it.
    const auto hazed = [](glm::vec3 seen, glm::vec3 color) { return Near(seen, color, 0.1f); };

    const Image first = Shoot();
    EXPECT_TRUE(Near(first.At(middle), {1, 0, 0})) << "the world in front";
    EXPECT_TRUE(hazed(first.At(side), {0, 1, 0})) << "the backdrop behind";
    EXPECT_TRUE(Near(first.At(sky), {0, 0, 1})) << "the sky behind that";

    camera.transform().SetPosition({0.4f, 0, 0});  // the world moves on the screen, not the backdrop
    const Image moved = Shoot();
    EXPECT_TRUE(hazed(moved.At(side), {0, 1, 0}));
    EXPECT_TRUE(hazed(moved.At(middle + glm::vec2(20, 0)), {0, 1, 0})) << "where the world's quad was";

    hill.SetColor({1, 1, 0, 1});
    EXPECT_TRUE(hazed(Shoot().At(side), {0, 1, 0})) << "the old picture stands in for a frame";
    DrawTheNewBackdrop();
    EXPECT_TRUE(hazed(Shoot().At(side), {1, 1, 0})) << "a changed backdrop is drawn again";
}

TEST_F(RenderTest, SlowMotionTintsTheWorldAndDarkensTheScreenEdges) {
    auto& camera = world_.CreateObject("Camera").AddComponent<engine::Camera>();
    registry_->Settings().SetSky({"white", {1, 1, 1, 1}, {1, 1, 1, 1}});
    // A wall of the world down the left of the screen, the sky elsewhere.
    Mesh(engine::PrimitiveMesh::Quad, {-6, 0, 10}, {1, 1, 1, 1}, true).transform().SetLocalScale({8, 30, 1});
    ASSERT_LT(camera.WorldToScreenPoint({-2, 0, 10}).x, 150);
    const glm::vec2 wall(2, 2), sky(357, 2), middle(180, 320);
    const Image normal = Shoot();
    for (const glm::vec2 corner : {wall, sky}) EXPECT_TRUE(Near(normal.At(corner), {1, 1, 1}));

    world_.time().SetTimeScale(0.1f);
    for (int i = 0; i < 15; ++i) world_.Step(1.0f / 60);  // past the fade, in real seconds
    const Image slow = Shoot();
    for (const glm::vec2 corner : {wall, sky}) {
        const glm::vec3 edge = slow.At(corner);
        EXPECT_LT(edge.r, 0.6f) << "dark at the corner at " << corner.x;
        EXPECT_GT(edge.b, edge.r);
    }
    EXPECT_TRUE(Near(slow.At(middle), glm::min(SlowMotionLook::kCoolTint, glm::vec3(1))))
        << "and the sky tinted cool in the middle";

    // The picture drawn again while time runs slow takes the tint only while it is shown.
    registry_->Settings().SetSky({"grey", {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}});
    world_.Step(1.0f / 60);
    world_.time().SetTimeScale(1);
    for (int i = 0; i < 15; ++i) world_.Step(1.0f / 60);
    const Image back = Shoot();
    EXPECT_TRUE(Near(back.At(wall), {1, 1, 1})) << "gone again at normal speed";
    EXPECT_TRUE(Near(back.At(sky), {0.5f, 0.5f, 0.5f}));
}

// The picture of the sky and the backdrop is copied as it is at normal speed, drawn tinted while
// slow motion fades in, and copied tinted once it has: every way it must come out the same way up.
TEST_F(RenderTest, TheBackdropIsTheSameWayUpTintedOrNot) {
    auto& camera = world_.CreateObject("Camera").AddComponent<engine::Camera>();
    registry_->Settings().SetSky({"blue", {0, 0, 1, 1}, {0, 0, 1, 1}});
    engine::MeshRenderer& cloud = Mesh(engine::PrimitiveMesh::Quad, {0, 0, 0}, {0, 1, 0, 1}, true);
    cloud.object().SetParent(&camera.object());
    cloud.transform().SetLocalPosition({0, 20, 100});
    cloud.transform().SetLocalScale({20, 10, 1});
    const glm::vec2 high(camera.WorldToScreenPoint(cloud.transform().Position()));
    const glm::vec2 low(high.x, 640 - high.y);
    ASSERT_GT(high.y, 400);
    const Image normal = Shoot();
    EXPECT_GT(normal.At(high).g, 0.7f) << "the backdrop up high";
    EXPECT_TRUE(Near(normal.At(low), {0, 0, 1})) << "the sky as low down";

    world_.time().SetTimeScale(0.1f);
    world_.Step(1.0f / 60);
    const Image fading = Shoot();  // drawn, in a tint that changes from frame to frame
    EXPECT_GT(fading.At(high).g, fading.At(high).b);
    EXPECT_GT(fading.At(low).b, fading.At(low).g);
    for (int i = 0; i < 15; ++i) world_.Step(1.0f / 60);  // past the fade, in real seconds
    const Image slow = Shoot();                           // copied, from the picture tinted once
    for (const glm::vec2 p : {high, low}) {
        EXPECT_TRUE(Near(slow.At(p), glm::min(normal.At(p) * SlowMotionLook::kCoolTint, glm::vec3(1))))
            << "at row " << p.y;
    }
}

TEST_F(RenderTest, DrawsTheInterfaceInPixelsFromTheBottomLeft) {
    auto& canvasObject = world_.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>().SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    const auto image = [&](engine::PixelRect r, glm::vec4 color) -> engine::UIImage& {
        auto& o = world_.CreateObject("Image", &canvasObject);
        auto& rect = o.AddComponent<engine::UIRect>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({r.x, r.y});
        rect.SetSizeDelta({r.width, r.height});
        auto& img = o.AddComponent<engine::UIImage>();
        img.SetColor(color);
        return img;
    };
    image({0, 0, 60, 60}, {0, 0, 1, 1});
    auto& pie = image({100, 100, 100, 100}, {1, 1, 1, 1});
    pie.SetFill(engine::FillMethod::Radial);
    pie.SetFillAmount(0.25f);
    image({0, 300, 360, 200}, {1, 1, 1, 1});
    auto& label = world_.CreateObject("Label", &canvasObject);
    auto& rect = label.AddComponent<engine::UIRect>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({0, 300});
    rect.SetSizeDelta({360, 200});
    auto& text = label.AddComponent<engine::UIText>();
    text.SetText("WWW");
    text.SetFontSize(120);
    text.SetColor({0, 0, 0, 1});

    const Image shot = Shoot();
    EXPECT_TRUE(Near(shot.At({30, 30}), {0, 0, 1}));
    EXPECT_TRUE(Near(shot.At({30, 620}), {0, 0, 0})) << "no camera: the screen is cleared black";
    EXPECT_TRUE(Near(shot.At({175, 175}), {1, 1, 1})) << "the first quarter, clockwise from the top";
    EXPECT_TRUE(Near(shot.At({125, 125}), {0, 0, 0}));
    EXPECT_TRUE(Near(shot.At({175, 125}), {0, 0, 0}));
    int dark = 0;
    for (int y = 300; y < 500; y += 2) {
        for (int x = 0; x < 360; x += 2) dark += shot.At({x, y}).r < 0.2f;
    }
    EXPECT_GT(dark, 1000) << "the text's glyphs";
    EXPECT_LT(dark, 12000);
}

TEST_F(RenderTest, DrawsTheDesktopAdvertOverEverything) {
    engine::sdk::DesktopSdkSettings settings;
    settings.ads.interstitialSeconds = 0;
    auto& sdks = world_.AddModule<engine::sdk::SdkModule>(engine::sdk::MakeDesktopSdks(settings));
    sdks.Ads().Initialize();
    sdks.Ads().ShowBanner();
    const glm::vec2 screen(360, 640);
    const Image banner = Shoot();
    EXPECT_TRUE(Near(banner.At(BannerRect(screen).Center() + glm::vec2(-150, 0)), {0.88f, 0.88f, 0.9f}));

    sdks.Ads().ShowInterstitial("test");
    const Image advert = Shoot();
    const AdsOverlayLayout layout = LayOutAdsOverlay(screen);
    EXPECT_TRUE(Near(advert.At({20, 320}), {0.047f, 0.047f, 0.066f}, 0.02f)) << "the dark panel";
    EXPECT_TRUE(
        Near(advert.At({layout.closeButton.x + 8, layout.closeButton.Center().y}), {0.95f, 0.95f, 0.95f}))
        << "the close button";
}

TEST_F(RenderTest, TurnsWindowEventsIntoPointerKeysAndQuit) {
    int pauses = 0;
    frontEnd_->SetPauseHandler([&] { ++pauses; });
    frontEnd_->WaitForNextFrame(world_);  // the window's own first events (the pointer entering it) go by
    const auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;  // a touch seen as a mouse: the finger events carry it
    push(e);

    // Events are read when the frame is due, just before it, and reach the game in that frame.
    frontEnd_->WaitForNextFrame(world_);
    EXPECT_EQ(pauses, 1);
    auto& input = *world_.GetModule<engine::Input>();
    world_.Step(1.0f / 60);
    EXPECT_TRUE(input.PressedThisFrame());
    EXPECT_TRUE(input.Held()) << "the touch's mouse copy is not a release";
    EXPECT_EQ(input.Position(), glm::vec2(10.5f, 619.5f));
    EXPECT_FALSE(frontEnd_->QuitRequested());

    e = {};
    e.type = SDL_QUIT;
    push(e);
    frontEnd_->WaitForNextFrame(world_);
    EXPECT_TRUE(frontEnd_->QuitRequested());
}

// The software renderer gets two threads a core on a few cores, and keeps its own choice on one
// core and on more than its thread limit allows two a core for.
TEST(SoftwareRasterizerThreadsTest, TwoACoreOnAFewCores) {
    const std::vector<std::pair<int, std::optional<int>>> cases{
        {0, std::nullopt}, {1, std::nullopt}, {2, 4}, {3, 6}, {8, 16}, {9, std::nullopt}, {64, std::nullopt}};
    for (const auto& [cores, threads] : cases) EXPECT_EQ(SoftwareRasterizerThreads(cores), threads) << cores;
}

}  // namespace
}  // namespace app
