#pragma once
// A headless engine for the loading, menu and gameplay behaviours: an
// in-memory store, optional ad manager on the simulated network, and tiny
// "Main" and "Gameplay" scene files so scene changes can be seen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ads/AdsScript.h"
#include "controls/PauseGame.h"
#include "platform/ads/AdsService.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"

namespace ftest {

using engine::GameObject;

inline constexpr double kFrame = 1.0 / 60.0;

// Scene files the behaviours load by name: "Main" (the menu) and "Gameplay".
inline std::string target_scene_dir() {
    // ctest runs the cases in parallel processes: one folder per process.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("frontend_targets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "main.json") << R"({ "scene": "Main", "objects": [ { "name": "MenuMark" } ] })";
    std::ofstream(dir / "gameplay.json")
        << R"({ "scene": "Gameplay", "objects": [ { "name": "PlayMark" } ] })";
    return dir.string();
}

inline engine::EngineOptions options() {
    engine::EngineOptions o;
    o.log_to_stderr = false;
    o.seeded = true;
    o.seed = 1;
    o.scene_dirs = {target_scene_dir()};
    return o;
}

class FrontFixture : public test::EngineFixture {
protected:
    FrontFixture() : EngineFixture(options()) {}
    engine::ads::AdsService* ads = nullptr;
    std::unique_ptr<engine::Scene> scene;

    // The ad manager as the loading scene has it, with the two menu banners
    // requested; frames until its ads have loaded.
    void start_ad_manager(bool enable_ads = true) {
        ads = eng.add_service(engine::ads::make_ads_service({}));
        auto loading = eng.world().new_scene("loading");
        auto* manager = loading->create("AdsManager")->add_component<AdsScript>();
        manager->EnableAds = enable_ads;
        manager->isTest = true;
        manager->Req_TopRightBanner = true;
        manager->Req_BottomRightLargeBanner = true;
        eng.world().activate_scene(std::move(loading));
        eng.run_frames(40);
    }
    std::string banner(const char* position) const { return ads ? ads->banner_state(position) : "no ads"; }
    std::string interstitial() const { return ads ? ads->interstitial_state() : "no ads"; }

    // A scene to build; play() makes it the live one (its objects wake).
    engine::Scene& build(const std::string& name) {
        scene = eng.world().new_scene(name);
        return *scene;
    }
    GameObject* make(const std::string& name, bool active = true, GameObject* parent = nullptr) {
        GameObject* o = scene->create(name, parent);
        o->set_active(active);
        return o;
    }
    void play() { eng.world().activate_scene(std::move(scene)); }

    void frames(long n) { eng.run_frames(n); }
    void seconds(double s) { eng.run_frames(std::lround(s / kFrame)); }
    // Game seconds from now until done() holds, or -1 after max_seconds.
    double seconds_until(const std::function<bool()>& done, double max_seconds) {
        const double t0 = engine::time::game_time();
        while (!done()) {
            if (engine::time::game_time() - t0 > max_seconds) return -1;
            eng.step_frame(kFrame);
        }
        return engine::time::game_time() - t0;
    }
    static std::string scene_name() { return engine::scenes::current_name(); }

    // Operations by their registered names, as the scenes' controls reach them.
    static void call(engine::Component& c, const std::string& op, const engine::Value& arg = {}) {
        const engine::TypeInfo* type = engine::Registry::instance().find(typeid(c));
        ASSERT_NE(type, nullptr);
        const engine::OperationInfo* info = type->op(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(c, arg);
    }

    static int logged(const std::string& line) {
        auto& l = engine::log::lines();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }
    static bool shown(const GameObject* o) { return o->active_self(); }
};

// A timed step lands in the frame its wait ends in (1/60 s frames).
inline void expect_at(double measured, double expected) {
    EXPECT_GE(measured, expected - 1e-6) << "expected at " << expected << " s";
    EXPECT_LE(measured, expected + 2 * kFrame + 1e-6) << "expected at " << expected << " s";
}

}  // namespace ftest
