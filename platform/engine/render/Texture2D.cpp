/*
 * Keeps a texture's pixels as one tightly packed byte array and converts between those bytes and
 * float colours. Read and Create check sizes before the constructor allocates the array, whose
 * length then stays fixed. Pixel access goes through Load and Store, which work on byte offsets
 * and check nothing, so the public methods clamp, ignore or refuse bad coordinates first. The
 * writing methods do not count an upload; the caller calls Apply once its writes are done.
 */
#include "platform/engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/render/ByteCursor.h"

namespace engine {
namespace {

std::uint8_t ToByte(float v) {
    // The negated test catches NaN, which would fail a plain v <= 0 and reach lround.
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    // lround rounds halves away from zero: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

bool InsideBlock(int x, int y, int w, int h, int width, int height) {
    // Compares x with width - w rather than x + w with width, because the sum could overflow for a
    // huge x. Testing w >= 0 first keeps the subtraction in range. An empty block passes, even at
    // x == width.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x <= width - w && y <= height - h;
}

constexpr char kTextureMagic[5] = "TEXR";
constexpr std::uint16_t kTextureVersion = 1;

}  // namespace

// Checks run from the magic to the pixel count, and the first failure decides the reason. `error`
// is written only on failure, so a caller's string keeps its old content on success.
std::shared_ptr<Texture2D> Texture2D::Read(std::string name, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Texture2D> {
        if (error) *error = why;
        return nullptr;
    };
    ByteCursor in(bytes);
    if (!in.Magic(kTextureMagic)) return fail("not a texture");
    if (in.U16() != kTextureVersion) return fail("an unknown version");
    const std::uint16_t code = in.U16();
    const std::uint32_t w = in.U32();
    const std::uint32_t h = in.U32();
    // One test covers the header reads above; the values are not used until it has passed.
    if (!in.ok()) return fail("shorter than its header");
    if (code != static_cast<std::uint16_t>(TextureFormat::R8) && code != static_cast<std::uint16_t>(TextureFormat::RGBA32)) {
        return fail("an unknown format " + std::to_string(code));
    }
    // Compared while still unsigned, so a huge value cannot turn negative in the cast to int
    // below. The limit also bounds the byte count: 16384 x 16384 x 4 is 2^30, which fits
    // std::size_t.
    if (w < 1 || h < 1 || w > static_cast<std::uint32_t>(kMaxSize) || h > static_cast<std::uint32_t>(kMaxSize)) {
        return fail("a size outside 1.." + std::to_string(kMaxSize));
    }
    const auto format = static_cast<TextureFormat>(code);
    const std::size_t channels = format == TextureFormat::R8 ? 1 : 4;
    // Checked before the texture is made: its size comes from the file.
    if (in.remaining() != static_cast<std::size_t>(w) * h * channels) {
        return fail("its pixels do not fill it exactly");
    }
    // The file carries no mip flag, so a texture read from it has no mip chain.
    auto texture = std::make_shared<Texture2D>(Key{}, static_cast<int>(w), static_cast<int>(h), format, false);
    const std::string_view pixels = in.Bytes(in.remaining());
    // The constructor sized data_ to width x height x channels, the number the remaining bytes
    // were just checked against, so the copy fills it exactly.
    std::memcpy(texture->data_.data(), pixels.data(), pixels.size());
    texture->SetName(std::move(name));
    return texture;
}

std::string Texture2D::Encode() const {
    // The array also holds a terminating zero, so the length 4 keeps that out of the file.
    std::string out(kTextureMagic, 4);
    ByteCursor::PutU16(out, kTextureVersion);
    ByteCursor::PutU16(out, static_cast<std::uint16_t>(format_));
    ByteCursor::PutU32(out, static_cast<std::uint32_t>(width()));
    ByteCursor::PutU32(out, static_cast<std::uint32_t>(height()));
    out.append(reinterpret_cast<const char*>(data_.data()), data_.size());
    return out;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize ||
        (format != TextureFormat::R8 && format != TextureFormat::RGBA32)) {
        Debug::LogError("Texture2D of " + std::to_string(width) + " x " + std::to_string(height) + " refused");
        return nullptr;
    }
    return std::make_shared<Texture2D>(Key{}, width, height, format, mipChain);
}

// data_ is sized from channels_, so channels_ must stay declared before data_ in the class:
// members are initialised in declaration order.
Texture2D::Texture2D(Key, int width, int height, TextureFormat format, bool mipChain)
    : Texture("", width, height),
      format_(format),
      mipChain_(mipChain),
      channels_(format == TextureFormat::R8 ? 1 : 4),
      data_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels_)) {
    // A new texture is opaque black in every format (red-only textures read alpha 1 anyway).
    if (channels_ == 4) {
        // The vector starts zeroed, so just the alpha bytes, at 3, 7, 11 and so on, need setting.
        for (std::size_t i = 3; i < data_.size(); i += 4) data_[i] = 255;
    }
}

// Byte position of a pixel that must lie inside the texture. In a 4-wide RGBA32 texture, (1, 2) is
// pixel 2 * 4 + 1 = 9, at byte 36; in R8 it is byte 9.
std::size_t Texture2D::Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(channels_);
}

// A red-only texture drops green, blue and alpha here, so they cannot be read back.
void Texture2D::Store(std::size_t o, const Color& c) {
    data_[o] = ToByte(c.r);
    if (channels_ == 4) {
        data_[o + 1] = ToByte(c.g);
        data_[o + 2] = ToByte(c.b);
        data_[o + 3] = ToByte(c.a);
    }
}

Color Texture2D::Load(std::size_t o) const {
    if (channels_ == 1) return {data_[o] / 255.0f, 0.0f, 0.0f, 1.0f};
    return {data_[o] / 255.0f, data_[o + 1] / 255.0f, data_[o + 2] / 255.0f, data_[o + 3] / 255.0f};
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    return Load(Offset(x, y));
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    if (!InsideBlock(x, y, w, h, width(), height())) {
        // An empty result alone does not mean refusal: a block of zero width or height inside the
        // texture also gives one, without a log line.
        Debug::LogError("Texture2D.GetPixels: block outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) out.push_back(Load(Offset(x + col, y + row)));
    }
    return out;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Unlike GetPixel, no clamping: a write past the edge must not recolour the edge pixel.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    Store(Offset(x, y), c);
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    if (colors.size() != static_cast<std::size_t>(width()) * static_cast<std::size_t>(height())) {
        Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                        std::to_string(width()) + " x " + std::to_string(height()) + " pixels");
        return;
    }
    // Pixels are packed row after row without padding, so index i times the channel count equals
    // the Offset of (i % width, i / width).
    for (std::size_t i = 0; i < colors.size(); ++i) Store(i * static_cast<std::size_t>(channels_), colors[i]);
}

void Texture2D::SetPixels(int x, int y, int w, int h, std::span<const Color> colors) {
    // InsideBlock comes first: it rules out negative sizes, which would become huge numbers in the
    // casts to std::size_t.
    if (!InsideBlock(x, y, w, h, width(), height()) ||
        colors.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        Debug::LogError("Texture2D.SetPixels: block outside the texture or of another size");
        return;
    }
    std::size_t i = 0;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) Store(Offset(x + col, y + row), colors[i++]);
    }
}

void Texture2D::LoadRawTextureData(std::span<const std::uint8_t> bytes) {
    // The exact match keeps the copy in bounds and the array at its length, so spans from
    // GetRawTextureData stay valid and see the new bytes.
    if (bytes.size() != data_.size()) {
        Debug::LogError("Texture2D.LoadRawTextureData: " + std::to_string(bytes.size()) + " bytes for " +
                        std::to_string(data_.size()));
        return;
    }
    std::copy(bytes.begin(), bytes.end(), data_.begin());
}

}  // namespace engine
