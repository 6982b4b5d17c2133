#pragma once
// Animation clips: keyframed joint rotations (and hips motion) over a fixed length.
//
// File format (JSON). Clips are assets of extension kClipExtension: the resource path
// "Animations/Ninja_Attack" is the file <asset root>/Animations/Ninja_Attack.clip.json (loaded
// through Resources::LoadAsset<AnimationClip> once RegisterAnimationComponents has run).
//
//   {
//     "name": "Attack",               // required; the name timing code asks lengths by
//     "length": 0.5,                  // required; seconds, > 0
//     "loop": false,                  // optional, default false
//     "joints": {                     // optional; joint names as in rig.h
//       "upperArmR": [
//         {"t": 0.0,  "euler": [0, 0, 0]},          // Euler degrees, applied like Transform's
//         {"t": 0.25, "euler": [-120, 0, 10]},
//         {"t": 0.5,  "quat": [1, 0, 0, 0]}         // or a quaternion [w, x, y, z] (normalised)
//       ]
//     },
//     "hips": [ {"t": 0, "pos": [0, 0, 0]}, {"t": 0.5, "pos": [0, -0.1, 0.2]} ],  // optional, metres
//     "events": [ {"t": 0.2, "name": "Hit"} ]                                       // optional
//   }
//
// Key times are seconds in [0, length] and must not decrease. Unknown members are errors, so a
// misspelt key is caught at load time.
//
// Sampling: before the first key a track holds its first key, after the last key its last
// key; between keys rotations are slerped and hips positions lerped. A joint without a track
// stays at rest. A looping clip should end with a key equal to its first so the loop is seamless.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/rig.h"

namespace engine {

constexpr const char* kClipExtension = "clip.json";

struct RotationKey {
    float time;  ///< seconds from the clip start
    glm::quat rotation;
};

struct PositionKey {
    float time;  ///< seconds from the clip start
    glm::vec3 position;
};

/// A named moment of a clip, reported by the Animator when playback passes it.
struct ClipEvent {
    float time;  ///< seconds from the clip start
    std::string name;
};

struct JointTrack {
    Joint joint;
    std::vector<RotationKey> keys;  ///< non-empty, ordered by time
};

struct AnimationClip {
    std::string name;
    float length = 1;  ///< seconds
    bool loop = false;
    std::vector<JointTrack> tracks;
    std::vector<PositionKey> hipsKeys;  ///< empty: the hips stay at rest
    std::vector<ClipEvent> events;      ///< ordered by time

    /// The pose at `seconds` from the start (clamped to [0, length]; looping is the caller's
    /// business, as the playing state decides whether it loops).
    Pose Sample(float seconds) const;
};

/// Parses a clip. On error returns nullptr with `error` set to "<path>: <entry>: <problem>",
/// e.g. "Animations/Run: joints.handR[2].t: key times must not decrease" (without the
/// "<path>: " when `path` is empty, as the asset registry adds the file name itself).
std::shared_ptr<AnimationClip> LoadAnimationClip(const nlohmann::json& json, const std::string& path,
                                                 std::string& error);

}  // namespace engine
