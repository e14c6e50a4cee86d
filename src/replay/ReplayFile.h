#pragma once
// A recorded run: what it started from, each frame's time step with the
// input events that reached the game in it and the bot's drive input, and how
// it ended. Fed through the real loop again it plays the same run bit for
// bit, so a replay is only as good as the simulation that made it: a change
// that moves the drive trace raises kSimulationVersion, and a file of another
// version is refused, never played wrongly.
//
// The file: "TRP2", its length (u32), the version, the header, the frames
// (InputFrames.h), the outcome, and an FNV-1a check of all that comes before
// it. A file of the older "TRRP" layout is refused as such.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Event.h"

namespace replay {

// Raise it when the drive trace changes (the test beside it says so).
inline constexpr uint32_t kSimulationVersion = 5;
inline constexpr size_t kMaxFileBytes = 1 << 20;
// Half an hour of 60 Hz frames: a longer run is not kept.
inline constexpr size_t kMaxFrames = 60 * 60 * 30;

enum class Kind : uint8_t { Checkpoint = 0, Cargo = 1 };
// "checkpoint", "cargo".
const char* kind_name(Kind kind);

// The bot's drive input as it reached the physics, in 1/512 steps.
struct BotDrive {
    int16_t throttle = 0, steer = 0, brake = 0, walk_x = 0, walk_y = 0;
    bool operator==(const BotDrive&) const = default;
};
inline constexpr float kBotStep = 512.0f;

struct Frame {
    double dt = 1.0 / 60.0;
    // Presses and keys a script gave the input path between the frame before
    // and this one (before the first frame: the driving keys held as the run
    // started); then those the input service took in this frame.
    std::vector<engine::input::Event> before;
    std::vector<engine::input::Event> events;
    bool bot = false;  // the bot drove in this frame
    BotDrive drive;
};

struct Header {
    uint32_t version = kSimulationVersion;
    Kind kind = Kind::Checkpoint;
    int level = 0;
    int car = 0;
    bool night = false;
    uint64_t seed = 0;  // random numbers from the scene's start
    double ads_delay = 0, ads_fill = 0, ads_auto_close = 0;
    int control_mode = 0;
    float screen_w = 0, screen_h = 0;  // the UI's pixels, for the events' positions
    bool can_tilt = false;
    // The clock as the scene started: waits and steps round the same way.
    double game_time = 0, real_time = 0, fixed_accumulator = 0, scale = 1;
};

struct Outcome {
    enum class Result : uint8_t { Open = 0, Won = 1, Failed = 2 };
    Result result = Result::Open;
    uint8_t reason = 0;  // RunOutcome's reason
    std::string reason_text;
    uint32_t frame = 0;                     // the frame it was decided in, from 0
    double seconds = 0;                     // game seconds from the scene's start
    float pose[7] = {0, 0, 0, 0, 0, 0, 1};  // the tractor: position, rotation (x y z w)
};

struct Replay {
    Header header;
    std::vector<Frame> frames;
    Outcome outcome;
};

std::vector<uint8_t> encode(const Replay& r);
// "" when it reads; else what is wrong, as a phrase ("truncated: ...").
std::string decode(const std::vector<uint8_t>& bytes, Replay& out);

// "won in 41.2 s", "failed: THE CARGO FELL OFF at 63.0 s", "undecided after 12.0 s".
std::string outcome_line(const Outcome& o);
// Whether two outcomes agree: result, reason, frame and every pose bit.
bool same_outcome(const Outcome& a, const Outcome& b);

}  // namespace replay
