#include "game/PlayerModel.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/BotMission.h"
#include "app/MissionGoal.h"
#include "app/Services.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputPath.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace tractor_test {

namespace {

using tractor::GoalNow;
using tractor::route_bend;

constexpr double kLook = 0.25;           // s between looks
constexpr double kShortestPulse = 0.1;   // s, the shortest press a finger makes
constexpr float kFullPulseDegrees = 40;  // a point this far off steers for the whole look
constexpr float kSteerDeadDegrees = 2.5f;
constexpr float kCornerDegrees = 25;       // a bend in the route sharper than this is a corner
constexpr float kEaseMetresPerKmh = 0.9f;  // how far ahead of a corner it starts to ease off, per km/h over
constexpr float kStraightDegrees =
    12;  // with a load on, a corner lasts until the trailer is this near in line

// The keys a finger holds, each until its time (infinity: until let go).
class Keys {
public:
    void hold(const std::string& key, double until) {
        if (!held_.count(key)) engine::input::key_down(key);
        held_[key] = until;
    }
    void release(const std::string& key) {
        if (held_.erase(key)) engine::input::key_up(key);
    }
    void release_all() {
        for (auto& [key, until] : held_) engine::input::key_up(key);
        held_.clear();
    }
    // Lets go of the keys whose pulse is over.
    void tick(double now) {
        for (auto it = held_.begin(); it != held_.end();)
            if (it->second <= now) {
                engine::input::key_up(it->first);
                it = held_.erase(it);
            } else {
                ++it;
            }
    }
    bool held(const std::string& key) const { return held_.count(key) > 0; }

private:
    std::map<std::string, double> held_;
};

constexpr double kUntilLetGo = 1e18;

// The point's bearing from an object, degrees (positive: to its right), and its distance.
struct Bearing {
    float degrees = 0, metres = 0;
};
Bearing bearing(const engine::GameObject& from, engine::Vec3 to) {
    engine::Vec3 local = glm::inverse(from.rotation()) * (to - from.position());
    return {glm::degrees(std::atan2(local.x, local.z)), glm::length(engine::Vec2(local.x, local.z))};
}

class Driver {
public:
    explicit Driver(DriverStyle style) : style_(style) {}

    // Called every frame: lets go of finished pulses, and looks when it is time.
    void frame() {
        const double now = engine::time::game_time();
        keys_.tick(now);
        if (now < next_look_) return;
        next_look_ = now + kLook;
        look(now);
    }

private:
    void look(double now) {
        GoalNow g = goals_.find();
        if (g.walker && g.goal) return walk(now, g.walker->object(), *g.goal);
        if (!g.goal || !g.controller) return keys_.release_all();
        drive(now, g);
    }

    // A pulse toward the side the point lies on, as long as its bearing asks.
    void steer(double now, float degrees) {
        const char* toward = degrees > 0 ? "Right" : "Left";
        keys_.release(degrees > 0 ? "Left" : "Right");
        if (std::fabs(degrees) < kSteerDeadDegrees) return;
        double pulse =
            std::clamp(double(std::fabs(degrees)) / kFullPulseDegrees * kLook, kShortestPulse, kLook);
        // A full pulse is held on into the next look: the wheels stay at lock.
        keys_.hold(toward, now + (pulse >= kLook ? kLook + 0.02 : pulse));
    }

    void walk(double now, engine::GameObject& walker, engine::GameObject& goal) {
        Bearing b = bearing(walker, goal.position());
        keys_.hold("Up", kUntilLetGo);
        steer(now, b.degrees);
    }

    void drive(double now, const GoalNow& g) {
        engine::GameObject& tractor = g.controller->object();
        auto* vc = tractor.get_component<engine::VehicleController>();
        const float kmh = vc ? vc->speed_kmh() : 0;
        Bearing b = bearing(tractor, g.goal->position());
        if (backing_until_ > now) return;
        keys_.release("Down");
        keys_.release("Space");

        // A point close behind cannot be turned onto; pushing and not moving is stuck.
        stuck_for_ = keys_.held("Up") && std::fabs(kmh) < 1.5f ? stuck_for_ + kLook : 0;
        bool behind = std::fabs(b.degrees) > 110 && b.metres < 12;
        if (behind || stuck_for_ > 1.5) {
            stuck_for_ = 0;
            back_out(now, b.degrees, behind ? 2.0 : 1.5);
            return;
        }
        steer(now, b.degrees);
        float target = target_kmh(g, b);
        if (g.goal->compare_tag("Bus_Park") && b.metres < 2.5f) target = 0;
        if (target == 0 || kmh > target + 8) {
            keys_.release("Up");
            keys_.hold("Space", kUntilLetGo);
        } else if (kmh > target + 3) {
            keys_.release("Up");
            keys_.hold("Down", kUntilLetGo);
        } else if (kmh > target) {
            keys_.release("Up");
        } else {
            keys_.hold("Up", kUntilLetGo);
        }
    }

    // The speed to be at now: the corner speed in a corner and in the
    // stretch before one, slower still into a parking zone.
    float target_kmh(const GoalNow& g, Bearing b) const {
        if (style_.reckless) return 1e9f;
        const float corner = style_.corner_kmh;
        float target = 1e9f;
        if (std::fabs(b.degrees) > kCornerDegrees ||
            tractor::load_swung_aside(g.controller->object(), kStraightDegrees))
            target = corner;
        engine::Vec3 here = g.controller->object().position();
        if (g.after && route_bend(here, g.goal->position(), g.after->position()) > kCornerDegrees) {
            auto* vc = g.controller->object().get_component<engine::VehicleController>();
            float over = std::max((vc ? vc->speed_kmh() : 0) - corner, 0.0f);
            if (b.metres < 6 + over * kEaseMetresPerKmh) target = corner;
        }
        if (g.goal->compare_tag("Bus_Park") && b.metres < 15) target = std::min(target, 4 + b.metres);
        return target;
    }

    void back_out(double now, float degrees, double seconds) {
        keys_.release_all();
        backing_until_ = now + seconds;
        keys_.hold("Down", backing_until_);
        keys_.hold(degrees > 0 ? "Left" : "Right", backing_until_);
    }

    DriverStyle style_;
    Keys keys_;
    tractor::MissionGoal goals_;
    double next_look_ = 0, backing_until_ = 0, stuck_for_ = 0;
};

}  // namespace

std::string PlayerRun::result_text() const {
    using R = RunOutcome::Reason;
    if (!started) return "NO RUN";
    if (won()) return "won";
    switch (reason) {
        case R::Water:
            return "WATER";
        case R::TimeUp:
            return "TIME UP";
        case R::CargoFell:
            return "LOAD FELL";
        case R::CargoDropped:
            return "LOAD OFF";
        case R::None:
            break;
    }
    return result == RunOutcome::Result::Open ? "UNDECIDED" : "LOST";
}

PlayerRun play_as_player(int level, int car, DriverStyle style) {
    PlayerRun out;
    out.level = level, out.car = car;
    engine::Engine eng(tractor::game_scene_options(uint64_t(100 + level * 3 + car)));
    tractor::install_headless_services(eng);
    tractor::BotMission m = tractor::start_bot_run(eng, level, car, style.bot);
    if (!m.controller) return out;
    out.started = true;
    out.limit = m.limit;
    Driver driver(style);
    const double give_up = engine::time::game_time() + m.limit + 15;
    while (engine::time::game_time() < give_up && !RunOutcome::decided()) {
        if (!style.bot) driver.frame();
        eng.step_frame(1.0 / 60);
    }
    out.result = RunOutcome::result();
    out.reason = RunOutcome::reason();
    out.used = m.limit - m.seconds_left();
    return out;
}

}  // namespace tractor_test
