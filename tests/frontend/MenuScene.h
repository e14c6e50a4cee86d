/*
 * Creates the objects that a levelSelection behaviour works on, keeps pointers to them in
 * MenuObjects for the tests, and gives the behaviour references to the same objects. build_menu()
 * leaves the scene asleep, so a test can still change objects, fields or the store before play()
 * wakes it. start_menu() does the build, the wake-up and the first frame in one go. Operations
 * then go through op() to the behaviour built last. Each build overwrites the pointers, so none
 * may be kept from one menu to the next.
 */
#pragma once
// A menu scene built in code the way the game's menu file lays it out: the
// main menu shown; mission panel, level list and vehicle panel hidden; page
// one shown; a row of level buttons, each with a lock marker as first child.
#include <memory>
#include <string>
#include <vector>

#include "FrontFixture.h"
#include "frontend/levelSelection.h"
#include "platform/ui/Button.h"

namespace ftest {

struct MenuObjects {
    GameObject *main, *mission, *levelsel, *SoundOn, *SoundOff, *loding;
    GameObject *Tractor1, *Tractor2, *Tractor3, *Next, *Back, *VechilePannel, *LockedButton, *LockedButton2;
    GameObject *Lnext1, *Lnext2, *Lback1, *Lback2, *one, *two, *three;
    std::vector<GameObject*> buttons;
    levelSelection* sel = nullptr;

    // The index is not checked; j must be below the n given to build_menu().
    engine::Button* button(size_t j) const { return buttons[j]->get_component<engine::Button>(); }
    // The marker is the only child build_menu() gives a button, so it is child 0.
    GameObject* lock(size_t j) const { return buttons[j]->child(0); }
};

class MenuFixture : public FrontFixture {
protected:
    MenuObjects m{};

    // Builds the menu scene with n level buttons; play() starts it.
    void build_menu(size_t n = 14) {
        // Lower case, unlike the "Main" of the scene file, so scene_name() tells this built menu
        // from a loaded one.
        build("main");
        GameObject* menu = make("Menu");
        m.main = make("MainMenu");
        m.mission = make("MissionPanel", false);
        m.levelsel = make("LevelList", false);
        m.SoundOn = make("SoundOn");
        m.SoundOff = make("SoundOff", false);
        m.loding = make("Loading", false);
        m.VechilePannel = make("VehiclePanel", false);
        m.Tractor1 = make("Tractor1", false);
        m.Tractor2 = make("Tractor2", false);
        m.Tractor3 = make("Tractor3", false);
        // Next sits under a hidden panel but counts as shown in the tests: shown() reads an
        // object's own flag and ignores its parents.
        m.Next = make("Next", true, m.VechilePannel);
        m.Back = make("Back", false, m.VechilePannel);
        m.LockedButton = make("Locked", false, m.VechilePannel);
        m.LockedButton2 = make("Locked2", false, m.VechilePannel);
        m.one = make("PageOne", true, m.levelsel);
        m.two = make("PageTwo", false, m.levelsel);
        m.three = make("PageThree", false, m.levelsel);
        m.Lnext1 = make("Lnext1", true, m.levelsel);
        m.Lnext2 = make("Lnext2", false, m.levelsel);
        m.Lback1 = make("Lback1", false, m.levelsel);
        m.Lback2 = make("Lback2", false, m.levelsel);
        // A test may build several menus; without this the old scene's buttons would stay in front
        // of the new ones.
        m.buttons.clear();
        for (size_t j = 0; j < n; ++j) {
            GameObject* b = make("Level" + std::to_string(j), true, m.one);
            b->add_component<engine::Button>();
            make("Lock", true, b);
            m.buttons.push_back(b);
        }

        auto* s = menu->add_component<levelSelection>();
        s->main = m.main->ref();
        s->mission = m.mission->ref();
        s->levelsel = m.levelsel->ref();
        s->SoundOn = m.SoundOn->ref();
        s->SoundOff = m.SoundOff->ref();
        s->loding = m.loding->ref();
        s->Tractor1 = m.Tractor1->ref();
        s->Tractor2 = m.Tractor2->ref();
        s->Tractor3 = m.Tractor3->ref();
        s->Next = m.Next->ref();
        s->Back = m.Back->ref();
        s->VechilePannel = m.VechilePannel->ref();
        s->LockedButton = m.LockedButton->ref();
        s->LockedButton2 = m.LockedButton2->ref();
        s->Lnext1 = m.Lnext1->ref();
        s->Lnext2 = m.Lnext2->ref();
        s->Lback1 = m.Lback1->ref();
        s->Lback2 = m.Lback2->ref();
        s->one = m.one->ref();
        s->two = m.two->ref();
        s->three = m.three->ref();
        // Same order as m.buttons, so position j means the same button in the behaviour and in the
        // tests.
        for (GameObject* b : m.buttons) s->b.push_back(b->ref());
        m.sel = s;
    }

    // Builds, wakes and runs the first frame.
    levelSelection& start_menu(size_t n = 14) {
        build_menu(n);
        play();
        frames(1);
        return *m.sel;
    }
    // Needs a built menu, since m.sel is null until build_menu() has run.
    void op(const std::string& name, const engine::Value& arg = {}) { call(*m.sel, name, arg); }
};

}  // namespace ftest
