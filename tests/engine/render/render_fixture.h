#pragma once
// A world with a screen and a render registry, stepped at the fixed frame time.

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/screen/screen.h"
#include "tests/support/frames.h"

namespace engine_test {

using test_support::kFrame;

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        world.AddModule<engine::Screen>();
        registry = &world.AddModule<engine::RenderRegistry>(world);
    }

    void Frames(int count) { test_support::StepFrames(world, count); }

    engine::World world;
    engine::RenderRegistry* registry = nullptr;
};

}  // namespace engine_test
