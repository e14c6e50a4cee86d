// Recorded runs played again: the bot's runs of the last level for both
// mission kinds replay to the same outcome and the same pose bits, in a fresh
// engine, in the engine that made them and from the command line; bad files
// are refused with one line; the ghost drives the kept run and touches no
// trigger; a changed drive trace asks for a new simulation version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/BotMission.h"
#include "app/Replays.h"
#include "app/ScriptRunner.h"
#include "app/Services.h"
#include "content/Content.h"
#include "missions/GamePlay.h"
#include "missions/RunOutcome.h"
#include "platform/engine/Engine.h"
#include "platform/input/TapeInput.h"
#include "platform/scene/World.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "progress/SavedProgress.h"
#include "replay/ByteStream.h"
#include "replay/Ghost.h"
#include "replay/KeptRuns.h"
#include "replay/RangeCoder.h"

namespace fs = std::filesystem;

namespace {

const int kLevel = content::last_level();

fs::path scratch_dir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tractor-replay-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

engine::EngineOptions options_in(const fs::path& dir, uint64_t seed) {
    engine::EngineOptions o = tractor::game_scene_options(seed);
    o.data_dir = dir.string();
    return o;
}

// Steps until the replay ends (or a limit of frames a run cannot need).
void play_out(engine::Engine& eng, tractor::Replays& r) {
    for (int n = 0; n < 60 * 60 * 10 && !r.finished(); ++n) eng.step_frame(1.0 / 60);
}

// The saved progress a replay must leave alone.
std::array<int, 4> progress() {
    return {SavedProgress::level(), SavedProgress::mission_check(), SavedProgress::car_no(),
            SavedProgress::s1()};
}

struct BotRun {
    bool won = false;
    replay::Replay kept;
    std::string kept_path;
    replay::Outcome watched;  // played again in the engine that made it
};

// The bot's run in an engine with a data folder, then the run watched at once
// in the same engine, as the WATCH button plays it.
BotRun bot_run(const fs::path& dir, int car) {
    BotRun out;
    engine::Engine eng(options_in(dir, uint64_t(7 + car)));
    tractor::install_headless_services(eng);
    tractor::BotMission m = tractor::start_bot_run(eng, kLevel, car);
    if (!m.controller) return out;
    const double give_up = engine::time::game_time() + m.limit + 15;
    while (engine::time::game_time() < give_up && !m.lost() && !(out.won = m.won())) eng.step_frame(1.0 / 60);
    const replay::Kind kind = car == 0 ? replay::Kind::Checkpoint : replay::Kind::Cargo;
    out.kept_path = replay::kept_path(dir.string(), kind, kLevel, ".replay");
    std::string line;
    if (!replay::load_replay(out.kept_path, out.kept, line)) ADD_FAILURE() << line;
    tractor::Replays& r = *tractor::replays(eng);
    r.play(*r.last_run(), false, false);
    play_out(eng, r);
    out.watched = r.played_outcome();
    return out;
}

// `tractor ARGS`: its exit code and what it printed (stdout, or stderr).
int run_exe(const std::string& args, std::string& output, bool errors = false) {
    const std::string cmd =
        std::string(TRACTOR_EXE) + " " + args + (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    output.clear();
    while (fgets(buf, sizeof buf, p)) output += buf;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(Replay, TheBotsRunsOfTheLastLevelPlayAgainBitForBit) {
    for (int car : {0, 1}) {
        SCOPED_TRACE("tractor " + std::to_string(car));
        const fs::path dir = scratch_dir("bot" + std::to_string(car));
        const BotRun run = bot_run(dir, car);
        ASSERT_TRUE(run.won);
        EXPECT_EQ(run.kept.outcome.result, replay::Outcome::Result::Won);
        EXPECT_TRUE(fs::exists(fs::path(run.kept_path).replace_extension(".ghost")));
        EXPECT_TRUE(replay::same_outcome(run.watched, run.kept.outcome))
            << "watched in the engine that made it: " << replay::outcome_line(run.watched) << " at frame "
            << run.watched.frame << ", against " << replay::outcome_line(run.kept.outcome) << " at frame "
            << run.kept.outcome.frame;

        // A fresh engine on the same data folder: another seed, no bot.
        engine::Engine eng(options_in(dir, 99));
        tractor::install_headless_services(eng);
        ASSERT_TRUE(eng.load_scene_now("loading"));
        const auto before = progress();
        tractor::Replays& r = *tractor::replays(eng);
        r.play(run.kept, true, false);
        play_out(eng, r);
        EXPECT_TRUE(replay::same_outcome(r.played_outcome(), run.kept.outcome))
            << replay::outcome_line(r.played_outcome()) << " against "
            << replay::outcome_line(run.kept.outcome);
        EXPECT_EQ(progress(), before) << "a replay writes no saved progress";
        fs::remove_all(dir);
    }
}

// The executable: the outcome line and exit 0 for a run it reproduces, one
// line and exit 2 for a file it refuses.
TEST(ReplayCommandLine, PrintsTheOutcomeAndSaysWhetherItWasReproduced) {
    const fs::path dir = scratch_dir("exe");
    const BotRun run = bot_run(dir, 1);
    ASSERT_TRUE(run.won);
    const std::string args = "--headless --data-dir " + dir.string() + " --replay ";
    std::string said;
    EXPECT_EQ(run_exe(args + run.kept_path, said), 0) << said;
    EXPECT_EQ(said, replay::outcome_line(run.kept.outcome) + "\n");

    // The same inputs with another recorded ending: played, but not reproduced.
    replay::Replay other = run.kept;
    other.outcome.pose[0] += 1;
    const std::string moved = (dir / "moved.replay").string();
    ASSERT_EQ(replay::write_file(moved, replay::encode(other)), "");
    EXPECT_EQ(run_exe(args + moved, said), 1) << said;

    other.header.version = replay::kSimulationVersion + 1;
    const std::string newer = (dir / "newer.replay").string();
    ASSERT_EQ(replay::write_file(newer, replay::encode(other)), "");
    EXPECT_EQ(run_exe(args + newer, said, true), 2);
    EXPECT_EQ(said, "tractor: replay " + newer + ": made by simulation version " +
                        std::to_string(replay::kSimulationVersion + 1) + ", this game plays version " +
                        std::to_string(replay::kSimulationVersion) + "\n");
    fs::remove_all(dir);
}

// Nothing stands still like a tractor nobody drives: only the ghost moves,
// and no point counts it. It waits for START, however long the player reads.
TEST(Replay, TheGhostDrivesTheKeptRunAndTouchesNoTrigger) {
    const fs::path dir = scratch_dir("ghost");
    const BotRun run = bot_run(dir, 0);
    ASSERT_TRUE(run.won);
    engine::Engine eng(options_in(dir, 5));
    tractor::install_headless_services(eng);
    tractor::store_level_choice(kLevel, 0);
    ASSERT_TRUE(eng.load_scene_now("loading") && eng.load_scene_now("Gameplay"));
    eng.step_frame(1.0 / 60);
    auto ghosts = eng.world().active_components<Ghost>();
    ASSERT_EQ(ghosts.size(), 1u);
    ASSERT_TRUE(ghosts[0]->has_track());
    engine::GameObject* shape = ghosts[0]->Tractor.get();
    ASSERT_TRUE(shape && shape->active_self());
    const engine::Vec3 start = shape->position();
    for (int n = 0; n < 180; ++n) eng.step_frame(1.0 / 60);
    EXPECT_LT(glm::length(shape->position() - start), 0.01f) << "the ghost waited for START";
    tractor::BotMission m = tractor::start_bot_mission(kLevel);
    const auto* gp = dynamic_cast<GamePlay*>(m.controller);
    ASSERT_NE(gp, nullptr);
    const std::string none = gp->CheckText->text;
    for (int n = 0; n < int(run.kept.outcome.seconds * 60) + 120; ++n) eng.step_frame(1.0 / 60);
    EXPECT_GT(glm::length(shape->position() - start), 20.0f) << "the ghost drove";
    const engine::Vec3 end(run.kept.outcome.pose[0], run.kept.outcome.pose[1], run.kept.outcome.pose[2]);
    EXPECT_LT(glm::length(shape->position() - end), 3.0f) << "to where the kept run ended";
    EXPECT_EQ(gp->CheckText->text, none) << "no point counted the ghost";
    EXPECT_FALSE(m.won());

    ghosts[0]->Toggle();
    EXPECT_FALSE(SavedProgress::ghost_on());
    EXPECT_EQ(ghosts[0]->Label->text, "GHOST: OFF");
    EXPECT_FALSE(shape->active_self());
    fs::remove_all(dir);
}

// What drives the run is on its tape: a driving key held down through the
// scene's load, one pressed after START, a pedal a script presses.
TEST(Replay, HeldKeysAndPressedPedalsAreOnTheTape) {
    const struct {
        const char* name;
        const char* before_load;
        const char* after_start;
    } cases[] = {
        {"held through the load", "key-down Up\n", ""},
        {"pressed after START", "", "key-down Up\n"},
        {"pedal after START", "", "press /UI/Drive/Pedals/Gas\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = scratch_dir("held");
        engine::Engine eng(options_in(dir, 11));
        tractor::install_headless_services(eng);
        ASSERT_TRUE(eng.load_scene_now("loading"));
        const std::string script =
            std::string("wait-until scene main 5\nset-int Level 1\nset-int CarNo 0\n") + c.before_load +
            "load Gameplay\ntap /UI/InstructionPanel/Board/StartButton\n" + c.after_start +
            "wait 2\nkey-up Up\nrelease /UI/Drive/Pedals/Gas\nwait 1\n";
        std::ostringstream out;
        const tractor::ScriptResult done = tractor::run_script_text(eng, script, "held.script", out);
        ASSERT_EQ(done.failed, 0) << out.str();
        engine::GameObject* t = eng.world().find_path("/Tractors/Tractor1");
        ASSERT_NE(t, nullptr);
        RunOutcome::decide(RunOutcome::Result::Failed, RunOutcome::Reason::TimeUp);
        tractor::Replays& r = *tractor::replays(eng);
        ASSERT_NE(r.last_run(), nullptr);
        const replay::Outcome made = r.last_run()->outcome;
        ASSERT_FALSE(r.last_track().samples.empty());
        EXPECT_GT(glm::length(t->position() - r.last_track().samples[0].position), 2.0f)
            << "the held input drove";
        r.play(*r.last_run(), false, false);
        play_out(eng, r);
        EXPECT_EQ(std::memcmp(r.played_outcome().pose, made.pose, sizeof made.pose), 0)
            << "the replay ends elsewhere";
        fs::remove_all(dir);
    }
}

// The bits of the tractor's pose over 20 s of the bot's drive (the last
// level, the heaviest tractor), folded into one number.
uint64_t drive_trace() {
    engine::Engine eng(tractor::game_scene_options(1));
    tractor::install_headless_services(eng);
    tractor::BotMission m = tractor::start_bot_run(eng, kLevel, 2);
    engine::GameObject* t = eng.world().find_path("/Tractors/Tractor3");
    if (!m.controller || !t) return 0;
    std::vector<uint8_t> bits;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        eng.step_frame(1.0 / 60);
        const float pose[7] = {t->position().x, t->position().y, t->position().z, t->rotation().w,
                               t->rotation().x, t->rotation().y, t->rotation().z};
        const auto* b = reinterpret_cast<const uint8_t*>(pose);
        bits.insert(bits.end(), b, b + sizeof pose);
    }
    return replay::fnv1a(bits.data(), bits.size());
}

// Each simulation version with its drive trace. When this fails the drive
// has changed and old replays would play wrongly: raise
// replay::kSimulationVersion and add its row below (never edit a row).
TEST(Replay, TheSimulationVersionNamesTheDriveTrace) {
    const std::pair<uint32_t, uint64_t> versions[] = {
        {1, 0x4606c4fd100f743aull}, {2, 0x888b4958cbee57dbull}, {3, 0x07bf38ec34cea223ull},
        {4, 0x382624cc422a4c29ull}, {5, 0xa8a1948c2acf6da7ull},
    };
    const auto& last = versions[std::size(versions) - 1];
    ASSERT_EQ(last.first, replay::kSimulationVersion) << "the newest row is the game's version";
    const uint64_t now = drive_trace();
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(now));
    EXPECT_EQ(now, last.second) << "the drive trace changed: raise replay::kSimulationVersion to "
                                << replay::kSimulationVersion + 1 << " and add the row {"
                                << replay::kSimulationVersion + 1 << ", " << hex << "}";
}

// A small recorded run to spoil in each way a file can be bad.
replay::Replay small_run() {
    replay::Replay r;
    r.header.level = 3;
    for (int k = 0; k < 200; ++k) {
        replay::Frame f;
        if (k % 50 == 0) {
            engine::input::Event e(engine::input::Event::Type::KeyDown);
            e.key = "Up";
            f.events.push_back(e);
        }
        if (k == 120) {
            engine::input::Event e(engine::input::Event::Type::PointerDown);
            e.pos = {12.5f, 700.25f};
            f.before.push_back(e);
        }
        if (k >= 20 && k < 60) {
            // Tilt readings as the tape rounds them, and a few it did not round.
            engine::input::Event g(engine::input::Event::Type::Gravity);
            g.value = float(k * 3 - 90) * engine::input::kTiltStep;
            if (k == 30) g.value = 0.1234f;
            if (k == 31) g.value = -0.0f;
            if (k == 33) f.events.insert(f.events.begin(), g);
            f.events.push_back(g);
        }
        if (k % 7 == 3) f.dt = 5.0 / 240;
        f.bot = k > 100;
        f.drive.steer = int16_t(k > 100 ? k - 100 : 0);
        f.drive.throttle = int16_t(k > 150 ? (k % 2 ? 512 : -512) : 0);
        r.frames.push_back(f);
    }
    r.outcome.result = replay::Outcome::Result::Won;
    r.outcome.frame = 199;
    r.outcome.seconds = 3.3;
    return r;
}

TEST(Replay, AFileReadsBackAsItWasWritten) {
    const replay::Replay r = small_run();
    replay::Replay back;
    ASSERT_EQ(replay::decode(replay::encode(r), back), "");
    ASSERT_EQ(back.frames.size(), r.frames.size());
    for (size_t k = 0; k < r.frames.size(); ++k) {
        EXPECT_EQ(back.frames[k].events.size(), r.frames[k].events.size()) << k;
        EXPECT_EQ(back.frames[k].before.size(), r.frames[k].before.size()) << k;
        for (size_t e = 0; e < std::min(back.frames[k].events.size(), r.frames[k].events.size()); ++e) {
            const engine::input::Event &got = back.frames[k].events[e], &made = r.frames[k].events[e];
            EXPECT_EQ(got.type, made.type) << k;
            EXPECT_EQ(std::memcmp(&got.value, &made.value, sizeof got.value), 0) << k << ": " << got.value;
        }
        EXPECT_EQ(back.frames[k].bot, r.frames[k].bot) << k;
        EXPECT_EQ(back.frames[k].drive, r.frames[k].drive) << k;
        EXPECT_EQ(back.frames[k].dt, r.frames[k].dt) << k;
    }
    EXPECT_EQ(back.frames[50].events[0].key, "Up");
    EXPECT_EQ(back.frames[120].before[0].pos.y, 700.25f);
    EXPECT_TRUE(replay::same_outcome(back.outcome, r.outcome));
    // A run decided before its first frame has no time step to list.
    replay::Replay empty;
    EXPECT_EQ(replay::decode(replay::encode(empty), back), "");
    EXPECT_TRUE(back.frames.empty());
}

// Long runs of nearly certain bits push carries through many held bytes; a
// coin-toss stretch between them keeps the range moving. Every bit reads
// back, the decoder ends where the bytes do, and one byte less is noticed.
TEST(Replay, TheRangeCoderReadsBackEveryBit) {
    std::vector<bool> bits;
    uint32_t seed = 12345;
    for (int k = 0; k < 200000; ++k) {
        seed = seed * 1664525u + 1013904223u;
        const int phase = (k / 5000) % 3;
        const uint32_t odds = phase == 0 ? 2 : phase == 1 ? 2048 : 4094;  // ones out of 4096
        bits.push_back((seed >> 20) < odds);
    }
    replay::BitModel wm[3], rm[3], cut[3];
    replay::RangeEncoder enc;
    for (size_t k = 0; k < bits.size(); ++k) enc.bit(wm[(k / 5000) % 3], bits[k]);
    const std::vector<uint8_t> bytes = enc.finish();
    EXPECT_LT(bytes.size(), bits.size() / 8 / 2) << "the nearly certain bits cost little";
    replay::RangeDecoder dec(bytes.data(), bytes.size());
    size_t wrong = 0;
    for (size_t k = 0; k < bits.size(); ++k) wrong += dec.bit(rm[(k / 5000) % 3]) != bits[k];
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(dec.at_end());
    replay::RangeDecoder short_by_one(bytes.data(), bytes.size() - 1);
    for (size_t k = 0; k < bits.size(); ++k) short_by_one.bit(cut[(k / 5000) % 3]);
    EXPECT_FALSE(short_by_one.ok());
}

TEST(Replay, ABadFileIsOneLineAndPlaysNothing) {
    const fs::path dir = scratch_dir("bad");
    const std::vector<uint8_t> good = replay::encode(small_run());
    replay::Replay other = small_run();
    other.header.version = replay::kSimulationVersion + 1;
    std::vector<uint8_t> tampered = good;
    tampered[tampered.size() / 2] ^= 0x10;
    std::vector<uint8_t> huge = good;
    huge.resize(replay::kMaxFileBytes + 1);
    const std::vector<uint8_t> foreign = {'{', '"', 'n', 'a', 'm', 'e', '"', '}'};
    std::vector<uint8_t> older = good;
    std::copy_n("TRRP", 4, older.begin());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), "truncated"},
        {"huge", huge, "larger than 1 MiB"},
        {"foreign", foreign, "not a replay file"},
        {"tampered", tampered, "damaged or edited"},
        {"other-version", replay::encode(other), "made by simulation version"},
        {"older-format", older, "an older replay format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".replay");
        write_bytes(file, c.bytes);
        replay::Replay r;
        std::string line;
        EXPECT_FALSE(replay::load_replay(file.string(), r, line));
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_TRUE(r.frames.empty());
    }
    fs::remove_all(dir);
}

TEST(Replay, AWonRunThatImprovesTheRecordReplacesTheKeptOne) {
    const fs::path dir = scratch_dir("keep");
    const std::string kept = (dir / "kept.replay").string();
    replay::Outcome won;
    won.result = replay::Outcome::Result::Won;
    won.seconds = 3.3;
    EXPECT_TRUE(replay::keep_run(won, false, kept)) << "none kept yet";
    ASSERT_EQ(replay::write_file(kept, replay::encode(small_run())), "");
    replay::Outcome failed = won;
    failed.result = replay::Outcome::Result::Failed;
    EXPECT_FALSE(replay::keep_run(failed, true, kept));
    EXPECT_FALSE(replay::keep_run(won, false, kept)) << "the record held";
    EXPECT_TRUE(replay::keep_run(won, true, kept));
    fs::remove_all(dir);
}

}  // namespace
