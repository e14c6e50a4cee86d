/*
 * Runs the game's world frame by frame and changes its scenes. The constructor sets up the
 * context, log, settings and world and, where threads exist, indexes the scene files on a thread
 * of its own; a look-up by name first collects that index. step_frame drives services and world in
 * a fixed order, with the scene change last. A scene asked for through scenes::load waits as a
 * pending name until then, when it is built from its file and activated.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/app/App.h"
#include "platform/core/Threads.h"
#include "platform/log/Log.h"
#include "platform/scenes/SceneLoader.h"

namespace engine {

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Reads and checks every scene file of the folders; touches nothing shared,
// so it may run on a thread of its own.
SceneIndex find_scenes(const std::vector<std::string>& dirs) {
    SceneIndex index;
    for (auto& dir : dirs) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            index.errors.push_back("scene folder " + dir + " does not exist");
            continue;
        }
        std::vector<std::string> files;
        for (auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path().string());
        // Directory order is unspecified; sorting fixes which of two files with the same scene
        // name is kept and which scene first_scene falls back to.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            std::string err;
            std::string name = read_scene_name(f, err);
            if (name.empty()) {
                index.errors.push_back(err);
                continue;
            }
            // Names differing only in case count as duplicates, as load_scene_now ignores case
            // too: after "Farm", a later file's "farm" is reported and left out.
            auto dup = std::find_if(index.files.begin(), index.files.end(),
                                    [&](auto& p) { return lower(p.first) == lower(name); });
            if (dup != index.files.end()) {
                index.errors.push_back(f + ": scene name \"" + name + "\" is already used by " + dup->second);
                continue;
            }
            index.files.emplace_back(name, f);
        }
    }
    return index;
}
}  // namespace

Engine::Engine(EngineOptions opts) : opts_(std::move(opts)) {
    context_.engine = this;
    context_.clock = &clock_;
    context_.services = &services_;
    log::set_echo(opts_.log_to_stderr);
    if (!opts_.data_dir.empty()) {
        std::filesystem::create_directories(opts_.data_dir);
        log::set_file(opts_.data_dir + "/tractor.log");
        settings_ = make_file_settings(opts_.data_dir + "/settings.db", 500, opts_.grow_only_keys);
    } else {
        settings_ = make_memory_settings();
    }
    settings::set_store(settings_.get());
    app::seed(opts_.seeded ? opts_.seed
                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    world_ = std::make_unique<World>();
    // The scene files (the game's 1.7 MB of them) are read and checked while
    // the window opens; the first look-up waits for them. Where no thread can
    // start (the browser build), here and now.
    if (app::kThreads) {
        try {
            // std::async copies the folder list, so the thread shares nothing with this engine; if
            // no thread can start, the catch falls through to the indexing below.
            indexing_ = std::async(std::launch::async, find_scenes, opts_.scene_dirs);
            return;
        } catch (const std::system_error&) {
        }
    }
    take_index(find_scenes(opts_.scene_dirs));
}

Engine::~Engine() {
    // Objects go first, while services and settings still exist; the store's pointer is withdrawn
    // before the store itself is freed.
    world_->clear_all();
    services_.clear();
    world_.reset();
    settings::set_store(nullptr);
    settings_.reset();
    if (!opts_.data_dir.empty()) log::set_file("");
}

Engine& Engine::current() { return *EngineContext::current().engine; }
bool Engine::has_current() { return EngineContext::current().engine != nullptr; }

void Engine::step_frame(double real_dt) {
    if (frame_time_) real_dt = frame_time_(real_dt);
    in_frame_ = true;
    clock_.begin_frame(real_dt);
    for (auto& s : services_) s->begin_frame();
    world_->run_starts();
    int steps = clock_.take_fixed_steps();
    for (int i = 0; i < steps; ++i) {
        clock_.in_fixed = true;
        world_->run_fixed_step();
        for (auto& s : services_) s->fixed_step(clock_.fixed_delta);
        clock_.in_fixed = false;
    }
    // Starts what the fixed steps left waiting, before run_frame.
    world_->run_starts();
    world_->run_frame();
    world_->run_routines(clock_.game_time, clock_.real_time, clock_.frame);
    world_->run_late_frame();
    world_->flush_destroys();
    for (auto& s : services_) s->end_frame();
    settings_->end_frame();
    if (!pending_scene_.empty()) {
        // The pending name is emptied before loading, so a scene requested while this one loads
        // stays pending for the next frame; within one frame the last request wins.
        std::string name = std::move(pending_scene_);
        pending_scene_.clear();
        load_scene_now(name);
    }
    in_frame_ = false;
}

void Engine::run_frames(long n) {
    // Each step passes 1/60 s, so 120 frames make 2 s unless frame_time_ replaces the value; a
    // quit request stops the loop before the next frame.
    for (long i = 0; i < n && !app::quit_requested(); ++i) step_frame(1.0 / 60.0);
}

void Engine::request_scene(const std::string& name) { pending_scene_ = name; }

void Engine::wait_for_index() const {
    // get() blocks until the thread is done and leaves the future invalid, so later calls pass
    // straight through.
    if (indexing_.valid()) take_index(indexing_.get());
}

void Engine::take_index(SceneIndex index) const {
    // Errors found on the indexing thread are logged here, on the thread that takes the index.
    for (auto& e : index.errors) log::error(e);
    scene_files_ = std::move(index.files);
}

std::vector<std::string> Engine::scene_names() const {
    wait_for_index();
    std::vector<std::string> out;
    for (auto& p : scene_files_) out.push_back(p.first);
    return out;
}

// Prefers a scene named "loading" in any case, else the first one indexed; the result is empty
// when there is none.
std::string Engine::first_scene() const {
    wait_for_index();
    for (auto& p : scene_files_)
        if (lower(p.first) == "loading") return p.first;
    return scene_files_.empty() ? std::string() : scene_files_.front().first;
}

bool Engine::activate(std::unique_ptr<Scene> s) {
    for (auto& sv : services_) sv->before_scene_change();
    world_->activate_scene(std::move(s));
    for (auto& sv : services_) sv->after_scene_change();
    return true;
}

bool Engine::load_scene_now(const std::string& name) {
    wait_for_index();
    auto it = std::find_if(scene_files_.begin(), scene_files_.end(),
                           [&](auto& p) { return lower(p.first) == lower(name); });
    if (it == scene_files_.end()) {
        log::error("scene \"" + name + "\" not found");
        return false;
    }
    return load_scene_file(it->second);
}

bool Engine::load_scene_file(const std::string& path) {
    SceneBuild b = build_scene(*world_, path);
    // Without a scene this returns before activate, so no service is told of a change.
    if (!b.scene) {
        log::error(b.error);
        return false;
    }
    return activate(std::move(b.scene));
}

namespace scenes {
void load(const std::string& name) {
    if (Engine::has_current()) Engine::current().request_scene(name);
}
const std::string& current_name() { return World::current().scene_name(); }
}  // namespace scenes

}  // namespace engine
