/*
 * Checks what the render registry lists and collects as renderers are enabled, disabled and
 * destroyed, and how single renderers treat bad values. The registry keeps one list per kind of
 * renderer, and the tests compare those lists by address and order. Mesh instances and the sun are
 * derived from the listed components on request, so the tests change a component and then ask
 * again. Errors are caught through a log sink, which lets a test count them and read their text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "render_fixture.h"

namespace engine_test {
namespace {

using engine::MeshRenderer;
using engine::PrimitiveMesh;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RegistryTest : public RenderTest {
protected:
    // Gives each renderer an object of its own; the order of these calls is the order the list is
    // expected to have.
    MeshRenderer& Mesh(const char* name, engine::Object* parent = nullptr) {
        return world.CreateObject(name, parent).AddComponent<MeshRenderer>();
    }
};

TEST_F(RegistryTest, ListsOnlyEnabledRenderersOnActiveObjects) {
    MeshRenderer& plain = Mesh("Plain");
    MeshRenderer& disabled = Mesh("Disabled");
    auto& parent = world.CreateObject("Parent");
    MeshRenderer& child = Mesh("Child", &parent);
    MeshRenderer& doomed = Mesh("Doomed");
    EXPECT_THAT(registry->Meshes(), ElementsAre(&plain, &disabled, &child, &doomed));

    disabled.SetEnabled(false);
    // Hides the child through its parent: the child renderer itself stays enabled but is no longer
    // on an active object.
    parent.SetActive(false);
    world.Destroy(doomed.object());
    // A frame passes before the list is read, so the test does not rely on Destroy taking effect
    // at once.
    Frames(1);
    EXPECT_THAT(registry->Meshes(), ElementsAre(&plain));

    disabled.SetEnabled(true);
    parent.SetActive(true);
    // No frame is needed for the return: both are listed right after the calls.
    EXPECT_THAT(registry->Meshes(), ElementsAre(&plain, &disabled, &child));

    // Each kind has its own list.
    auto& line = world.CreateObject("Line").AddComponent<engine::LineRenderer>();
    EXPECT_THAT(registry->Lines(), ElementsAre(&line));
    EXPECT_THAT(registry->Trails(), IsEmpty());
}

TEST(RegistryAdoption, ARegistryAddedLaterListsWhatIsAlreadyEnabled) {
    // A bare world is used here because the fixture would add the registry before any renderer
    // exists.
    engine::World world;
    auto& on = world.CreateObject("On").AddComponent<engine::SpriteRenderer>();
    auto& off = world.CreateObject("Off").AddComponent<engine::SpriteRenderer>();
    off.SetEnabled(false);
    auto& registry = world.AddModule<engine::RenderRegistry>(world);
    EXPECT_THAT(registry.Sprites(), ElementsAre(&on));
    // After taking over the existing renderers, the registry must also follow later changes to
    // them.
    off.SetEnabled(true);
    on.SetEnabled(false);
    EXPECT_THAT(registry.Sprites(), ElementsAre(&off));
}

TEST_F(RegistryTest, MeshInstancesAreGroupedByMeshKindInListOrder) {
    MeshRenderer& sphereA = Mesh("SphereA");
    sphereA.SetMesh(PrimitiveMesh::Sphere);
    MeshRenderer& cube = Mesh("Cube");
    cube.SetColor({1, 0, 0, 1});
    cube.transform().SetPosition({4, 5, 6});
    MeshRenderer& sphereB = Mesh("SphereB");
    sphereB.SetMesh(PrimitiveMesh::Sphere);
    sphereB.SetEmissive(true);

    std::vector<engine::MeshInstance> instances(7);  // stale content must go
    registry->CollectMeshInstances(instances);
    ASSERT_EQ(instances.size(), 3u);
    // The cube was created second but comes first, as instances are grouped by kind. The two
    // spheres keep their list order, and the emissive flag shows which is which.
    EXPECT_EQ(instances[0].mesh, PrimitiveMesh::Cube);
    EXPECT_EQ(instances[0].color, engine::Rgba(1, 0, 0, 1));
    // The fourth column of a glm transform holds the translation.
    EXPECT_EQ(glm::vec3(instances[0].world[3]), glm::vec3(4, 5, 6));
    EXPECT_EQ(instances[1].mesh, PrimitiveMesh::Sphere);
    EXPECT_FALSE(instances[1].emissive);
    EXPECT_EQ(instances[2].mesh, PrimitiveMesh::Sphere);
    EXPECT_TRUE(instances[2].emissive);
}

TEST_F(RegistryTest, UnknownMeshKindFallsBackToCubeWithAnError) {
    // Declared before the sink, which refers to it, so it is destroyed after the sink.
    std::vector<std::string> errors;
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    MeshRenderer& m = Mesh("Odd");
    m.SetMesh(static_cast<PrimitiveMesh>(42));
    // The setter replaces the value itself, so readers of the mesh kind never meet the 42.
    EXPECT_EQ(m.Mesh(), PrimitiveMesh::Cube);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("Odd"));
}

TEST_F(RegistryTest, SunIsTheFirstDirectionalLightElseTheSettings) {
    engine::DirectionalLight settingsSun;
    settingsSun.color = {0.1f, 0.2f, 0.3f, 1};
    registry->Settings().SetSun(settingsSun);
    auto& point = world.CreateObject("Lamp").AddComponent<engine::Light>();
    point.SetType(engine::LightType::Point);
    // A point light is listed but does not count as a sun, so the settings still supply it.
    EXPECT_EQ(registry->Sun().color, settingsSun.color);

    auto& sun = world.CreateObject("Sun").AddComponent<engine::Light>();
    sun.SetColor({1, 0.5f, 0, 1});
    // Turning 90 degrees about x takes the forward axis to straight down, hence the y of -1 below.
    sun.transform().SetEulerAngles({90, 0, 0});  // forward tipped down
    EXPECT_EQ(registry->Sun().color, engine::Rgba(1, 0.5f, 0, 1));
    EXPECT_NEAR(registry->Sun().direction.y, -1, 1e-5f);
    // Once the light is inactive the sun falls back to the settings again.
    sun.object().SetActive(false);
    EXPECT_EQ(registry->Sun().color, settingsSun.color);
}

TEST_F(RegistryTest, LinePositionCountResizes) {
    std::vector<std::string> errors;
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    auto& line = world.CreateObject("Line").AddComponent<engine::LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {1, 1, 1});
    line.SetPosition(1, {2, 2, 2});
    // Growing keeps the two points already set and fills the new places with zero; shrinking later
    // keeps the front.
    line.SetPositionCount(4);
    EXPECT_THAT(line.Positions(), ElementsAre(glm::vec3(1), glm::vec3(2), glm::vec3(0), glm::vec3(0)));
    line.SetPositionCount(1);
    EXPECT_THAT(line.Positions(), ElementsAre(glm::vec3(1)));
    EXPECT_TRUE(errors.empty());

    // Out of range writes and reads are reported and change nothing.
    line.SetPosition(1, {9, 9, 9});
    // With one point left only index 0 is valid. The writes at 1 and -1 and the read at 3 make the
    // three errors, and the read yields zero.
    line.SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line.Position(3), glm::vec3(0));
    EXPECT_THAT(line.Positions(), ElementsAre(glm::vec3(1)));
    EXPECT_EQ(errors.size(), 3u);

    line.SetPositionCount(-2);
    // A negative count is taken as 0 and logged as the fourth error.
    EXPECT_EQ(line.PositionCount(), 0);
    EXPECT_EQ(errors.size(), 4u);

    // Object-space points follow the object.
    line.SetPositions({{0, 0, 1}});
    line.SetUseWorldSpace(false);
    line.transform().SetPosition({5, 0, 0});
    // The point (0, 0, 1) plus the object's position (5, 0, 0) gives (5, 0, 1).
    EXPECT_EQ(line.WorldPosition(0), glm::vec3(5, 0, 1));
}

}  // namespace
}  // namespace engine_test
