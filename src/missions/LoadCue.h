#pragma once
// The warning that the load is about to slide: how near the riding loads are
// to letting go (a share of what holds them, CargoBed::strain), smoothed over
// 0.2 s. Amber above 0.7, red above 0.9; once shown it clears only below 0.6,
// so it does not flicker at a threshold. Pure code.
class LoadCue {
public:
    enum class Level { Clear, Amber, Red };

    // One frame: the loads' strain now and the frame's seconds.
    void update(float strain, float dt);
    void reset() { *this = LoadCue(); }
    float smoothed() const { return smoothed_; }
    Level level() const { return level_; }

private:
    float smoothed_ = 0;
    Level level_ = Level::Clear;
};
