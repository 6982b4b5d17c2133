#pragma once
// A tiny controller and two clips shared by the animation tests.
//
// Idle (1 s, loops): the right upper arm swings from rest to 90° about X at 0.5 s and back.
// Attack (0.5 s, once): the right upper arm goes to -120° about X at 0.25 s ("Hit" event there),
//   the hips dip 0.1 m.
// States: Idle (Idle clip), Run (Idle clip at double speed), Attack, Hold (Idle clip), Dead.
// Transitions: Idle -Attack trigger-> Attack; Attack -exit 1.0-> Idle (0.1 s fade);
//   Idle -Running true-> Run; Run -Running false-> Idle;
//   any -Weapon == 2-> Hold; Hold -Weapon != 2-> Idle; any -Dead true-> Dead.

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/controller.h"
#include "engine/assets/resources.h"

namespace animation_test {

inline const nlohmann::json kIdleClip = nlohmann::json::parse(R"({
  "name": "Idle", "length": 1.0, "loop": true,
  "joints": {"upperArmR": [{"t": 0, "euler": [0, 0, 0]}, {"t": 0.5, "euler": [90, 0, 0]},
                           {"t": 1.0, "euler": [0, 0, 0]}]}
})");

inline const nlohmann::json kAttackClip = nlohmann::json::parse(R"({
  "name": "Attack", "length": 0.5,
  "joints": {"upperArmR": [{"t": 0, "euler": [0, 0, 0]}, {"t": 0.25, "euler": [-120, 0, 0]},
                           {"t": 0.5, "quat": [1, 0, 0, 0]}]},
  "hips": [{"t": 0, "pos": [0, 0, 0]}, {"t": 0.25, "pos": [0, -0.1, 0]}],
  "events": [{"t": 0.25, "name": "Hit"}]
})");

inline const nlohmann::json kController = nlohmann::json::parse(R"({
  "parameters": [
    {"name": "Attack", "type": "trigger"},
    {"name": "Running", "type": "bool"},
    {"name": "Dead", "type": "bool"},
    {"name": "Weapon", "type": "int", "default": 1},
    {"name": "Speed", "type": "float", "default": 1.5}
  ],
  "states": [
    {"name": "Idle", "clip": "Anim/Idle"},
    {"name": "Run", "clip": "Anim/Idle", "speed": 2},
    {"name": "Attack", "clip": "Anim/Attack"},
    {"name": "Hold", "clip": "Anim/Idle"},
    {"name": "Dead", "clip": "Anim/Attack", "loop": false}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": [{"param": "Attack"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1.0, "duration": 0.1},
    {"from": "Idle", "to": "Run", "conditions": [{"param": "Running", "value": true}]},
    {"from": "Run", "to": "Idle", "conditions": [{"param": "Running", "value": false}]},
    {"from": "*", "to": "Hold", "conditions": [{"param": "Weapon", "op": "==", "value": 2}]},
    {"from": "Hold", "to": "Idle", "conditions": [{"param": "Weapon", "op": "!=", "value": 2}]},
    {"from": "*", "to": "Dead", "conditions": [{"param": "Dead", "value": true}]}
  ]
})");

/// Serves the two sample clips by path (and nothing else).
inline engine::ClipSource SampleClips() {
    return [](const std::string& path, std::string& error) -> std::shared_ptr<const engine::AnimationClip> {
        static const std::map<std::string, const nlohmann::json*> kFiles = {{"Anim/Idle", &kIdleClip},
                                                                            {"Anim/Attack", &kAttackClip}};
        auto it = kFiles.find(path);
        if (it == kFiles.end()) {
            error = "no such file";
            return nullptr;
        }
        return engine::LoadAnimationClip(*it->second, path, error);
    };
}

/// The sample controller, loaded; fails the test when it does not load.
inline std::shared_ptr<const engine::AnimatorController> SampleController(
    const nlohmann::json& json = kController) {
    std::string error;
    auto c = engine::LoadAnimatorController(json, "Anim/Sample", SampleClips(), error);
    EXPECT_TRUE(c) << error;
    return c;
}

/// The sample controller as an asset reference, for Animator::SetController.
inline engine::AssetRef<engine::AnimatorController> SampleControllerRef(
    const nlohmann::json& json = kController) {
    return {"Anim/Sample", SampleController(json)};
}

}  // namespace animation_test
