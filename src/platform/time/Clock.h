#pragma once
// The engine's clock; the free functions of Time.h read the running one.
namespace engine {

struct Clock {
    double scale = 1.0;
    double delta = 0, unscaled_delta = 0;
    double game_time = 0, real_time = 0;
    double fixed_delta = 0.02;
    double fixed_accumulator = 0;
    long frame = 0;
    bool in_fixed = false;

    void begin_frame(double real_dt);
    // Number of fixed steps due now (capped so a stall cannot spiral).
    int take_fixed_steps();

    static Clock& current();
    static void set_current(Clock* c);
};

}  // namespace engine
