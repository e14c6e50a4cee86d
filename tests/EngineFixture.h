#pragma once
// The base of every engine test: a fresh engine per case, whose context brings
// its own drive inputs, control mode, volume, screen size, pointers, quit flag
// and in-memory settings, with random numbers seeded (1 unless the options
// say otherwise). The class-wide fields of registered behaviours are at their
// registered values before the case and again after it; the log starts empty.
#include <gtest/gtest.h>

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

namespace test {

inline engine::EngineOptions seeded(engine::EngineOptions o) {
    if (!o.seeded) {
        o.seeded = true;
        o.seed = 1;
    }
    return o;
}

class EngineFixture : public ::testing::Test {
protected:
    explicit EngineFixture(engine::EngineOptions o = {}) : eng(seeded(std::move(o))) { engine::log::clear(); }
    ~EngineFixture() override { engine::Registry::instance().reset_class_fields(); }

private:
    struct FreshClassFields {
        FreshClassFields() { engine::Registry::instance().reset_class_fields(); }
    } fresh_;  // before the engine: its scenes wake with the registered values

protected:
    engine::Engine eng;
};

}  // namespace test
