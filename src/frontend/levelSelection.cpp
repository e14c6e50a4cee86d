#include "frontend/levelSelection.h"

#include <string>

#include "ads/AdCall.h"
#include "controls/PauseGame.h"
#include "missions/SceneNames.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "progress/SavedProgress.h"

namespace {

using Obj = levelSelection::Obj;

void show(const Obj& o, bool on) { o->set_active(on); }

// The button component of level button j; null (with one error line) when
// the scene gave that entry none.
engine::Button* level_button(const Obj& o, size_t j) {
    engine::Button* button = o->get_component<engine::Button>();
    if (!button && o)
        engine::log::error(o->where() + ": level button " + std::to_string(j) + " has no Button");
    return button;
}

}  // namespace

// ---- menu start ------------------------------------------------------------

void levelSelection::wake() {
    lock_level_buttons();
    engine::time::set_scale(1);
    ad_call(&AdsScript::ShowTopRighttBanner, "ShowTopRighttBanner");
    ad_call(&AdsScript::ShowBottomRightLargeBanner, "ShowBottomRightLargeBanner");
    set_up_sound();
    if (PauseGame::IsNextLevelButtonClick) {
        PauseGame::IsNextLevelButtonClick = false;
        show(main, false);
        show(levelsel, true);
    }
}

void levelSelection::start() {
    engine::time::set_scale(1);
    unlock_level_buttons();
}

// Level 0 is never touched: it keeps whatever the scene gives it.
void levelSelection::lock_level_buttons() {
    for (size_t j = 1; j < b.size(); ++j)
        if (engine::Button* button = level_button(b[j], j)) button->set_enabled(false);
}

void levelSelection::unlock_level_buttons() {
    const int frontier = SavedProgress::mission_check();
    for (size_t j = 1; j < b.size(); ++j) {
        if (frontier < static_cast<int>(j)) continue;
        if (engine::Button* button = level_button(b[j], j)) button->set_enabled(true);
        if (engine::GameObject* marker = b[j]->child(0))
            marker->set_active(false);
        else if (b[j])
            engine::log::error("level button " + std::to_string(j) + " has no lock marker");
    }
}

// A stored volume other than exactly 0 or 1 (left by Sound) leaves the
// listener and the toggle as they are.
void levelSelection::set_up_sound() {
    if (SavedProgress::s1() == 1) {
        const float s = SavedProgress::sound();
        if (s == 1.0f) {
            engine::audio::set_volume(s);
            show_sound_state(true);
        } else if (s == 0.0f) {
            engine::audio::set_volume(0);
            show_sound_state(false);
        }
        return;
    }
    engine::audio::set_volume(1);
    SavedProgress::set_sound(1.0f);
    SavedProgress::set_s1(1);
    show_sound_state(true);
}

void levelSelection::show_sound_state(bool on) {
    show(SoundOn, on);
    show(SoundOff, !on);
}

// ---- panels ----------------------------------------------------------------

void levelSelection::ActiveMissionFromMain() {
    show(main, false);
    show(mission, true);
}

// Also reached from the mission panel, which the level list replaces: one
// panel at a time, so going back to the menu shows the menu alone.
void levelSelection::ActiveLevelFromMain() {
    show(main, false);
    show(mission, false);
    show(levelsel, true);
    ad_call(&AdsScript::ShowTopRighttBanner, "ShowTopRighttBanner");
    ad_call(&AdsScript::ShowBottomRightLargeBanner, "ShowBottomRightLargeBanner");
}

void levelSelection::BackToMissionFromLevel() {
    show(mission, true);
    show(levelsel, false);
}

void levelSelection::BackMainFromMission() {
    show(main, true);
    show(mission, false);
}

void levelSelection::BackMainFromLevel() {
    show(main, true);
    show(levelsel, false);
}

// The picker opens on the first tractor alone, and the stored tractor is
// that one: START plays what the picker shows.
void levelSelection::setlevel(int level) {
    SavedProgress::set_level(level);
    show(levelsel, false);
    show(VechilePannel, true);
    num = 0;
    BackCar();
    show(Tractor3, false);
    ad_call(&AdsScript::HideBottomRightLargeBanner, "HideBottomRightLargeBanner");
}

// ---- sound, links, quitting ------------------------------------------------

// The volume is compared exactly: between 0 and 1 the toggle does nothing.
void levelSelection::SetSound() {
    const float v = engine::audio::volume();
    if (v == 1.0f) {
        engine::audio::set_volume(0);
        show(SoundOff, true);
        show(SoundOn, false);
        SavedProgress::set_sound(0.0f);
    } else if (v == 0.0f) {
        engine::audio::set_volume(1);
        show(SoundOff, false);
        show(SoundOn, true);
        SavedProgress::set_sound(1.0f);
    }
}

void levelSelection::Sound(float volume) {
    engine::audio::set_volume(volume);
    SavedProgress::set_sound(volume);
}

void levelSelection::PlayAudio() { aud->play_one_shot(clip); }

// Links come from the scene; the engine's opener takes http and https only
// and never goes through a shell.
void levelSelection::OpenUrl(std::string link) { engine::app::open_url(link); }

void levelSelection::Quit() { engine::app::quit(); }

// ---- page switcher ---------------------------------------------------------

void levelSelection::Back1() {
    show(one, true);
    show(two, false);
    show(three, false);
    show(Lnext1, true);
    show(Lback1, false);
    show(Lnext2, false);
    show(Lback2, false);
}

void levelSelection::Back2() {
    show(one, false);
    show(two, true);
    show(three, false);
    show(Lnext1, false);
    show(Lback1, true);
    show(Lnext2, true);
    show(Lback2, false);
}

void levelSelection::next2() {
    show(one, false);
    show(two, false);
    show(three, true);
    show(Lnext1, false);
    show(Lback1, false);
    show(Lnext2, false);
    show(Lback2, true);
}

// ---- vehicle picker --------------------------------------------------------

// The lock is decided from the store each time the picker lands; landing on
// a locked tractor still stores its number.
void levelSelection::NextCar() {
    const int p = num;
    if (p != 2) num = p + 1;
    if (p == 1 || p == 2) {
        show(LockedButton2, tractor_locked(2));
        show(LockedButton, false);
        show(Tractor3, true);
        show(Tractor2, false);
        SavedProgress::set_car_no(2);
        show(Next, false);
    } else if (p == 0) {
        show(LockedButton, tractor_locked(1));
        show(Tractor2, true);
        show(Tractor1, false);
        SavedProgress::set_car_no(1);
        show(Back, true);
    }
}

void levelSelection::BackCar() {
    const int p = num;
    if (p != 0) num = p - 1;
    if (p == 0 || p == 1) {
        show(LockedButton, false);
        show(LockedButton2, false);
        show(Tractor2, false);
        show(Tractor1, true);
        SavedProgress::set_car_no(0);
        show(Next, true);
        show(Back, false);
    } else if (p == 2) {
        show(LockedButton, tractor_locked(1));
        show(LockedButton2, false);
        show(Tractor2, true);
        show(Tractor3, false);
        SavedProgress::set_car_no(1);
        show(Next, true);
    }
}

void levelSelection::BackVechile() {
    show(VechilePannel, false);
    show(Tractor1, false);
    show(Tractor2, false);
    show(Tractor3, false);
    show(levelsel, true);
    ad_call(&AdsScript::ShowBottomRightLargeBanner, "ShowBottomRightLargeBanner");
}

// The material is shared, so every object drawn with it changes too.
void levelSelection::SetTractorTexture(int index) {
    if (index < 0 || index >= static_cast<int>(Tractor1_T.size())) {
        engine::log::error("SetTractorTexture: no texture " + std::to_string(index) + " in Tractor1_T");
        return;
    }
    if (!Tractor1_M) {
        engine::log::error("SetTractorTexture: Tractor1_M is not set");
        return;
    }
    Tractor1_M->main_texture = Tractor1_T[static_cast<size_t>(index)];
}

bool levelSelection::tractor_locked(int position) {
    const int frontier = SavedProgress::mission_check();
    return (position == 1 && frontier < 4) || (position == 2 && frontier < 9);
}

// ---- loading ---------------------------------------------------------------

// A tractor still locked at this moment is not started (its lock covers
// START in the scene; this holds whatever the layout).
void levelSelection::PlayGame() {
    const int car = SavedProgress::car_no();
    if (tractor_locked(num) || tractor_locked(car)) {
        engine::log::error("PlayGame: tractor " + std::to_string(tractor_locked(num) ? num : car) +
                           " is locked");
        return;
    }
    show(VechilePannel, false);
    show(Tractor1, false);
    start_routine("Loadding", Loadding());
}

void levelSelection::AdShow() { start_routine("LoaddingAD", LoaddingAD()); }

// The level and the tractor are already stored, so the gameplay scene needs
// nothing else from here; the overlay stays until the scene goes.
engine::Routine levelSelection::Loadding() {
    engine::log::info("Loading");
    show(loding, true);
    ad_call(&AdsScript::ShowBottomRightLargeBanner, "ShowBottomRightLargeBanner");
    co_await engine::wait_seconds(1);
    ad_call(&AdsScript::ShowInterstitial, "ShowInterstitial");
    co_await engine::wait_seconds(2);
    ad_call(&AdsScript::HideBottomRightLargeBanner, "HideBottomRightLargeBanner");
    engine::log::info("loading main scene");
    engine::scenes::load(SceneNames::kGameplay);
}

engine::Routine levelSelection::LoaddingAD() {
    engine::log::info("Loading");
    show(loding, true);
    co_await engine::wait_seconds(0.5);
    ad_call(&AdsScript::ShowInterstitial, "ShowInterstitial");
    co_await engine::wait_seconds(1);
    show(loding, false);
}

engine::Routine levelSelection::LoaddingAD2() {
    engine::log::info("Loading");
    show(loding, true);
    co_await engine::wait_seconds(0.5);
    ad_call(&AdsScript::ShowInterstitial, "ShowInterstitial");
    co_await engine::wait_seconds(1);
    show(loding, false);
    show(VechilePannel, true);
    show(Tractor1, true);
    show(Next, true);
    show(Back, false);
    SavedProgress::set_car_no(0);
}

REGISTER_COMPONENT(levelSelection) {
    t.field("main", &levelSelection::main);
    t.field("mission", &levelSelection::mission);
    t.field("levelsel", &levelSelection::levelsel);
    t.field("SoundOn", &levelSelection::SoundOn);
    t.field("SoundOff", &levelSelection::SoundOff);
    t.field("loding", &levelSelection::loding);
    t.field("Tractor1", &levelSelection::Tractor1);
    t.field("Tractor2", &levelSelection::Tractor2);
    t.field("Tractor3", &levelSelection::Tractor3);
    t.field("Next", &levelSelection::Next);
    t.field("Back", &levelSelection::Back);
    t.field("VechilePannel", &levelSelection::VechilePannel);
    t.field("LockedButton", &levelSelection::LockedButton);
    t.field("LockedButton2", &levelSelection::LockedButton2);
    t.field("Lnext1", &levelSelection::Lnext1);
    t.field("Lnext2", &levelSelection::Lnext2);
    t.field("Lback1", &levelSelection::Lback1);
    t.field("Lback2", &levelSelection::Lback2);
    t.field("one", &levelSelection::one);
    t.field("two", &levelSelection::two);
    t.field("three", &levelSelection::three);
    t.field("b", &levelSelection::b);
    t.field("aud", &levelSelection::aud);
    t.field("clip", &levelSelection::clip);
    t.field("num", &levelSelection::num);
    t.field("Tractor1_M", &levelSelection::Tractor1_M);
    t.field("Tractor1_T", &levelSelection::Tractor1_T);

    t.op("ActiveMissionFromMain", &levelSelection::ActiveMissionFromMain);
    t.op("ActiveLevelFromMain", &levelSelection::ActiveLevelFromMain);
    t.op("BackToMissionFromLevel", &levelSelection::BackToMissionFromLevel);
    t.op("BackMainFromMission", &levelSelection::BackMainFromMission);
    t.op("BackMainFromLevel", &levelSelection::BackMainFromLevel);
    t.op("setlevel", &levelSelection::setlevel);
    t.op("SetSound", &levelSelection::SetSound);
    t.op("Sound", &levelSelection::Sound);
    t.op("PlayAudio", &levelSelection::PlayAudio);
    t.op("OpenUrl", &levelSelection::OpenUrl);
    t.op("Quit", &levelSelection::Quit);
    t.op("Back1", &levelSelection::Back1);
    t.op("Back2", &levelSelection::Back2);
    t.op("next2", &levelSelection::next2);
    t.op("NextCar", &levelSelection::NextCar);
    t.op("BackCar", &levelSelection::BackCar);
    t.op("BackVechile", &levelSelection::BackVechile);
    t.op("SetTractorTexture", &levelSelection::SetTractorTexture);
    t.op("PlayGame", &levelSelection::PlayGame);
    t.op("AdShow", &levelSelection::AdShow);
}
