#pragma once
// What one running engine shares with the code it runs: the services that are
// current and the state its subsystems keep for its lifetime (drive inputs,
// control mode, listener volume, render settings, screen size, the quit flag,
// random numbers...). The Engine owns one: a new engine starts from defaults,
// and when it goes the context before it is current again, so no state leaks
// from one engine (or test) into the next. Code that runs without an engine
// uses one context kept for the process.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class World;
class Engine;
class Services;
struct Clock;
class SettingsStore;
class GlRenderService;
namespace physics {
class BulletWorld;
}
namespace audio {
class AudioBackend;
}

class EngineContext {
public:
    EngineContext();   // becomes the current context
    ~EngineContext();  // the one current before it is current again
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    static EngineContext& current();

    World* world = nullptr;
    Engine* engine = nullptr;
    Services* services = nullptr;  // the engine's
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    physics::BulletWorld* physics = nullptr;
    GlRenderService* render = nullptr;  // the open window's renderer
    audio::AudioBackend* audio = nullptr;

    // A subsystem's own state, made with its defaults on first use and freed
    // with the context (the last made goes first).
    template <class T>
    T& state();

private:
    struct ProcessTag {};
    explicit EngineContext(ProcessTag) {}
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder : Slot {
        T value{};
    };
    static std::size_t next_slot();
    template <class T>
    static std::size_t slot_of() {
        static const std::size_t id = next_slot();
        return id;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::size_t> made_;  // slot numbers in the order they were made
    EngineContext* previous_ = nullptr;
};

template <class T>
T& EngineContext::state() {
    const std::size_t id = slot_of<T>();
    if (id >= slots_.size()) slots_.resize(id + 1);
    if (!slots_[id]) {
        slots_[id] = std::make_unique<Holder<T>>();
        made_.push_back(id);
    }
    return static_cast<Holder<T>*>(slots_[id].get())->value;
}

}  // namespace engine
