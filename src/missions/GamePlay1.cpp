/*
 * Drives a cargo run in which touches and the timer pass two gates before an ending: the fail
 * flag, true while this controller still accepts a result, and RunOutcome::decide. The named
 * operations for completion and failure go to decide alone. start sets the level up and begins the
 * countdown at once. A completion point leads straight to Complete, while the parking zone plays
 * Fadded first and reaches Complete through complete_now. Both endings mute, freeze the body, wait
 * and pass a panel to play_ending with ad and banner steps.
 */
#include "missions/GamePlay1.h"

#include <algorithm>
#include <utility>

#include "ads/AdCall.h"
#include "content/Content.h"
#include "content/ObjectNames.h"
#include "missions/MissionEnding.h"
#include "missions/MissionSteps.h"
#include "missions/RunOutcome.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "progress/SavedProgress.h"

using missions::table_entry;

namespace {
const char* const kPickText = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nAND PICK THE CARGO";
const char* const kDontDropText = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nDONOT DROP THE CARGO";
constexpr int kHighestCargoLevel = 19;
}  // namespace

// ins is filled on waking, so it already refers to this controller when start runs.
void GamePlay1::wake() { ins = ref<GamePlay1>(); }

// LevelCheck is read before the lookups indexed by it, and the Level entries go off before the
// chosen one comes on. StopCo is static, so a true value left by an earlier run has to be cleared
// or frame would stop this countdown.
void GamePlay1::start() {
    fail = true;
    engine::time::set_scale(1);
    engine::audio::set_volume(SavedProgress::sound());
    StopCo = false;
    ArrowOn = true;
    LevelCheck = SavedProgress::level();
    draw_day_or_night();
    missions::deactivate_up_to(Level, LevelCheck, "GamePlay1.Level");
    missions::take_pose(object(), PlayerStartingPoint, LevelCheck, "GamePlay1.PlayerStartingPoint");
    activate_mission_group();
    missions::set_entry_active(Cargo, LevelCheck, "GamePlay1.Cargo", true);
    missions::set_entry_active(Level, LevelCheck, "GamePlay1.Level", true);
    // Without an entry, LevelTime keeps the value it already had. The limit is copied before
    // TimerCo starts lowering LevelTime, so track_countdown can be given both the full and the
    // remaining time.
    if (int* limit = table_entry(SetLevelTime, LevelCheck, "GamePlay1.SetLevelTime")) LevelTime = *limit;
    countdown_limit_ = LevelTime;
    RunOutcome::set_kind(LevelRecord::Kind::Cargo);
    RunOutcome::track_countdown(countdown_limit_, LevelTime);
    missions::show_limit(*this);
    engine::GameObject* first = engine::find_object(ObjectNames::kFirstPoint);
    // With no first point in the scene, target is left empty and frame hands that empty reference
    // to face_target.
    target = first ? first->ref() : Obj();
    GetAllCheckpoints();
    show_progress();
    start_routine("TimerCo", TimerCo());
    ad_call("ShowTopRighttBanner");
}

void GamePlay1::draw_day_or_night() {
    missions::draw_day_or_night(Night1, Day, NightColor, DayColor, RainParticles);
}

// Mission is indexed by the level's group, not by the level itself. A negative level returns
// before a group is asked for.
void GamePlay1::activate_mission_group() {
    if (LevelCheck < 0) return;
    missions::set_entry_active(Mission, content::mission_group(LevelCheck), "GamePlay1.Mission", true);
}

void GamePlay1::GetAllCheckpoints() {
    missions::gather_points(*this, CPs, TotalCheckPoints, count, CheckPoint);
}

void GamePlay1::frame() {
    if (ArrowOn) missions::face_target(Arrow, target);
    // The verdict alone is enough to stop the countdown, which covers the half second before
    // Complete sets StopCo.
    if (StopCo || RunOutcome::decided()) stop_routines("TimerCo");
}

void GamePlay1::show_progress() { CheckText->text = missions::progress_text(counter, count); }

// Once the run is decided, nothing the tractor touches counts any more.
void GamePlay1::trigger_enter(engine::GameObject& other) {
    if (RunOutcome::decided()) return;
    // The size check keeps i inside CheckPoint before reach_point is called; touches beyond the
    // last entry are ignored.
    if (other.compare_tag(Tags::kCheckPoints) && i < static_cast<int>(CheckPoint.size()))
        point_reached(other);
    if (other.compare_tag(Tags::kWater)) into_water();
    if (other.compare_tag(Tags::kComleting) && x) completion_point_reached(other);
}

// fail is cleared before the verdict, so a second contact with water, by trigger or by collision,
// stops here.
void GamePlay1::into_water() {
    if (!fail) return;
    fail = false;
    fail_for(RunOutcome::Reason::Water);
}

// Water, the timer and OnGameOver all fail the run through here, each with its own reason; Failed
// starts only if decide returns true.
void GamePlay1::fail_for(RunOutcome::Reason reason) {
    if (RunOutcome::decide(RunOutcome::Result::Failed, reason)) start_routine("Failed", Failed());
}

void GamePlay1::point_reached(engine::GameObject& point) {
    missions::reach_point(*this, point, "GamePlay1.CheckPoint");
}

// x goes false first, so a completion point is accepted once. The counter rises before the verdict
// is asked for. The point is destroyed and fail cleared even if decide returns false, which shuts
// out a later failure by water or time.
void GamePlay1::completion_point_reached(engine::GameObject& point) {
    x = false;
    Arrow->set_active(false);
    ArrowOn = false;
    ++counter;
    show_progress();
    if (fail && RunOutcome::decide(RunOutcome::Result::Completed)) {
        fail = false;
        start_routine(Complete());
    }
    point.destroy();
    fail = false;
}

// No time in the zone is needed, unlike in GamePlay: the first report with fail still true can
// complete the run. The zone is destroyed right after Fadded is started, so that routine must not
// rely on col still referring to a live object.
void GamePlay1::trigger_stay(engine::GameObject& other) {
    if (RunOutcome::decided() || !other.compare_tag(Tags::kBusPark)) return;
    if (fail && RunOutcome::decide(RunOutcome::Result::Completed)) {
        fail = false;
        start_routine(Fadded(other.ref()));
    }
    other.destroy();
}

void GamePlay1::collision_enter(engine::GameObject& other) {
    if (!RunOutcome::decided() && other.compare_tag(Tags::kWater)) into_water();
}

// Plays the parking scene ahead of the completion sequence. The countdown is stopped and the
// unlock rule applied before the first wait, so neither depends on the scene being played to its
// end.
engine::Routine GamePlay1::Fadded([[maybe_unused]] Obj col) {
    stop_routines("TimerCo");
    SavedProgress::apply_unlock_rule();
    co_await engine::wait_seconds(2);
    // At the same index, the Cargo entry comes on and the CargoLevel entry goes off. SetLevel
    // stores CargoNum on even levels only; on odd ones it keeps its earlier value.
    missions::set_entry_active(Cargo, CargoNum, "GamePlay1.Cargo", true);
    missions::set_entry_active(CargoLevel, CargoNum, "GamePlay1.CargoLevel", false);
    // The parking camera comes on before the three driving cameras go off, so there is no step
    // with all of them off.
    ParkCamera->set_active(true);
    Camera1->set_active(false);
    Camera2->set_active(false);
    DriveCamera->set_active(false);
    missions::freeze_body(object());
    co_await engine::wait_seconds(1);
    // trigger_stay has already had its verdict from decide, so this goes to complete_now and not
    // to OnLevelComplete, which would ask for another.
    complete_now();
}

// From a limit of 2, the text reads 2 after one second and 1 after two, when LevelTime reaches 0
// and the loop ends. A limit of zero or less skips the loop and goes straight to the failure test.
engine::Routine GamePlay1::TimerCo() {
    if (LevelTime > 0) {
        co_await engine::wait_seconds(1);
        for (;;) {
            TimerText->text = std::to_string(LevelTime);
            LevelTime -= 1;
            RunOutcome::track_countdown(countdown_limit_, LevelTime);
            if (LevelTime <= 0) break;
            co_await engine::wait_seconds(1);
        }
    }
    // Water or a completion has already cleared fail, so time running out after either changes
    // nothing.
    if (fail) {
        fail = false;
        fail_for(RunOutcome::Reason::TimeUp);
    }
}

// The body moves on for half a second before it is frozen; the unlock rule and the ending follow a
// second later, 1.5 s after the start.
engine::Routine GamePlay1::Complete() {
    RunOutcome::mute();
    co_await engine::wait_seconds(0.5);
    missions::freeze_body(object());
    Arrow->set_active(false);
    StopCo = true;
    stop_routines("TimerCo");
    co_await engine::wait_seconds(1);
    if (SavedProgress::level() == content::last_level()) {
        // On the last level the button is left in place but can't be pressed, whereas GamePlay
        // hides it. Without a button component only an error is logged and the ending goes on.
        if (auto* button = NextBtn->get_component<engine::Button>())
            button->interactable = false;
        else
            engine::log::error("GamePlay1.NextBtn has no button");
    }
    SavedProgress::apply_unlock_rule_logged();
    // ending and close are locals of this coroutine, so they live until the awaited ending has
    // finished.
    missions::MissionEnding ending{.panel = LevelCompletePanel,
                                   .ad_load = AdLoad,
                                   .before_ad = missions::kAdWait,
                                   .after_ad = missions::kAdWait,
                                   .banner = true};
    engine::Routine close = missions::play_ending(ending);
    co_await std::move(close);
}

// The caller has already decided the run. The freeze comes after 0.5 s and the ending after 1.5 s,
// a second sooner than in GamePlay.
engine::Routine GamePlay1::Failed() {
    RunOutcome::mute();
    StopCo = true;
    co_await engine::wait_seconds(0.5);
    missions::freeze_body(object());
    co_await engine::wait_seconds(1);
    missions::MissionEnding ending{.panel = LevelFailPanel,
                                   .ad_load = AdLoad,
                                   .before_ad = missions::kAdWait,
                                   .after_ad = missions::kAdWait,
                                   .banner = true,
                                   .mute_with_scale = true};
    engine::Routine close = missions::play_ending(ending);
    co_await std::move(close);
}

// Asks decide without looking at fail or clearing it; if decide returns false, nothing is started.
void GamePlay1::OnLevelComplete() {
    if (RunOutcome::decide(RunOutcome::Result::Completed)) complete_now();
}

// Takes no verdict itself: a caller must already have had true from decide, or Complete could play
// for a run that was never won.
void GamePlay1::complete_now() {
    stop_routines("TimerCo");
    start_routine("Complete", Complete());
}

void GamePlay1::OnGameComplete() { OnLevelComplete(); }

// Gives no reason for the failure and leaves fail as it is, unlike the water and timer paths.
void GamePlay1::OnGameOver() { fail_for(RunOutcome::Reason::None); }

// The run is marked as started even for a level outside 0 to 19. An even level such as 4 stores
// CargoNum 4 and shows the pick text. An odd one such as 7 switches on Cargo entry 7 and shows the
// warning not to drop it. Level 15 gets its cargo but keeps the text already there.
void GamePlay1::SetLevel() {
    RunOutcome::mark_started();
    if (LevelCheck < 0 || LevelCheck > kHighestCargoLevel) return;
    if (LevelCheck % 2 == 0) {
        CargoNum = LevelCheck;
        InsText->text = kPickText;
        return;
    }
    missions::set_entry_active(Cargo, LevelCheck, "GamePlay1.Cargo", true);
    if (LevelCheck != 15) InsText->text = kDontDropText;
}

// "Level" as the table's row remaps it; a level without a row keeps LevelCheck.
void GamePlay1::SetLevelNumber() {
    // Changes LevelCheck alone; the objects, pose and time limit that start chose from the saved
    // level are not chosen again.
    if (const content::Level* row = content::level(SavedProgress::level())) LevelCheck = row->number;
}

void GamePlay1::CameraChange() { missions::cycle_cameras(cam, DriveCamera, Camera1, Camera2); }

void GamePlay1::InstExit() {
    RunOutcome::mark_started();
    InstructionPanel->set_active(false);
    start_routine("TimerCo", TimerCo());
}

// The strings are the names scene data refers to, so a renamed member must keep its string.
REGISTER_COMPONENT(GamePlay1) {
    t.field("number", &GamePlay1::number);
    t.field("LevelCompletePanel", &GamePlay1::LevelCompletePanel);
    t.field("LevelFailPanel", &GamePlay1::LevelFailPanel);
    t.field("NextBtn", &GamePlay1::NextBtn);
    t.field("InstructionPanel", &GamePlay1::InstructionPanel);
    t.field("RainParticles", &GamePlay1::RainParticles);
    t.field("WinCamera", &GamePlay1::WinCamera);
    t.field("SliderPanel", &GamePlay1::SliderPanel);
    t.field("BlackPanel", &GamePlay1::BlackPanel);
    t.field("AdLoad", &GamePlay1::AdLoad);
    t.field("TimerText", &GamePlay1::TimerText);
    t.field("CheckText", &GamePlay1::CheckText);
    t.field("InsText", &GamePlay1::InsText);
    t.field("Mission", &GamePlay1::Mission);
    t.field("Level", &GamePlay1::Level);
    t.field("Cargo", &GamePlay1::Cargo);
    t.field("CargoLevel", &GamePlay1::CargoLevel);
    t.field("LevelTime", &GamePlay1::LevelTime);
    t.field("SetLevelTime", &GamePlay1::SetLevelTime);
    t.field("LevelCheck", &GamePlay1::LevelCheck);
    t.field("PlayerStartingPoint", &GamePlay1::PlayerStartingPoint);
    t.field("CheckPoint", &GamePlay1::CheckPoint);
    t.field("i", &GamePlay1::i);
    t.field("TotalCheckPoints", &GamePlay1::TotalCheckPoints);
    t.field("CPs", &GamePlay1::CPs);
    t.field("counter", &GamePlay1::counter);
    t.field("count", &GamePlay1::count);
    t.field("target", &GamePlay1::target);
    t.field("Arrow", &GamePlay1::Arrow);
    t.field("RainyskyBox", &GamePlay1::RainyskyBox);
    t.field("ShinyskyBox", &GamePlay1::ShinyskyBox);
    t.field("Directlght", &GamePlay1::Directlght);
    t.field("DriveCamera", &GamePlay1::DriveCamera);
    t.field("Camera1", &GamePlay1::Camera1);
    t.field("Camera2", &GamePlay1::Camera2);
    t.field("ParkCamera", &GamePlay1::ParkCamera);
    t.field("Door", &GamePlay1::Door);
    t.field("cam", &GamePlay1::cam);
    t.field("time", &GamePlay1::time);
    t.field("insideFlag", &GamePlay1::insideFlag);
    t.field("insideFlag2", &GamePlay1::insideFlag2);
    t.field("BusPark", &GamePlay1::BusPark);
    t.static_field("StopCo", &GamePlay1::StopCo);
    t.field("ArrowOn", &GamePlay1::ArrowOn);
    t.field("SliderGame", &GamePlay1::SliderGame);
    t.field("CargoNum", &GamePlay1::CargoNum);
    t.field("GameplayFail", &GamePlay1::GameplayFail);
    t.field("GameplayComplete", &GamePlay1::GameplayComplete);
    t.field("fail", &GamePlay1::fail);
    t.field("x", &GamePlay1::x);
    t.field("CpSound", &GamePlay1::CpSound);
    t.field("Source", &GamePlay1::Source);
    t.static_field("ins", &GamePlay1::ins);
    t.field("Night1", &GamePlay1::Night1);
    t.field("Day", &GamePlay1::Day);
    t.field("NightColor", &GamePlay1::NightColor);
    t.field("DayColor", &GamePlay1::DayColor);
    t.field("PlayPanel", &GamePlay1::PlayPanel);
    t.field("SnowParticles", &GamePlay1::SnowParticles);
    t.field("StromPartical", &GamePlay1::StromPartical);
    t.field("WinPartical", &GamePlay1::WinPartical);
    t.field("Dust", &GamePlay1::Dust);
    // Differs from CheckPoint only in the case of one letter, but it is a separate int and not the
    // list of points.
    t.field("Checkpoint", &GamePlay1::Checkpoint);
    t.field("j", &GamePlay1::j);
    t.field("PickdPoints", &GamePlay1::PickdPoints);
    t.field("TotalChilds", &GamePlay1::TotalChilds);
    t.field("Child", &GamePlay1::Child);
    t.field("WindAndSnowSfx", &GamePlay1::WindAndSnowSfx);
    t.field("RainStormSfx", &GamePlay1::RainStormSfx);
    t.field("DesertSfx", &GamePlay1::DesertSfx);
    t.static_field("Inside", &GamePlay1::Inside);
    t.op("OnLevelComplete", &GamePlay1::OnLevelComplete);
    t.op("OnGameComplete", &GamePlay1::OnGameComplete);
    t.op("OnGameOver", &GamePlay1::OnGameOver);
    t.op("SetLevel", &GamePlay1::SetLevel);
    t.op("SetLevelNumber", &GamePlay1::SetLevelNumber);
    t.op("CameraChange", &GamePlay1::CameraChange);
    t.op("InstExit", &GamePlay1::InstExit);
    t.op("GetAllCheckpoints", &GamePlay1::GetAllCheckpoints);
}
