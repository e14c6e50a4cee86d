/*
 * Builds small worlds out of a floor or terrain, a vehicle or walker and the parts under test,
 * runs them frame by frame, and compares positions, headings, sound levels and counters with
 * worked-out values. Input goes in through separate sources that are merged into one command, and
 * the cameras, the teleport and the engine sound find the player's vehicle without being handed
 * it. The camera tests therefore only need a tractor and a rig in the same world. Time is counted
 * at 60 frames a second, so frames(300) is five seconds. Objects whose parts need their fields
 * before waking are built inactive and switched on last.
 */
#include <cmath>
#include <limits>

#include "VehicleFixture.h"
#include "platform/assets/Terrain.h"
#include "platform/audio/Audio.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/ControlMode.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/ImpactSound.h"
#include "platform/vehicle/Splash.h"
#include "platform/vehicle/Teleport.h"
#include "platform/vehicle/TopDownCamera.h"
#include "platform/vehicle/TowLink.h"
#include "platform/vehicle/Walker.h"

using engine::GameObject;
using engine::Vec3;
using test::ContactRecorder;

namespace {

struct PlayerTest : test::VehicleTest {
    // The rig is given no target. It has to find the tractor by itself, and it reads its distance
    // and height from the DriveCamera on that vehicle.
    GameObject* camera_rig() {
        GameObject* cam = world().create("DriveCamera");
        cam->add_component<engine::ChaseCamera>();
        return cam;
    }
};

TEST_F(PlayerTest, ChaseCameraSitsAtTheVehiclesDistanceAndHeight) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0), 90);
    GameObject* cam = camera_rig();
    struct Case {
        float distance, height;
    };
    for (Case c : {Case{8, 5}, Case{15, 10}}) {
        // The settings are changed on the running vehicle with the same rig, so the camera must
        // pick up new values without being rebuilt. Five seconds is long enough for it to glide to
        // within 0.05 of its place.
        auto* cfg = t->get_component<engine::DriveCamera>();
        cfg->distance = c.distance;
        cfg->height = c.height;
        frames(300);
        Vec3 off = cam->position() - t->position();
        // The tractor faces +x, so the camera is behind it along -x.
        EXPECT_NEAR(off.x, -c.distance, 0.05f);
        EXPECT_NEAR(off.z, 0.0f, 0.05f);
        EXPECT_NEAR(off.y, c.height, 0.05f);
        EXPECT_GT(glm::dot(cam->forward(), t->position() - cam->position()), 0.0f);  // looks at it
    }
    // It follows smoothly: after a step change it is between old and new place.
    t->get_component<engine::DriveCamera>()->distance = 8;
    // The last case left the distance at 15, so the camera is now gliding from 15 towards 8. After
    // five frames it must have left 15 by at least half a unit and still be half a unit short of
    // 8, which rules out both a jump and a camera that stands still.
    frames(5);
    float d = std::fabs(cam->position().x - t->position().x);
    EXPECT_GT(d, 8.5f);
    EXPECT_LT(d, 14.5f);
}

// Towing, the camera backs off and rises to its towing place at least; a
// vehicle's own place further back and higher stays.
TEST_F(PlayerTest, ChaseCameraBacksOffAndRisesWhileTowing) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0), 90);
    engine::vehicle::build_cargo_trailer("Trailer", *t);
    GameObject* cam = camera_rig();
    auto* cfg = t->get_component<engine::DriveCamera>();
    // The wanted place is the larger of the vehicle's own and the towing one, taken for distance
    // and height alike. The towing values are read before the loop and only distance and height
    // are overwritten, so they hold for both cases.
    const struct {
        float distance, height, want_distance, want_height;
    } cases[] = {{8, 5, cfg->towing_distance, cfg->towing_height}, {15, 10, 15, 10}};
    for (const auto& c : cases) {
        cfg->distance = c.distance;
        cfg->height = c.height;
        frames(300);
        Vec3 off = cam->position() - t->position();
        EXPECT_NEAR(-off.x, c.want_distance, 0.05f) << c.distance;
        EXPECT_NEAR(off.y, c.want_height, 0.05f) << c.distance;
    }
}

// Horizontal distance from the camera to the target, and the angle between
// the tractor's heading and the camera's view, in degrees.
float flat_distance(GameObject* a, GameObject* b) {
    Vec3 d = a->position() - b->position();
    return std::hypot(d.x, d.z);
}
// The atan2 of the cross and dot products on the ground plane needs no unit vectors, so a camera
// that looks steeply down still gives a true angle from 0 to 180. With a = (1, 0, 0) and b = (0,
// 0, 1) the cross is 1 and the dot 0, which gives 90. A view straight down has no ground direction
// and would read as 0.
float view_lag(GameObject* cam, GameObject* t) {
    Vec3 a = cam->forward(), b = t->forward();
    return std::fabs(glm::degrees(std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z)));
}

TEST_F(PlayerTest, CamerasTrailATurnWithoutCuttingInOrSpinning) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0));
    GameObject* chase = camera_rig();
    GameObject* top = world().create("Top");
    // The top camera hangs under the tractor and would turn rigidly with it if it did nothing. The
    // lag measured below shows that it sets its own rotation.
    top->set_parent(t);
    top->add_component<engine::TopDownCamera>();
    drive(0.8f, 0, 3);
    float closest = 1e9f, top_lag = 0;
    // Heading differences go through remainder to survive the wrap at 360: from 350 to 80 the
    // plain difference is -270, which becomes 90.
    float start = heading(t);
    // A full-lock right turn until the tractor has turned a quarter.
    for (int i = 0; i < 60 * 20 && std::fabs(std::remainder(heading(t) - start, 360.0f)) < 90; ++i) {
        // One frame per step, so that the closest approach and the largest lag are taken over the
        // whole turn and not just at its end.
        drive(0.8f, 1, 1.0 / 60);
        closest = std::min(closest, flat_distance(chase, t));
        top_lag = std::max(top_lag, view_lag(top, t));
    }
    // The loop also ends after 1200 frames, so this tells a finished quarter turn from a tractor
    // that ran out of time.
    ASSERT_GE(std::fabs(std::remainder(heading(t) - start, 360.0f)), 90.0f);
    EXPECT_GT(closest, 7.7f) << "the chase camera keeps its distance through the turn";
    EXPECT_GT(view_lag(chase, t), 5.0f) << "it trails the heading";
    EXPECT_GT(top_lag, 20.0f) << "the top view turns after the tractor, not with it";
    drive(0, 0, 6);
    EXPECT_LT(view_lag(chase, t), 3.0f) << "and settles behind";
    EXPECT_LT(view_lag(top, t), 3.0f);
    // North up: the top view keeps its bearing whatever the tractor does.
    top->get_component<engine::TopDownCamera>()->follow_heading = false;
    // One frame lets the camera take up its fixed bearing before that bearing is recorded.
    frames(1);
    Vec3 north = top->forward();
    drive(0.8f, -1, 3);
    // The view also points down, so its height part is dropped and the rest normalised before it
    // is compared with +z.
    EXPECT_NEAR(glm::dot(glm::normalize(Vec3(north.x, 0, north.z)), Vec3(0, 0, 1)), 1.0f, 1e-3f);
    EXPECT_NEAR(top->forward().z, north.z, 1e-3f);
}

TEST_F(PlayerTest, ChaseCameraNeverGoesBelowTheTerrain) {
    GameObject* land = world().create("Terrain");
    // The land stays inactive until its size, heights and collider are in place, so it wakes with
    // its final shape.
    land->set_active(false);
    land->set_position(Vec3(-100, 0, -100));
    auto* terrain = land->add_component<engine::Terrain>();
    terrain->size = Vec3(200, 40, 200);
    // A steep wall of ground behind the tractor.
    std::vector<float> h(33 * 33, 0.0f);
    // Heights are stored row by row along z. With 33 samples over 200 the rows are 6.25 apart, so
    // from a corner at -100 row 14 lies at z = -12.5 and row 15 at -6.25. The ground drops between
    // them, behind a tractor that stands at z = 5 and faces +z.
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x) h[z * 33 + x] = z < 15 ? 0.5f : 0.0f;
    terrain->set_heights(h, 33);
    land->add_component<engine::TerrainCollider>();
    land->set_active(true);
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 5));
    t->get_component<engine::DriveCamera>()->height = 2;
    GameObject* cam = camera_rig();
    for (int i = 0; i < 240; ++i) {
        frames(1);
        // The ground is sampled under the camera itself and on each frame, so a dip on the way to
        // its resting place fails as well.
        Vec3 p = cam->position();
        ASSERT_GE(p.y, terrain->height_at(p.x, p.z) + 0.49f) << i;
    }
}

TEST_F(PlayerTest, TeleportKeepsHeadingStopsAndBringsTheTowedCarAndCargo) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0), 30);
    GameObject* trailer = engine::vehicle::build_cargo_trailer("Trailer", *t);
    frames(30);
    // The box is placed from the trailer's pose after the rig has settled for half a second, so it
    // starts on the bed where the bed really is.
    GameObject* box = engine::vehicle::build_cargo(
        "Box", trailer->transform_point(engine::vehicle::trailer_bed_point(0, 0)));
    drive(1, 0.3f, 4);
    ASSERT_GT(speed(t), 5.0f);
    float heading_before = heading(t);
    // The offset is turned into the tractor's own frame, so it can be compared after the jump
    // whatever the position and heading are by then.
    Vec3 box_offset = glm::inverse(t->rotation()) * (box->position() - t->position());
    GameObject* marker = world().create("P1");
    marker->set_position(Vec3(100, 0, -50));
    // Script input is cleared first, so that no throttle left from the drive pushes the tractor on
    // while it is checked for standing still.
    engine::vehicle::clear_input(engine::vehicle::InputSource::Script);
    std::string err;
    ASSERT_TRUE(engine::vehicle::teleport_player(*marker, err)) << err;
    // Checked before any frame runs: the call itself moves the tractor, and exactly onto the
    // marker.
    EXPECT_EQ(glm::distance(t->position(), Vec3(100, 0, -50)), 0.0f);
    EXPECT_NEAR(heading(t), heading_before, 0.5f);
    frames(2);
    EXPECT_LT(std::fabs(speed(t)), 1.0f);
    EXPECT_LT(glm::distance(t->transform_point(engine::vehicle::tractor_hitch()),
                            trailer->transform_point(trailer->get_component<engine::TowLink>()->anchor)),
              0.1f);
    Vec3 box_now = glm::inverse(t->rotation()) * (box->position() - t->position());
    EXPECT_LT(glm::distance(box_now, box_offset), 0.3f);
    // Two more seconds show that the move left no strain in the link that would break it or throw
    // the tractor off its spot.
    frames(120);
    EXPECT_TRUE(trailer->get_component<engine::TowLink>()->joined());
    EXPECT_LT(glm::distance(t->position(), Vec3(100, 0, -50)), 1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A marker that is not a number or is absurdly far away must be turned down with a reason. A
    // NaN let through would spread into the tractor's position, which is why that is checked for
    // being finite.
    for (Vec3 bad : {Vec3(nan, 0, 0), Vec3(0, 0, 1e8f)}) {
        marker->set_position(bad);
        EXPECT_FALSE(engine::vehicle::teleport_player(*marker, err));
        EXPECT_NE(err.find("refused"), std::string::npos);
        EXPECT_TRUE(engine::is_finite(t->position()));
    }
}

TEST_F(PlayerTest, TeleportWithoutAPlayerFails) {
    GameObject* marker = world().create("P1");
    std::string err;
    EXPECT_FALSE(engine::vehicle::teleport_player(*marker, err));
    EXPECT_TRUE(logged("teleport: there is no player"));
}

TEST_F(PlayerTest, WalkerWalksOnTheJoystickIntoATriggerAndStopsWhenFrozen) {
    floor();
    GameObject* walker = engine::vehicle::build_walker("Walker", Vec3(0, 0, 0));
    GameObject* goal = trigger_box("ThirdCheck", Vec3(0, 1, 10), Vec3(2, 2, 2));
    goal->set_tag("ThirdCheck");
    auto* rec = walker->add_component<ContactRecorder>();
    // With no tractor in the world, the walker counts as the player's object.
    EXPECT_EQ(engine::vehicle::player_object(), walker);
    engine::vehicle::DriveInput in;
    in.walk = engine::Vec2(0, 1);
    engine::vehicle::set_input(engine::vehicle::InputSource::Touch, in);
    frames(60);
    EXPECT_NEAR(walker->position().z, 3.0f, 0.3f);  // 3 m/s
    EXPECT_GT(walker->up().y, 0.999f);
    // Four seconds at 3 m/s bring the walker to about z = 12, past the trigger centred on z = 10.
    // Passing through must count as one entry.
    frames(180);
    EXPECT_EQ(rec->count("enter ThirdCheck"), 1);
    // Turning with x.
    in.walk = engine::Vec2(1, 0);
    engine::vehicle::set_input(engine::vehicle::InputSource::Touch, in);
    frames(45);
    EXPECT_NEAR(heading(walker), 90.0f, 3.0f);
    walker->get_component<engine::RigidBody>()->freeze_all();
    in.walk = engine::Vec2(0, 1);
    engine::vehicle::set_input(engine::vehicle::InputSource::Touch, in);
    // The stick is held fully forward, which would carry a free walker about 3 m in these 60
    // frames. Frozen, it may not move a millimetre, and player_walker returns null although the
    // object still exists.
    Vec3 at = walker->position();
    frames(60);
    EXPECT_LT(glm::distance(walker->position(), at), 1e-3f);
    EXPECT_EQ(engine::vehicle::player_walker(), nullptr);
}

TEST_F(PlayerTest, InputsCombinePerAxisAndTheControlModeLivesOn) {
    engine::vehicle::DriveInput keys, touch;
    keys.throttle = 1;
    keys.steer = -0.2f;
    touch.steer = 0.7f;
    touch.brake = 0.5f;
    // A NaN on one source must not spoil the axis: the keyboard's throttle of 1 has to come
    // through. Steering of -0.2 and 0.7 gives 0.7 and not their sum of 0.5.
    touch.throttle = std::numeric_limits<float>::quiet_NaN();
    engine::vehicle::set_input(engine::vehicle::InputSource::Keyboard, keys);
    engine::vehicle::set_input(engine::vehicle::InputSource::Touch, touch);
    auto in = engine::vehicle::combined_input();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, 0.7f);
    EXPECT_EQ(in.brake, 0.5f);
    // Sources are kept apart, so clearing touch brings the keyboard's -0.2 back.
    engine::vehicle::clear_input(engine::vehicle::InputSource::Touch);
    EXPECT_EQ(engine::vehicle::combined_input().steer, -0.2f);

    for (int mode : {2, 1, 0}) {
        engine::vehicle::set_control_mode(mode);
        EXPECT_EQ(engine::vehicle::control_mode(), mode);
    }
    // The loop ended on mode 0, so 2 is set first. That way a refused 7 is seen to keep the
    // current mode and not fall back to 0.
    engine::vehicle::set_control_mode(2);
    engine::vehicle::set_control_mode(7);
    EXPECT_EQ(engine::vehicle::control_mode(), 2);
    EXPECT_TRUE(logged("control mode 7"));
}

// The hum follows how hard the player's vehicle is driven, either way; a
// vehicle the player does not drive idles.
TEST_F(PlayerTest, EngineSoundTakesThePlayersThrottle) {
    auto with_engine_sound = [&](const char* name, bool player) {
        GameObject* v = world().create(name);
        v->add_component<engine::VehicleController>()->player = player;
        auto* sound = world().create("EngineSound", v)->add_component<engine::AudioSource>();
        sound->clip = engine::AssetTraits<engine::AudioClip>::load("engine");
        // Starting at 0.5 makes both expected results, 0.6 for the driven vehicle and 0 for the
        // parked one, a change that the sound has to make itself.
        sound->set_level(0.5f);
        return sound;
    };
    auto* mine = with_engine_sound("Tractor", true);
    auto* other = with_engine_sound("Parked", false);
    // Reverse counts by its size: a throttle of -0.6 gives a level of 0.6 after a single frame.
    drive(-0.6f, 0, 1.0 / 60);
    EXPECT_FLOAT_EQ(mine->level(), 0.6f);
    EXPECT_FLOAT_EQ(other->level(), 0.0f);
    drive(1, 0, 1.0 / 60);
    EXPECT_FLOAT_EQ(mine->level(), 1.0f);
    // Standing still, full throttle lifts the revolutions only part way; the
    // rest comes with speed.
    EXPECT_NEAR(mine->revs(), 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(other->revs(), 0.0f);
}

}  // namespace

namespace {

TEST_F(PlayerTest, WaterSplashesWhereABodyDropsInAndOnlyForAMoment) {
    floor();
    GameObject* water = trigger_box("Water", Vec3(0, 0, 0), Vec3(20, 2, 20));
    GameObject* spray_obj = world().create("Spray");
    spray_obj->set_parent(water);
    auto* spray = spray_obj->add_component<engine::ParticleSystem>();
    spray->rate = 500;
    spray_obj->set_active(false);
    water->set_active(false);  // fields are set before it wakes, as a scene file does
    auto* splash = water->add_component<engine::Splash>();
    splash->spray = spray->ref<engine::ParticleSystem>();
    splash->surface = 0.05f;
    splash->seconds = 0.5f;
    auto* sound = water->add_component<engine::AudioSource>();
    sound->clip = engine::AssetTraits<engine::AudioClip>::load("splash");
    water->set_active(true);
    frames(5);
    // The spray's own flag is read, because its parent, the water, is active by now.
    EXPECT_FALSE(spray_obj->active_self()) << "no spray before anything enters";
    ball("Stone", Vec3(3, 4, -2));
    // Under ordinary gravity the stone needs roughly 0.7 to 0.8 s to reach the water's top at y =
    // 1. After 60 frames the burst is thus still within its 0.5 s, and the 30 frames further down
    // carry it past the end.
    frames(60);
    ASSERT_TRUE(spray_obj->active_self());
    EXPECT_EQ(sound->one_shots_played(), 1) << "one splash heard";
    EXPECT_NEAR(spray_obj->position().x, 3, 0.3f);
    EXPECT_NEAR(spray_obj->position().z, -2, 0.3f);
    EXPECT_NEAR(spray_obj->position().y, 0.05f, 1e-4f);
    frames(30);
    EXPECT_EQ(spray->rate, 0.0f) << "the burst is over";
}

// A dropped load knocks as it lands (its bounces close behind make no
// second knock); one set down gently stays quiet.
TEST_F(PlayerTest, ALoadKnocksWhenItLandsAndNotWhenSetDown) {
    floor();
    auto knocking = [&](const char* name, Vec3 at) {
        GameObject* load = ball(name, at);
        // The ball is switched off before any frame runs, so the sound source and its clip are
        // there when ImpactSound wakes with it.
        load->set_active(false);
        load->add_component<engine::AudioSource>()->clip =
            engine::AssetTraits<engine::AudioClip>::load("knock");
        load->add_component<engine::ImpactSound>();
        load->set_active(true);
        return load->get_component<engine::AudioSource>();
    };
    auto* dropped = knocking("Dropped", Vec3(0, 4, 0));
    // This one starts just above its resting height and touches down slowly, while the other falls
    // from 4 and lands hard.
    auto* set_down = knocking("SetDown", Vec3(5, 0.52f, 0));
    frames(120);
    EXPECT_EQ(dropped->one_shots_played(), 1);
    EXPECT_EQ(set_down->one_shots_played(), 0);
}

}  // namespace
