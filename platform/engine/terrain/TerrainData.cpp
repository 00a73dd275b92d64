/*
 * Turns 16-bit samples into an immutable height map and converts it to and from its file form.
 * Create does the building: it validates, keeps the raw samples, and derives the float heights and
 * their range from them. Read parses and checks the file bytes, then hands the samples to Create.
 * Encode writes just the raw samples and the size, so the heights are worked out again on the next
 * Read.
 */
#include "platform/engine/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Debug.h"
#include "platform/runtime/Numeric.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'H', 'M', 'A', 'P'};
constexpr std::uint16_t kVersion = 1;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 128 or more shifted by
    // 24 would not fit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
float F32(const unsigned char* p) {
    const std::uint32_t bits = U32(p);
    float f;
    // memcpy carries the bit pattern over unchanged; reading the integer through a float pointer
    // would break the aliasing rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutF32(std::string& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

// Why a resolution or size cannot make a height map; empty when they can.
std::string Check(long long rx, long long rz, const Vector3& size) {
    // The long long parameters take both Create's int and the file's uint32 without wrapping, so
    // 4294967295 is refused as too large instead of becoming -1. At least 2 samples a side keep
    // the divisor resolution - 1 in the spacing above zero.
    if (rx < 2 || rz < 2 || rx > TerrainData::kMaxResolution || rz > TerrainData::kMaxResolution) {
        return "its resolution is not 2 to " + std::to_string(TerrainData::kMaxResolution) + " samples a side";
    }
    // A size.y of 0 is accepted and gives flat ground.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z) || !(size.x > 0.0f) ||
        !(size.z > 0.0f) || !(size.y >= 0.0f)) {
        return "its size is not finite and positive";
    }
    return {};
}

}  // namespace

TerrainData::TerrainData(Key, std::string name) : EngineObject(std::move(name)) {}

std::shared_ptr<TerrainData> TerrainData::Create(std::string name, int resolutionX, int resolutionZ, const Vector3& size,
                                                 std::vector<std::uint16_t> samples) {
    std::string why = Check(resolutionX, resolutionZ, size);
    // The count is compared only once the resolution has passed, so the casts never see a negative
    // number.
    if (why.empty() && samples.size() != static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ)) {
        why = "its sample count does not match its resolution";
    }
    if (!why.empty()) {
        Debug::LogWarning("height map " + name + ": " + why);
        return nullptr;
    }
    auto data = std::make_shared<TerrainData>(Key{}, std::move(name));
    data->resolutionX_ = resolutionX;
    data->resolutionZ_ = resolutionZ;
    data->size_ = size;
    data->samples_ = std::move(samples);
    data->heights_.resize(data->samples_.size());
    // In double, so that the top sample is size.y exactly and none lies above it.
    auto height = [&](std::uint16_t s) {
        return static_cast<float>(static_cast<double>(s) * static_cast<double>(size.y) / 65535.0);
    };
    // Starting from the opposite ends lets the first sample set both. There are at least 2 x 2
    // samples, so neither start value is left over by an empty loop.
    std::uint16_t lo = 65535, hi = 0;
    for (std::size_t i = 0; i < data->samples_.size(); ++i) {
        const std::uint16_t s = data->samples_[i];
        lo = std::min(lo, s);
        hi = std::max(hi, s);
        data->heights_[i] = height(s);
    }
    // Scaling the extreme samples gives the extreme heights, because size.y is not negative and
    // the order is kept. The same function makes both, so the limits equal stored heights exactly.
    data->minHeight_ = height(lo);
    data->maxHeight_ = height(hi);
    return data;
}

// Unlike Create, a refusal here writes no log line; the reason goes to `error`, which is left
// alone on success.
std::shared_ptr<TerrainData> TerrainData::Read(std::string name, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<TerrainData> {
        if (error) *error = why;
        return nullptr;
    };
    // Must come first: the header fields below are read at fixed offsets up to byte 28 without
    // further length checks.
    if (bytes.size() < kHeaderSize) return fail("shorter than its header");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(p, kMagic, 4) != 0) return fail("not a height map");
    if (U16(p + 4) != kVersion || U16(p + 6) != 0) return fail("an unknown version");
    const std::uint32_t rx = U32(p + 8);
    const std::uint32_t rz = U32(p + 12);
    const Vector3 size(F32(p + 16), F32(p + 20), F32(p + 24));
    if (std::string why = Check(rx, rz, size); !why.empty()) return fail(why);
    const std::size_t count = static_cast<std::size_t>(rx) * rz;
    // Tested before the samples are allocated, so a short file with a large resolution costs no
    // memory. A 513 x 513 map needs 263169 * 2 = 526338 bytes after the header.
    if (bytes.size() - kHeaderSize != count * 2) return fail("its samples do not fill it exactly");
    std::vector<std::uint16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = U16(p + kHeaderSize + 2 * i);
    return Create(std::move(name), static_cast<int>(rx), static_cast<int>(rz), size, std::move(samples));
}

std::string TerrainData::Encode() const {
    std::string out;
    out.reserve(kHeaderSize + samples_.size() * 2);
    out.append(kMagic, 4);
    PutU16(out, kVersion);
    // Read refuses a file in which this field is not 0.
    PutU16(out, 0);
    PutU32(out, static_cast<std::uint32_t>(resolutionX_));
    PutU32(out, static_cast<std::uint32_t>(resolutionZ_));
    PutF32(out, size_.x);
    PutF32(out, size_.y);
    PutF32(out, size_.z);
    for (const std::uint16_t s : samples_) PutU16(out, s);
    return out;
}

// The stored 16-bit value, not a height; indices are clamped as in GetHeight, so both address the
// same grid point.
std::uint16_t TerrainData::sample(int x, int z) const {
    x = std::clamp(x, 0, resolutionX_ - 1);
    z = std::clamp(z, 0, resolutionZ_ - 1);
    return samples_[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolutionX_) + static_cast<std::size_t>(x)];
}

Color32 TerrainData::GetPixel32(int x, int z) const {
    // Height 12.3 gives (12.3 + 10000) * 10 = 100123, which splits into red 1, green 135 and blue
    // 27: 65536 + 34560 + 27.
    const double code = (static_cast<double>(GetHeight(x, z)) + 10000.0) * 10.0;
    std::uint32_t c = 0;
    // A code above 24 bits would lose its top bits in the byte split and read back as a wrong low
    // height, so it becomes the largest code. Height 2000000 gives 20100000, above 16777215, and
    // the pixel is white.
    if (!platform::Numeric::TryRoundToInteger(code, c) || c > 0xffffffu) c = code > 0 ? 0xffffffu : 0u;
    return Color32(static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>((c >> 8) & 0xff),
                   static_cast<std::uint8_t>(c & 0xff), 255);
}

}  // namespace engine
