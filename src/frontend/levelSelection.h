#pragma once
// The menu controller: start-up (time scale, banners, sound, level locks,
// the direct return to the level list), the panels, the page switcher, the
// sound toggle, the vehicle picker and the loading routines before a mission.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Material.h"
#include "platform/audio/Audio.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class levelSelection : public engine::Behaviour {
public:
    using Obj = engine::Ref<engine::GameObject>;

    Obj main;
    Obj mission;
    Obj levelsel;
    Obj SoundOn;
    Obj SoundOff;
    Obj loding;
    Obj Tractor1;
    Obj Tractor2;
    Obj Tractor3;
    Obj Next;
    Obj Back;
    Obj VechilePannel;
    Obj LockedButton;
    Obj LockedButton2;
    Obj Lnext1;
    Obj Lnext2;
    Obj Lback1;
    Obj Lback2;
    Obj one;
    Obj two;
    Obj three;
    std::vector<Obj> b;
    engine::Ref<engine::AudioSource> aud;
    std::shared_ptr<engine::AudioClip> clip;
    int num = 0;
    std::shared_ptr<engine::Material> Tractor1_M;
    std::vector<std::shared_ptr<engine::Texture>> Tractor1_T;
    // The picker's tractors and locks past the third, one per added row of
    // the content table.
    std::vector<Obj> MoreTractors;
    std::vector<Obj> MoreLocks;

    // Menu start: the first phase when the object is created, the second just
    // before its first frame.
    void wake() override;
    void start() override;

    void ActiveMissionFromMain();
    void ActiveLevelFromMain();
    void BackToMissionFromLevel();
    void BackMainFromMission();
    void BackMainFromLevel();
    void setlevel(int level);
    void SetSound();
    void Sound(float volume);
    void PlayAudio();
    void OpenUrl(std::string link);
    void Quit();

    // Page switcher.
    void Back1();
    void Back2();
    void next2();

    // Vehicle picker.
    void NextCar();
    void BackCar();
    void BackVechile();
    void SetTractorTexture(int index);

    void PlayGame();
    void AdShow();
    // Each returns a new routine bound to this controller; nothing happens
    // until it is started.
    engine::Routine Loadding();
    engine::Routine LoaddingAD();
    engine::Routine LoaddingAD2();

private:
    void lock_level_buttons();
    void set_up_sound();
    void unlock_level_buttons();
    void show_sound_state(bool on);
    // The picker on tractor `car` alone, with its arrows and lock, stored.
    void show_car(int car);
    // Puts paint `index` on the starter tractor; false (one error line) when
    // there is no such texture or no material.
    bool apply_paint(int index);
    static bool tractor_locked(int position);
    const Obj& picker_tractor(int position) const;
    const Obj& picker_lock(int position) const;
};
