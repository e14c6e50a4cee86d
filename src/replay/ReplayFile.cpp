/*
 * Turns a whole replay into one checked block of bytes and back, and describes and compares run
 * outcomes. The block is magic, total length, simulation version, header, frames, outcome and a
 * closing hash. decode peels it from the outside in: the length must fit the bytes and the hash
 * must match before the version is read, and the version must match before the rest is. Each put
 * function has a get function that must read the same fields in the same order.
 */
#include "replay/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "replay/ByteStream.h"
#include "replay/InputFrames.h"

namespace replay {

namespace {

constexpr char kMagic[4] = {'T', 'R', 'P', '2'};
// Files from before the frames were range-coded.
constexpr char kOldMagic[4] = {'T', 'R', 'R', 'P'};
// Every place that skips the prefix relies on this being four bytes of magic and four of length.
constexpr size_t kPrefix = 8;  // magic and length
constexpr size_t kCheck = 8;

// Fields carry no tags, so adding, moving or resizing one changes the format and must be matched
// in get_header.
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
    // Tested before the ranges, so a header that is cut short is reported as truncated and not as
    // out of range.
    if (!r.ok()) return "truncated: the header ends early";
    // The tests below zero matter because a huge varint can turn negative when cast to int.
    if (kind > uint8_t(Kind::Cargo) || h.level < 0 || h.level > 99 || h.car < 0 || h.car > 9 ||
        h.control_mode > 2)
        return "bad header: mission kind, level, tractor or control mode out of range";
    for (double v :
         {h.ads_delay, h.ads_fill, h.ads_auto_close, h.game_time, h.real_time, h.fixed_accumulator, h.scale})
        if (!std::isfinite(v)) return "bad header: a number is not finite";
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
    // A decided run must name a frame that exists: with 300 frames, 0 to 299 pass. An open result
    // may carry any frame number.
    if (result > uint8_t(Outcome::Result::Failed) || (result && o.frame >= frames) ||
        !std::isfinite(o.seconds))
        return "bad outcome";
    return {};
}

}  // namespace

// kept_path builds file names from these words, so changing one would leave the runs already kept
// under the old name unfound.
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
    // Counts the check that is appended last. It is stored low byte first and before hashing, so a
    // changed length also breaks the check.
    const uint32_t total = uint32_t(b.size() + kCheck);
    for (int i = 0; i < 4; ++i) b[4 + size_t(i)] = uint8_t(total >> (8 * i));
    w.u64(fnv1a(b.data(), b.size()));
    return b;
}

std::string decode(const std::vector<uint8_t>& bytes, Replay& out) {
    if (bytes.size() > kMaxFileBytes) return "larger than 1 MiB";
    // Tested ahead of the current magic so that an old file gets its own message.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kOldMagic, 4) == 0)
        return "an older replay format that this game no longer reads";
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return "not a replay file";
    ByteReader prefix(bytes.data() + 4, bytes.size() - 4);
    const uint32_t total = prefix.u32();
    // The lower bound keeps the subtractions below from wrapping around.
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
    // Comes before the header and frames, so a file from another version is named as such whatever
    // else it holds.
    if (rep.header.version != kSimulationVersion)
        return "made by simulation version " + std::to_string(rep.header.version) +
               ", this game plays version " + std::to_string(kSimulationVersion);
    std::string err = get_header(r, rep.header);
    if (err.empty()) err = get_frames(r, rep.frames);
    if (err.empty()) err = get_outcome(r, rep.outcome, rep.frames.size());
    // Bytes left over mean that the parts did not line up with what was written, even though the
    // hash matched.
    if (err.empty() && !r.at_end()) err = "damaged: bytes after the outcome";
    // out is replaced only after every part has read, so on failure it keeps its old contents.
    if (err.empty()) out = std::move(rep);
    return err;
}

std::string outcome_line(const Outcome& o) {
    char secs[32];
    // One decimal, so 83.46 seconds won reads "won in 83.5 s".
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

// The pose is compared bit for bit, with no tolerance, so even 0.0 and -0.0 differ. Seconds and
// the reason's text are not compared.
bool same_outcome(const Outcome& a, const Outcome& b) {
    return a.result == b.result && a.reason == b.reason && a.frame == b.frame &&
           std::memcmp(a.pose, b.pose, sizeof a.pose) == 0;
}

}  // namespace replay
