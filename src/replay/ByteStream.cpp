/*
 * Turns numbers and text into bytes and back, the same on any host because words are split by
 * shifts. The reader's fail mark is never cleared, so one check after several reads covers them
 * all.
 */
#include "replay/ByteStream.h"

#include <cstring>

namespace replay {

// Seven bits a byte, lowest first, the top bit saying more follow: 300 becomes 0xAC 0x02.
void ByteWriter::varint(uint64_t v) {
    while (v >= 0x80) {
        out_.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out_.push_back(uint8_t(v));
}

void ByteWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(uint8_t(v >> (8 * i)));
}

// Copies the bit pattern, so the value comes back exactly, without rounding.
void ByteWriter::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void ByteWriter::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u64(bits);
}

void ByteWriter::text(const std::string& s) {
    varint(s.size());
    out_.insert(out_.end(), s.begin(), s.end());
}

uint8_t ByteReader::byte() {
    if (p_ == end_) {
        ok_ = false;
        return 0;
    }
    return *p_++;
}

uint64_t ByteReader::varint() {
    uint64_t v = 0;
    // Shifts run 0, 7, up to 63: ten bytes, enough for 64 bits.
    for (int shift = 0; shift < 64; shift += 7) {
        const uint8_t b = byte();
        if (!ok_) return 0;
        v |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) return v;
    }
    ok_ = false;  // more than ten bytes: not a varint of ours
    return 0;
}

uint32_t ByteReader::u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
    // A word cut short gives 0, not the bytes that were read.
    return ok_ ? v : 0;
}

uint64_t ByteReader::u64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(byte()) << (8 * i);
    return ok_ ? v : 0;
}

float ByteReader::f32() {
    const uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double ByteReader::f64() {
    const uint64_t bits = u64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string ByteReader::text(size_t max_len) {
    const uint64_t n = varint();
    // The length is checked before the string is built, so a damaged one cannot cause a huge
    // allocation.
    if (!ok_ || n > max_len || n > left()) {
        ok_ = false;
        return {};
    }
    std::string s(reinterpret_cast<const char*>(p_), size_t(n));
    p_ += n;
    return s;
}

// The pointer leads into the caller's buffer, so it is valid just as long as that is.
const uint8_t* ByteReader::take(uint64_t n) {
    if (!ok_ || n > left()) {
        ok_ = false;
        return nullptr;
    }
    const uint8_t* at = p_;
    p_ += n;
    return at;
}

// Empty input gives the starting value.
uint64_t fnv1a(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace replay
