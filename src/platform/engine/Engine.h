#pragma once
// The engine: clock, world, settings, log and the services (physics, render,
// audio, input, ads), stepped one frame at a time.
//
// One frame, in this order:
//   1. services' begin_frame (the window pumps its events, input takes
//      them), pending starts
//   2. as many fixed steps as the scaled time needs, each: fixed_step of the
//      components, then services' fixed_step (physics step, then contact
//      reports: trigger enter, stay, exit, collision enter)
//   3. pending starts, frame of the components
//   4. timed routines whose waits are over
//   5. late frame of the components (cameras)
//   6. destroys asked for this frame
//   7. services' end_frame (render; NullRender draws nothing headless)
//   8. a scene load asked for this frame
// A headless run uses a fixed frame time of 1/60 s as fast as it can.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Service.h"
#include "platform/scene/World.h"
#include "platform/settings/Settings.h"
#include "platform/time/Clock.h"

namespace engine {

// The scene files found: (name, path) in order, and a line for each bad one.
struct SceneIndex {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> errors;
};

struct EngineOptions {
    bool headless = true;
    std::string data_dir;                  // user data: settings.db, tractor.log; empty = in memory
    std::set<std::string> grow_only_keys;  // settings that never go down on the file
    std::vector<std::string> scene_dirs;   // folders of scene files
    uint64_t seed = 0;
    bool seeded = false;
    bool log_to_stderr = true;
};

class Engine {
public:
    explicit Engine(EngineOptions opts = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& current();
    static bool has_current();

    const EngineOptions& options() const { return opts_; }
    bool headless() const { return opts_.headless; }
    World& world() { return *world_; }
    Clock& clock() { return clock_; }
    EngineContext& context() { return context_; }

    // Services are called in the order added and destroyed in the reverse.
    // The engine owns them.
    template <class T>
    T* add_service(std::unique_ptr<T> s) {
        return services_.add(std::move(s));
    }
    // The first service that is a T; the answer is kept until a service is added.
    template <class T>
    T* service() {
        return services_.find<T>();
    }

    // One frame of real_dt seconds (see the frame order above).
    void step_frame(double real_dt);
    // While set, a frame's time step is what this says for the loop's own
    // (a replay plays its recorded steps at any frame rate).
    void set_frame_time(std::function<double(double)> f) { frame_time_ = std::move(f); }
    // Whether a frame is being stepped now (after its time step is known).
    bool in_frame() const { return in_frame_; }
    // Headless frames at 1/60 s.
    void run_frames(long n);

    // Scene loading by name (letter case ignored), after the current frame.
    void request_scene(const std::string& name);
    bool scene_pending() const { return !pending_scene_.empty(); }
    // Loads at once; false (with one log line) when the scene is unknown or
    // its file is bad, and the current scene stays.
    bool load_scene_now(const std::string& name);
    bool load_scene_file(const std::string& path);
    // Scene files by name; an error line for each bad file and duplicate name.
    // The engine indexes its folders once as it is made, on a thread of its
    // own: the lines come with the first look-up of a scene.
    std::vector<std::string> scene_names() const;
    std::string first_scene() const;

private:
    bool activate(std::unique_ptr<Scene> s);
    void wait_for_index() const;
    void take_index(SceneIndex index) const;
    EngineContext context_;  // first in, last out: everything below reaches it
    EngineOptions opts_;
    Clock clock_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<World> world_;
    Services services_;
    std::string pending_scene_;
    std::function<double(double)> frame_time_;
    bool in_frame_ = false;
    mutable std::vector<std::pair<std::string, std::string>> scene_files_;  // (name, path), in order
    mutable std::future<SceneIndex> indexing_;
};

namespace scenes {
// Loads a scene by name after the current frame (the game's loader).
void load(const std::string& name);
const std::string& current_name();
}  // namespace scenes

}  // namespace engine
