/*
 * Gathers lifecycle calls from all probes in one list, as label and event, so that tests can
 * compare their order across objects. The list lives as long as the process, so a test has to
 * clear it first.
 */
#pragma once
// A behaviour that records its calls, for lifecycle and routine tests.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace test {

inline std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

class Probe : public engine::Behaviour {
public:
    std::string label = "p";
    int frames = 0;
    void wake() override { calls().push_back(label + ".wake"); }
    void start() override { calls().push_back(label + ".start"); }
    void on_enable() override { calls().push_back(label + ".enable"); }
    void on_disable() override { calls().push_back(label + ".disable"); }
    void frame() override {
        ++frames;
        // Later frames are only counted.
        if (frames == 1) calls().push_back(label + ".frame");
    }
};

}  // namespace test
