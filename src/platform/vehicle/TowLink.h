#pragma once
// A tow bar: joins a tractor's hitch to the object it sits on (a towed car or
// a trailer) with a ball joint. The towed body rolls on its own free wheels;
// a towed car's steering wheels swing like casters so it trails through turns.
// If the two ends are found far apart (the tractor was placed somewhere new),
// the towed object is set behind the hitch again.
#include <memory>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace engine {

namespace vehicle {
class TowJoint;
}

class TowLink : public Component {
public:
    TowLink();
    ~TowLink() override;

    Ref<GameObject> tractor;     // the towing vehicle; empty: the player's vehicle
    Vec3 hitch{0, 0.7f, -2.2f};  // on the tractor, in its frame
    Vec3 anchor{0, 0.7f, 2.3f};  // on this object, in its frame
    bool steer_front = true;     // this object's steering wheels swing like casters
    float max_steer_degrees = 40.0f;
    float snap_distance = 2.0f;  // ends further apart than this are put together again
    // How far the towed body may turn against the tractor at the hitch:
    // sideways (keeps it off the rear wheels), nose up or down, and leaning.
    float max_swing_degrees = 40.0f;
    float max_tip_degrees = 25.0f;
    float max_roll_degrees = 20.0f;

    // The tractor it is joined to now; null while not joined.
    GameObject* towing() const;
    bool joined() const;
    // How far this object has swung aside behind the tractor it is joined
    // to, degrees either way (0 in line, or when not joined).
    float swing_degrees() const;
    // Places this object behind the tractor's hitch, in line with the tractor.
    void place_behind(GameObject& tractor_object);

    void on_disable() override;
    void fixed_step() override;

protected:
    std::unique_ptr<vehicle::TowJoint> joint_;
    bool placed_ = false;  // moved this step; the joint waits for the bodies to follow
    bool reported_ = false;
};

// The active tow link that `tractor` pulls now, if any.
TowLink* towed_by(const GameObject& tractor);

}  // namespace engine
