// CameraStage under the game's camera (52° within the aspects 0.6 to 0.8) and the store's
// canvas (720 × 1280 fitted inside the screen): the stage keeps its place and size on the
// canvas at every shape, from a tall phone to a wide window.

#include "store/camera_stage.h"

#include <gtest/gtest.h>

#include "engine/object/object.h"
#include "engine/render/camera.h"
#include "engine/screen/screen.h"
#include "engine/ui/rect.h"
#include "tests/support/frames.h"

namespace Game {
namespace {

// Where a point of the stage (in its own frame) shows on the canvas, in canvas units from
// the screen's centre, for one screen size.
struct StageOnScreen {
    explicit StageOnScreen(int width, int height) {
        screen.SetSize(width, height);
        engine::Object& eye = world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({3, 2, -20});
        camera = &eye.AddComponent<engine::Camera>();
        camera->SetFieldOfView(52);
        camera->SetAspectBounds(0.6f, 0.8f);
        canvas = &world.CreateObject("Canvas").AddComponent<engine::Canvas>();
        canvas->SetScaleMode(engine::CanvasScaleMode::FitSafeArea);
        stage = &world.CreateObject("Stage").AddComponent<CameraStage>();
        test_support::StepFrames(world, 1);
    }

    glm::vec2 OnCanvas(glm::vec3 local) const {
        const glm::vec3 point = stage->transform().TransformPoint(local);
        const glm::vec3 pixel = camera->WorldToScreenPoint(point);
        return (glm::vec2(pixel) - screen.Size() / 2.0f) / canvas->ScaleFactor();
    }

    engine::World world;
    engine::Screen& screen = world.AddModule<engine::Screen>();
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    CameraStage* stage = nullptr;
};

TEST(CameraStage, TheStageKeepsItsPlaceAndSizeOnTheCanvasAtEveryShape) {
    // The demonstration character's feet and head, about, in the stage's frame.
    const glm::vec3 feet{0, 0.25f, 0.2f};
    const glm::vec3 head{0, 1.7f, 0.2f};
    const StageOnScreen layout(720, 1280);
    const float height = layout.OnCanvas(head).y - layout.OnCanvas(feet).y;
    ASSERT_GT(height, 100) << "the character stands a good part of the stage high";

    struct Case {
        int width, height;
    };
    for (const Case c : {Case{540, 960}, Case{540, 1170}, Case{1080, 2400}, Case{768, 1024}, Case{900, 900},
                         Case{1280, 720}, Case{2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const StageOnScreen shape(c.width, c.height);
        EXPECT_NEAR(shape.OnCanvas(head).y - shape.OnCanvas(feet).y, height, height * 0.03f);
        EXPECT_NEAR(shape.OnCanvas(feet).y, layout.OnCanvas(feet).y, height * 0.03f);
        EXPECT_NEAR(shape.OnCanvas(feet).x, 0, 1);
    }
}

}  // namespace
}  // namespace Game
