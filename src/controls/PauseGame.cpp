#include "controls/PauseGame.h"

#include <utility>

#include "ads/AdCall.h"
#include "content/SceneNames.h"
#include "missions/RunOutcome.h"
#include "platform/app/App.h"
#include "platform/app/Lifecycle.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Animation.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "platform/vehicle/ControlMode.h"
#include "progress/SavedProgress.h"

namespace {

// Not 0: a tiny scale keeps the frame loop and the physics ticking.
constexpr double kPausedScale = 0.0001;

void show(const PauseGame::Obj& o, bool on) { o->set_active(on); }

void play_animation(const PauseGame::Obj& o, const char* field) {
    engine::Animation* anim = o->get_component<engine::Animation>();
    if (anim)
        anim->set_enabled(true);
    else if (o)
        engine::log::error(std::string(field) + " has no Animation");
}

}  // namespace

// The mode button shown is the one for the mode in use (each button names
// the mode it is and switches to the next), which may be left from a run before.
void PauseGame::start() {
    engine::time::set_scale(1);
    const int mode = engine::vehicle::control_mode();
    const std::pair<const Obj*, int> buttons[] = {{&ster, engine::vehicle::TouchButtons},
                                                  {&tillt, engine::vehicle::SteeringWheel},
                                                  {&Both, engine::vehicle::Tilt}};
    for (auto [button, its_mode] : buttons)
        if (engine::GameObject* o = button->get()) o->set_active(mode == its_mode);
    put_away_handler_ = engine::app::add_put_away_handler([this] { PutAway(); });
    engine::app::set_keep_awake(true);
}

void PauseGame::on_destroy() {
    if (put_away_handler_) engine::app::remove_put_away_handler(put_away_handler_);
    put_away_handler_ = 0;
    engine::app::set_keep_awake(false);
}

void PauseGame::PutAway() {
    if (RunOutcome::decided() || (Paused && Paused->active_self())) return;
    if (ThirdCanvas && ThirdCanvas->active_in_hierarchy())
        PGameThird();
    else
        pause_quietly();
}

void PauseGame::pause_quietly() {
    engine::time::set_scale(kPausedScale);
    show(Paused, true);
    engine::audio::set_volume(0);
}

void PauseGame::PGame() {
    pause_quietly();
    ad_call("ShowBottomRightLargeBanner");
    ad_call("LevelPause");
}

void PauseGame::PGameThird() {
    show(ThirdCanvas, false);
    pause_quietly();
}

// The volume comes back from the store, not from before the pause; after
// the run is decided the ending's own scale and volume come back instead.
void PauseGame::RGame() {
    show(Paused, false);
    ad_call("HideBottomRightLargeBanner");
    if (RunOutcome::restore_ending()) return;
    engine::audio::set_volume(SavedProgress::sound());
    engine::time::set_scale(1);
}

// The scene that loads next sets the time scale and the volume again.
void PauseGame::Reload() {
    ad_call("HideBottomRightLargeBanner");
    engine::scenes::load(SceneNames::kGameplay);
}

void PauseGame::Home() {
    ad_call("HideBottomRightLargeBanner");
    engine::scenes::load(SceneNames::kMenu);
}

void PauseGame::Next() {
    ad_call("HideBottomRightLargeBanner");
    engine::scenes::load(SceneNames::kMenu);
    IsNextLevelButtonClick = true;
}

// Both routines set the scale to 1 first: at the paused scale a 2 s wait
// would last hours.
engine::Routine PauseGame::RelodAd() {
    engine::time::set_scale(1);
    show(LoadingAd, true);
    ad_call("ShowInterstitial");
    co_await engine::wait_seconds(2);
    show(LoadingAd, false);
    engine::scenes::load(SceneNames::kGameplay);
}

engine::Routine PauseGame::NextAd() {
    engine::time::set_scale(1);
    show(LoadingAd, true);
    co_await engine::wait_seconds(2);
    show(LoadingAd, false);
    engine::scenes::load(SceneNames::kMenu);
}

// ster, tillt and Both act as one button: each hides itself and shows the next.
void PauseGame::Steer() {
    show(ster, false);
    show(tillt, true);
    engine::vehicle::set_control_mode(engine::vehicle::SteeringWheel);
}

void PauseGame::Tilt() {
    show(Both, true);
    show(tillt, false);
    engine::vehicle::set_control_mode(engine::vehicle::Tilt);
}

void PauseGame::BothWay() {
    engine::vehicle::set_control_mode(engine::vehicle::TouchButtons);
    show(Both, false);
    show(ster, true);
}

void PauseGame::A1_Active() { play_animation(A1, "A1"); }
void PauseGame::A2_Active() { play_animation(A2, "A2"); }

// Links come from the scene; the engine's opener takes http and https only
// and never goes through a shell.
void PauseGame::OpenUrl(std::string link) { engine::app::open_url(link); }

REGISTER_COMPONENT(PauseGame) {
    t.field("Paused", &PauseGame::Paused).required();
    t.field("ster", &PauseGame::ster);
    t.field("tillt", &PauseGame::tillt);
    t.field("Both", &PauseGame::Both);
    t.field("LoadingAd", &PauseGame::LoadingAd);
    t.field("A1", &PauseGame::A1);
    t.field("A2", &PauseGame::A2);
    t.field("ThirdCanvas", &PauseGame::ThirdCanvas);
    t.static_field("IsNextLevelButtonClick", &PauseGame::IsNextLevelButtonClick);

    t.op("PGame", &PauseGame::PGame);
    t.op("PGameThird", &PauseGame::PGameThird);
    t.op("RGame", &PauseGame::RGame);
    t.op("Reload", &PauseGame::Reload);
    t.op("Home", &PauseGame::Home);
    t.op("Next", &PauseGame::Next);
    t.op("Steer", &PauseGame::Steer);
    t.op("Tilt", &PauseGame::Tilt);
    t.op("BothWay", &PauseGame::BothWay);
    t.op("A1_Active", &PauseGame::A1_Active);
    t.op("A2_Active", &PauseGame::A2_Active);
    t.op("OpenUrl", &PauseGame::OpenUrl);
}
