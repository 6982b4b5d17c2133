#pragma once
// The engine clocks.
//
// Real time is the unscaled clock (seconds since the world started). Scaled time is the game
// clock: each frame it advances by the real frame length times the time scale, so it stands
// still at time scale 0. Physics runs in fixed steps of scaled time (0.02 s by default); the
// frame loop takes as many steps as the scaled time owes, keeping the remainder.

namespace engine {

class Time {
public:
    /// Seconds of scaled time since start.
    double ScaledTime() const { return scaledTime_; }
    /// Seconds of real time since start.
    double RealTime() const { return realTime_; }
    /// Length of the current frame in scaled seconds (real frame length × time scale).
    float DeltaTime() const { return scaledDelta_; }
    /// Length of the current frame in real seconds.
    float UnscaledDeltaTime() const { return realDelta_; }
    /// Length of a physics step in scaled seconds.
    float FixedDeltaTime() const { return fixedDelta_; }
    void SetFixedDeltaTime(float seconds) { fixedDelta_ = seconds > 0 ? seconds : fixedDelta_; }

    /// Engine time scale; 0 freezes scaled time, 1 is normal speed. Negative values clamp to 0.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Frames per second the front end aims for; -1 means as fast as possible.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Number of frames begun since start.
    long long FrameCount() const { return frameCount_; }

    /// Advances both clocks by one frame of `realSeconds`; returns the physics steps now due.
    int BeginFrame(float realSeconds);

private:
    double scaledTime_ = 0;
    double realTime_ = 0;
    float scaledDelta_ = 0;
    float realDelta_ = 0;
    float fixedDelta_ = 0.02f;
    float timeScale_ = 1;
    double physicsAccumulator_ = 0;
    int targetFrameRate_ = -1;
    long long frameCount_ = 0;
};

}  // namespace engine
