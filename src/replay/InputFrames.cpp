/*
 * Packs the recorded frames into a compact bit stream and unpacks them again. One set of templates
 * walks a frame for both directions: with Writing each bit goes out and is handed back, with
 * Reading the bit comes from the data and the value passed in is ignored. Each frame goes through
 * time step, closing tilt, other events and drive input, in that order, and updates one shared
 * FrameModel. Writer and reader must make the same model calls in the same order, or every later
 * bit is misread. The distinct time steps go ahead of the coded frames as a plain table.
 */
#include "replay/InputFrames.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/input/TapeInput.h"
#include "replay/RangeCoder.h"

namespace replay {

namespace {

using engine::input::Event;

// Applies to each of a frame's two event lists separately when they are read.
constexpr size_t kMaxEventsPerFrame = 256;
constexpr size_t kMaxEventBytes = 1 << 16;
constexpr size_t kMaxKeyName = 32;
constexpr double kMaxStep = 0.25;  // the window loop's stall cap is lower
constexpr int kChannels = 5;
constexpr unsigned kHistory = 15;  // a channel's last four frames: changed or not
constexpr int64_t kMaxDrive = int64_t(kBotStep);
constexpr int64_t kMaxTiltSteps = 1 << 16;

// The index order is part of the file format: reordering the array would make existing files steer
// with the wrong channel.
int16_t* field(BotDrive& d, int k) {
    int16_t* f[kChannels] = {&d.throttle, &d.steer, &d.brake, &d.walk_x, &d.walk_y};
    return f[k];
}

// Writes the type and then just the fields that type uses. get_event must read the same fields in
// the same order and widths.
void put_event(ByteWriter& w, const Event& e) {
    w.byte(uint8_t(e.type));
    switch (e.type) {
        case Event::Type::KeyDown:
        case Event::Type::KeyUp:
            return w.text(e.key.substr(0, kMaxKeyName));
        case Event::Type::PointerDown:
        case Event::Type::PointerMove:
        case Event::Type::PointerUp:
            w.zigzag(e.pointer);
            w.f32(e.pos.x);
            return w.f32(e.pos.y);
        case Event::Type::PadAdded:
        case Event::Type::PadRemoved:
            return w.zigzag(e.pad);
        case Event::Type::PadAxisMoved:
            w.zigzag(e.pad);
            w.byte(uint8_t(e.axis));
            return w.f32(e.value);
        case Event::Type::PadButtonDown:
        case Event::Type::PadButtonUp:
            w.zigzag(e.pad);
            return w.byte(uint8_t(e.button));
        case Event::Type::Gravity:
            return w.f32(e.value);
        case Event::Type::FocusLost:
            return;
    }
}

bool get_event(ByteReader& r, Event& e) {
    const uint8_t type = r.byte();
    // Takes FocusLost as the highest type, so a type added after it would be refused here until
    // this bound moves.
    if (type > uint8_t(Event::Type::FocusLost)) return false;
    e.type = Event::Type(type);
    switch (e.type) {
        case Event::Type::KeyDown:
        case Event::Type::KeyUp:
            e.key = r.text(kMaxKeyName);
            break;
        case Event::Type::PointerDown:
        case Event::Type::PointerMove:
        case Event::Type::PointerUp:
            e.pointer = int(r.zigzag());
            e.pos.x = r.f32();
            e.pos.y = r.f32();
            // A NaN or infinite coordinate is refused here, so it never reaches the code that
            // replays the events.
            return r.ok() && std::isfinite(e.pos.x) && std::isfinite(e.pos.y);
        case Event::Type::PadAdded:
        case Event::Type::PadRemoved:
            e.pad = int(r.zigzag());
            break;
        case Event::Type::PadAxisMoved:
            e.pad = int(r.zigzag());
            e.axis = engine::input::PadAxis(r.byte());
            e.value = r.f32();
            return r.ok() && int(e.axis) <= int(engine::input::PadAxis::TriggerRight) &&
                   std::isfinite(e.value);
        case Event::Type::PadButtonDown:
        case Event::Type::PadButtonUp:
            e.pad = int(r.zigzag());
            e.button = engine::input::PadButton(r.byte());
            return r.ok() && int(e.button) <= int(engine::input::PadButton::Start);
        case Event::Type::Gravity:
            e.value = r.f32();
            return r.ok() && std::isfinite(e.value);
        case Event::Type::FocusLost:
            break;
    }
    return r.ok();
}

// An unsigned number: the bit length of n + 1 in unary, then its bits below
// the top one, each with a model of its own, so small numbers that come
// often cost less than a bit.
constexpr int kNumberBits = 33;
// length[k] answers whether n + 1 has more than k bits. The lower bits have separate models for
// each length, so what is learnt from small numbers does not blur large ones. The largest 32-bit n
// makes n + 1 equal 2^32, which is why 33 lengths are needed.
struct NumberModel {
    BitModel length[kNumberBits];
    BitModel bits[kNumberBits + 1][kNumberBits];
};

// One drive channel: whether it changed (by its last four frames), and by
// how much more or less than the change before.
struct ChannelModel {
    BitModel changed[kHistory + 1];
    NumberModel change;
    unsigned history = 0;
    // Kept through frames without a change, so after a pause the next change is still predicted
    // from the last real one.
    int64_t last_change = 0;
    int16_t value = 0;
};

// Everything both ends learn as the frames go by, in the same order.
struct FrameModel {
    // Indexed by the current step index, with 3 and above sharing a slot, times two, plus whether
    // the frame before changed its step.
    BitModel new_step[8];
    NumberModel step_index[4];
    BitModel has_events[2];
    NumberModel event_bytes;
    BitModel bytes[256];
    BitModel has_tilt[2];
    NumberModel tilt_change;
    BitModel bot_switch;
    ChannelModel channels[kChannels];
    uint32_t step = 0;
    bool step_changed = false;
    bool had_events = false;
    bool had_tilt = false;
    int64_t tilt = 0;  // the last tilt reading, in steps
    bool bot = false;
};

// The same walk over a frame writes it or reads it; `bit` gives back the bit
// written or the bit read.
class Writing {
public:
    // Guards the parts that only one direction may run, such as parsing events or removing the
    // tilt event.
    static constexpr bool kReading = false;
    bool bit(BitModel& m, bool one) {
        coder.bit(m, one);
        return one;
    }
    RangeEncoder coder;
};

class Reading {
public:
    static constexpr bool kReading = true;
    Reading(const uint8_t* data, size_t size) : coder(data, size) {}
    bool bit(BitModel& m, bool) { return coder.bit(m); }
    RangeDecoder coder;
};

// For n = 4, x is 5 (binary 101): the length bits are 1, 1, 0, then the bits below the top one are
// 0, 1. Reading rebuilds out as 1, 2, 5 and returns 4. Zero takes a single length bit.
template <class C>
uint32_t number(C& c, NumberModel& m, uint32_t n) {
    const uint64_t x = uint64_t(n) + 1;
    int len = 1;
    while (len < kNumberBits && c.bit(m.length[len], (x >> len) != 0)) ++len;
    uint64_t out = 1;
    for (int i = len - 2; i >= 0; --i) out = (out << 1) | uint64_t(c.bit(m.bits[len][i], (x >> i) & 1));
    return uint32_t(out - 1);
}

// Folds the sign into the lowest bit so that small changes either way stay small: 0, -1, 1, -2
// become 0, 1, 2, 3. The folded value is cut to 32 bits, so n must fit a signed 32-bit number.
template <class C>
int64_t signed_number(C& c, NumberModel& m, int64_t n) {
    const uint32_t z = number(c, m, uint32_t((uint64_t(n) << 1) ^ uint64_t(n >> 63)));
    return int64_t(z >> 1) ^ -int64_t(z & 1);
}

// Walks a binary tree from node 1, so each bit's model depends on the bits above it. For 65 the
// node ends at 321, which is 256 + 65, and the cast drops the leading 1. The tree needs 256
// models.
template <class C>
uint8_t byte(C& c, BitModel* tree, uint8_t b) {
    unsigned node = 1;
    for (int i = 7; i >= 0; --i) node = (node << 1) | unsigned(c.bit(tree[node], (b >> i) & 1));
    return uint8_t(node);
}

// The frame's time step as an index into the table; "" or what is wrong.
template <class C>
std::string code_step(C& c, FrameModel& m, uint32_t step, size_t n_steps) {
    const unsigned ctx = (m.step < 3 ? m.step : 3);
    m.step_changed = c.bit(m.new_step[ctx * 2 + m.step_changed], step != m.step);
    if (!m.step_changed) return {};
    step = number(c, m.step_index[ctx], step);
    // The writer never sends the current index after saying it changed, so meeting it here means
    // bad data.
    if (step >= n_steps || step == m.step) return "bad time step index";
    m.step = step;
    return {};
}

// The frame's last event when it is a tilt reading on the device's grid of
// steps, as a whole number of steps; false when it is not.
bool tilt_steps(const Frame& f, int64_t& steps) {
    if (f.events.empty() || f.events.back().type != Event::Type::Gravity) return false;
    const float v = f.events.back().value;
    // Written as a negated comparison so that NaN fails it too, before lround sees it.
    if (!(std::fabs(v) < float(kMaxTiltSteps) * engine::input::kTiltStep)) return false;
    steps = std::lround(v / engine::input::kTiltStep);
    const float back = float(steps) * engine::input::kTiltStep;
    // Compares bits rather than values, because playback must get the very same float. A reading
    // of -0.0 would come back as +0.0, so it is left to code_events.
    return std::memcmp(&back, &v, sizeof v) == 0;
}

// A tilt reading that ends the frame, by how many steps it moved: a phone
// steered by tilt reports one every frame. Written, it leaves the frame's
// other events to code_events; read, it is the reading to add after them.
template <class C>
std::string code_tilt(C& c, FrameModel& m, Frame& f, std::optional<float>& reading) {
    int64_t steps = 0;
    bool has = false;
    if constexpr (!C::kReading) has = tilt_steps(f, steps);
    // The model is chosen by the previous frame's flag, before this frame's flag replaces it.
    m.had_tilt = has = c.bit(m.has_tilt[m.had_tilt], has);
    if (!has) return {};
    steps = m.tilt + signed_number(c, m.tilt_change, steps - m.tilt);
    if (steps < -kMaxTiltSteps || steps > kMaxTiltSteps) return "bad tilt reading";
    m.tilt = steps;
    // Removing the event here keeps code_events from storing it a second time.
    if constexpr (C::kReading)
        reading = float(steps) * engine::input::kTiltStep;
    else
        f.events.pop_back();
    return {};
}

// The frame's events as their bytes: the counts, then each event.
template <class C>
std::string code_events(C& c, FrameModel& m, Frame& f) {
    const bool any = c.bit(m.has_events[m.had_events], !f.before.empty() || !f.events.empty());
    m.had_events = any;
    if (!any) return {};
    ByteWriter w;
    if constexpr (!C::kReading) {
        w.varint(f.before.size());
        w.varint(f.events.size());
        for (const auto* list : {&f.before, &f.events})
            for (const Event& e : *list) put_event(w, e);
    }
    const uint32_t size = number(c, m.event_bytes, uint32_t(w.bytes().size()));
    // Checked before the resize, so a damaged size cannot ask for a large buffer. When writing,
    // the resize changes nothing.
    if (size > kMaxEventBytes) return "bad event count";
    w.bytes().resize(size);
    for (uint8_t& b : w.bytes()) b = byte(c, m.bytes, b);
    if constexpr (C::kReading) {
        ByteReader r(w.bytes().data(), w.bytes().size());
        const uint64_t before = r.varint();
        const uint64_t taken = r.varint();
        // Two empty lists are refused because the flag above already said there is at least one
        // event.
        if (!r.ok() || before + taken == 0 || before > kMaxEventsPerFrame || taken > kMaxEventsPerFrame)
            return "bad event count";
        f.before.resize(size_t(before));
        f.events.resize(size_t(taken));
        for (auto* list : {&f.before, &f.events})
            for (Event& e : *list)
                if (!get_event(r, e)) return "bad event";
        if (!r.at_end()) return "bad event";
    }
    return {};
}

template <class C>
std::string code_drive(C& c, FrameModel& m, Frame& f) {
    // The coded bit says whether control switched, so the new state is the old one flipped by it.
    f.bot = m.bot != c.bit(m.bot_switch, f.bot != m.bot);
    m.bot = f.bot;
    // Without the bot the channels are coded as zero, so drive values in such a frame are not
    // kept.
    BotDrive drive = f.bot ? f.drive : BotDrive{};
    for (int k = 0; k < kChannels; ++k) {
        ChannelModel& ch = m.channels[k];
        int16_t& v = *field(drive, k);
        const bool changed = c.bit(ch.changed[ch.history], v != ch.value);
        // Shifts this frame's answer in and drops the oldest: 0101 followed by a change becomes
        // 1011.
        ch.history = ((ch.history << 1) | unsigned(changed)) & kHistory;
        if (changed) {
            // From value 100 with a last change of 20, a move to 125 is a change of 25 and is
            // coded as 5. A steady ramp is therefore coded as zeros.
            const int64_t change =
                ch.last_change + signed_number(c, ch.change, v - ch.value - ch.last_change);
            const int64_t now = ch.value + change;
            if (change == 0 || now < -kMaxDrive || now > kMaxDrive) return "bad drive input";
            ch.last_change = change;
            ch.value = int16_t(now);
        }
        v = ch.value;
    }
    f.drive = drive;
    return {};
}

// The tilt must come before the events, since writing takes it off the list. The first error stops
// the frame.
template <class C>
std::string code_frame(C& c, FrameModel& m, Frame& f, uint32_t step, size_t n_steps) {
    std::optional<float> tilt;
    std::string err = code_step(c, m, step, n_steps);
    if (err.empty()) err = code_tilt(c, m, f, tilt);
    if (err.empty()) err = code_events(c, m, f);
    // tilt is set only when reading; appending it last restores the order the frame had.
    if (err.empty() && tilt) {
        Event g(Event::Type::Gravity);
        g.value = *tilt;
        f.events.push_back(g);
    }
    if (err.empty()) err = code_drive(c, m, f);
    return err;
}

}  // namespace

void put_frames(ByteWriter& w, const std::vector<Frame>& frames) {
    std::vector<double> steps;
    std::vector<uint32_t> step_of;
    for (const Frame& f : frames) {
        // Steps are matched by their bits, so every dt returns exactly. Frames of 1/60, 1/60 and
        // 1/30 give a table of two and the indices 0, 0, 1.
        size_t k = 0;
        while (k < steps.size() && std::memcmp(&steps[k], &f.dt, sizeof f.dt) != 0) ++k;
        if (k == steps.size()) steps.push_back(f.dt);
        step_of.push_back(uint32_t(k));
    }
    // The table is never empty: a frame that names no step takes its first.
    if (steps.empty()) steps.push_back(Frame{}.dt);
    w.varint(steps.size());
    for (double s : steps) w.f64(s);
    w.varint(frames.size());
    auto model = std::make_unique<FrameModel>();
    Writing c;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Coding changes the frame it is given, so it works on a copy.
        Frame f = frames[i];
        code_frame(c, *model, f, step_of[i], steps.size());
    }
    const std::vector<uint8_t> coded = c.coder.finish();
    w.varint(coded.size());
    w.bytes().insert(w.bytes().end(), coded.begin(), coded.end());
}

std::string get_frames(ByteReader& r, std::vector<Frame>& frames) {
    const uint64_t n_steps = r.varint();
    // Each step takes eight bytes, so a count beyond what is left is refused before the table is
    // allocated.
    if (!r.ok() || n_steps == 0 || n_steps > r.left() / 8) return "truncated: the time steps end early";
    std::vector<double> steps(n_steps);
    for (double& s : steps) {
        s = r.f64();
        if (!(s > 0 && s <= kMaxStep)) return "bad time step: not between 0 and 0.25 s";
    }
    const uint64_t count = r.varint();
    if (!r.ok() || count > kMaxFrames) return "bad frame count";
    const uint64_t size = r.varint();
    const uint8_t* coded = r.ok() ? r.take(size) : nullptr;
    if (!coded) return "truncated: the frames end early";
    auto model = std::make_unique<FrameModel>();
    Reading c(coded, size_t(size));
    frames.clear();
    while (frames.size() < count) {
        Frame f;
        const std::string err = code_frame(c, *model, f, 0, steps.size());
        // Asked before err, because past its end the decoder supplies zeros, and those can raise a
        // misleading error of their own.
        if (!c.coder.ok()) return "truncated: frame " + std::to_string(frames.size()) + " ends early";
        if (!err.empty()) return err + " in frame " + std::to_string(frames.size());
        f.dt = steps[model->step];
        frames.push_back(std::move(f));
    }
    // The decoder takes in five bytes at its start and the encoder flushes five at its end, so an
    // intact stream is used up exactly, even with no frames.
    if (!c.coder.at_end()) return "damaged: bytes after the last frame";
    return {};
}

}  // namespace replay
