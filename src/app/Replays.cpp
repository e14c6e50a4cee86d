/*
 * Tapes each gameplay run frame by frame and later drives the real game loop from such a tape.
 * While recording, begin_frame appends one frame and samples the poses for the ghost track; the
 * decision listener then moves the tape to last_. While playing, the frame-time callback, the tape
 * input and feed_bot all read the frame at one shared cursor, which end_frame advances, so they
 * stay in step. recording_ and play_ are not set together: play drops a recording, and a scene
 * change decides which of the two starts. play swaps in a scratch settings store, and
 * stop_playing, the one way out of a replay, puts the saved one back.
 */
#include "app/Replays.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Autopilot.h"
#include "content/SceneNames.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "missions/RunOutcome.h"
#include "platform/ads/AdsService.h"
#include "platform/app/App.h"
#include "platform/input/InputPath.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/vehicle/ControlMode.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/TowLink.h"
#include "progress/SavedProgress.h"
#include "replay/KeptRuns.h"
#include "replay/WatchRun.h"

namespace tractor {

namespace {

using engine::GameObject;
using engine::input::Event;
using engine::vehicle::DriveInput;
using engine::vehicle::InputSource;

constexpr double kLingerSeconds = 1.5;  // a watched run stays on screen after its ending
const char* const kCameraButton = "/UI/Hud/CameraButton";
const char* const kReplayText = "/UI/ReplayText";

// The listener is a plain function with no object attached, so it finds the service through the
// running engine. Without an engine or a service the decision is ignored.
void on_decided() {
    if (!engine::Engine::has_current()) return;
    if (Replays* r = replays(engine::Engine::current())) r->run_decided();
}

bool on_path_event(const Event& e) {
    if (!engine::Engine::has_current()) return false;
    Replays* r = replays(engine::Engine::current());
    return r && r->path_event(e);
}

// An event as a script gives it, through the input path.
void deliver(const Event& e) {
    switch (e.type) {
        case Event::Type::PointerDown:
            return engine::input::pointer_down(e.pointer, e.pos);
        case Event::Type::PointerMove:
            return engine::input::pointer_move(e.pointer, e.pos);
        case Event::Type::PointerUp:
            return engine::input::pointer_up(e.pointer, e.pos);
        case Event::Type::KeyDown:
            engine::input::key_down(e.key);
            return;
        case Event::Type::KeyUp:
            return engine::input::key_up(e.key);
        default:
            return;
    }
}

// Letter case is ignored, so a scene name that differs from kGameplay just in case still starts a
// tape. The cast to unsigned char matters: tolower on a negative char is undefined.
bool is_gameplay(const std::string& name) {
    std::string a = name, b = SceneNames::kGameplay;
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// The player's tractor: the object of the mission controller.
GameObject* player_tractor() {
    if (auto* g = engine::World::current().first_active<GamePlay>()) return &g->object();
    if (auto* g = engine::World::current().first_active<GamePlay1>()) return &g->object();
    return nullptr;
}

// The level's towed car or trailer, hitched or waiting.
GameObject* towed_object() {
    auto* link = engine::World::current().first_active<engine::TowLink>();
    return link ? &link->object() : nullptr;
}

// Values are clamped before scaling, so 1.7 is stored as kBotStep and reads back as 1.0. A value
// between steps changes slightly on the way, which is why record_frame drives the live run with
// the stored value too.
int16_t quantize(float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * replay::kBotStep)); }
float unquantize(int16_t v) { return float(v) / replay::kBotStep; }

replay::BotDrive to_tape(const DriveInput& in) {
    return {quantize(in.throttle), quantize(in.steer), quantize(in.brake), quantize(in.walk.x),
            quantize(in.walk.y)};
}

DriveInput from_tape(const replay::BotDrive& d) {
    DriveInput in;
    in.throttle = unquantize(d.throttle);
    in.steer = unquantize(d.steer);
    in.brake = unquantize(d.brake);
    in.walk = {unquantize(d.walk_x), unquantize(d.walk_y)};
    return in;
}

replay::BodyPose pose_of(const GameObject& o) { return {o.position(), o.rotation()}; }

void show_replay_text(bool on) {
    if (GameObject* t = engine::World::current().find_path(kReplayText)) t->set_active(on);
}

}  // namespace

Replays::Replays(engine::Engine& engine, engine::input::TapeInput* tape) : engine_(engine), tape_(tape) {
    RunOutcome::set_decision_listener(&on_decided);
    engine::input::set_path_observer(&on_path_event);
    // The result is dropped on purpose: a request left over from before would otherwise start a
    // replay in the first begin_frame.
    WatchRun::take_request();
}

// Both hooks are cleared so that neither is called for a service that is gone; a replay still
// running first gives back the saved store.
Replays::~Replays() {
    if (play_) stop_playing();
    RunOutcome::set_decision_listener(nullptr);
    engine::input::set_path_observer(nullptr);
}

// In a frame, the path's events come from the tape or the game itself;
// between frames, from a script.
bool Replays::path_event(const Event& e) {
    // delivering_ marks the tape's own between-frame events. Without it they would reach
    // device_input below, and a recorded key or tap would skip the replay.
    if (delivering_ || engine_.in_frame()) return false;
    if (play_ && play_->started) {
        device_input(e);
        return true;
    }
    // The event is noted for the next frame's `before` list and still goes on to the game.
    if (recording_) between_.push_back(e);
    return false;
}

Replays* replays(engine::Engine& engine) { return engine.service<Replays>(); }

bool Replays::tap_key(const std::string& name) {
    if (!tape_) return false;
    Event down(Event::Type::KeyDown);
    down.key = name;
    Event up(Event::Type::KeyUp);
    up.key = name;
    tape_->inject(down);
    tape_->inject(up);
    return true;
}

void Replays::after_scene_change() {
    // A tape whose run was not decided is lost here, but last_ stays, so the last decided run can
    // still be watched.
    recording_.reset();
    // This is the scene that play asked for. If gameplay loads again once the tape has started,
    // the replay ends below and a fresh recording begins.
    if (play_ && !play_->started && is_gameplay(engine::scenes::current_name())) {
        start_tape();
        return;
    }
    // Something else loaded while a replay ran: it is over.
    if (play_) stop_playing();
    if (is_gameplay(engine::scenes::current_name())) start_recording();
}

void Replays::start_recording() {
    replay::Replay r;
    replay::Header& h = r.header;
    h.level = SavedProgress::level();
    h.car = SavedProgress::car_no();
    // A first value from the car number; run_decided replaces it with the kind RunOutcome reports.
    h.kind = h.car == 0 ? replay::Kind::Checkpoint : replay::Kind::Cargo;
    // Two draws fill one wide seed, the first shifted above the second: draws of 3 and 5 give 3 *
    // 2^30 + 5 = 3221225477.
    h.seed = (uint64_t(engine::app::random_range(0, 1 << 30)) << 30) ^
             uint64_t(engine::app::random_range(0, 1 << 30));
    engine::app::seed(h.seed);
    if (auto* ads = engine_.service<engine::ads::AdsService>()) {
        h.ads_delay = ads->config().delay;
        h.ads_fill = ads->config().fill;
        h.ads_auto_close = ads->config().auto_close;
    }
    h.control_mode = engine::vehicle::control_mode();
    const engine::Vec2 screen = engine::ui::screen_size();
    h.screen_w = screen.x;
    h.screen_h = screen.y;
    h.can_tilt = tape_ && tape_->can_tilt();
    const engine::Clock& c = engine_.clock();
    // start_tape puts these clock values back, and outcome_now counts the run's seconds from
    // game_time: a start at 12.0 and a decision at 75.5 give 63.5.
    h.game_time = c.game_time;
    h.real_time = c.real_time;
    h.fixed_accumulator = c.fixed_accumulator;
    h.scale = c.scale;
    // Keys held as the run starts go on its tape as pressed before its first
    // frame: a replay lets go of everything and presses the same. Fingers
    // held from the scene before let go, as in a replay.
    engine::ui::cancel_pointers();
    between_.clear();
    for (const std::string& name : engine::input::held_key_names()) {
        Event down(Event::Type::KeyDown);
        down.key = name;
        between_.push_back(down);
    }
    recording_ = std::move(r);
    track_ = {};
    GameObject* towed = towed_object();
    // Fixed for the whole run, since samples holds the poses in a flat row: with two bodies,
    // tractor and towed object alternate.
    track_.bodies = towed ? 2 : 1;
    next_sample_ = c.game_time;
}

void Replays::begin_frame() {
    // last_ is copied into the replay, so the same run can be watched again.
    if (!play_ && WatchRun::take_request()) {
        if (last_)
            play(*last_, false, true);
        else
            engine::log::error("WATCH: no run of this scene was recorded");
    }
    // Right after the play call above, started is still false and there is no recording, so the
    // rest of this frame adds nothing.
    if (play_ && play_->started) return feed_bot();
    if (!recording_) return;
    record_frame();
    sample_pose();
}

void Replays::record_frame() {
    if (recording_->frames.size() >= replay::kMaxFrames) {
        engine::log::info("replay: the run is longer than half an hour; it is not recorded");
        recording_.reset();
        return;
    }
    replay::Frame f;
    f.dt = engine::time::unscaled_delta();
    f.before = std::move(between_);
    // A moved-from vector has no guaranteed content, so it is emptied before new events are added.
    between_.clear();
    if (tape_) f.events = tape_->last_polled();
    f.bot = autopilot(engine_).enabled;
    if (f.bot) {
        // The physics gets the bot's input as the tape keeps it.
        f.drive = to_tape(engine::vehicle::input_of(InputSource::Autopilot));
        engine::vehicle::set_input(InputSource::Autopilot, from_tape(f.drive));
    }
    recording_->frames.push_back(std::move(f));
}

void Replays::sample_pose() {
    GameObject* tractor = player_tractor();
    GameObject* towed = track_.bodies == 2 ? towed_object() : nullptr;
    // With a body missing no sample is taken, and next_sample_ stays put, so the loop below
    // catches up once both are there.
    if (!tractor || (track_.bodies == 2 && !towed)) return;
    // The track starts with the drive, at START, where a ghost of it waits.
    const double from = RunOutcome::started_at();
    if (from < 0) return;
    if (track_.samples.empty()) next_sample_ = from;
    // A long frame fills each sample time it passed with the same pose. With samples 0.1 s apart,
    // a start at 12.0 and a first frame at 12.25 give three equal samples, for 12.0, 12.1 and
    // 12.2, so the index still tells the time.
    while (engine::time::game_time() >= next_sample_) {
        track_.samples.push_back(pose_of(*tractor));
        if (towed) track_.samples.push_back(pose_of(*towed));
        next_sample_ += 1.0 / replay::GhostTrack::kRate;
    }
}

replay::Outcome Replays::played_outcome() const {
    // Once the run is decided or the replay has stopped, the stored outcome counts, as the world
    // may have moved on since.
    if (!play_ || !play_->started || play_->ended_at >= 0) return played_;
    replay::Outcome o = outcome_now();
    o.result = replay::Outcome::Result::Open;
    return o;
}

// Needs a replay or a recording to exist, since the header is read from one of them. Without a
// tractor the pose keeps its default.
replay::Outcome Replays::outcome_now() const {
    replay::Outcome o;
    switch (RunOutcome::result()) {
        case RunOutcome::Result::Completed:
            o.result = replay::Outcome::Result::Won;
            break;
        case RunOutcome::Result::Failed:
            o.result = replay::Outcome::Result::Failed;
            break;
        case RunOutcome::Result::Open:
            break;
    }
    o.reason = uint8_t(RunOutcome::reason());
    o.reason_text = RunOutcome::failure_text();
    const replay::Header& h = play_ ? play_->run.header : recording_->header;
    o.seconds = engine_.clock().game_time - h.game_time;
    // Both branches give the index of the current frame when a run is decided within it. In the
    // third frame the cursor is 2, and the recording already holds three frames, so size - 1 is 2
    // as well. An empty recording gives 0 instead of wrapping round.
    if (play_)
        o.frame = uint32_t(play_->cursor);
    else
        o.frame = uint32_t(recording_->frames.empty() ? 0 : recording_->frames.size() - 1);
    if (GameObject* t = player_tractor()) {
        const engine::Vec3 p = t->position();
        const engine::Quat q = t->rotation();
        const float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        std::memcpy(o.pose, pose, sizeof pose);
    }
    return o;
}

void Replays::run_decided() {
    if (play_ && play_->started) {
        // Just the first decision counts; ended_at also starts the lingering time that end_frame
        // measures.
        if (play_->ended_at < 0) {
            played_ = outcome_now();
            play_->ended_at = engine_.clock().real_time;
        }
        return;
    }
    if (!recording_) return;
    // Must come before the move, because outcome_now reads the recording's header and frames.
    replay::Outcome outcome = outcome_now();
    replay::Replay run = std::move(*recording_);
    recording_.reset();
    run.outcome = outcome;
    run.header.kind =
        RunOutcome::kind() == LevelRecord::Kind::Cargo ? replay::Kind::Cargo : replay::Kind::Checkpoint;
    GameObject* moon = engine::World::current().find_path("/Moon");
    run.header.night = moon && moon->active_self();
    last_ = std::move(run);
    keep_if_best();
}

void Replays::keep_if_best() {
    const std::string& dir = engine_.options().data_dir;
    // Without a data folder nothing is written, yet last_ can still be watched in this session.
    if (dir.empty() || !last_) return;
    const replay::Header& h = last_->header;
    const std::string path = replay::kept_path(dir, h.kind, h.level, ".replay");
    // The level's record is kept as the run is decided, so the kept replay
    // is always the run the record holds.
    RunOutcome::keep_record();
    if (!replay::keep_run(last_->outcome, RunOutcome::record_improved(), path)) return;
    std::string err = replay::write_file(path, replay::encode(*last_));
    const std::string ghost = replay::kept_path(dir, h.kind, h.level, ".ghost");
    // The ghost is written after the replay succeeds, so a failed replay write leaves the ghost
    // file as it was.
    if (err.empty()) err = replay::write_file(ghost, replay::encode_ghost(track_));
    if (!err.empty()) engine::log::error("replay " + path + ": " + err);
}

void Replays::play(replay::Replay run, bool at_once, bool then_play_again) {
    // An earlier replay has to be stopped before the store and the autopilot switch are saved
    // below; otherwise the scratch store and the switched-off state would be taken for the
    // player's own.
    if (play_) stop_playing();
    recording_.reset();
    finished_ = false;
    skip_ = false;
    played_ = {};
    saved_store_ = &engine::settings::store();
    scratch_ = engine::make_scratch_settings(*saved_store_);
    // From here the level and car set below land in the scratch store.
    engine::settings::set_store(scratch_.get());
    SavedProgress::set_level(run.header.level);
    SavedProgress::set_car_no(run.header.car);
    engine::vehicle::set_control_mode(run.header.control_mode);
    Playback p;
    p.run = std::move(run);
    p.then_play_again = then_play_again;
    p.saved_autopilot = autopilot(engine_).enabled;
    autopilot(engine_).enabled = false;
    // Must be set before the scene loads, as after_scene_change looks at play_ to choose between
    // tape and recording.
    play_ = std::move(p);
    if (!at_once) return engine_.request_scene(SceneNames::kGameplay);
    if (!engine_.load_scene_now(SceneNames::kGameplay)) {
        finished_ = true;
        stop_playing();
    }
}

void Replays::start_tape() {
    const replay::Header& h = play_->run.header;
    engine::Clock& c = engine_.clock();
    c.game_time = h.game_time;
    c.real_time = h.real_time;
    c.fixed_accumulator = h.fixed_accumulator;
    c.scale = h.scale;
    engine::app::seed(h.seed);
    engine::input::release_all();
    // Recorded pointer positions reach the same controls only on a screen of the same size. A
    // header without a size leaves the current one.
    if (h.screen_w > 0 && h.screen_h > 0) engine::ui::set_screen_size({h.screen_w, h.screen_h});
    play_->started = true;
    // Called for each frame's time step, so the events recorded before that frame are delivered
    // first. Past the end of the tape real time takes over, which lets a decided run linger on
    // screen.
    engine_.set_frame_time([this](double real_dt) {
        if (!play_ || play_->cursor >= play_->run.frames.size()) return real_dt;
        deliver_between();
        return play_->run.frames[play_->cursor].dt;
    });
    if (tape_)
        tape_->play(
            [this](std::vector<Event>& out) {
                if (play_ && play_->cursor < play_->run.frames.size())
                    out = play_->run.frames[play_->cursor].events;
            },
            [this](const Event& e) { device_input(e); }, h.can_tilt);
    show_replay_text(true);
}

void Replays::deliver_between() {
    delivering_ = true;
    for (const Event& e : play_->run.frames[play_->cursor].before) deliver(e);
    delivering_ = false;
}

void Replays::feed_bot() {
    const auto& frames = play_->run.frames;
    // On frames the bot did not drive, and past the tape's end, its input is cleared, or the last
    // value would go on steering.
    if (play_->cursor < frames.size() && frames[play_->cursor].bot)
        engine::vehicle::set_input(InputSource::Autopilot, from_tape(frames[play_->cursor].drive));
    else
        engine::vehicle::clear_input(InputSource::Autopilot);
}

// While a replay plays, the player's own input turns the camera or skips.
void Replays::device_input(const Event& e) {
    GameObject* cam = engine::World::current().find_path(kCameraButton);
    auto* button = cam ? cam->get_component<engine::Button>() : nullptr;
    if (e.type == Event::Type::KeyDown) {
        if (e.key == "C" || e.key == "c") {
            if (button) button->tap();
        } else if (e.key != "F3") {
            skip_ = true;
        }
    } else if (e.type == Event::Type::PointerDown) {
        const auto& screen = engine::ui::screen_size();
        engine::Component* hit = engine::ui::hit_control(e.pos, screen);
        // The button is tapped directly, not through the input path, so the press does not come
        // back here. Other presses set skip_, which end_frame acts on.
        if (button && hit == button)
            button->tap();
        else
            skip_ = true;
    }
}

void Replays::end_frame() {
    if (!play_ || !play_->started) return;
    // Advanced after the frame has used its entry, so the next time step, events and bot input
    // come from the same new index.
    ++play_->cursor;
    const bool decided = play_->ended_at >= 0;
    const bool tape_out = play_->cursor >= play_->run.frames.size();
    // Headless, the ending is the end; in a window it stays a moment.
    const bool lingered =
        decided && (engine_.headless() || engine_.clock().real_time - play_->ended_at >= kLingerSeconds);
    // A replay goes on until it is skipped, has lingered, or runs out of tape undecided. In a
    // window, a run decided at real time 40.0 stays until 41.5, even if its tape ends sooner.
    if (!skip_ && !lingered && !(tape_out && !decided)) return;
    if (!decided) {
        played_ = outcome_now();
        played_.result = replay::Outcome::Result::Open;
    }
    finished_ = true;
    // Read before stop_playing, which destroys play_. The new scene is requested afterwards, so it
    // loads with the saved store and is recorded as a real run.
    const bool again = play_->then_play_again;
    stop_playing();
    if (again) engine_.request_scene(SceneNames::kGameplay);
}

// Leaves finished_ alone: callers that saw an end set it first, while a replay cut off by another
// scene does not count as finished.
void Replays::stop_playing() {
    if (tape_) tape_->stop();
    engine_.set_frame_time(nullptr);
    // The saved store goes back before the scratch one is freed, so settings do not point at a
    // destroyed store.
    if (saved_store_) engine::settings::set_store(saved_store_);
    saved_store_ = nullptr;
    scratch_.reset();
    // Reads play_, so play_ is reset last.
    autopilot(engine_).enabled = play_ && play_->saved_autopilot;
    engine::vehicle::clear_input(InputSource::Autopilot);
    engine::input::release_all();
    if (engine::World::has_current()) show_replay_text(false);
    play_.reset();
}

}  // namespace tractor
