// The mesh and texture asset files: what Read takes it gives back byte for byte, and every kind
// of damaged file is refused with a reason before anything is sized from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/AssetLoaders.h"
#include "platform/engine/Debug.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture2D.h"

using namespace engine;

namespace {

// The damage table in DamagedFilesAreRefused depends on these counts. With a 16-byte header, four
// positions of 12 bytes end at 64 and four uvs of 8 bytes end at 96, where sub-mesh 0's index
// count begins. Change the mesh and those offsets move.
std::shared_ptr<Mesh> TwoSubMeshes() {
    auto m = std::make_shared<Mesh>("m");
    // Keep the negative zero at index 2: the sign-bit check in the round trip reads that very
    // element.
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, -0.0f, 1}, {1, 2, 1}};
    const Vector2 uv[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    m->SetVertices(v);
    m->SetUVs(uv);
    m->SetSubMeshCount(2);
    const std::int32_t a[] = {0, 2, 1};
    const std::int32_t b[] = {2, 3, 1, 0, 1, 3};
    m->SetTriangles(a, 0);
    m->SetTriangles(b, 1);
    return m;
}

// Overwrites four bytes with v, lowest byte first whatever the host's own order: 257 becomes 01 01
// 00 00. The string must already reach at + 4, since indexing does not grow it.
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(MeshAssetTest, ReadGivesBackWhatEncodeWrote) {
    const auto original = TwoSubMeshes();
    const std::string bytes = original->Encode();
    std::string why;
    auto read = Mesh::Read("read", bytes, &why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->GetName(), "read");
    EXPECT_EQ(read->vertices(), original->vertices());
    // Float comparison holds -0 equal to 0, so only the sign bit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(read->vertices()[2].y)) << "-0 survives";
    EXPECT_EQ(read->uv(), original->uv());
    EXPECT_TRUE(read->normals().empty());
    ASSERT_EQ(read->subMeshCount(), 2);
    EXPECT_EQ(read->GetTriangles(1), original->GetTriangles(1));
    EXPECT_EQ(read->bounds().max(), Vector3(1, 2, 1));
    // Encoding again compares the whole file, which also covers what is not checked singly above,
    // such as sub-mesh 0's triangles.
    EXPECT_EQ(read->Encode(), bytes);

    // Through the asset loaders, by kind.
    LogCapture quiet;
    EXPECT_TRUE(std::dynamic_pointer_cast<Mesh>(AssetLoaders::Instance().Load("mesh", "x", bytes)));
    // Ten bytes end inside the vertex count at 8..11, so not even the header is whole. The loader
    // then returns null and logs.
    EXPECT_FALSE(AssetLoaders::Instance().Load("mesh", "x", bytes.substr(0, 10)));
    EXPECT_TRUE(quiet.Contains("not readable"));
}

TEST(MeshAssetTest, DamagedFilesAreRefused) {
    const std::string good = TwoSubMeshes()->Encode();
    // Header: magic 0, version 4, flags 6, vertex count 8, sub-mesh count 12; vertices from 16,
    // uvs from 64, sub-mesh 0's index count at 96 and its indices from 100.
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Starts from a fresh copy of the good file each time, so the edits do not add up and a
    // refusal belongs to the one named change.
    auto with = [&](const char* what, auto edit) {
        std::string b = good;
        edit(b);
        cases.push_back({what, b});
    };
    with("magic", [](std::string& b) { b[0] = 'X'; });
    with("version", [](std::string& b) { b[4] = 2; });
    with("flags", [](std::string& b) { b[6] = 4; });
    with("no vertices", [](std::string& b) { Put32(b, 8, 0); });
    with("huge vertex count", [](std::string& b) { Put32(b, 8, 0xFFFFFFFFu); });
    with("vertex count past the bytes", [](std::string& b) { Put32(b, 8, Mesh::kMaxAssetVertices); });
    with("no sub-mesh", [](std::string& b) { Put32(b, 12, 0); });
    with("257 sub-meshes", [](std::string& b) { Put32(b, 12, 257); });
    with("a NaN vertex", [](std::string& b) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::memcpy(&b[16], &nan, 4);
    });
    with("an infinite uv", [](std::string& b) {
        const float inf = std::numeric_limits<float>::infinity();
        std::memcpy(&b[64], &inf, 4);
    });
    // At four bytes an index this count comes to exactly 2^32 bytes, which 32-bit arithmetic would
    // wrap to 0 and find short enough.
    with("index count past the bytes", [](std::string& b) { Put32(b, 96, 0x40000000u); });
    with("a partial triangle", [](std::string& b) { Put32(b, 96, 2); });
    // Four vertices allow indices 0..3, so 4 is the first one out of range.
    with("an index past the vertices", [](std::string& b) { Put32(b, 100, 4); });
    with("cut short", [](std::string& b) { b.pop_back(); });
    with("bytes after the end", [](std::string& b) { b.push_back(0); });
    cases.push_back({"empty", ""});
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(Mesh::Read("m", c.bytes, &why)) << c.what;
        // The reason is declared anew for each case, so text left by an earlier refusal cannot
        // satisfy this.
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(TextureAssetTest, ReadGivesBackWhatEncodeWroteInBothFormats) {
    for (auto format : {TextureFormat::RGBA32, TextureFormat::R8}) {
        auto t = Texture2D::Create(3, 2, format);
        t->SetPixel(2, 1, Color(1, 0.5f, 0, 1));
        const std::string bytes = t->Encode();
        std::string why;
        auto read = Texture2D::Read("tex", bytes, &why);
        ASSERT_TRUE(read) << why;
        EXPECT_EQ(read->GetName(), "tex");
        EXPECT_EQ(read->format(), format);
        EXPECT_EQ(read->width(), 3);
        // Compares with what the original holds, not with the Color given: 0.5 of 255 is 127.5,
        // which eight bits cannot store exactly.
        EXPECT_EQ(read->GetPixel(2, 1), t->GetPixel(2, 1));
        EXPECT_EQ(read->Encode(), bytes);
    }
}

TEST(TextureAssetTest, DamagedFilesAreRefused) {
    const std::string good = Texture2D::Create(2, 2, TextureFormat::RGBA32)->Encode();
    // Magic 0, version 4, format 6, width 8, height 12, pixels from 16.
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto with = [&](const char* what, auto edit) {
        std::string b = good;
        edit(b);
        cases.push_back({what, b});
    };
    with("magic", [](std::string& b) { b[3] = 'X'; });
    with("version", [](std::string& b) { b[4] = 9; });
    with("format", [](std::string& b) { b[6] = 5; });
    with("width 0", [](std::string& b) { Put32(b, 8, 0); });
    with("height past the largest", [](std::string& b) { Put32(b, 12, Texture2D::kMaxSize + 1); });
    // Both sides are needed for the wrap: in 32 bits, 0xFFFFFFFF times itself is 1, a pixel count
    // that this file would easily cover.
    with("a size whose bytes overflow", [](std::string& b) {
        Put32(b, 8, 0xFFFFFFFFu);
        Put32(b, 12, 0xFFFFFFFFu);
    });
    // Two by three RGBA32 pixels need 24 bytes and the file holds 16.
    with("a size the pixels do not fill", [](std::string& b) { Put32(b, 12, 3); });
    // Two by two R8 pixels need 4 bytes and 16 are there, so the length has to match exactly, not
    // merely suffice.
    with("R8 with four bytes a pixel", [](std::string& b) { b[6] = 63; });
    with("cut short", [](std::string& b) { b.pop_back(); });
    with("bytes after the end", [](std::string& b) { b.push_back(0); });
    // Twelve bytes stop right after the width, before the height.
    with("header only", [](std::string& b) { b.resize(12); });
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(Texture2D::Read("t", c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace
