#pragma once
// Adaptive binary range coding for the replay's frames. Each bit is coded
// with a probability that learns from the bits coded before it in the same
// model, so a bit that is nearly always the same (a channel that did not
// change, a frame with no key) costs a small fraction of a bit. Integers
// only: every build writes and reads the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace replay {

// The chance that the next bit is 0, out of 2^11; it starts even.
struct BitModel {
    uint16_t zero = 1 << 10;
};

class RangeEncoder {
public:
    void bit(BitModel& m, bool one);
    // The coded bytes; the encoder is spent afterwards.
    std::vector<uint8_t> finish();

private:
    void shift_low();

    uint64_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    uint8_t cache_ = 0;
    uint64_t pending_ = 1;  // bytes held back until a carry can no longer reach them
    std::vector<uint8_t> out_;
};

class RangeDecoder {
public:
    RangeDecoder(const uint8_t* data, size_t size);
    bool bit(BitModel& m);
    // False once it needed a byte past its data: the input was cut short.
    bool ok() const { return ok_; }
    // Whether it read exactly its data, as a decoder of an intact input does.
    bool at_end() const { return ok_ && p_ == end_; }

private:
    uint8_t next();

    const uint8_t* p_;
    const uint8_t* end_;
    uint32_t code_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    bool ok_ = true;
};

}  // namespace replay
