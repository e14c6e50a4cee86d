#pragma once
// A small engine with the simulated ad network and one ad manager on an
// object of a "loading" scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ads/AdsScript.h"
#include "platform/ads/AdsService.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/settings/Settings.h"

namespace test {

struct AdsFixture : EngineFixture {
    engine::ads::AdsService* ads = nullptr;
    AdsScript* script = nullptr;

    // Frames until every load of the default 0.5 s delay has completed.
    static constexpr long kLoadFrames = 40;

    // Builds the ad manager; `configure` sets its scene fields before it wakes.
    AdsScript& start(const std::function<void(AdsScript&)>& configure, engine::ads::AdsConfig cfg = {}) {
        ads = eng.add_service(engine::ads::make_ads_service(cfg));
        auto scene = eng.world().new_scene("loading");
        auto* obj = scene->create("AdsManager");
        script = obj->add_component<AdsScript>();
        script->EnableAds = true;
        configure(*script);
        eng.world().activate_scene(std::move(scene));
        return *script;
    }
    void frames(long n) { eng.run_frames(n); }

    // Operations and fields by their registered names, as scenes and scripts reach them.
    void call(const std::string& op) {
        auto* info = engine::Registry::instance().find("AdsScript")->op(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(*script, {});
    }
    std::string field(const std::string& name) {
        auto* f = engine::Registry::instance().find("AdsScript")->field(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f->get(*script).as<std::string>() : "";
    }

    static long count(const std::string& line) {
        auto& l = engine::log::lines();
        return std::count(l.begin(), l.end(), line);
    }
    static std::vector<std::string> lines_with(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& l : engine::log::lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace test
