#include "replay/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "replay/ByteStream.h"

namespace replay {

namespace {

using engine::input::Event;

constexpr char kMagic[4] = {'T', 'R', 'R', 'P'};
constexpr size_t kPrefix = 8;  // magic and length
constexpr size_t kCheck = 8;
constexpr size_t kMaxEventsPerFrame = 256;
constexpr size_t kMaxKeyName = 32;
constexpr double kMaxStep = 0.25;  // the window loop's stall cap is lower

// A frame's flags: what differs from the frame before it.
enum : uint8_t { kNewStep = 1, kEvents = 2, kBotSwitch = 4, kDriveShift = 3 };

int16_t* field(BotDrive& d, int k) {
    int16_t* f[5] = {&d.throttle, &d.steer, &d.brake, &d.walk_x, &d.walk_y};
    return f[k];
}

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

void put_header(ByteWriter& w, const Header& h) {
    w.byte(uint8_t(h.kind));
    w.varint(uint64_t(h.level));
    w.varint(uint64_t(h.car));
    w.byte(h.night);
    w.u64(h.seed);
    for (double v : {h.ads_delay, h.ads_fill, h.ads_auto_close}) w.f64(v);
    w.varint(uint64_t(h.control_mode));
    w.f32(h.screen_w);
    w.f32(h.screen_h);
    w.byte(h.can_tilt);
    for (double v : {h.game_time, h.real_time, h.fixed_accumulator, h.scale}) w.f64(v);
}

std::string get_header(ByteReader& r, Header& h) {
    const uint8_t kind = r.byte();
    h.kind = Kind(kind);
    h.level = int(r.varint());
    h.car = int(r.varint());
    h.night = r.byte() != 0;
    h.seed = r.u64();
    h.ads_delay = r.f64();
    h.ads_fill = r.f64();
    h.ads_auto_close = r.f64();
    h.control_mode = int(r.varint());
    h.screen_w = r.f32();
    h.screen_h = r.f32();
    h.can_tilt = r.byte() != 0;
    h.game_time = r.f64();
    h.real_time = r.f64();
    h.fixed_accumulator = r.f64();
    h.scale = r.f64();
    if (!r.ok()) return "truncated: the header ends early";
    if (kind > uint8_t(Kind::Cargo) || h.level < 0 || h.level > 99 || h.car < 0 || h.car > 9 ||
        h.control_mode > 2)
        return "bad header: mission kind, level, tractor or control mode out of range";
    for (double v :
         {h.ads_delay, h.ads_fill, h.ads_auto_close, h.game_time, h.real_time, h.fixed_accumulator, h.scale})
        if (!std::isfinite(v)) return "bad header: a number is not finite";
    return {};
}

void put_frames(ByteWriter& w, const std::vector<Frame>& frames) {
    std::vector<double> steps;
    std::vector<uint64_t> step_of;
    for (const Frame& f : frames) {
        size_t k = 0;
        while (k < steps.size() && std::memcmp(&steps[k], &f.dt, sizeof f.dt) != 0) ++k;
        if (k == steps.size()) steps.push_back(f.dt);
        step_of.push_back(k);
    }
    // The table is never empty: a frame that names no step takes its first.
    if (steps.empty()) steps.push_back(Frame{}.dt);
    w.varint(steps.size());
    for (double s : steps) w.f64(s);
    w.varint(frames.size());
    uint64_t step = 0;
    bool bot = false;
    BotDrive drive;
    uint64_t quiet = 0;  // frames in a row that repeat the one before
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        uint8_t flags = 0;
        if (step_of[i] != step) flags |= kNewStep;
        if (!f.events.empty() || !f.before.empty()) flags |= kEvents;
        if (f.bot != bot) flags |= kBotSwitch;
        BotDrive next = f.bot ? f.drive : BotDrive{};
        for (int k = 0; k < 5; ++k)
            if (*field(next, k) != *field(drive, k)) flags |= uint8_t(1 << (kDriveShift + k));
        if (flags == 0) {
            ++quiet;
            continue;
        }
        if (quiet) {
            w.byte(0);
            w.varint(quiet);
            quiet = 0;
        }
        w.byte(flags);
        if (flags & kNewStep) w.varint(step = step_of[i]);
        if (flags & kEvents) {
            w.varint(f.before.size());
            w.varint(f.events.size());
            for (const Event& e : f.before) put_event(w, e);
            for (const Event& e : f.events) put_event(w, e);
        }
        if (flags & kBotSwitch) bot = f.bot;
        for (int k = 0; k < 5; ++k)
            if (flags & (1 << (kDriveShift + k))) w.zigzag(int64_t(*field(next, k)) - *field(drive, k));
        drive = next;
    }
    if (quiet) {
        w.byte(0);
        w.varint(quiet);
    }
}

std::string get_frames(ByteReader& r, std::vector<Frame>& frames) {
    const uint64_t n_steps = r.varint();
    if (!r.ok() || n_steps == 0 || n_steps > r.left() / 8) return "truncated: the time steps end early";
    std::vector<double> steps(n_steps);
    for (double& s : steps) {
        s = r.f64();
        if (!(s > 0 && s <= kMaxStep)) return "bad time step: not between 0 and 0.25 s";
    }
    const uint64_t count = r.varint();
    if (!r.ok() || count > kMaxFrames) return "bad frame count";
    frames.clear();
    Frame cur;
    uint64_t step = 0;
    while (frames.size() < count) {
        const uint8_t flags = r.byte();
        if (!r.ok()) break;
        cur.before.clear();
        cur.events.clear();
        if (flags == 0) {
            const uint64_t quiet = r.varint();
            if (!r.ok() || quiet == 0 || quiet > count - frames.size()) return "bad run of quiet frames";
            for (uint64_t k = 0; k < quiet; ++k) frames.push_back(cur);
            continue;
        }
        if (flags & kNewStep) {
            step = r.varint();
            if (step >= steps.size()) return "bad time step index in frame " + std::to_string(frames.size());
        }
        cur.dt = steps[size_t(step)];
        if (flags & kEvents) {
            const uint64_t before = r.varint();
            const uint64_t n = r.varint();
            if (before + n == 0 || before > kMaxEventsPerFrame || n > kMaxEventsPerFrame)
                return "bad event count in frame " + std::to_string(frames.size());
            cur.before.resize(size_t(before));
            cur.events.resize(size_t(n));
            for (auto* list : {&cur.before, &cur.events})
                for (Event& e : *list)
                    if (!get_event(r, e)) return "bad event in frame " + std::to_string(frames.size());
        }
        if (flags & kBotSwitch) cur.bot = !cur.bot;
        for (int k = 0; k < 5; ++k)
            if (flags & (1 << (kDriveShift + k))) {
                const int64_t v = int64_t(*field(cur.drive, k)) + r.zigzag();
                if (v < -kBotStep || v > kBotStep)
                    return "bad drive input in frame " + std::to_string(frames.size());
                *field(cur.drive, k) = int16_t(v);
            }
        if (!r.ok()) break;
        frames.push_back(cur);
        // The frame after a quiet run repeats this one without its events.
        cur.before.clear();
        cur.events.clear();
    }
    if (!r.ok()) return "truncated: frame " + std::to_string(frames.size()) + " ends early";
    return {};
}

void put_outcome(ByteWriter& w, const Outcome& o) {
    w.byte(uint8_t(o.result));
    w.byte(o.reason);
    w.text(o.reason_text);
    w.varint(o.frame);
    w.f64(o.seconds);
    for (float p : o.pose) w.f32(p);
}

std::string get_outcome(ByteReader& r, Outcome& o, size_t frames) {
    const uint8_t result = r.byte();
    o.result = Outcome::Result(result);
    o.reason = r.byte();
    o.reason_text = r.text(64);
    o.frame = uint32_t(r.varint());
    o.seconds = r.f64();
    for (float& p : o.pose) p = r.f32();
    if (!r.ok()) return "truncated: the outcome ends early";
    if (result > uint8_t(Outcome::Result::Failed) || (result && o.frame >= frames) ||
        !std::isfinite(o.seconds))
        return "bad outcome";
    return {};
}

}  // namespace

const char* kind_name(Kind kind) { return kind == Kind::Cargo ? "cargo" : "checkpoint"; }

std::vector<uint8_t> encode(const Replay& rep) {
    ByteWriter w;
    for (char c : kMagic) w.byte(uint8_t(c));
    w.u32(0);  // the length, filled in below
    w.varint(rep.header.version);
    put_header(w, rep.header);
    put_frames(w, rep.frames);
    put_outcome(w, rep.outcome);
    auto& b = w.bytes();
    const uint32_t total = uint32_t(b.size() + kCheck);
    for (int i = 0; i < 4; ++i) b[4 + size_t(i)] = uint8_t(total >> (8 * i));
    w.u64(fnv1a(b.data(), b.size()));
    return b;
}

std::string decode(const std::vector<uint8_t>& bytes, Replay& out) {
    if (bytes.size() > kMaxFileBytes) return "larger than 1 MiB";
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return "not a replay file";
    ByteReader prefix(bytes.data() + 4, bytes.size() - 4);
    const uint32_t total = prefix.u32();
    if (!prefix.ok() || bytes.size() < total || total < kPrefix + kCheck)
        return "truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(total) + " bytes";
    if (bytes.size() > total) return "damaged: bytes after its end";
    ByteReader check(bytes.data() + total - kCheck, kCheck);
    if (check.u64() != fnv1a(bytes.data(), total - kCheck))
        return "damaged or edited: its check does not match";
    const size_t body = total - kPrefix - kCheck;
    ByteReader r(bytes.data() + kPrefix, body);
    Replay rep;
    rep.header.version = uint32_t(r.varint());
    if (!r.ok()) return "truncated: no version";
    if (rep.header.version != kSimulationVersion)
        return "made by simulation version " + std::to_string(rep.header.version) +
               ", this game plays version " + std::to_string(kSimulationVersion);
    std::string err = get_header(r, rep.header);
    if (err.empty()) err = get_frames(r, rep.frames);
    if (err.empty()) err = get_outcome(r, rep.outcome, rep.frames.size());
    if (err.empty() && !r.at_end()) err = "damaged: bytes after the outcome";
    if (err.empty()) out = std::move(rep);
    return err;
}

std::string outcome_line(const Outcome& o) {
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.1f s", o.seconds);
    switch (o.result) {
        case Outcome::Result::Won:
            return std::string("won in ") + secs;
        case Outcome::Result::Failed:
            return "failed: " + o.reason_text + " at " + secs;
        case Outcome::Result::Open:
            break;
    }
    return std::string("undecided after ") + secs;
}

bool same_outcome(const Outcome& a, const Outcome& b) {
    return a.result == b.result && a.reason == b.reason && a.frame == b.frame &&
           std::memcmp(a.pose, b.pose, sizeof a.pose) == 0;
}

}  // namespace replay
