// The figures drawn on the rig: placement, pose, material colours, styles and footprints.

#include "app/frontend/figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace app {
namespace {

using engine::PrimitiveMesh;

// Centre of the piece drawn with `mesh` (the first one found).
glm::vec3 PieceCentre(const std::vector<engine::MeshInstance>& pieces, PrimitiveMesh mesh) {
    auto it = std::find_if(pieces.begin(), pieces.end(), [&](const auto& p) { return p.mesh == mesh; });
    return it == pieces.end() ? glm::vec3(NAN) : glm::vec3(it->world[3]);
}

TEST(Figure, StandsOnTheObjectAndFollowsThePose) {
    std::vector<engine::MeshInstance> rest, moved, raised;
    const engine::Pose pose;
    AppendFigure(glm::mat4(1), pose, {}, rest);
    ASSERT_EQ(static_cast<int>(rest.size()), FigurePieceCount());

    // The head (the only sphere) sits on top, the feet on the ground.
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& p : rest) {
        lowest = std::min(lowest, p.world[3].y);
        highest = std::max(highest, p.world[3].y);
    }
    EXPECT_NEAR(PieceCentre(rest, PrimitiveMesh::Sphere).y, highest, 1e-5f);
    EXPECT_NEAR(PieceCentre(rest, PrimitiveMesh::Sphere).y, 1.69f, 0.02f);
    EXPECT_LT(lowest, 0.1f);

    AppendFigure(glm::translate(glm::mat4(1), {5, 0, 2}), pose, {}, moved);
    for (size_t i = 0; i < rest.size(); ++i) {
        EXPECT_NEAR(
            glm::distance(glm::vec3(moved[i].world[3]), glm::vec3(rest[i].world[3]) + glm::vec3(5, 0, 2)), 0,
            1e-5f);
    }

    // Raising the right arm sideways lifts its pieces above the shoulder.
    engine::Pose armUp;
    armUp[engine::Joint::UpperArmR] = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1));
    AppendFigure(glm::mat4(1), armUp, {}, raised);
    int lifted = 0;
    for (size_t i = 0; i < rest.size(); ++i) lifted += raised[i].world[3].y > rest[i].world[3].y + 0.2f;
    EXPECT_EQ(lifted, 3);  // upper arm, forearm, hand
}

TEST(Figure, ColoursPartsByMaterialSlot) {
    const engine::Rgba red{1, 0, 0, 1}, skin{1, 0.8f, 0.6f, 1};
    std::vector<engine::MeshInstance> pieces;
    AppendFigure(glm::mat4(1), engine::Pose(), {{"torso", red}, {"skin", skin}}, pieces);
    for (const auto& p : pieces) {
        // Slot 1 is the head and hands; arms, legs and feet have no slot here and take slot 0.
        const bool skinPart = p.mesh == PrimitiveMesh::Sphere || p.color == skin;
        EXPECT_TRUE(p.color == red || skinPart);
    }
    auto head = std::find_if(pieces.begin(), pieces.end(),
                             [](const auto& p) { return p.mesh == PrimitiveMesh::Sphere; });
    EXPECT_EQ(head->color, skin);
    EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [&](const auto& p) { return p.color == skin; }), 4);

    pieces.clear();
    AppendFigure(glm::mat4(1), engine::Pose(), {}, pieces);
    EXPECT_EQ(pieces.front().color, engine::Rgba(0.6f, 0.6f, 0.6f, 1));
}

TEST(Figure, BodyComesFromTheMeshIdAndKeepsThePieceCount) {
    const std::pair<const char*, FigureBody> cases[] = {{"ninja_default", FigureBody::Ninja},
                                                        {"", FigureBody::Ninja},
                                                        {"enemy_default", FigureBody::Enemy},
                                                        {"hostage", FigureBody::Hostage}};
    for (const auto& [id, body] : cases) {
        const FigureLook& look = FigureLookFor(id);
        EXPECT_EQ(look.body, body) << id;
        std::vector<engine::MeshInstance> pieces;
        AppendFigure(glm::mat4(1), engine::Pose(), {}, pieces, look);
        EXPECT_EQ(static_cast<int>(pieces.size()), FigurePieceCount()) << id;
    }
    // The styles differ in the face: the ninja's slit, the enemy's band, the hostage's hair.
    const engine::Rgba face{0, 1, 0, 1};
    const std::vector<engine::Material> materials{{"suit", {0, 0, 0, 1}}, {"head", {0, 0, 0, 1}}, {}, {}, {},
                                                  {"face", face}};
    std::vector<glm::mat4> faces;
    for (FigureBody body : {FigureBody::Ninja, FigureBody::Enemy, FigureBody::Hostage}) {
        std::vector<engine::MeshInstance> pieces;
        AppendFigure(glm::mat4(1), engine::Pose(), materials, pieces, FigureLook{.body = body});
        const auto isFace = [&](const engine::MeshInstance& p) { return p.color == face; };
        ASSERT_EQ(std::count_if(pieces.begin(), pieces.end(), isFace), 1);
        faces.push_back(std::find_if(pieces.begin(), pieces.end(), isFace)->world);
    }
    EXPECT_LT(faces[0][1].y, faces[1][1].y) << "the enemy's band is taller than the ninja's slit";
    EXPECT_LT(faces[1][3].z, faces[0][3].z + 0.05f);
    EXPECT_LT(faces[2][3].z, 0) << "the hostage's hair sits towards the back of the head";
}

TEST(Figure, FootprintIsUnderTheHipsAtTheSoles) {
    std::vector<engine::MeshInstance> pieces;
    const glm::mat4 placed = glm::scale(glm::translate(glm::mat4(1), {3, 2, 1}), glm::vec3(2));
    const FigureFootprint rest = AppendFigure(placed, engine::Pose(), {}, pieces);
    EXPECT_NEAR(glm::distance(rest.centre, glm::vec3(3, 2, 1)), 0, 0.02f) << "soles on the object's origin";
    EXPECT_FLOAT_EQ(rest.scale, 2);

    engine::Pose kneeling;  // the hips down and forward: one shin flat on the ground
    kneeling.hipsOffset = {0, -0.3f, 0.1f};
    const FigureFootprint low = AppendFigure(glm::mat4(1), kneeling, {}, pieces);
    EXPECT_NEAR(low.centre.y, -0.3f, 0.02f);
    EXPECT_NEAR(low.centre.z, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace app
