// The menu controller: start-up in its two phases, level locks, sound,
// panels, pages and the return from the pause menu's next-level button.
#include "MenuScene.h"
#include "platform/app/App.h"

namespace {

using engine::GameObject;
using ftest::MenuFixture;
namespace settings = engine::settings;

TEST_F(MenuFixture, FirstStartWithAnEmptyStoreTurnsTheSoundOnAndOpensOnlyLevelZero) {
    // Volume and scale start at values the menu must not keep, the scale being the one a pause
    // leaves behind, so the 1.0 found later was written by the start.
    engine::audio::set_volume(0.3f);
    engine::time::set_scale(0.0001);
    start_menu();

    EXPECT_FLOAT_EQ(engine::audio::volume(), 1.0f);
    EXPECT_FLOAT_EQ(settings::get_float("Sound"), 1.0f);
    // S1 marks that the first start has happened; with it set, later starts follow the stored
    // Sound instead of writing 1.
    EXPECT_EQ(settings::get_int("S1"), 1);
    EXPECT_TRUE(shown(m.SoundOn));
    EXPECT_FALSE(shown(m.SoundOff));
    EXPECT_DOUBLE_EQ(engine::time::scale(), 1.0);

    op("ActiveLevelFromMain");
    EXPECT_TRUE(m.button(0)->reacts());
    for (size_t j = 1; j < m.buttons.size(); ++j) {
        EXPECT_FALSE(m.button(j)->reacts()) << "button " << j;
        EXPECT_TRUE(shown(m.lock(j))) << "lock " << j;
    }
}

struct StoredSound {
    float sound;
    float volume_before;
    float volume_after;
    // The toggle objects change only for a stored 0 or 1. For a value in between these two fields
    // are simply the scene's own state.
    bool on_shown, off_shown;  // toggle objects after start (scene: on shown, off hidden)
};

TEST_F(MenuFixture, AfterTheFirstStartTheStoredSoundSetsTheVolumeOnlyWhenExactlyZeroOrOne) {
    const StoredSound cases[] = {
        {1.0f, 0.2f, 1.0f, true, false},
        {0.0f, 1.0f, 0.0f, false, true},
        {0.4f, 0.4f, 0.4f, true, false},  // left by Sound: nothing changes
        {0.4f, 1.0f, 1.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Sound " << c.sound << ", volume " << c.volume_before);
        // Without S1 each pass would count as a first start and overwrite the Sound stored on the
        // next line with 1. The last case then shows the in-between rule: 0.4 is stored, the
        // volume is 1.0, and it stays 1.0.
        settings::set_int("S1", 1);
        settings::set_float("Sound", c.sound);
        engine::audio::set_volume(c.volume_before);
        start_menu();
        EXPECT_FLOAT_EQ(engine::audio::volume(), c.volume_after);
        EXPECT_EQ(shown(m.SoundOn), c.on_shown);
        EXPECT_EQ(shown(m.SoundOff), c.off_shown);
        EXPECT_FLOAT_EQ(settings::get_float("Sound"), c.sound);
    }
}

TEST_F(MenuFixture, SoundToggleFlipsOnlyAnExactVolumeAndStoresIt) {
    start_menu();  // first start: volume 1
    op("SetSound");
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
    EXPECT_FLOAT_EQ(settings::get_float("Sound"), 0.0f);
    EXPECT_TRUE(shown(m.SoundOff));
    EXPECT_FALSE(shown(m.SoundOn));
    op("SetSound");
    EXPECT_FLOAT_EQ(engine::audio::volume(), 1.0f);
    EXPECT_FLOAT_EQ(settings::get_float("Sound"), 1.0f);
    EXPECT_FALSE(shown(m.SoundOff));
    EXPECT_TRUE(shown(m.SoundOn));

    // A volume in between: the toggle objects are not touched, and the toggle
    // does nothing until the volume is exactly 0 or 1 again.
    op("Sound", engine::Value(0.4));
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.4f);
    EXPECT_FLOAT_EQ(settings::get_float("Sound"), 0.4f);
    EXPECT_TRUE(shown(m.SoundOn));
    op("SetSound");
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.4f);
    EXPECT_FLOAT_EQ(settings::get_float("Sound"), 0.4f);
    EXPECT_TRUE(shown(m.SoundOn));
    EXPECT_FALSE(shown(m.SoundOff));
    // From 0.4 the toggle was stuck; setting exactly 0 frees it, and the next SetSound goes to 1.
    op("Sound", engine::Value(0.0));
    op("SetSound");
    EXPECT_FLOAT_EQ(engine::audio::volume(), 1.0f);
}

struct Locks {
    int mission_check;
    size_t buttons;
    // Button 0 is left out of the count, so 0 means that no button beyond the first is unlocked.
    int highest_open;  // buttons 1..highest_open are unlocked
};

TEST_F(MenuFixture, LevelButtonsUpToMissionCheckReactAndLoseTheirLockMarkers) {
    // The store's value is bounded by the buttons there are: 40 with 14 buttons opens up to index
    // 13, -2 opens none, and 5 with a single button has nothing to open.
    const Locks cases[] = {
        {3, 14, 3}, {0, 14, 0}, {13, 14, 13}, {40, 14, 13}, {-2, 14, 0}, {5, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "MissionCheck " << c.mission_check << ", " << c.buttons << " buttons");
        settings::set_int("MissionCheck", c.mission_check);
        build_menu(c.buttons);
        m.levelsel->set_active(true);
        // play() is called without a frame after it, so the loop below sees the state between the
        // two phases; the frame that follows runs the second one, which reads MissionCheck.
        play();
        // First phase: every button but the first is disabled, whatever the store says.
        for (size_t j = 1; j < c.buttons; ++j) EXPECT_FALSE(m.button(j)->reacts()) << "button " << j;
        frames(1);
        EXPECT_TRUE(m.button(0)->reacts());
        EXPECT_TRUE(shown(m.lock(0))) << "position 0 is never changed";
        for (size_t j = 1; j < c.buttons; ++j) {
            // With MissionCheck 3, buttons 1 to 3 react and have lost their lock, while 4 to 13
            // stay disabled and keep it.
            const bool open = static_cast<int>(j) <= c.highest_open;
            EXPECT_EQ(m.button(j)->reacts(), open) << "button " << j;
            EXPECT_EQ(shown(m.lock(j)), !open) << "lock " << j;
        }
    }
}

TEST_F(MenuFixture, ASingleLevelButtonIsNeverChanged) {
    settings::set_int("MissionCheck", 5);
    build_menu(1);
    // Switched off by hand, so that a phase which wrongly handled position 0 and enabled it would
    // be noticed.
    m.button(0)->set_enabled(false);
    play();
    frames(1);
    EXPECT_FALSE(m.button(0)->enabled());
    EXPECT_TRUE(shown(m.lock(0)));
}

TEST_F(MenuFixture, MissingLevelButtonEntriesAreSkippedWithAnErrorLine) {
    // High enough to reach the two broken entries: the three real buttons have indices 0 to 2, the
    // empty entry is 3 and Bare is 4.
    settings::set_int("MissionCheck", 13);
    build_menu(3);
    m.sel->b.push_back({});  // an empty entry
    GameObject* bare = make("Bare");
    m.sel->b.push_back(bare->ref());  // no button, no lock marker
    play();
    frames(1);
    EXPECT_TRUE(m.button(2)->enabled());
    EXPECT_EQ(logged("/Bare: level button 4 has no Button"), 2);  // both phases
    // Once only, since lock markers are handled just in the unlocking phase, while the missing
    // Button is met when disabling and again when unlocking.
    EXPECT_EQ(logged("level button 4 has no lock marker"), 1);
}

TEST_F(MenuFixture, NextLevelFlagOpensTheLevelListOnceAndIsCleared) {
    // The flag is static, which is how it survives the scene change from the pause menu; the
    // menu's start uses it up, so the second start below opens the main panel.
    PauseGame::IsNextLevelButtonClick = true;
    start_menu();
    EXPECT_FALSE(PauseGame::IsNextLevelButtonClick);
    EXPECT_FALSE(shown(m.main));
    EXPECT_TRUE(shown(m.levelsel));

    start_menu();  // the next arrival, for instance through Home
    EXPECT_TRUE(shown(m.main));
    EXPECT_FALSE(shown(m.levelsel));
}

struct PanelStep {
    const char* op;
    // Passed on only for setlevel; the other operations are called without an argument.
    int arg;
    // main, mission, levelsel, VechilePannel, Tractor1 after the operation
    bool after[5];
};

TEST_F(MenuFixture, PanelOperationsWalkTheMenuGraph) {
    // One walk through the graph, from the main menu.
    const PanelStep walk[] = {
        {"ActiveMissionFromMain", 0, {false, true, false, false, false}},
        {"BackMainFromMission", 0, {true, false, false, false, false}},
        {"ActiveMissionFromMain", 0, {false, true, false, false, false}},
        {"ActiveLevelFromMain",
         0,
         {false, false, true, false, false}},  // the list replaces the mission panel
        {"BackToMissionFromLevel", 0, {false, true, false, false, false}},
        {"BackMainFromMission", 0, {true, false, false, false, false}},
        {"ActiveLevelFromMain", 0, {false, false, true, false, false}},
        {"BackMainFromLevel", 0, {true, false, false, false, false}},
        {"ActiveLevelFromMain", 0, {false, false, true, false, false}},
        {"setlevel", 7, {false, false, false, true, true}},
        {"BackVechile", 0, {false, false, true, false, false}},
    };
    start_menu();
    // Each step starts from the panels the one before it left, so a row cannot be moved or removed
    // without checking those after it.
    for (const auto& s : walk) {
        SCOPED_TRACE(s.op);
        if (std::string(s.op) == "setlevel")
            op(s.op, engine::Value(s.arg));
        else
            op(s.op);
        const GameObject* objs[] = {m.main, m.mission, m.levelsel, m.VechilePannel, m.Tractor1};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(shown(objs[i]), s.after[i]) << objs[i]->name();
    }
    // setlevel stored the chosen level, and going back from the vehicle panel does not undo it.
    EXPECT_EQ(settings::get_int("Level"), 7);
}

TEST_F(MenuFixture, EachPageOperationSetsAllSevenObjects) {
    struct Page {
        const char* op;
        bool one, two, three, Lnext1, Lback1, Lnext2, Lback2;
    };
    const Page pages[] = {
        {"Back1", true, false, false, true, false, false, false},
        {"Back2", false, true, false, false, true, true, false},
        {"next2", false, false, true, false, false, false, true},
    };
    start_menu();
    for (const auto& p : pages) {
        SCOPED_TRACE(p.op);
        // Everything is switched on before each operation, so an object that should be hidden
        // passes only if this operation hides it, not because an earlier page did.
        for (GameObject* o : {m.one, m.two, m.three, m.Lnext1, m.Lback1, m.Lnext2, m.Lback2})
            o->set_active(true);
        op(p.op);
        EXPECT_EQ(shown(m.one), p.one);
        EXPECT_EQ(shown(m.two), p.two);
        EXPECT_EQ(shown(m.three), p.three);
        EXPECT_EQ(shown(m.Lnext1), p.Lnext1);
        EXPECT_EQ(shown(m.Lback1), p.Lback1);
        EXPECT_EQ(shown(m.Lnext2), p.Lnext2);
        EXPECT_EQ(shown(m.Lback2), p.Lback2);
    }
}

TEST_F(MenuFixture, ClickSoundPlaysOnceThroughItsSource) {
    build_menu();
    auto* src = make("Click")->add_component<engine::AudioSource>();
    // Source and clip are assigned before play(), so the controller has both by the time it wakes.
    m.sel->aud = src->ref<engine::AudioSource>();
    m.sel->clip = engine::AssetTraits<engine::AudioClip>::load("click");
    play();
    frames(1);
    op("PlayAudio");
    op("PlayAudio");
    // The source does the counting, one for each call, so a second click is not swallowed while
    // the first may still be sounding.
    EXPECT_EQ(src->one_shots_played(), 2);
}

std::vector<std::string> opened;
bool record_link(const std::string& url) {
    opened.push_back(url);
    return true;
}

TEST_F(MenuFixture, LinksGoOnlyThroughTheSafeOpenerAndQuitAsksToQuit) {
    opened.clear();
    engine::app::set_url_opener(&record_link);
    start_menu();
    op("OpenUrl", engine::Value(std::string("https://example.com/more-games")));
    op("OpenUrl", engine::Value(std::string("file:///etc/passwd")));
    op("OpenUrl", engine::Value(std::string("https://example.com/a; rm -rf ~")));
    // Only the plain web address arrives. The file address is dropped for its scheme, and the
    // third, though it begins like the first, for what follows in it.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/more-games"});

    op("Quit");
    // Quit only raises a request that the application can read; the process goes on, which is what
    // lets the test check it.
    EXPECT_TRUE(engine::app::quit_requested());
}

TEST_F(MenuFixture, EveryMenuStartAndEveryLevelListOpeningShowsBothBanners) {
    start_ad_manager();
    ASSERT_EQ(banner("top-right"), "hidden");
    ASSERT_EQ(banner("bottom-right"), "hidden");
    // The second visit repeats the first with the same ad manager, showing that the banners come
    // up at every start and not just once.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        start_menu();
        EXPECT_EQ(banner("top-right"), "shown");
        EXPECT_EQ(banner("bottom-right"), "shown");

        op("setlevel", engine::Value(0));
        EXPECT_EQ(banner("bottom-right"), "hidden");
        op("BackVechile");
        EXPECT_EQ(banner("bottom-right"), "shown");

        // Both banners are hidden by hand because they could still be up from the steps before;
        // only then does "shown" prove that opening the list did it.
        AdsScript::instance->HideTopRightBanner();
        AdsScript::instance->HideBottomRightLargeBanner();
        op("ActiveLevelFromMain");
        EXPECT_EQ(banner("top-right"), "shown");
        EXPECT_EQ(banner("bottom-right"), "shown");

        // Hidden again so that the next visit's start_menu has to show them itself.
        AdsScript::instance->HideTopRightBanner();
        AdsScript::instance->HideBottomRightLargeBanner();
    }
}

}  // namespace
