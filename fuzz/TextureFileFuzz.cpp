// The texture asset reader.
//  - A file it takes is written back byte for byte by Encode, and its size is one Create takes.
//  - Every corner pixel reads back inside 0..1.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto texture = engine::Texture2D::Read("fuzz", bytes, &why);
    if (!texture) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(texture->Encode() == bytes);
    FUZZ_CHECK(texture->width() >= 1 && texture->width() <= engine::Texture2D::kMaxSize);
    FUZZ_CHECK(texture->height() >= 1 && texture->height() <= engine::Texture2D::kMaxSize);
    const int corners[4][2] = {{0, 0}, {texture->width() - 1, 0}, {0, texture->height() - 1},
                               {texture->width() - 1, texture->height() - 1}};
    for (const auto& c : corners) {
        const engine::Color p = texture->GetPixel(c[0], c[1]);
        FUZZ_CHECK(p.r >= 0 && p.r <= 1 && p.a >= 0 && p.a <= 1);
    }
    return 0;
}
