/*
 * Checks that a camera's pixel-to-ray and world-to-pixel conversions agree with each other, with
 * its matrices and with geometry worked out by hand, and that the main camera is picked by tag
 * among those enabled and active. The geometry tests put the camera at z = -10, so the plane z = 0
 * lies ten units ahead of it. Cameras live in a world whose Screen module gives the pixel size, so
 * a test that resizes the screen does so before it asks for rays or pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "render_fixture.h"

namespace engine_test {
namespace {

using engine::Camera;

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

/// Where a ray meets the plane z = 0.
glm::vec3 HitZ0(const engine::Ray& ray) {
    // Solves origin.z + t * direction.z = 0 for t: from z = -9 with direction.z = 0.5, t is 18. A
    // ray parallel to the plane has direction.z = 0 and no such t, so pass only rays that cross
    // it.
    return ray.GetPoint(-ray.origin.z / ray.direction.z);
}

class CameraTest : public RenderTest {
protected:
    // Each call adds one more object to the world, so a test that calls this in a loop keeps its
    // earlier cameras too.
    Camera& MakeCamera(glm::vec3 position, bool orthographic = false) {
        auto& o = world.CreateObject("Camera");
        o.transform().SetPosition(position);
        auto& cam = o.AddComponent<Camera>();
        cam.SetOrthographic(orthographic);
        return cam;
    }
    glm::vec2 Centre() const { return world.GetModule<engine::Screen>()->Size() / 2.0f; }
};

TEST_F(CameraTest, CentreRayHitsWhereTheCameraLooks) {
    struct Case {
        glm::vec3 lookAt;  // camera at (0, 2, -10)
        glm::vec3 hit;
    };
    // The first target lies beyond the plane, so the level ray crosses at (0, 2, 0); the other two
    // lie on the plane and are their own hits.
    for (const Case& c :
         {Case{{0, 2, 10}, {0, 2, 0}}, Case{{0, 0, 0}, {0, 0, 0}}, Case{{3, 1, 0}, {3, 1, 0}}}) {
        Camera& cam = MakeCamera({0, 2, -10});
        cam.transform().LookAt(c.lookAt);
        const engine::Ray ray = cam.ScreenPointToRay(Centre());
        // With a unit direction, a distance along the ray is a length in world units. The near
        // plane check below relies on that, and on the centre ray running straight ahead.
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        EXPECT_TRUE(Near(HitZ0(ray), c.hit, 1e-4f));
        // The ray starts on the near plane.
        EXPECT_TRUE(Near(ray.origin, glm::vec3(0, 2, -10) + ray.direction * cam.NearClip(), 1e-4f));
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheWorldAxes) {
    // Looking along +z, world +x is to the right of the screen and +y is up.
    Camera& cam = MakeCamera({0, 2, -10});
    // The result holds pixels in x and y and the depth ahead of the camera in z: from z = -10 to z
    // = 0 that is 10.
    const glm::vec3 centre = cam.WorldToScreenPoint({0, 2, 0});
    EXPECT_TRUE(Near(centre, glm::vec3(Centre(), 10), 1e-3f));
    EXPECT_GT(cam.WorldToScreenPoint({1, 2, 0}).x, centre.x);
    EXPECT_GT(cam.WorldToScreenPoint({0, 3, 0}).y, centre.y);
    EXPECT_LT(cam.WorldToScreenPoint({0, 2, -20}).z, 0);  // behind the camera
}

TEST_F(CameraTest, AspectBoundsKeepTheHorizontalViewOutsideThem) {
    // A point at the right edge of the view 10 units ahead, for a screen of each shape: within
    // the bounds the vertical view is kept; outside them the horizontal view of the bound.
    Camera& cam = MakeCamera({0, 0, -10});
    cam.SetFieldOfView(52);
    cam.SetAspectBounds(0.6f, 0.8f);
    // About 4.877, half the height seen 10 units ahead. The cases then give edges of (2.926,
    // 4.877), (2.926, 6.828) and (3.902, 2.195): outside the bounds the width stays fixed and the
    // height follows from the screen's shape.
    const float halfHeight = 10 * std::tan(glm::radians(26.0f));
    struct Case {
        int width, height;
        float edgeX, topY;  // world x of the right edge and y of the top edge at z = 0
    };
    for (const Case& c : {Case{600, 1000, 0.6f * halfHeight, halfHeight},                         // within
                          Case{540, 1260, 0.6f * halfHeight, 0.6f * halfHeight * 1260 / 540},     // taller
                          Case{1280, 720, 0.8f * halfHeight, 0.8f * halfHeight * 720 / 1280}}) {  // wider
        SCOPED_TRACE(c.width);
        world.GetModule<engine::Screen>()->SetSize(c.width, c.height);
        const float aspect = static_cast<float>(c.width) / c.height;
        // The field of view is the full vertical angle in degrees, so half of it spans from the
        // centre to the top edge.
        EXPECT_NEAR(std::tan(glm::radians(cam.FieldOfViewFor(aspect)) / 2) * 10, c.topY, 1e-3f);
        EXPECT_TRUE(Near(HitZ0(cam.ScreenPointToRay({static_cast<float>(c.width), c.height / 2.0f})),
                         {c.edgeX, 0, 0}, 1e-3f));
        const glm::vec3 corner = cam.WorldToScreenPoint({c.edgeX, c.topY, 0});
        EXPECT_NEAR(corner.x, c.width, 0.05f);
        EXPECT_NEAR(corner.y, c.height, 0.05f);
    }
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
    struct Case {
        glm::vec2 pixel;
        float distance;  // along the ray
    };
    const Case cases[] = {
        {{360, 640}, 10}, {{0, 0}, 5}, {{720, 1280}, 30}, {{100, 900}, 12.5f}, {{650, 50}, 1}};
    for (bool orthographic : {false, true}) {
        Camera& cam = MakeCamera({1, 2, -10}, orthographic);
        // Turned about two axes, so that a swapped or dropped axis can't cancel out.
        cam.transform().SetEulerAngles({10, 20, 0});
        const float aspect = cam.Aspect();
        const glm::mat4 viewProjection = cam.ProjectionMatrix(aspect) * cam.ViewMatrix();
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (orthographic ? "ortho " : "persp ") << c.pixel.x << "," << c.pixel.y);
            const engine::Ray ray = cam.ScreenPointToRay(c.pixel);
            // Hides the fixture's `world` for the rest of this loop body.
            const glm::vec3 world = ray.GetPoint(c.distance);
            const glm::vec3 screen = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.x, c.pixel.x, 1e-2f);
            EXPECT_NEAR(screen.y, c.pixel.y, 1e-2f);
            // Depth is measured from the camera's position along its forward axis, not along the
            // ray, so it differs from c.distance.
            const float depth = glm::dot(world - cam.transform().Position(), cam.transform().Forward());
            EXPECT_NEAR(screen.z, depth, 1e-3f);

            // The matrices the front end draws with put the point on the same pixel.
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
            // Dividing by w gives -1 to 1, which is mapped to 0 to 1 and then to pixels: 0 becomes
            // (360, 640). The size is written out, so this holds only while the fixture's screen
            // starts at 720 by 1280.
            const glm::vec2 pixel = (glm::vec2(clip) / clip.w + 1.0f) / 2.0f * glm::vec2(720, 1280);
            EXPECT_NEAR(pixel.x, c.pixel.x, 1e-2f);
            EXPECT_NEAR(pixel.y, c.pixel.y, 1e-2f);
        }
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Camera& first = MakeCamera({0, 0, 0});
    Camera& tagged = MakeCamera({0, 0, 0});
    tagged.object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    // Disabling the component and deactivating the object each rule a camera out; with both
    // cameras out, the result is null.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// Uses a bare world instead of the fixture, so no render registry is there to find the cameras.
// The tagged camera is created second, which shows that the tag outweighs creation order.
TEST(CameraMain, WorksWithoutARegistry) {
    engine::World world;
    auto& a = world.CreateObject("A").AddComponent<Camera>();
    auto& b = world.CreateObject("B").AddComponent<Camera>();
    b.object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &b);
    b.object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &a);
}

}  // namespace
}  // namespace engine_test
