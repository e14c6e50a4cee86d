/*
 * Drives a checkpoint run as events around one shared verdict, RunOutcome. start fills in the
 * level's state, but the countdown waits until InstExit starts TimerCo. Trigger and collision
 * callbacks then sort what the tractor touches by tag, move the counters on and call
 * RunOutcome::decide before an ending, so Complete or Failed begins only where decide returns
 * true. Both mute, freeze the body, wait and hand a panel to play_ending. Either StopCo or a
 * decided run makes frame stop the countdown.
 */
#include "missions/GamePlay.h"

#include <algorithm>
#include <utility>

#include "content/Content.h"
#include "content/ObjectNames.h"
#include "missions/MissionEnding.h"
#include "missions/MissionSteps.h"
#include "missions/RunOutcome.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "progress/SavedProgress.h"

using missions::table_entry;

namespace {
const char* const kPullCarText = "PULL THE CAR\nFOLLOW CHECKPOINT \nGO TO FINAL POINT ";
const char* const kLocationText = "GO TO LOCATION\nFOLLOW CHECKPOINT ";
constexpr double kParkingSeconds = 2.0;
}  // namespace

// The order matters: LevelCheck is read before the lookups that use it, the Level entries go off
// before the chosen one comes on, and LevelTime is settled before it is tracked and shown.
void GamePlay::start() {
    engine::time::set_scale(1);
    engine::audio::set_volume(SavedProgress::sound());
    // StopCo is static and outlives the scene; left true by an earlier ending, it would make frame
    // stop the new countdown.
    StopCo = false;
    ArrowOn = true;
    LevelCheck = SavedProgress::level();
    missions::deactivate_up_to(Level, LevelCheck, "GamePlay.Level");
    InstructionPanel->set_active(true);
    SetLevel();
    missions::take_pose(object(), PlayerStartingPoint, SavedProgress::level(),
                        "GamePlay.PlayerStartingPoint");
    missions::set_entry_active(Level, LevelCheck, "GamePlay.Level", true);
    // Without an entry for this level, LevelTime keeps the value it already had.
    if (int* limit = table_entry(SetLevelTime, LevelCheck, "GamePlay.SetLevelTime")) LevelTime = *limit;
    countdown_limit_ = LevelTime;
    RunOutcome::set_kind(LevelRecord::Kind::Checkpoint);
    RunOutcome::track_countdown(countdown_limit_, LevelTime);
    missions::show_limit(*this);
    engine::GameObject* first = engine::find_object(ObjectNames::kFirstPoint);
    target = first ? first->ref() : Obj();
    // count is passed to gather_points, so the progress text that prints it is written afterwards.
    GetAllCheckpoints();
    show_progress();
}

// A tow level swaps join1 for join2 and switches on the car at tow_index, which is a place in
// JoinCars and not a level number; a negative index means nothing to tow. A level outside the
// content range changes nothing.
void GamePlay::SetLevel() {
    if (LevelCheck < 0 || LevelCheck > content::last_level()) return;
    if (const int car = content::tow_index(LevelCheck); car >= 0) {
        join1->set_active(false);
        join2->set_active(true);
        missions::set_entry_active(JoinCars, car, "GamePlay.JoinCars", true);
        InsText->text = kPullCarText;
    } else {
        InsText->text = kLocationText;
    }
}

void GamePlay::GetAllCheckpoints() {
    missions::gather_points(*this, CPs, TotalCheckPoints, count, CheckPoint);
}

void GamePlay::frame() {
    if (ArrowOn) missions::face_target(Arrow, target);
    if (StopCo || RunOutcome::decided()) stop_routines("TimerCo");
}

void GamePlay::show_progress() { CheckText->text = missions::progress_text(counter, count); }

// Once the run is decided, nothing the tractor touches counts any more.
void GamePlay::trigger_enter(engine::GameObject& other) {
    if (RunOutcome::decided()) return;
    if (other.compare_tag(Tags::kCheckPoints)) {
        point_reached(other);
    } else if (other.compare_tag(Tags::kCheckPoint2)) {
        hiding_point_reached(other);
    } else if (other.compare_tag(Tags::kEndPoint)) {
        end_point_reached(other);
    } else if (other.compare_tag(Tags::kWater)) {
        into_water();
    }
}

// fail starts true and means water may still fail the run. Once one water hit has been accepted,
// later ones stop at this flag and never reach decide.
void GamePlay::into_water() {
    if (!fail || !RunOutcome::decide(RunOutcome::Result::Failed, RunOutcome::Reason::Water)) return;
    fail = false;
    start_routine(Failed());
}

void GamePlay::point_reached(engine::GameObject& point) {
    // Once i has run past the list, a further touch is ignored instead of being handed to
    // reach_point.
    if (i >= static_cast<int>(CheckPoint.size())) return;
    missions::reach_point(*this, point, "GamePlay.CheckPoint");
}

// Opens the next point for the callers that have hidden the arrow. With TotalCheckPoints at 5, i
// going from 1 to 2 switches on entry 2, while going from 4 to 5 only logs.
void GamePlay::advance_after_arrow_hidden() {
    ++i;
    if (i >= TotalCheckPoints)
        engine::log::info("AllCollected");
    else if (Obj* next = table_entry(CheckPoint, i, "GamePlay.CheckPoint"))
        (*next)->set_active(true);
}

void GamePlay::hiding_point_reached(engine::GameObject& point) {
    // Hiding the arrow alone would leave frame turning it; ArrowOn ends that too.
    ArrowOn = false;
    ++counter;
    show_progress();
    point.destroy();
    Arrow->set_active(false);
    advance_after_arrow_hidden();
}

// decide comes first, so a refused verdict neither counts the point nor touches saved progress.
// The end-point rule is applied at once, before Complete begins its waits.
void GamePlay::end_point_reached(engine::GameObject& point) {
    if (!RunOutcome::decide(RunOutcome::Result::Completed)) return;
    ++counter;
    show_progress();
    point.destroy();
    SavedProgress::apply_end_point_rule();
    start_routine("Complete", Complete());
}

// Time in a zone adds up over the calls and must exceed kParkingSeconds: at 0.5 s a call, the
// fourth brings exactly 2.0 and returns, the fifth brings 2.5 and parks. A zone already destroyed
// is skipped, so it is not parked in twice.
void GamePlay::trigger_stay(engine::GameObject& other) {
    if (RunOutcome::decided() || !other.compare_tag(Tags::kBusPark) || other.is_destroyed()) return;
    time += static_cast<float>(engine::time::delta());
    if (time <= kParkingSeconds) return;
    park(other);
}

// The tractor takes the level's parking pose before its body is frozen. Parking counts as a point
// and opens the next one but does not decide the run, so the countdown goes on while PlayerWait
// plays.
void GamePlay::park(engine::GameObject& zone) {
    missions::take_pose(object(), TruckSetPos, SavedProgress::level(), "GamePlay.TruckSetPos");
    missions::freeze_body(object());
    ++counter;
    show_progress();
    zone.destroy();
    Arrow->set_active(false);
    advance_after_arrow_hidden();
    start_routine("PlayerWait", PlayerWait());
}

// Water may be met as a solid body as well as a trigger; both ways share the fail flag in
// into_water.
void GamePlay::collision_enter(engine::GameObject& other) {
    if (!RunOutcome::decided() && other.compare_tag(Tags::kWater)) into_water();
}

// After parking, join1, its animation and CameraView come on at 2 s, and the animation of join1's
// first child follows at 3.5 s.
engine::Routine GamePlay::PlayerWait() {
    co_await engine::wait_seconds(2);
    join1->set_active(true);
    CameraView->set_active(true);
    missions::enable_animation(join1.get(), "join1");
    co_await engine::wait_seconds(1.5);
    // join1 is fetched afresh after the wait; if it is empty by now, null is passed on instead of
    // asking it for a child.
    engine::GameObject* link = join1.get();
    missions::enable_animation(link ? link->child(0) : nullptr, "first child of join1");
    co_await engine::wait_seconds(1);
}

// Shows the value, then takes one off. From 3, the text reads 3, 2 and 1 after one, two and three
// seconds, and time is up at the third with 1 still on screen. A limit of zero or less ends the
// run at once.
engine::Routine GamePlay::TimerCo() {
    if (LevelTime <= 0) {
        OnGameOver();
        co_return;
    }
    co_await engine::wait_seconds(1);
    for (;;) {
        TimerText->text = std::to_string(LevelTime);
        LevelTime -= 1;
        RunOutcome::track_countdown(countdown_limit_, LevelTime);
        if (LevelTime <= 0) {
            OnGameOver();
            co_return;
        }
        co_await engine::wait_seconds(1);
    }
}

// Expects its caller to have decided the run already; it takes no verdict itself.
engine::Routine GamePlay::Complete() {
    complete = true;
    RunOutcome::mute();
    missions::freeze_body(object());
    Arrow->set_active(false);
    CameraView->set_active(true);
    StopCo = true;
    stop_routines("TimerCo");
    co_await engine::wait_seconds(1.5);
    if (SavedProgress::level() == content::last_level()) NextBtn->set_active(false);
    // A true result holds the ending back for 3 more seconds, so it starts after 4.5 s instead of
    // 1.5 s.
    if (SavedProgress::apply_unlock_rule_logged()) co_await engine::wait_seconds(3);
    // ending is a local of this coroutine, so it stays alive until the awaited routine has
    // finished.
    missions::MissionEnding ending{.panel = LevelCompletePanel, .after_ad = missions::kAdWait};
    engine::Routine close = missions::play_ending(ending);
    co_await std::move(close);
}

// The body moves on for half a second before it is frozen, and the ending starts 2.5 s after the
// failure.
engine::Routine GamePlay::Failed() {
    RunOutcome::mute();
    StopCo = true;
    co_await engine::wait_seconds(0.5);
    missions::freeze_body(object());
    co_await engine::wait_seconds(2);
    missions::MissionEnding ending{
        .panel = GameOverPanel, .after_ad = missions::kAdWait, .mute_with_scale = true};
    engine::Routine close = missions::play_ending(ending);
    co_await std::move(close);
}

// Completes the run without an end point: the counter stays as it is and the end-point rule is not
// applied.
void GamePlay::OnLevelComplete() {
    if (!RunOutcome::decide(RunOutcome::Result::Completed)) return;
    stop_routines("TimerCo");
    start_routine("Complete", Complete());
}

void GamePlay::OnGameOver() {
    if (RunOutcome::decide(RunOutcome::Result::Failed, RunOutcome::Reason::TimeUp))
        start_routine("Failed", Failed());
}

void GamePlay::CameraChange() { missions::cycle_cameras(cam, DriveCamera, Camera1, Camera2); }

// Steer hides ster and shows tillt, and Tilt does the reverse, so after either call just one of
// them is switched on.
void GamePlay::Steer() {
    ster->set_active(false);
    tillt->set_active(true);
}

void GamePlay::Tilt() {
    ster->set_active(true);
    tillt->set_active(false);
}

// The countdown starts here and not in start, so time spent on the instruction panel costs
// nothing.
void GamePlay::InstExit() {
    RunOutcome::mark_started();
    InstructionPanel->set_active(false);
    start_routine("TimerCo", TimerCo());
}

// The strings are the names scene data refers to, so they must stay as they are when a member is
// renamed. Those given to static_field are shared by all instances.
REGISTER_COMPONENT(GamePlay) {
    t.field("num", &GamePlay::num);
    t.field("LevelCompletePanel", &GamePlay::LevelCompletePanel);
    t.field("GameOverPanel", &GamePlay::GameOverPanel);
    t.field("NextBtn", &GamePlay::NextBtn);
    t.field("InstructionPanel", &GamePlay::InstructionPanel);
    t.field("RainParticles", &GamePlay::RainParticles);
    t.field("Camera", &GamePlay::Camera);
    t.field("TimerText", &GamePlay::TimerText);
    t.field("CheckText", &GamePlay::CheckText);
    t.field("InsText", &GamePlay::InsText);
    t.field("JoinCars", &GamePlay::JoinCars);
    t.field("Level", &GamePlay::Level);
    t.field("LevelTime", &GamePlay::LevelTime);
    t.field("SetLevelTime", &GamePlay::SetLevelTime);
    t.field("LevelCheck", &GamePlay::LevelCheck);
    t.field("PlayerStartingPoint", &GamePlay::PlayerStartingPoint);
    t.field("CheckPoint", &GamePlay::CheckPoint);
    t.field("i", &GamePlay::i);
    t.field("TotalCheckPoints", &GamePlay::TotalCheckPoints);
    t.field("CPs", &GamePlay::CPs);
    t.field("counter", &GamePlay::counter);
    t.field("count", &GamePlay::count);
    t.field("target", &GamePlay::target);
    t.field("Arrow", &GamePlay::Arrow);
    t.field("ster", &GamePlay::ster);
    t.field("tillt", &GamePlay::tillt);
    t.field("RainyskyBox", &GamePlay::RainyskyBox);
    t.field("ShinyskyBox", &GamePlay::ShinyskyBox);
    t.field("Directlght", &GamePlay::Directlght);
    t.field("DriveCamera", &GamePlay::DriveCamera);
    t.field("Camera1", &GamePlay::Camera1);
    t.field("Camera2", &GamePlay::Camera2);
    t.field("cam", &GamePlay::cam);
    t.field("time", &GamePlay::time);
    t.field("TruckSetPos", &GamePlay::TruckSetPos);
    t.field("TractorPerson", &GamePlay::TractorPerson);
    t.field("CanvasThird", &GamePlay::CanvasThird);
    t.field("CanvasDrive", &GamePlay::CanvasDrive);
    t.field("Humer", &GamePlay::Humer);
    t.field("join1", &GamePlay::join1);
    t.field("join2", &GamePlay::join2);
    t.field("CameraView", &GamePlay::CameraView);
    t.field("CpSound", &GamePlay::CpSound);
    t.field("Source", &GamePlay::Source);
    t.static_field("StopCo", &GamePlay::StopCo);
    t.field("ArrowOn", &GamePlay::ArrowOn);
    t.field("fail", &GamePlay::fail);
    t.field("complete", &GamePlay::complete);
    t.field("PlayPanel", &GamePlay::PlayPanel);
    t.field("SnowParticles", &GamePlay::SnowParticles);
    t.field("StromPartical", &GamePlay::StromPartical);
    t.field("WinPartical", &GamePlay::WinPartical);
    t.field("Dust", &GamePlay::Dust);
    t.field("Checkpoint", &GamePlay::Checkpoint);
    t.field("j", &GamePlay::j);
    t.field("PickdPoints", &GamePlay::PickdPoints);
    t.field("TotalChilds", &GamePlay::TotalChilds);
    t.field("Child", &GamePlay::Child);
    t.field("WindAndSnowSfx", &GamePlay::WindAndSnowSfx);
    t.field("RainStormSfx", &GamePlay::RainStormSfx);
    t.field("DesertSfx", &GamePlay::DesertSfx);
    t.static_field("Inside", &GamePlay::Inside);
    t.op("OnLevelComplete", &GamePlay::OnLevelComplete);
    t.op("OnGameOver", &GamePlay::OnGameOver);
    t.op("CameraChange", &GamePlay::CameraChange);
    t.op("Steer", &GamePlay::Steer);
    t.op("Tilt", &GamePlay::Tilt);
    t.op("InstExit", &GamePlay::InstExit);
    t.op("SetLevel", &GamePlay::SetLevel);
    t.op("GetAllCheckpoints", &GamePlay::GetAllCheckpoints);
}
