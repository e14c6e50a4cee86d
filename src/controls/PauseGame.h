#pragma once
// The pause menu of the gameplay scene: pause and resume, restart, home and
// next level through the menu, the cycle of driving-control modes and two
// small animations.
#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class PauseGame : public engine::Behaviour {
public:
    using Obj = engine::Ref<engine::GameObject>;

    Obj Paused;
    Obj ster;
    Obj tillt;
    Obj Both;
    Obj LoadingAd;
    Obj A1;
    Obj A2;
    Obj ThirdCanvas;
    // Set by Next; the menu reads and clears it when it starts.
    inline static bool IsNextLevelButtonClick = false;

    void start() override;
    void on_destroy() override;

    // The page or app was put away: a drive on pauses as its pause button
    // would (on foot, its own pause), without the pause's ads; a paused run
    // or one in its ending stays as it is.
    void PutAway();

    void PGame();
    void PGameThird();
    void RGame();
    void Reload();
    void Home();
    void Next();
    // Each returns a new routine bound to this behaviour.
    engine::Routine RelodAd();
    engine::Routine NextAd();
    void Steer();
    void Tilt();
    void BothWay();
    void A1_Active();
    void A2_Active();
    void OpenUrl(std::string link);

private:
    void pause_quietly();
    int put_away_handler_ = 0;
};
