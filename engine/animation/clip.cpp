/*
 * Turns a JSON clip into keyed tracks and evaluates those tracks at a given time.
 * LoadAnimationClip reads the scalars first, then hands the joints, hips and events sections to
 * one reader each, all filling the same AnimationClip. The readers enforce what Sample relies on
 * without checking again: a joint track has at least one key, and key times do not go backwards.
 * The first failed check abandons the load, so a half-filled clip is not returned.
 */
#include "engine/animation/clip.h"

#include <algorithm>

#include "engine/animation/internal/json_read.h"
#include "engine/object/transform.h"

namespace engine {

using namespace animation_detail;

namespace {

// Value of a key track at `t`: holds the end keys outside the keyed range, interpolates
// between the two keys around `t` otherwise.
template <typename Key, typename Get, typename Mix>
auto SampleKeys(const std::vector<Key>& keys, float t, Get get, Mix mix) {
    // Finds the first key strictly later than `t`, so a key exactly at `t` becomes `a` with
    // fraction 0. With keys at 0 and 0.25, t = 0.1 gives 0.1 / 0.25 = 0.4. Since a.time <= t <
    // b.time, the divisor stays positive even when two keys share a time; such a pair makes the
    // value jump. `keys` must not be empty, as front() is read unchecked.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    if (next == keys.begin()) return get(keys.front());
    if (next == keys.end()) return get(keys.back());
    const Key& a = *(next - 1);
    const Key& b = *next;
    return mix(get(a), get(b), (t - a.time) / (b.time - a.time));
}

// Returns the time so that the caller can pass it back as `previous` for the next key. Equal times
// are accepted.
float ReadKeyTime(const Json& key, const std::string& where, float length, float previous) {
    const std::string at = MemberPath(where, "t");
    const float t = ReadFloat(Require(key, "t", where), at);
    if (t < 0 || t > length) Fail(at, "key time outside [0, length]");
    if (t < previous) Fail(at, "key times must not decrease");
    return t;
}

glm::quat ReadRotation(const Json& key, const std::string& where) {
    const Json* euler = Find(key, "euler");
    const Json* quat = Find(key, "quat");
    if ((euler != nullptr) == (quat != nullptr)) Fail(where, "needs exactly one of \"euler\" or \"quat\"");
    if (euler) return Transform::EulerToQuat(ReadVec3(*euler, MemberPath(where, "euler")));
    const std::string at = MemberPath(where, "quat");
    if (!quat->is_array() || quat->size() != 4) Fail(at, "expected [w, x, y, z]");
    glm::quat q(ReadFloat((*quat)[0], IndexPath(at, 0)), ReadFloat((*quat)[1], IndexPath(at, 1)),
                ReadFloat((*quat)[2], IndexPath(at, 2)), ReadFloat((*quat)[3], IndexPath(at, 3)));
    // Tested before normalising, because a length near 0 gives no usable rotation; [2, 0, 0, 0]
    // passes and becomes [1, 0, 0, 0].
    if (glm::length(q) < 1e-6f) Fail(at, "quaternion has zero length");
    return glm::normalize(q);
}

void ReadJointTracks(const Json& joints, AnimationClip& clip) {
    ExpectObject(joints, "joints");
    for (const auto& [name, keys] : joints.items()) {
        const std::string where = MemberPath("joints", name);
        const auto joint = JointFromName(name);
        if (!joint) Fail(where, "unknown joint");
        ExpectArray(keys, where);
        // An empty track would reach keys.front() in SampleKeys; a joint that should rest is left
        // out of "joints" instead.
        if (keys.empty()) Fail(where, "a track needs at least one key");
        JointTrack track{*joint, {}};
        float previous = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string at = IndexPath(where, i);
            CheckMembers(keys[i], at, {"t", "euler", "quat"});
            previous = ReadKeyTime(keys[i], at, clip.length, previous);
            track.keys.push_back({previous, ReadRotation(keys[i], at)});
        }
        clip.tracks.push_back(std::move(track));
    }
}

void ReadHipsKeys(const Json& hips, AnimationClip& clip) {
    ExpectArray(hips, "hips");
    float previous = 0;
    for (size_t i = 0; i < hips.size(); ++i) {
        const std::string at = IndexPath("hips", i);
        CheckMembers(hips[i], at, {"t", "pos"});
        previous = ReadKeyTime(hips[i], at, clip.length, previous);
        clip.hipsKeys.push_back({previous, ReadVec3(Require(hips[i], "pos", at), MemberPath(at, "pos"))});
    }
}

void ReadEvents(const Json& events, AnimationClip& clip) {
    ExpectArray(events, "events");
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = IndexPath("events", i);
        CheckMembers(events[i], at, {"t", "name"});
        // Passing 0 rather than the previous time lets the file list events in any order. The sort
        // below orders them and, being stable, keeps file order for events at the same time.
        const float t = ReadKeyTime(events[i], at, clip.length, 0);
        clip.events.push_back({t, ReadString(Require(events[i], "name", at), MemberPath(at, "name"))});
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace

Pose AnimationClip::Sample(float seconds) const {
    const float t = std::clamp(seconds, 0.0f, length);
    Pose pose;
    for (const JointTrack& track : tracks) {
        pose[track.joint] = SampleKeys(
            track.keys, t, [](const RotationKey& k) { return k.rotation; },
            [](const glm::quat& a, const glm::quat& b, float f) { return glm::slerp(a, b, f); });
    }
    // Unlike a joint track, an empty hips list passes loading, so it has to be tested here.
    if (!hipsKeys.empty()) {
        pose.hipsOffset = SampleKeys(
            hipsKeys, t, [](const PositionKey& k) { return k.position; },
            [](const glm::vec3& a, const glm::vec3& b, float f) { return glm::mix(a, b, f); });
    }
    return pose;
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const Json& json, const std::string& path,
                                                 std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    const bool ok = Guarded(path, error, [&] {
        CheckMembers(json, "", {"name", "length", "loop", "joints", "hips", "events"});
        clip->name = ReadString(Require(json, "name", ""), "name");
        if (clip->name.empty()) Fail("name", "must not be empty");
        // Has to be read before the tracks: ReadKeyTime checks against clip.length, which would
        // otherwise still be the default 1 and refuse a key at 1.5 in a 2-second clip.
        clip->length = ReadFloat(Require(json, "length", ""), "length");
        if (clip->length <= 0) Fail("length", "must be greater than 0");
        if (const Json* loop = Find(json, "loop")) clip->loop = ReadBool(*loop, "loop");
        if (const Json* joints = Find(json, "joints")) ReadJointTracks(*joints, *clip);
        if (const Json* hips = Find(json, "hips")) ReadHipsKeys(*hips, *clip);
        if (const Json* events = Find(json, "events")) ReadEvents(*events, *clip);
    });
    return ok ? clip : nullptr;
}

}  // namespace engine
