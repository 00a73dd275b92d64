#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/render/Texture.h"

namespace engine {

enum class TextureFormat : std::int32_t { R8 = 63, RGBA32 = 4 };

// A texture whose pixels live in memory: 8 bits per channel, red only (R8, which reads back
// as (r, 0, 0, 1)) or red, green, blue and alpha (RGBA32). Pixel (x, y) counts x from the left
// and y from the bottom row. Writes change the memory copy; Apply uploads it (headless: counts
// the uploads, so tests can check that an operation uploads once).
class Texture2D : public Texture {
    struct Key {};

public:
    // Sizes from 1 to kMaxSize a side; anything else (or a format outside the enum) is refused
    // with one log line and gives none.
    static constexpr int kMaxSize = 16384;
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                             bool mipChain = false);

    Texture2D(Key, int width, int height, TextureFormat format, bool mipChain);

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }

    // Coordinates outside the texture read the nearest edge pixel (clamped).
    Color GetPixel(int x, int y) const;
    // A block of pixels, rows from the bottom; a block that does not lie inside the texture is
    // refused with one log line and gives an empty array.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color> GetPixels() const { return GetPixels(0, 0, width(), height()); }

    // Components are clamped to 0..1 and stored as bytes (rounded to nearest). A pixel outside
    // the texture is ignored.
    void SetPixel(int x, int y, const Color& c);
    // Every pixel at once, rows from the bottom; an array of another length is refused with one
    // log line and changes nothing.
    void SetPixels(std::span<const Color> colors);
    // A block; refused (one log line) unless the block lies inside and the array fits it exactly.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);

    // The raw bytes, one (R8) or four (RGBA32) per pixel.
    std::span<const std::uint8_t> GetRawTextureData() const { return data_; }
    // Replaces the raw bytes; refused (one log line) unless the size matches exactly.
    void LoadRawTextureData(std::span<const std::uint8_t> bytes);

    // The texture asset file ("TEXR", version 1, little-endian): format code, width, height, then
    // the raw bytes, rows from the bottom. Read gives none (the reason in `error`) for anything
    // else (a size or format Create refuses, bytes not filled exactly).
    static std::shared_ptr<Texture2D> Read(std::string name, std::string_view bytes, std::string* error = nullptr);
    // The asset file of this texture; Read gives it back unchanged.
    std::string Encode() const;

    void Apply() { ++uploads_; }
    int uploadCount() const { return uploads_; }

private:
    std::size_t Offset(int x, int y) const;
    void Store(std::size_t offset, const Color& c);
    Color Load(std::size_t offset) const;

    TextureFormat format_;
    bool mipChain_;
    int channels_;
    std::vector<std::uint8_t> data_;
    int uploads_ = 0;
};

}  // namespace engine
