#pragma once
// A carrier's bed (a trailer's): loose loads that rest on this object's body
// ride with it, welded into its body, so a load standing still on a moving bed
// costs no contacts. A load rides once it has rested on the bed for a moment
// with the bed's motion well inside what holds it; it is a free body again,
// with the bed's velocity at its point, as soon as the bed's acceleration at
// the load (gravity's pull along a tilted bed included, a jolt or an impact
// too) comes near what friction on the bed, the rims it leans on and its own
// footing can hold. Along the bed that acceleration is its mean over a tenth
// of a second, as a load does not slide on a shake that reverses from one
// step to the next; a kick shows in the mean at once, and a bed dropping away
// is seen at once too.
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class RigidBody;

class CargoBed : public Component {
public:
    CargoBed();
    ~CargoBed() override;

    // A load is freed when the bed asks this fraction of what holds it.
    float release_fraction = 0.9f;
    // It rides again only while the bed asks less than this fraction ...
    float settle_fraction = 0.75f;
    // ... and after resting on the bed this long, slower than settle_speed.
    float settle_seconds = 0.3f;
    float settle_speed = 0.05f;  // m/s against the bed at the load

    // Riding loads now.
    int riders() const { return int(riders_.size()); }
    // Loads on the bed at the last step: riding, or loose and touching it.
    int loads() const { return riders() + int(touching_count_); }
    // How near the riding loads are to letting go at the last step, the
    // nearest of them: the bed's push along itself at the load over what
    // holds it there (its friction, or its footing against tipping); a load
    // lets go above release_fraction. 0 with no load riding.
    float strain() const { return strain_; }

    void fixed_step() override;
    void on_disable() override;

    // What holds a load on the bed, in the bed's frame: the contacts under it
    // (normals into the load, points), the contacts at its sides, friction,
    // and its centre of mass.
    struct Hold {
        std::vector<Vec3> under_normals, under_points, side_normals;
        float friction = 0;
        Vec3 centre{0, 0, 0};
    };
    // Whether a hold keeps its load against `need`, the acceleration the bed
    // must give it (bed frame, gravity's pull included), with this margin.
    static bool holds(const Hold& h, Vec3 need, float fraction);
    // The share of what the hold can take that `need` asks (holds() is
    // strain_of() <= fraction, the lift-off check aside).
    static float strain_of(const Hold& h, Vec3 need);

private:
    static constexpr int kPast = 16;  // steps kept: the whole window at steps of 1/160 s or longer
    struct Rider {
        std::weak_ptr<Component> body;
        Hold hold;
    };
    struct Settling {
        std::weak_ptr<Component> body;
        double seconds = 0;
        bool seen = false;
        Quat turn{1, 0, 0, 0};  // its turn on the bed at the last step
        Vec3 path[kPast];       // its places on the bed at the last steps, a ring
        int steps = 0;
    };
    // The bed's motion as its poses show it (a body's velocity in the solver
    // also holds what pushes it out of a limit or a contact).
    struct Motion {
        Vec3 acceleration{0, 0, 0}, spin{0, 0, 0}, spin_rate{0, 0, 0};  // over a short window
        Vec3 step_acceleration{0, 0, 0}, step_spin_rate{0, 0, 0};       // over the last step
    };
    Motion track(Vec3 position, Quat rotation, float dt);
    static int window_steps(float dt);
    struct Touching;
    void find_loose();
    void release_all();

    std::vector<Rider> riders_;
    float strain_ = 0;
    std::vector<Touching> touching_;  // this step's loose bodies on the bed (kept to reuse its memory)
    size_t touching_count_ = 0;
    std::vector<Settling> settling_;
    Vec3 last_position_{0, 0, 0};
    Quat last_rotation_{1, 0, 0, 0};
    bool posed_ = false;
    Vec3 past_velocity_[kPast], past_spin_[kPast];  // a ring, newest at past_next_ - 1
    int past_next_ = 0, past_count_ = 0;
};

}  // namespace engine
