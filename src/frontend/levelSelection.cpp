#include "frontend/levelSelection.h"

#include <string>

#include "ads/AdCall.h"
#include "content/Content.h"
#include "content/SceneNames.h"
#include "controls/PauseGame.h"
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
    ad_call("ShowTopRighttBanner");
    ad_call("ShowBottomRightLargeBanner");
    set_up_sound();
    // The music level's first value, as "Sound" gets its own.
    if (SavedProgress::m1() != 1) {
        SavedProgress::set_music(SavedProgress::kFirstMusic);
        SavedProgress::set_m1(1);
    }
    if (PauseGame::IsNextLevelButtonClick) {
        PauseGame::IsNextLevelButtonClick = false;
        show(main, false);
        show(levelsel, true);
    }
}

void levelSelection::start() {
    engine::time::set_scale(1);
    unlock_level_buttons();
    if (!Tractor1_T.empty()) apply_paint(SavedProgress::paint());
}

// Level 0 is never touched: it keeps whatever the scene gives it.
void levelSelection::lock_level_buttons() {
    for (size_t j = 1; j < b.size(); ++j)
        if (engine::Button* button = level_button(b[j], j)) button->set_enabled(false);
}

void levelSelection::unlock_level_buttons() {
    // The saved number is the highest open position: with 3 stored, buttons 1, 2 and 3 are enabled
    // and those from 4 on stay locked.
    const int frontier = SavedProgress::mission_check();
    for (size_t j = 1; j < b.size(); ++j) {
        if (frontier < static_cast<int>(j)) continue;
        if (engine::Button* button = level_button(b[j], j)) button->set_enabled(true);
        // The lock marker is the button object's first child, so the order of children in the
        // scene matters. It is handled apart from the Button component: an entry without a Button
        // still has its marker hidden.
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
    // Reached until the stored mark is 1. Full volume is applied and saved before the mark is set,
    // so later starts take the branch above and keep the player's own setting.
    engine::audio::set_volume(1);
    SavedProgress::set_sound(1.0f);
    SavedProgress::set_s1(1);
    show_sound_state(true);
}

// One flag drives both objects, so a call leaves one on and the other off.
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
    ad_call("ShowTopRighttBanner");
    ad_call("ShowBottomRightLargeBanner");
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

// The picker opens on the remembered tractor when it is unlocked, else on
// the first, and stores the one it shows: START plays what the picker shows.
void levelSelection::setlevel(int level) {
    SavedProgress::set_level(level);
    show(levelsel, false);
    show(VechilePannel, true);
    const int car = SavedProgress::car_no();
    show_car(car >= 0 && car <= content::last_car() && !tractor_locked(car) ? car : 0);
    ad_call("HideBottomRightLargeBanner");
}

void levelSelection::show_car(int car) {
    num = car;
    const int last = content::last_car();
    for (int k = 0; k <= last; ++k) show(picker_tractor(k), k == car);
    for (int k = 1; k <= last; ++k) show(picker_lock(k), k == car && tractor_locked(k));
    show(Back, car > 0);
    show(Next, car < last);
    SavedProgress::set_car_no(car);
}

// ---- sound, links, quitting ------------------------------------------------

// The volume is compared exactly: between 0 and 1 the toggle does nothing.
void levelSelection::SetSound() {
    // The toggle goes by the engine's current volume, not the stored one, and then writes the new
    // value to both, so that set_up_sound restores it at the next menu start.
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

// The only one of the three methods that shows page two, whichever side the move comes from.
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
// a locked tractor still stores its number. A position outside 0..last (a
// scene's `num`) only moves the number.
void levelSelection::NextCar() {
    const int p = num;
    const int last = content::last_car();
    if (p != last) num = p + 1;
    if (p < 0 || p > last || last == 0) return;
    const int t = p == last ? last : p + 1;
    show(picker_lock(t), tractor_locked(t));
    if (t > 1) show(picker_lock(t - 1), false);
    show(picker_tractor(t), true);
    show(picker_tractor(t - 1), false);
    SavedProgress::set_car_no(t);
    if (t == last) show(Next, false);
    if (p == 0) show(Back, true);
}

void levelSelection::BackCar() {
    const int p = num;
    if (p != 0) num = p - 1;
    if (p < 0 || p > content::last_car()) return;
    if (p <= 1) {
        for (int k = 1; k <= content::last_car(); ++k) show(picker_lock(k), false);
        show(picker_tractor(1), false);
        show(picker_tractor(0), true);
        SavedProgress::set_car_no(0);
        show(Next, true);
        show(Back, false);
        return;
    }
    const int t = p - 1;
    show(picker_lock(t), tractor_locked(t));
    show(picker_lock(t + 1), false);
    show(picker_tractor(t), true);
    show(picker_tractor(t + 1), false);
    SavedProgress::set_car_no(t);
    show(Next, true);
}

// Position 0 is Tractor1, whose start is never locked.
const Obj& levelSelection::picker_tractor(int position) const {
    static const Obj none;
    const Obj* first[] = {&Tractor1, &Tractor2, &Tractor3};
    if (position < 0) return none;
    if (position < 3) return *first[position];
    const size_t more = static_cast<size_t>(position - 3);
    return more < MoreTractors.size() ? MoreTractors[more] : none;
}

const Obj& levelSelection::picker_lock(int position) const {
    static const Obj none;
    if (position < 1) return none;
    if (position == 1) return LockedButton;
    if (position == 2) return LockedButton2;
    const size_t more = static_cast<size_t>(position - 3);
    return more < MoreLocks.size() ? MoreLocks[more] : none;
}

void levelSelection::BackVechile() {
    show(VechilePannel, false);
    show(Tractor1, false);
    show(Tractor2, false);
    show(Tractor3, false);
    show(levelsel, true);
    ad_call("ShowBottomRightLargeBanner");
}

// The choice is kept for the next start; an index outside the textures
// changes and stores nothing.
void levelSelection::SetTractorTexture(int index) {
    if (apply_paint(index)) SavedProgress::set_paint(index);
}

// The material is shared, so every object drawn with it changes too.
bool levelSelection::apply_paint(int index) {
    if (index < 0 || index >= static_cast<int>(Tractor1_T.size())) {
        engine::log::error("SetTractorTexture: no texture " + std::to_string(index) + " in Tractor1_T");
        return false;
    }
    if (!Tractor1_M) {
        engine::log::error("SetTractorTexture: Tractor1_M is not set");
        return false;
    }
    Tractor1_M->main_texture = Tractor1_T[static_cast<size_t>(index)];
    return true;
}

bool levelSelection::tractor_locked(int position) {
    return content::tractor_locked(position, SavedProgress::mission_check());
}

// ---- loading ---------------------------------------------------------------

// A tractor still locked at this moment is not started (its lock covers
// START in the scene; this holds whatever the layout).
void levelSelection::PlayGame() {
    const int car = SavedProgress::car_no();
    // num is the picker's position and car the stored number. Either one being locked stops the
    // start, and the message names num when both are.
    if (tractor_locked(num) || tractor_locked(car)) {
        engine::log::error("PlayGame: tractor " + std::to_string(tractor_locked(num) ? num : car) +
                           " is locked");
        return;
    }
    show(VechilePannel, false);
    show(Tractor1, false);
    start_routine("Loadding", Loadding());
}

// Puts the loading overlay and an ad call over the menu without leaving the scene.
void levelSelection::AdShow() { start_routine("LoaddingAD", LoaddingAD()); }

// The level and the tractor are already stored, so the gameplay scene needs
// nothing else from here; the overlay stays until the scene goes.
engine::Routine levelSelection::Loadding() {
    engine::log::info("Loading");
    show(loding, true);
    ad_call("ShowBottomRightLargeBanner");
    co_await engine::wait_seconds(1);
    ad_call("ShowInterstitial");
    co_await engine::wait_seconds(2);
    ad_call("HideBottomRightLargeBanner");
    engine::log::info("loading main scene");
    engine::scenes::load(SceneNames::kGameplay);
}

engine::Routine levelSelection::LoaddingAD() {
    engine::log::info("Loading");
    show(loding, true);
    co_await engine::wait_seconds(0.5);
    ad_call("ShowInterstitial");
    co_await engine::wait_seconds(1);
    show(loding, false);
}

engine::Routine levelSelection::LoaddingAD2() {
    engine::log::info("Loading");
    show(loding, true);
    co_await engine::wait_seconds(0.5);
    ad_call("ShowInterstitial");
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
    t.field("levelsel", &levelSelection::levelsel).required();
    t.field("SoundOn", &levelSelection::SoundOn);
    t.field("SoundOff", &levelSelection::SoundOff);
    t.field("loding", &levelSelection::loding);
    t.field("Tractor1", &levelSelection::Tractor1);
    t.field("Tractor2", &levelSelection::Tractor2);
    t.field("Tractor3", &levelSelection::Tractor3);
    t.field("Next", &levelSelection::Next);
    t.field("Back", &levelSelection::Back);
    t.field("VechilePannel", &levelSelection::VechilePannel).required();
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
    t.field("MoreTractors", &levelSelection::MoreTractors);
    t.field("MoreLocks", &levelSelection::MoreLocks);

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
