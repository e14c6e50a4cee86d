#pragma once
// Little-endian bytes for the replay and ghost files: unsigned and zigzag
// varints and raw 32/64-bit words. The reader never reads past its end: a
// short read marks it failed and returns 0, so a decoder checks ok() once
// after each record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace replay {

class ByteWriter {
public:
    void byte(uint8_t b) { out_.push_back(b); }
    void varint(uint64_t v);
    void zigzag(int64_t v) { varint((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void u32(uint32_t v);
    void u64(uint64_t v);
    void f32(float v);
    void f64(double v);
    void text(const std::string& s);
    const std::vector<uint8_t>& bytes() const { return out_; }
    std::vector<uint8_t>& bytes() { return out_; }

private:
    std::vector<uint8_t> out_;
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    uint8_t byte();
    uint64_t varint();
    int64_t zigzag() {
        const uint64_t v = varint();
        return int64_t(v >> 1) ^ -int64_t(v & 1);
    }
    uint32_t u32();
    uint64_t u64();
    float f32();
    double f64();
    // At most max_len bytes; a longer one fails the reader.
    std::string text(size_t max_len);
    // The next n bytes, or null (and failed) when fewer are left.
    const uint8_t* take(uint64_t n);
    bool ok() const { return ok_; }
    bool at_end() const { return p_ == end_; }
    size_t left() const { return size_t(end_ - p_); }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
};

// FNV-1a, 64 bits: the files' check that no byte was changed or lost.
uint64_t fnv1a(const uint8_t* data, size_t size);

}  // namespace replay
