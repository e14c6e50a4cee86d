#pragma once
// Checkpoint mission controller on the player's tractor: sets the level up
// from saved progress, guides with the arrow, counts points, runs the
// countdown and plays the completion and failure sequences.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Material.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class GamePlay : public engine::Behaviour {
public:
    using Obj = engine::Ref<engine::GameObject>;
    using Objs = std::vector<Obj>;

    int num = 0;
    Obj LevelCompletePanel;
    Obj GameOverPanel;
    Obj NextBtn;
    Obj InstructionPanel;
    Obj RainParticles;
    Obj Camera;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Text> CheckText;
    engine::Ref<engine::Text> InsText;
    Objs JoinCars;
    Objs Level;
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
    Obj ster;
    Obj tillt;
    std::shared_ptr<engine::Material> RainyskyBox;
    std::shared_ptr<engine::Material> ShinyskyBox;
    Obj Directlght;
    Obj DriveCamera;
    Obj Camera1;
    Obj Camera2;
    int cam = 0;
    // Seconds spent in the parking zone so far, summed by trigger_stay.
    float time = 0.0f;
    Objs TruckSetPos;
    Obj TractorPerson;
    Obj CanvasThird;
    Obj CanvasDrive;
    Obj Humer;
    Obj join1;
    Obj join2;
    Obj CameraView;
    std::shared_ptr<engine::AudioClip> CpSound;
    engine::Ref<engine::AudioSource> Source;
    // Shared by all instances so that LevelComplete can set it without finding the controller.
    inline static bool StopCo = false;
    bool ArrowOn = true;
    // True until water fails the run. Despite its name, false means that failure has been taken.
    bool fail = true;
    bool complete = false;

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

    void start() override;
    void frame() override;
    void trigger_enter(engine::GameObject& other) override;
    void trigger_stay(engine::GameObject& other) override;
    void collision_enter(engine::GameObject& other) override;

    void SetLevel();
    void GetAllCheckpoints();
    engine::Routine PlayerWait();
    engine::Routine TimerCo();
    engine::Routine Complete();
    engine::Routine Failed();
    void OnLevelComplete();
    void OnGameOver();
    void CameraChange();
    void Steer();
    void Tilt();
    void InstExit();

private:
    void show_progress();
    // The limit on the timer from the first frame, before the count starts.
    void point_reached(engine::GameObject& point);
    void hiding_point_reached(engine::GameObject& point);
    void end_point_reached(engine::GameObject& point);
    void park(engine::GameObject& zone);
    void advance_after_arrow_hidden();
    void into_water();
    // LevelTime as it stood when start ended its lookup. It isn't registered because start always
    // derives it again.
    int countdown_limit_ = 0;
};
