#include "replay/RangeCoder.h"

namespace replay {

namespace {

constexpr int kProbBits = 11;
constexpr int kAdapt = 5;  // how fast a model learns: 1/32 of the way a bit
constexpr uint32_t kTop = 1u << 24;

uint32_t split(uint32_t range, const BitModel& m) { return (range >> kProbBits) * m.zero; }

// Both ends keep the coded bit's share of the range and teach the model.
void narrow(uint32_t& range, uint32_t bound, BitModel& m, bool one) {
    range = one ? range - bound : bound;
    if (one)
        m.zero = uint16_t(m.zero - (m.zero >> kAdapt));
    else
        m.zero = uint16_t(m.zero + (((1u << kProbBits) - m.zero) >> kAdapt));
}

}  // namespace

void RangeEncoder::bit(BitModel& m, bool one) {
    const uint32_t bound = split(range_, m);
    if (one) low_ += bound;
    narrow(range_, bound, m, one);
    while (range_ < kTop) {
        range_ <<= 8;
        shift_low();
    }
}

// Writes the byte above the window once no carry can change it.
void RangeEncoder::shift_low() {
    if (uint32_t(low_) < 0xFF000000u || (low_ >> 32) != 0) {
        const uint8_t carry = uint8_t(low_ >> 32);
        uint8_t held = cache_;
        do {
            out_.push_back(uint8_t(held + carry));
            held = 0xFF;
        } while (--pending_ != 0);
        cache_ = uint8_t(low_ >> 24);
    }
    ++pending_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

std::vector<uint8_t> RangeEncoder::finish() {
    for (int i = 0; i < 5; ++i) shift_low();
    return std::move(out_);
}

RangeDecoder::RangeDecoder(const uint8_t* data, size_t size) : p_(data), end_(data + size) {
    for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | next();
}

uint8_t RangeDecoder::next() {
    if (p_ == end_) {
        ok_ = false;
        return 0;
    }
    return *p_++;
}

bool RangeDecoder::bit(BitModel& m) {
    const uint32_t bound = split(range_, m);
    const bool one = code_ >= bound;
    if (one) code_ -= bound;
    narrow(range_, bound, m, one);
    while (range_ < kTop) {
        range_ <<= 8;
        code_ = (code_ << 8) | next();
    }
    return one;
}

}  // namespace replay
