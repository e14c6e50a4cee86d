/*
 * Sets up a scene for GamePlay and leaves its objects within a test's reach through protected
 * members. The level and sound settings are stored first, then the tractor, the chain and the
 * per-level poses are made, and the component comes last with references to them all. Nothing
 * plays until start_level or the test itself calls play, which leaves room to change gp after
 * build. A repeated build in one test needs reset_scene first, or the lists would keep entries of
 * the old scene.
 */
#pragma once
// A checkpoint level for GamePlay: 14 level roots and start and parking
// poses, a "CheckPoints" chain of trigger volumes ("P1" first), panels,
// labels, cameras and link objects.
#include <memory>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "missions/GamePlay.h"
#include "platform/render/Animation.h"

namespace mtest {

// Levels run from 0 to 13, and the roots, start poses, parking poses and time limits all have this
// length.
inline constexpr int kLevels = 14;

// Valid after build; until then the pointers are null and the lists empty. The members refer to
// objects of the scene and do not own them.
class CheckpointFixture : public MissionFixture {
protected:
    GamePlay* gp = nullptr;
    GameObject* tractor = nullptr;
    std::vector<GameObject*> points;
    std::vector<GameObject*> levels;
    std::vector<GameObject*> starts;
    std::vector<GameObject*> parking_poses;
    std::vector<GameObject*> join_cars;
    GameObject *arrow = nullptr, *instruction = nullptr, *complete_panel = nullptr, *next_btn = nullptr,
               *game_over = nullptr, *camera_view = nullptr, *join1 = nullptr, *join2 = nullptr,
               *drive_camera = nullptr, *camera1 = nullptr, *camera2 = nullptr, *ster = nullptr,
               *tillt = nullptr;
    engine::Text *timer = nullptr, *check_text = nullptr, *ins_text = nullptr;
    engine::AudioSource* source = nullptr;

    // Has to clear every list that build appends to, so a new list member needs its own clear
    // here. With one left out, index 0 would still name an object of the former scene.
    void reset_scene() {
        scene = eng.world().new_scene("Gameplay");
        points.clear(), levels.clear(), starts.clear(), parking_poses.clear(), join_cars.clear();
    }

    // Points along +x, 10 m apart; the tags say what each point is.
    void build(int level, const std::vector<std::string>& tags, int limit = 60) {
        engine::settings::set_int("Level", level);
        engine::settings::set_float("Sound", 0.5f);
        tractor = body("Tractor", {0, 500, 0}, "Player");
        player = tractor;
        // Kept as a member, so a test can look at the same audio source that gp->Source refers to.
        source = tractor->add_component<engine::AudioSource>();
        GameObject* chain = make("CheckPoints");
        for (size_t k = 0; k < tags.size(); ++k) {
            // The chain counts from 1 while the list counts from 0: points[0] is P1 and points[2]
            // is P3.
            std::string name = k == 0 ? "P1" : std::string("P").append(std::to_string(k + 1));
            points.push_back(trigger(name, tags[k], {10.0f * (k + 1), 0, 0}, chain, k == 0));
        }
        for (int k = 0; k < kLevels; ++k) {
            // Every root gets the same flag whatever the level, so a difference between roots
            // later on comes from the run.
            levels.push_back(make("Level" + std::to_string(k), nullptr, true));
            starts.push_back(make("Start" + std::to_string(k)));
            starts.back()->set_position({-5.0f * k, 200, 3});
            // Position and heading both vary with the level: start 3 is at (-15, 200, 3) and faces
            // 30 degrees, so a test can check that both were taken from the right pose.
            starts.back()->set_euler_angles({0, 10.0f * k, 0});
            parking_poses.push_back(make("Park" + std::to_string(k)));
            // Parking poses lie at height 300 and starts at 200, so the tractor's height alone
            // shows which kind of pose it was put on. Park 3 is at (21, 300, -4).
            parking_poses.back()->set_position({7.0f * k, 300, -4});
            parking_poses.back()->set_euler_angles({0, 90, 0});
        }
        // Seven cars and not kLevels: this list is shorter than the per-level ones, so not every
        // level number is a valid index into it.
        for (int k = 0; k < 7; ++k) join_cars.push_back(make("Car" + std::to_string(k), nullptr, false));
        arrow = make("Arrow");
        instruction = panel("InstructionPanel");
        complete_panel = panel("LevelCompletePanel");
        next_btn = make("NextBtn", complete_panel);
        next_btn->add_component<engine::Button>();
        game_over = panel("GameOverPanel");
        camera_view = panel("CameraView");
        join1 = make("join1");
        // The animations on join1 and on its child Link both begin disabled, so one found enabled
        // later was switched on during the run. Having one on each lets a test tell the parent
        // from the child.
        join1->add_component<engine::Animation>()->set_enabled(false);
        make("Link", join1)->add_component<engine::Animation>()->set_enabled(false);
        join2 = make("join2", nullptr, false);
        drive_camera = make("DriveCamera");
        camera1 = make("Camera1", nullptr, false);
        camera2 = make("Camera2", nullptr, false);
        ster = make("ster");
        tillt = make("tillt", nullptr, false);
        timer = label("TimerText", "TIME");
        check_text = label("CheckText");
        ins_text = label("InsText", "scene text");

        // Comes after every object above, since the fields are filled with references to them; an
        // object added to the scene later needs its reference set here too.
        gp = tractor->add_component<GamePlay>();
        gp->LevelCompletePanel = complete_panel->ref();
        gp->GameOverPanel = game_over->ref();
        gp->NextBtn = next_btn->ref();
        gp->InstructionPanel = instruction->ref();
        gp->TimerText = ref(timer);
        gp->CheckText = ref(check_text);
        gp->InsText = ref(ins_text);
        gp->JoinCars = refs(join_cars);
        gp->Level = refs(levels);
        // One limit for all the levels, so a test can change level without working out another
        // time.
        gp->SetLevelTime.assign(kLevels, limit);
        gp->PlayerStartingPoint = refs(starts);
        gp->Arrow = arrow->ref();
        gp->ster = ster->ref();
        gp->tillt = tillt->ref();
        gp->DriveCamera = drive_camera->ref();
        gp->Camera1 = camera1->ref();
        gp->Camera2 = camera2->ref();
        gp->TruckSetPos = refs(parking_poses);
        gp->join1 = join1->ref();
        gp->join2 = join2->ref();
        gp->CameraView = camera_view->ref();
        gp->CpSound = clip("checkpoint");
        gp->Source = ref(source);
    }

    // Builds, plays and lets the start-up run.
    void start_level(int level, const std::vector<std::string>& tags, int limit = 60) {
        build(level, tags, limit);
        play();
        frames(1);
    }
    // Asks for both conditions, so a body that is kinematic but not frozen gives false. The
    // RigidBody is used without a null check and must exist, which holds once build has made the
    // tractor.
    bool frozen() const {
        auto* rb = tractor->get_component<engine::RigidBody>();
        return rb->is_kinematic && rb->frozen();
    }
};

}  // namespace mtest
