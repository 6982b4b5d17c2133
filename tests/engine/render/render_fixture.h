#pragma once
// A world with a screen and a render registry, stepped at the fixed frame time.

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/screen/screen.h"

namespace engine_test {

constexpr float kFrame = 1.0f / 60;

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        world.AddModule<engine::Screen>();
        registry = &world.AddModule<engine::RenderRegistry>(world);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }

    engine::World world;
    engine::RenderRegistry* registry = nullptr;
};

}  // namespace engine_test
