// The vehicle picker: positions, locks decided from the store, the stored
// tractor, the texture choice and the turntable.
#include "MenuScene.h"
#include "frontend/RotateCar.h"
#include "platform/assets/Material.h"

namespace {

using engine::GameObject;
using ftest::MenuFixture;
namespace settings = engine::settings;

// Drives the menu's tractor picker through its named operations and checks that what it shows
// agrees with what it keeps. A picker case writes the settings store, starts the menu, opens the
// picker with setlevel and steps with NextCar and BackCar. The picker's index, the stored CarNo
// and the visible objects must then tell the same story. The paint case fills the picker's fields
// before play, and the turntable case builds no menu, only an object in the fixture's world.
struct Landing {
    int mission_check;
    int steps;  // NextCar taps from the first tractor
    int num, car_no;
    bool t1, t2, t3, lock1, lock2, next, back;
};

// The rows sit on both sides of each limit: 3 and 4 for the second tractor, 8 and 9 for the third.
// A locked second tractor still shows Next, so the third can be reached past it; the third is the
// end and hides Next, locked or not.
TEST_F(MenuFixture, PickerLocksTheSecondTractorBelowFourAndTheThirdBelowNine) {
    const Landing cases[] = {
        {3, 1, 1, 1, false, true, false, true, false, true, true},
        {4, 1, 1, 1, false, true, false, false, false, true, true},
        {8, 2, 2, 2, false, false, true, false, true, false, true},
        {9, 2, 2, 2, false, false, true, false, false, false, true},
        {0, 2, 2, 2, false, false, true, false, true, false, true},  // a locked tractor is still stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MissionCheck " << c.mission_check << ", " << c.steps << " steps");
        settings::set_int("MissionCheck", c.mission_check);
        // Steps count from the first tractor, but the picker opens on the stored one. Without this
        // reset the second row would open on the 1 left by the first, and its single step would
        // land on 2.
        settings::set_int("CarNo", 0);
        start_menu();
        op("setlevel", engine::Value(0));
        for (int i = 0; i < c.steps; ++i) op("NextCar");
        EXPECT_EQ(m.sel->num, c.num);
        EXPECT_EQ(settings::get_int("CarNo"), c.car_no);
        EXPECT_EQ(shown(m.Tractor1), c.t1);
        EXPECT_EQ(shown(m.Tractor2), c.t2);
        EXPECT_EQ(shown(m.Tractor3), c.t3);
        EXPECT_EQ(shown(m.LockedButton), c.lock1);
        EXPECT_EQ(shown(m.LockedButton2), c.lock2);
        EXPECT_EQ(shown(m.Next), c.next);
        EXPECT_EQ(shown(m.Back), c.back);
    }
}

// The picker opens on the remembered tractor while it is unlocked, else on
// the first; either way it stores what it shows, and START starts that one.
TEST_F(MenuFixture, PickerOpensOnTheRememberedTractorWhenItIsUnlocked) {
    struct Case {
        int mission_check, remembered, opens_on;
    };
    const Case cases[] = {
        {9, 2, 2},  {9, 1, 1},   {4, 1, 1},  // unlocked: kept
        {8, 2, 0},  {3, 1, 0},               // locked since: the first
        {13, 3, 0}, {13, -1, 0},             // not a tractor: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MissionCheck " << c.mission_check << ", CarNo " << c.remembered);
        settings::set_int("MissionCheck", c.mission_check);
        settings::set_int("CarNo", c.remembered);
        start_menu();
        op("setlevel", engine::Value(3));
        EXPECT_EQ(m.sel->num, c.opens_on);
        EXPECT_EQ(settings::get_int("CarNo"), c.opens_on);
        EXPECT_EQ(shown(m.Tractor1), c.opens_on == 0);
        EXPECT_EQ(shown(m.Tractor2), c.opens_on == 1);
        EXPECT_EQ(shown(m.Tractor3), c.opens_on == 2);
        // No lock shows at the opening: with MissionCheck 8 a remembered 2 is locked, so the
        // picker falls back to 0, which has none.
        EXPECT_FALSE(shown(m.LockedButton));
        EXPECT_FALSE(shown(m.LockedButton2));
        EXPECT_EQ(shown(m.Back), c.opens_on > 0);
        EXPECT_EQ(shown(m.Next), c.opens_on < 2);
        op("PlayGame");
        EXPECT_EQ(logged("Loading"), 1) << "START starts the tractor shown";
        EXPECT_EQ(settings::get_int("CarNo"), c.opens_on);
        // Drops this row's Loading entry, so the next row's count of one covers only its own
        // start.
        engine::log::clear();
    }
}

TEST_F(MenuFixture, SteppingBackLandsOnTheSecondThenTheFirstTractor) {
    settings::set_int("MissionCheck", 3);
    start_menu();
    op("setlevel", engine::Value(2));
    op("NextCar");
    op("NextCar");
    op("BackCar");
    EXPECT_EQ(m.sel->num, 1);
    EXPECT_EQ(settings::get_int("CarNo"), 1);
    EXPECT_TRUE(shown(m.Tractor2));
    EXPECT_FALSE(shown(m.Tractor3));
    EXPECT_TRUE(shown(m.LockedButton));
    EXPECT_FALSE(shown(m.LockedButton2));
    EXPECT_TRUE(shown(m.Next));

    op("BackCar");
    EXPECT_EQ(m.sel->num, 0);
    EXPECT_EQ(settings::get_int("CarNo"), 0);
    EXPECT_TRUE(shown(m.Tractor1));
    EXPECT_FALSE(shown(m.Tractor2));
    EXPECT_FALSE(shown(m.LockedButton));
    EXPECT_TRUE(shown(m.Next));
    EXPECT_FALSE(shown(m.Back));
}

TEST_F(MenuFixture, StepsPastEitherEndStayPutAndSetTheEndAgain) {
    settings::set_int("MissionCheck", 8);
    start_menu();
    op("setlevel", engine::Value(0));
    op("NextCar");
    op("NextCar");
    // The store and the screen changed behind the picker's back.
    settings::set_int("CarNo", 0);
    // Raising the store from 8 to 9 unlocks the third tractor while it is on screen; the lock goes
    // only if the step reads MissionCheck again.
    settings::set_int("MissionCheck", 9);
    // Next was already hidden at this end, so it is forced on to prove that the step itself hides
    // it.
    m.Next->set_active(true);
    op("NextCar");
    EXPECT_EQ(m.sel->num, 2);
    EXPECT_EQ(settings::get_int("CarNo"), 2);
    EXPECT_FALSE(shown(m.LockedButton2));
    EXPECT_FALSE(shown(m.Next));

    op("BackCar");
    op("BackCar");
    settings::set_int("CarNo", 2);
    m.Back->set_active(true);
    // Store, Back and tractor are now all wrong for index 0, and one step that moves nowhere must
    // put all three right.
    m.Tractor1->set_active(false);
    op("BackCar");
    EXPECT_EQ(m.sel->num, 0);
    EXPECT_EQ(settings::get_int("CarNo"), 0);
    EXPECT_TRUE(shown(m.Tractor1));
    EXPECT_FALSE(shown(m.Back));
    EXPECT_TRUE(shown(m.Next));
}

TEST_F(MenuFixture, TractorTextureComesFromTheListAndAnIndexOutsideItChangesNothing) {
    auto material = std::make_shared<engine::Material>();
    material->name = "Tractor1Paint";
    auto red = std::make_shared<engine::Texture>();
    red->name = "paint_red";
    auto blue = std::make_shared<engine::Texture>();
    blue->name = "paint_blue";
    material->main_texture = red;
    // Building and playing are separate here because the material and its textures must be in
    // place before the menu's first frame.
    build_menu();
    m.sel->Tractor1_M = material;
    m.sel->Tractor1_T = {red, blue};
    play();
    frames(1);

    op("SetTractorTexture", engine::Value(1));
    EXPECT_EQ(material->main_texture, blue);
    EXPECT_EQ(settings::get_int("Paint"), 1);
    // Two textures make 0 and 1 the valid indexes, so 2 is the first one past the end.
    for (int bad : {2, -1, 1000}) {
        SCOPED_TRACE(bad);
        op("SetTractorTexture", engine::Value(bad));
        EXPECT_EQ(material->main_texture, blue);
        EXPECT_EQ(settings::get_int("Paint"), 1) << "an index outside the textures stores nothing";
        EXPECT_EQ(logged("SetTractorTexture: no texture " + std::to_string(bad) + " in Tractor1_T"), 1);
    }
    op("SetTractorTexture", engine::Value(0));
    EXPECT_EQ(material->main_texture, red);

    // The next start puts the kept paint back on.
    op("SetTractorTexture", engine::Value(1));
    // Paint still holds 1 while the material is put back to red, so blue at the end can only come
    // from the restart.
    material->main_texture = red;
    build_menu();
    m.sel->Tractor1_M = material;
    m.sel->Tractor1_T = {red, blue};
    play();
    frames(1);
    EXPECT_EQ(material->main_texture, blue);
}

TEST_F(MenuFixture, TurntableTurnsOneDegreePerFrameWhateverTheFrameRate) {
    for (int fps : {30, 60}) {
        SCOPED_TRACE(fps);
        GameObject* table = eng.world().create("Turntable");
        // Away from the origin, so that a turn about the world's centre instead of the table's own
        // would move it and fail the position checks.
        table->set_position({3, 0, 4});
        table->add_component<RotateCar>();
        // The turn goes by frames, not seconds: the same second gives 30 degrees at 30 fps and 60
        // at 60.
        for (int i = 0; i < fps; ++i) eng.step_frame(1.0 / fps);  // one second
        EXPECT_NEAR(table->euler_angles().y, fps * 1.0f, 0.05f);
        EXPECT_NEAR(table->position().x, 3, 1e-4);
        EXPECT_NEAR(table->position().z, 4, 1e-4);
        table->destroy();
        frames(1);
    }
}

}  // namespace
