// ETransform: hierarchy walks, sprite fades and orders, and the thrown-object flight.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stack>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/render/renderers.h"
#include "tests/support/frames.h"
#include "util/etransform.h"

namespace {

using namespace Game::Extensions;

using test_support::kFrame;

/// root ─┬─ Left (sprite, order 1) ── LeftHand (sprite, order 2)
///       └─ Right (no sprite) ─┬─ RightHand (sprite, order 3)
///                             └─ RightFoot (sprite, order 4) ── Toe (sprite, order 5)
/// The root has a sprite of order 0.
class HierarchyTest : public ::testing::Test {
protected:
    // Right is left without a sprite on purpose, so the walks must pass through a bare object to
    // reach its children.
    HierarchyTest() {
        AddSprite(root, 0);
        AddSprite(left, 1);
        AddSprite(leftHand, 2);
        AddSprite(rightHand, 3);
        AddSprite(rightFoot, 4);
        AddSprite(toe, 5);
    }

    static engine::SpriteRenderer& AddSprite(engine::Object& o, int order) {
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        sprite.SetSortingOrder(order);
        return sprite;
    }
    // Requires a sprite on the object; it must not be called for `right`, where there is none to
    // dereference.
    static engine::SpriteRenderer& Sprite(engine::Object& o) {
        return *o.GetComponent<engine::SpriteRenderer>();
    }
    static float Alpha(engine::Object& o) { return Sprite(o).Color().a; }
    // The sprite orders listed parent before child, Left's branch first. With the starting values
    // this reads 0 to 5.
    std::vector<int> Orders() {
        std::vector<int> orders;
        for (engine::Object* o : {&root, &left, &leftHand, &rightHand, &rightFoot, &toe}) {
            orders.push_back(Sprite(*o).SortingOrder());
        }
        return orders;
    }
    void Frames(int count) { test_support::StepFrames(world, count); }

    // The world comes first because the references below are initialised from it in declaration
    // order. The order of creation matters too: it fixes which sibling is the last one, and the
    // searches depend on that.
    engine::World world;
    engine::Object& root = world.CreateObject("Root");
    engine::Object& left = world.CreateObject("Left", &root);
    engine::Object& right = world.CreateObject("Right", &root);
    engine::Object& leftHand = world.CreateObject("LeftHand", &left);
    engine::Object& rightHand = world.CreateObject("RightHand", &right);
    engine::Object& rightFoot = world.CreateObject("RightFoot", &right);
    engine::Object& toe = world.CreateObject("Toe", &rightFoot);
};

TEST_F(HierarchyTest, BaseParentIsTheTopmostAncestor) {
    EXPECT_EQ(&ETransform::GetBaseParent(toe), &root);
    EXPECT_EQ(&ETransform::GetBaseParent(left), &root);
    EXPECT_EQ(&ETransform::GetBaseParent(root), &root);
}

TEST_F(HierarchyTest, ChangeOrderShiftsTheWholeSubtree) {
    ETransform::ChangeOrder(root, 10);
    EXPECT_EQ(Orders(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    // Right has no order of its own to change, yet its descendants still move: 13, 14, 15 become
    // 10, 11, 12.
    ETransform::ChangeOrderRecursively(right, -3);
    EXPECT_EQ(Orders(), (std::vector<int>{10, 11, 12, 10, 11, 12}));
}

TEST_F(HierarchyTest, ChangeOrderSkipsOnlyIgnoredDirectChildren) {
    const std::vector<engine::Object*> ignore{&right, &leftHand};
    ETransform::ChangeOrderRecursively(root, 1, ignore);
    // Right's subtree is skipped; LeftHand is deeper, so it is not tested against the list.
    EXPECT_EQ(Orders(), (std::vector<int>{1, 2, 3, 3, 4, 5}));
}

TEST_F(HierarchyTest, ComponentsInChildrenComeDeepestFirstWithoutTheRoot) {
    std::stack<engine::SpriteRenderer*> found;
    ETransform::GetComponentsInChildrenRecursively(root, found);
    std::vector<std::string> popped;
    for (; !found.empty(); found.pop()) popped.push_back(found.top()->object().Name());
    // Within a branch the children are pushed before their parent, so popping returns the parent
    // first. The pushes here ran LeftHand, Left, RightHand, Toe, RightFoot. The root itself is
    // left out, and Right has no sprite to contribute.
    EXPECT_EQ(popped, (std::vector<std::string>{"RightFoot", "Toe", "RightHand", "Left", "LeftHand"}));
}

TEST_F(HierarchyTest, FindByNamePartTriesDirectChildrenThenSubtreesLastFirst) {
    struct Case {
        engine::Object* from;
        std::string part;
        engine::Object* expected;
    };
    // "Hand" matches neither Left nor Right, so the subtrees are searched from the last one and
    // RightHand wins over LeftHand. The starting object is not tested: "Root" finds nothing from
    // the root, and "Right" searched from Right finds RightHand. Toe has no children, so even an
    // empty text gives null. Case matters here.
    for (const Case& c :
         {Case{&root, "Left", &left}, Case{&root, "Hand", &rightHand}, Case{&root, "Foot", &rightFoot},
          Case{&root, "oe", &toe}, Case{&root, "hand", nullptr}, Case{&root, "Root", nullptr},
          Case{&right, "Right", &rightHand}, Case{&toe, "", nullptr}}) {
        EXPECT_EQ(ETransform::FindByNamePartInChildren(*c.from, c.part), c.expected)
            << c.from->Name() << " / " << c.part;
    }
    EXPECT_EQ(ETransform::FindByNamePartToLowerInChildren(root, "hand"), &rightHand);
    // Left is too short to contain "lefth", so the search goes on to its child.
    EXPECT_EQ(ETransform::FindByNamePartToLowerInChildren(root, "lefth"), &leftHand);
    // The text to find is expected in lower case already.
    EXPECT_EQ(ETransform::FindByNamePartToLowerInChildren(root, "Hand"), nullptr);
}

TEST_F(HierarchyTest, FadeRecursivelyFadesEverySpriteAndReturnsTheDelay) {
    Sprite(leftHand).SetColor({1, 1, 1, 0.5f});
    engine::Tween done = ETransform::FadeRecursively(root, 0, 0.5f);
    EXPECT_FLOAT_EQ(Alpha(leftHand), 0.5f);  // no start value: each fade starts where it is
    // Sixty frames make a second, so this is 0.25 s of the 0.5 s fade. The 20 further frames take
    // it to about 0.58 s, past the end.
    Frames(15);
    EXPECT_GT(Alpha(root), 0);
    EXPECT_LT(Alpha(root), 1);
    EXPECT_LT(Alpha(leftHand), 0.5f);
    // The returned tween runs as long as the fades do, so callers can wait on it for the whole
    // hierarchy.
    EXPECT_EQ(done.State(), engine::TweenState::Running);
    Frames(20);
    for (engine::Object* o : {&root, &left, &leftHand, &rightHand, &rightFoot, &toe}) {
        EXPECT_FLOAT_EQ(Alpha(*o), 0) << o->Name();
    }
    EXPECT_EQ(done.State(), engine::TweenState::Completed);
}

TEST_F(HierarchyTest, FadeRecursivelySetsTheStartValueAtOnce) {
    ETransform::FadeRecursively(right, 1, 0.25f, 0.2f);
    for (engine::Object* o : {&rightHand, &rightFoot, &toe}) EXPECT_FLOAT_EQ(Alpha(*o), 0.2f) << o->Name();
    // Left lies outside the faded subtree and must keep its alpha.
    EXPECT_FLOAT_EQ(Alpha(left), 1);
    Frames(20);
    for (engine::Object* o : {&rightHand, &rightFoot, &toe}) EXPECT_FLOAT_EQ(Alpha(*o), 1) << o->Name();
}

TEST_F(HierarchyTest, FadeToActiveRestoresAlphaAndSetsActiveAtTheEnd) {
    // An alpha other than 1 shows that each sprite gets back its own value and not simply full
    // opacity.
    Sprite(toe).SetColor({1, 1, 1, 0.8f});
    rightHand.SetActive(false);
    ETransform::FadeToActiveRecursively(root, 0, 0.5f, false);
    Frames(15);
    EXPECT_LT(Alpha(toe), 0.8f);
    // The root has to stay active during the fade; the flag is applied once the fade is over.
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(rightHand.ActiveSelf());
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha(root), 1);
    EXPECT_FLOAT_EQ(Alpha(toe), 0.8f);
    EXPECT_FALSE(root.ActiveSelf());
    // Descendants with a sprite end active whatever `active` says; Right has none and is untouched.
    for (engine::Object* o : {&left, &leftHand, &rightHand, &rightFoot, &toe})
        EXPECT_TRUE(o->ActiveSelf()) << o->Name();
    // Right carries no sprite, so the fade does not switch it on again, even though the root is
    // set active.
    right.SetActive(false);
    ETransform::FadeToActiveRecursively(root, 0, 0.1f, true);
    Frames(10);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(right.ActiveSelf());
}

TEST_F(HierarchyTest, FadeStopsQuietlyWhenItsSpriteIsDestroyed) {
    int problems = 0;
    engine::ScopedLogSink sink(
        [&](engine::LogLevel level, std::string_view) { problems += level != engine::LogLevel::Info; });
    ETransform::FadeToActiveRecursively(right, 0, 0.5f, true);
    // Destroyed in the middle of the fade. The remaining sprites must still finish, get their
    // alpha back and end active.
    world.Destroy(rightFoot);
    Frames(40);
    EXPECT_FLOAT_EQ(Alpha(rightHand), 1);
    EXPECT_TRUE(rightHand.ActiveSelf());
    EXPECT_EQ(problems, 0);
}

// --- ProjectileMotion -----------------------------------------------------------------------

/// Starts the flight of its own object.
class Thrower : public engine::Component {
public:
    void Throw(glm::vec2 target, glm::vec2 offset, bool changeScale) {
        // The routine belongs to this component and its landing callback writes to the fields
        // below through `this`.
        StartRoutine(ETransform::ProjectileMotion(object(), target, offset, changeScale, [this] {
            ++landings;
            landedAt = world().time().ScaledTime();
        }));
    }
    int landings = 0;
    // Scaled time of the last landing; -1 until there has been one.
    double landedAt = -1;
};

class ProjectileTest : public ::testing::Test {
protected:
    void Frames(int count) { test_support::StepFrames(world, count); }
    std::vector<std::string> warnings;
    // Members are destroyed in reverse order, so the sink is still there while the world goes
    // down, and `warnings` outlives the sink that fills it.
    engine::ScopedLogSink sink{[this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    }};
    engine::World world;
    engine::Object& ball = world.CreateObject("Ball");
    Thrower& thrower = ball.AddComponent<Thrower>();
};

TEST_F(ProjectileTest, FlightReachesTheTargetXAndLandsOnce) {
    world.Step(kFrame);
    // To (4, 3) from the origin: θ = 36.87°, v = √(4 / (0.96 / 9.81)) = 6.393, Vx = 5.115, so the
    // flight takes 4 / 5.115 = 0.782 s of scaled time.
    thrower.Throw({4, 3}, {0, 0}, false);
    const double thrownAt = world.time().ScaledTime();
    float highest = 0;
    // The limit of 120 frames, two seconds, turns a flight that does not land into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 120 && thrower.landings == 0; ++i) {
        world.Step(kFrame);
        highest = std::max(highest, ball.transform().Position().y);
    }
    ASSERT_EQ(thrower.landings, 1);
    // Landing is noticed on a frame, so the time may be off by one frame and x by the distance
    // covered in one frame, 5.115 * kFrame.
    EXPECT_NEAR(thrower.landedAt - thrownAt, 0.782, kFrame);
    EXPECT_NEAR(ball.transform().Position().x, 4, 5.115f * kFrame);
    EXPECT_GT(highest, ball.transform().Position().y);  // it rose and came down again
    // Half a second more shows that the callback does not run a second time.
    Frames(30);
    EXPECT_EQ(thrower.landings, 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProjectileTest, FlightRunsOnScaledTimeAlongTheObjectsOwnAxes) {
    ball.transform().SetEulerAngles({0, 180, 0});  // its x axis points along world −x
    world.time().SetTimeScale(0.5f);
    world.Step(kFrame);
    thrower.Throw({4, 3}, {0, 0}, false);
    Frames(60);  // 0.5 s of scaled time: not there yet
    EXPECT_EQ(thrower.landings, 0);
    EXPECT_LT(ball.transform().Position().x, 0);
    // Now 120 frames at half speed make 1 s of scaled time, past the 0.782 s this flight needs.
    Frames(60);
    EXPECT_EQ(thrower.landings, 1);
}

TEST_F(ProjectileTest, ScaleShrinksThenJumpsToItsLandedSize) {
    world.Step(kFrame);
    // Ten times the distance at the same angle takes √10 times as long: 0.782 * 3.162 = 2.47 s.
    // The 76 frames below cover 1.27 s, so the object is still in the air at the last check.
    thrower.Throw({40, 30}, {0, 0}, true);  // a long flight, so the scale tween ends in the air
    Frames(36);
    const glm::vec3 midway = ball.transform().LocalScale();
    EXPECT_LT(midway.x, 1);
    EXPECT_GT(midway.x, 0.6f);
    Frames(40);
    EXPECT_EQ(thrower.landings, 0);
    // The final size is reached before landing, and z ends at 0 rather than 0.25.
    EXPECT_EQ(ball.transform().LocalScale(), glm::vec3(0.25f, 0.25f, 0));
}

TEST_F(ProjectileTest, TargetsWithoutAnArcPlaceTheObjectAndLandAtOnce) {
    struct Case {
        const char* what;
        glm::vec2 target;
        glm::vec2 offset;
    };
    // None of these has a usable launch angle. The speed formula divides by the sine of twice the
    // angle, which is zero for a level or vertical target and negative for one below, so there is
    // no real speed to compute.
    for (const Case& c :
         {Case{"below", {3, -2}, {0, 0}}, Case{"level", {3, 0}, {0, 0}},
          Case{"straight above", {0, 5}, {0, 0}}, Case{"offset turns away", {4, 3}, {-20, 0}}}) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        thrower.landings = 0;
        // The cases share one ball, so its position and scale, the landing count and the warnings
        // are reset each time. The depth of 2 must survive, as the target gives just x and y.
        ball.transform().SetPosition({0, 0, 2});
        ball.transform().SetLocalScale(glm::vec3(1));
        thrower.Throw(c.target, c.offset, true);
        // No frame is stepped in between: the callback has already run when Throw returns. Code
        // that starts a flight must be ready for that.
        EXPECT_EQ(thrower.landings, 1);
        // The offset does not shift the landing place; the object is put on the target itself.
        EXPECT_EQ(ball.transform().Position(), glm::vec3(c.target, 2));
        EXPECT_EQ(ball.transform().LocalScale(), glm::vec3(0.25f, 0.25f, 0));
        EXPECT_EQ(warnings.size(), 1u);
    }
}

TEST_F(ProjectileTest, DestroyedObjectNeverLands) {
    engine::Object& launcher = world.CreateObject("Launcher");
    auto& routines = launcher.AddComponent<Thrower>();
    int landings = 0;
    world.Step(kFrame);
    // The routine runs on the launcher, not on the ball, so destroying the ball does not stop it
    // by way of its owner. The flight has to notice by itself that its object is gone.
    routines.StartRoutine(ETransform::ProjectileMotion(ball, {4, 3}, {0, 0}, true, [&] { ++landings; }));
    Frames(10);
    world.Destroy(ball);
    // Two seconds are well beyond the 0.782 s flight, so a landing that still came would be
    // counted.
    Frames(120);
    EXPECT_EQ(landings, 0);
}

}  // namespace
