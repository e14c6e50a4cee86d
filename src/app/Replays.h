#pragma once
// Records every gameplay run and plays recorded ones again.
//
// Recording starts as the gameplay scene starts: the random numbers are
// seeded afresh (the seed goes in the header), the driving keys held then are
// kept as pressed before the first frame, and from then on each frame's time
// step, the input events the game took and the bot's drive input are kept,
// with a pose sample of the tractor (and what it pulls) every 0.1 s. As the
// run is decided, a won run that beats the kept one is written to the data
// folder's replays/ before any panel shows.
//
// Playing loads the gameplay scene on a scratch copy of the store (nothing
// written reaches the saved one), puts back the clock, the seed and the
// control mode the run started with, and feeds the recorded steps and events
// through the real loop; the device's own input meanwhile only turns the
// camera (C, the camera button) or skips (any other key or tap).
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/TapeInput.h"
#include "platform/settings/Settings.h"
#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

namespace tractor {

class Replays : public engine::Service {
public:
    Replays(engine::Engine& engine, engine::input::TapeInput* tape);
    ~Replays() override;

    void begin_frame() override;
    void end_frame() override;
    void after_scene_change() override;

    // Plays `run`: loads the gameplay scene now (`at_once`, for the command
    // line) or after this frame (the WATCH button). `then_play_again`: when it
    // ends, the level starts again for real.
    void play(replay::Replay run, bool at_once, bool then_play_again);
    bool playing() const { return play_.has_value(); }
    // A replay that ran to its end (or was skipped) and how it ended; while
    // it plays, undecided at the time reached.
    bool finished() const { return finished_; }
    replay::Outcome played_outcome() const;

    // The run just made (empty until a run is decided) and its pose track.
    const replay::Replay* last_run() const { return last_ ? &*last_ : nullptr; }
    const replay::GhostTrack& last_track() const { return track_; }

    // A key tapped as if on the keyboard in the next frame, so the tape keeps
    // it (the bot closing a panel). False when there is no tape.
    bool tap_key(const std::string& name);

    // A press or key on the input path (set_path_observer); true keeps it
    // from the game.
    bool path_event(const engine::input::Event& e);

    // Called by RunOutcome as a run is decided.
    void run_decided();

private:
    struct Playback {
        replay::Replay run;
        size_t cursor = 0;
        bool then_play_again = false;
        bool started = false;  // the scene has loaded
        double ended_at = -1;  // real time the replay's run was decided
        bool saved_autopilot = false;
    };

    void start_recording();
    void record_frame();
    void sample_pose();
    void keep_if_best();
    void start_tape();
    void feed_bot();
    void deliver_between();
    void device_input(const engine::input::Event& e);
    void stop_playing();
    replay::Outcome outcome_now() const;

    engine::Engine& engine_;
    engine::input::TapeInput* tape_;
    std::optional<replay::Replay> recording_;
    std::optional<replay::Replay> last_;
    replay::GhostTrack track_;
    double next_sample_ = 0;
    std::optional<Playback> play_;
    std::unique_ptr<engine::SettingsStore> scratch_;
    engine::SettingsStore* saved_store_ = nullptr;
    std::vector<engine::input::Event> between_;  // given between frames, for the next frame
    bool delivering_ = false;
    bool skip_ = false;
    bool finished_ = false;
    replay::Outcome played_;
};

// The running engine's replay service, null when it has none.
Replays* replays(engine::Engine& engine);

}  // namespace tractor
