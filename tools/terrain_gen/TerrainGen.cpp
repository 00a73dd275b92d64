// Writes one height-map asset (the engine's "heightmap" file: "HMAP", version 1, 513 × 513 uint16
// samples over 512 × 20 × 512 units) of gentle rolling ground around y = 10.
//   terrain_gen <column> <row> <output>
// The column and row seed the hills so that neighbouring tiles meet at their shared edge.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutFloat(std::string& out, float f) {
    std::uint32_t v = 0;
    static_assert(sizeof v == sizeof f);
    std::memcpy(&v, &f, sizeof v);
    Put32(out, v);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: terrain_gen <column> <row> <output>\n";
        return 2;
    }
    const int column = std::atoi(argv[1]);
    const int row = std::atoi(argv[2]);
    constexpr int kRes = 513;
    constexpr float kTile = 512.0f, kTop = 20.0f;
    std::string out = "HMAP";
    Put16(out, 1);
    Put16(out, 0);
    Put32(out, kRes);
    Put32(out, kRes);
    PutFloat(out, kTile);
    PutFloat(out, kTop);
    PutFloat(out, kTile);
    for (int z = 0; z < kRes; ++z) {
        for (int x = 0; x < kRes; ++x) {
            // World coordinates, so the hills run on across tile edges.
            const double wx = column * 512.0 + x, wz = row * 512.0 + z;
            const double h = 10.0 + 0.6 * std::sin(wx / 97.0) * std::cos(wz / 83.0) + 0.3 * std::sin((wx + wz) / 41.0);
            const double s = std::round(h / kTop * 65535.0);
            Put16(out, static_cast<std::uint16_t>(s < 0 ? 0 : (s > 65535 ? 65535 : s)));
        }
    }
    std::ofstream f(argv[3], std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return f ? 0 : 1;
}
