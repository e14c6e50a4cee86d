#pragma once
// Cargo mission controller on the player's tractor: the twin of GamePlay with
// a day or night draw, mission groups and cargo, a countdown that runs from
// the start, a completion point, a parking zone and an outcome latch.
#include <memory>
#include <string>
#include <vector>

#include "missions/RunOutcome.h"
#include "platform/assets/Material.h"
#include "platform/audio/Audio.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class GamePlay1 : public engine::Behaviour {
public:
    using Obj = engine::Ref<engine::GameObject>;
    using Objs = std::vector<Obj>;

    int number = 0;
    Obj LevelCompletePanel;
    Obj LevelFailPanel;
    Obj NextBtn;
    Obj InstructionPanel;
    Obj RainParticles;
    Obj WinCamera;
    Obj SliderPanel;
    Obj BlackPanel;
    Obj AdLoad;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Text> CheckText;
    engine::Ref<engine::Text> InsText;
    Objs Mission;
    Objs Level;
    Objs Cargo;
    Objs CargoLevel;
    int LevelTime = 0;
    std::vector<int> SetLevelTime;
    int LevelCheck = 0;
    Objs PlayerStartingPoint;
    Objs CheckPoint;
    int i = 0;
    int TotalCheckPoints = 0;
    Obj CPs;
    int counter = 0;
    int count = 0;
    Obj target;
    Obj Arrow;
    std::shared_ptr<engine::Material> RainyskyBox;
    std::shared_ptr<engine::Material> ShinyskyBox;
    Obj Directlght;
    Obj DriveCamera;
    Obj Camera1;
    Obj Camera2;
    Obj ParkCamera;
    Obj Door;
    int cam = 0;
    float time = 0.0f;
    bool insideFlag = true;
    bool insideFlag2 = true;
    bool BusPark = true;
    // Separate from GamePlay::StopCo, so setting one doesn't stop the other controller's
    // countdown.
    inline static bool StopCo = false;
    bool ArrowOn = true;
    engine::Ref<engine::Slider> SliderGame;
    // Set by SetLevel on even levels only. Odd levels leave the earlier value.
    int CargoNum = 0;
    bool GameplayFail = false;
    bool GameplayComplete = false;
    // True while the run may still end. Any ending clears it, success included, so false doesn't
    // mean that the run failed.
    bool fail = true;
    // True until the completion point has been touched.
    bool x = true;
    std::shared_ptr<engine::AudioClip> CpSound;
    engine::Ref<engine::AudioSource> Source;
    // Empty once the scene that held the controller is gone.
    inline static engine::Ref<GamePlay1> ins;
    std::shared_ptr<engine::Material> Night1;
    std::shared_ptr<engine::Material> Day;
    engine::Color NightColor;
    engine::Color DayColor;

    // Fields that no scene sets and no code reads, kept so a scene may still set them.
    Obj PlayPanel;
    Obj SnowParticles;
    Obj StromPartical;
    Obj WinPartical;
    Obj Dust;
    int Checkpoint = 0;
    int j = 0;
    int PickdPoints = 0;
    int TotalChilds = 0;
    Obj Child;
    engine::Ref<engine::AudioSource> WindAndSnowSfx;
    engine::Ref<engine::AudioSource> RainStormSfx;
    engine::Ref<engine::AudioSource> DesertSfx;
    inline static bool Inside = false;

    void wake() override;
    void start() override;
    void frame() override;
    void trigger_enter(engine::GameObject& other) override;
    void trigger_stay(engine::GameObject& other) override;
    void collision_enter(engine::GameObject& other) override;

    void GetAllCheckpoints();
    // Takes the zone as a Ref because the caller destroys it right after starting the routine.
    engine::Routine Fadded(Obj col);
    engine::Routine TimerCo();
    engine::Routine Complete();
    engine::Routine Failed();
    void OnLevelComplete();
    void OnGameComplete();
    void OnGameOver();
    // Starts the failure sequence when it decides the run (see RunOutcome).
    void fail_for(RunOutcome::Reason reason);
    void SetLevel();
    void SetLevelNumber();
    void CameraChange();
    void InstExit();

private:
    void draw_day_or_night();
    void activate_mission_group();
    void show_progress();
    // The limit on the timer from the first frame, before the count starts.
    void point_reached(engine::GameObject& point);
    // Clears both x and fail, so it must not run before the tractor has really reached the
    // completion point.
    void completion_point_reached(engine::GameObject& point);
    void into_water();
    // Precondition: decide has already returned true for this run.
    void complete_now();
    // The full limit for this level, kept because LevelTime itself shrinks.
    int countdown_limit_ = 0;
};
