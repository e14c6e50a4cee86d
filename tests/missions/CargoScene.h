/*
 * Builds a small scene in code and wires its objects into GamePlay1's public fields, so that a
 * test can play one cargo level without the game's own assets. start_level does it all: it builds,
 * wakes the scene and runs one frame. A test that needs other field values calls build, changes
 * them through gp and then calls play. Playing hands the scene over to the world, so reset_scene
 * has to make a new one before build is used again.
 */
#pragma once
// A cargo level for GamePlay1: level roots, mission groups, cargo and
// cargo-level objects, start poses, a "CheckPoints" chain, panels, labels,
// cameras and the day and night skyboxes.
#include <memory>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "missions/GamePlay1.h"
#include "platform/assets/Material.h"

namespace mtest {

// Sizes the per-level lists and SetLevelTime, so a level given to build needs to lie in 0 to 19 to
// have its entries.
inline constexpr int kCargoLevels = 20;

class CargoFixture : public MissionFixture {
protected:
    // Null until build runs. The scene's objects own their components, and the pointers here are
    // borrowed.
    GamePlay1* gp = nullptr;
    GameObject* tractor = nullptr;
    std::vector<GameObject*> points, levels, missions, cargo, cargo_level, starts;
    GameObject *arrow = nullptr, *instruction = nullptr, *complete_panel = nullptr, *next_btn = nullptr,
               *fail_panel = nullptr, *ad_load = nullptr, *rain = nullptr, *drive_camera = nullptr,
               *camera1 = nullptr, *camera2 = nullptr, *park_camera = nullptr;
    engine::Text *timer = nullptr, *check_text = nullptr, *ins_text = nullptr;
    // Two separate materials, so a test can tell by pointer which skybox was chosen.
    std::shared_ptr<engine::Material> night = material("night");
    std::shared_ptr<engine::Material> day = material("day");
    const engine::Color night_color{0.1f, 0.1f, 0.2f, 1};
    const engine::Color day_color{0.9f, 0.9f, 0.8f, 1};

    void reset_scene() {
        scene = eng.world().new_scene("Gameplay");
        // build appends to these lists. Left uncleared, a second build would give 40 levels, with
        // the old scene's objects first.
        points.clear(), levels.clear(), missions.clear(), cargo.clear(), cargo_level.clear(), starts.clear();
    }

    void build(int level, const std::vector<std::string>& tags, int limit = 60) {
        // Written before the scene is played, so the values are in place when its scripts wake.
        engine::settings::set_int("Level", level);
        engine::settings::set_float("Sound", 1.0f);
        // High above the points at y 0, so no trigger is touched at the start. It doubles as the
        // fixture's player, which is what drive_into moves.
        tractor = body("Tractor", {0, 500, 0}, "Player");
        player = tractor;
        auto* source = tractor->add_component<engine::AudioSource>();
        GameObject* chain = make("CheckPoints");
        for (size_t k = 0; k < tags.size(); ++k) {
            std::string name = k == 0 ? "P1" : std::string("P").append(std::to_string(k + 1));
            // Tags a, b, c give P1, P2 and P3 at x 10, 20 and 30, with P1 alone active. The 2 m
            // volumes stand 10 m apart, so the tractor touches one at a time.
            points.push_back(trigger(name, tags[k], {10.0f * (k + 1), 0, 0}, chain, k == 0));
        }
        for (int k = 0; k < kCargoLevels; ++k) {
            // The third argument is the active flag, so the chosen level and those before it start
            // hidden and the later ones shown: for level 3, Level0 to Level3 are off and Level4 to
            // Level19 on.
            levels.push_back(make("Level" + std::to_string(k), nullptr, k > level));
            cargo.push_back(make("Cargo" + std::to_string(k), nullptr, false));
            cargo_level.push_back(make("CargoLevel" + std::to_string(k)));
            starts.push_back(make("Start" + std::to_string(k)));
            // Each start has its own x, so the tractor's position tells which was used: level 3
            // starts at (-15, 200, 3).
            starts.back()->set_position({-5.0f * k, 200, 3});
        }
        for (int k = 0; k < 3; ++k) missions.push_back(make("Mission" + std::to_string(k), nullptr, false));
        arrow = make("Arrow");
        instruction = make("InstructionPanel");
        complete_panel = panel("LevelCompletePanel");
        // Active itself, but not in the hierarchy until its hidden parent panel is shown.
        next_btn = make("NextBtn", complete_panel);
        next_btn->add_component<engine::Button>();
        fail_panel = panel("LevelFailPanel");
        ad_load = panel("AdLoad");
        rain = panel("RainParticles");
        drive_camera = make("DriveCamera");
        camera1 = make("Camera1", nullptr, false);
        camera2 = make("Camera2", nullptr, false);
        park_camera = make("ParkCamera", nullptr, false);
        timer = label("TimerText", "TIME");
        check_text = label("CheckText");
        ins_text = label("InsText", "scene text");

        // The scene is not yet live, so the fields below can be filled before play wakes the
        // component.
        gp = tractor->add_component<GamePlay1>();
        gp->LevelCompletePanel = complete_panel->ref();
        gp->LevelFailPanel = fail_panel->ref();
        gp->NextBtn = next_btn->ref();
        gp->InstructionPanel = instruction->ref();
        gp->RainParticles = rain->ref();
        gp->AdLoad = ad_load->ref();
        gp->TimerText = ref(timer);
        gp->CheckText = ref(check_text);
        gp->InsText = ref(ins_text);
        gp->Mission = refs(missions);
        gp->Level = refs(levels);
        gp->Cargo = refs(cargo);
        gp->CargoLevel = refs(cargo_level);
        // The same limit for all levels, so a test need not care which entry is read.
        gp->SetLevelTime.assign(kCargoLevels, limit);
        gp->PlayerStartingPoint = refs(starts);
        gp->Arrow = arrow->ref();
        gp->DriveCamera = drive_camera->ref();
        gp->Camera1 = camera1->ref();
        gp->Camera2 = camera2->ref();
        gp->ParkCamera = park_camera->ref();
        gp->CpSound = clip("checkpoint");
        gp->Source = ref(source);
        gp->Night1 = night;
        gp->Day = day;
        gp->NightColor = night_color;
        gp->DayColor = day_color;
    }

    void start_level(int level, const std::vector<std::string>& tags, int limit = 60) {
        build(level, tags, limit);
        play();
        // The first frame gives the woken scripts an update before the test looks at them.
        frames(1);
    }
    // Needs build to have run, and holds only when the body is both kinematic and frozen.
    bool frozen() const {
        auto* rb = tractor->get_component<engine::RigidBody>();
        return rb->is_kinematic && rb->frozen();
    }
};

}  // namespace mtest
