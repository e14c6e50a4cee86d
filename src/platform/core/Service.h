#pragma once
// A service of the engine (physics, render, audio, input, ads) and the list
// one engine keeps of them. Code below the engine finds a service through the
// current context, never through the engine itself.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/EngineContext.h"

namespace engine {

class Service {
public:
    virtual ~Service() = default;
    virtual void begin_frame() {}
    virtual void fixed_step(double /*dt*/) {}
    virtual void end_frame() {}
    // Around a scene change: the old scene's objects are about to go / the
    // new scene's objects have woken.
    virtual void before_scene_change() {}
    virtual void after_scene_change() {}
};

// Called in the order added and destroyed in the reverse; the list owns them.
class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { clear(); }

    template <class T>
    T* add(std::unique_ptr<T> s) {
        T* raw = s.get();
        list_.push_back(std::move(s));
        cache_.clear();
        return raw;
    }
    // The first service that is a T; the answer is kept until a service is added.
    template <class T>
    T* find() {
        const std::size_t slot = slot_of<T>();
        if (slot >= cache_.size()) cache_.resize(slot + 1);
        Cached& c = cache_[slot];
        if (!c.known) {
            c.found = nullptr;
            for (auto& s : list_)
                if (auto* t = dynamic_cast<T*>(s.get())) {
                    c.found = t;
                    break;
                }
            c.known = true;
        }
        return static_cast<T*>(c.found);
    }
    // Last added first: a service may use those added before it (the sound
    // device, still opening on its thread, beside the window's SDL); one that
    // looks others up as it goes finds only those still there.
    void clear();

    auto begin() { return list_.begin(); }
    auto end() { return list_.end(); }

private:
    // find<T>() answers by a small number per T: the loop's services ask every frame.
    struct Cached {
        bool known = false;
        void* found = nullptr;  // a T*
    };
    template <class T>
    static std::size_t slot_of() {
        static const std::size_t slot = next_slot_++;
        return slot;
    }
    inline static std::size_t next_slot_ = 0;
    std::vector<std::unique_ptr<Service>> list_;
    std::vector<Cached> cache_;
};

// The current engine's first service that is a T; null when no engine runs.
template <class T>
T* current_service() {
    Services* s = EngineContext::current().services;
    return s ? s->find<T>() : nullptr;
}

}  // namespace engine
