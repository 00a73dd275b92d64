#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// Little-endian reading and writing for the engine's binary asset files. A read past the end
// fails the cursor (and reads zero) instead of touching memory beyond the bytes; a reader checks
// `ok()` once after a group of reads.
class ByteCursor {
public:
    explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t remaining() const { return bytes_.size() - at_; }
    // True when `count` items of `size` bytes each remain (no overflow in the product).
    bool Holds(std::uint64_t count, std::size_t size) const { return size != 0 && count <= remaining() / size; }

    bool Magic(const char (&magic)[5]) {
        if (!Take(4)) return false;
        return std::memcmp(bytes_.data() + at_ - 4, magic, 4) == 0;
    }
    std::uint16_t U16() {
        if (!Take(2)) return 0;
        const auto* p = Ptr(2);
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t U32() {
        if (!Take(4)) return 0;
        const auto* p = Ptr(4);
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    float F32() {
        const std::uint32_t v = U32();
        float f = 0;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    // The next `n` bytes (empty when fewer remain: the cursor fails).
    std::string_view Bytes(std::size_t n) {
        if (!Take(n)) return {};
        return bytes_.substr(at_ - n, n);
    }

    static void PutU16(std::string& out, std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    static void PutU32(std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    static void PutF32(std::string& out, float f) {
        std::uint32_t v = 0;
        std::memcpy(&v, &f, sizeof v);
        PutU32(out, v);
    }

private:
    bool Take(std::size_t n) {
        if (!ok_ || n > remaining()) {
            ok_ = false;
            return false;
        }
        at_ += n;
        return true;
    }
    const unsigned char* Ptr(std::size_t n) const { return reinterpret_cast<const unsigned char*>(bytes_.data() + at_ - n); }

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace engine
