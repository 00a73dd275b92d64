// Writes one mesh or texture asset in the engine's file formats ("MESH" v1, "TEXR" v1):
//   model_gen mesh <sub-mesh> <output>             a crowd body part: a box of 8 vertices, taller
//                                                  with the sub-mesh number
//   model_gen texture <vertices> <frames> <output> a crowd animation map, RGBA32: one pixel per
//                                                  vertex and frame, the vertex's offset in it
//   model_gen grass <output>                       a grass tuft: two crossed quads
//   model_gen tree <output>                        a tree: a trunk and a crown
//   model_gen density <output>                     the plant density over the 256 x 256 plant
//                                                  cells, RGBA32: red grass, green trees
//   model_gen ring <inner> <output>                a flat ring on the ground, outer radius 1 (inner
//                                                  radius in hundredths)
//   model_gen wall <output>                        an open upright cylinder of radius 1 and height 1
//   model_gen quad <output>                        a unit square upright in x and y, centred
//   model_gen arrow <output>                       a flat arrow on the ground pointing along z
//   model_gen stone <output>                       a small grave stone on the ground
//   model_gen colour <side> <r> <g> <b> <a> <output>  a texture of one colour, RGBA32 (0-255 each)
//   model_gen palette <output>                     the troops' 16 x 16 colour sheet, RGBA32
#include <algorithm>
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
    std::memcpy(&v, &f, sizeof v);
    Put32(out, v);
}

struct V3 {
    float x, y, z;
};

// One sub-mesh with uvs and normals (each normal points away from the mesh's vertical axis).
std::string MeshFile(const std::vector<V3>& v, const std::vector<float>& uv, const std::vector<std::uint32_t>& tris) {
    std::string out = "MESH";
    Put16(out, 1);
    Put16(out, 3);  // uvs and normals
    Put32(out, static_cast<std::uint32_t>(v.size()));
    Put32(out, 1);
    for (const auto& p : v) {
        PutFloat(out, p.x);
        PutFloat(out, p.y);
        PutFloat(out, p.z);
    }
    for (float f : uv) PutFloat(out, f);
    for (const auto& p : v) {
        const float len = std::sqrt(p.x * p.x + p.z * p.z);
        PutFloat(out, len > 0 ? p.x / len : 0.0f);
        PutFloat(out, len > 0 ? 0.0f : 1.0f);
        PutFloat(out, len > 0 ? p.z / len : 0.0f);
    }
    Put32(out, static_cast<std::uint32_t>(tris.size()));
    for (std::uint32_t t : tris) Put32(out, t);
    return out;
}

const std::vector<std::uint32_t> kBoxTriangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                                   1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};

std::vector<V3> Box(float half, float y0, float y1) {
    return {{-half, y0, -half}, {half, y0, -half}, {half, y0, half}, {-half, y0, half},
            {-half, y1, -half}, {half, y1, -half}, {half, y1, half}, {-half, y1, half}};
}

std::string CrowdPart(int subMesh) {
    const auto v = Box(0.3f, 0.0f, 0.5f + 0.25f * static_cast<float>(subMesh));
    // The uv's u names the vertex's column in the animation texture.
    std::vector<float> uv;
    for (int i = 0; i < 8; ++i) {
        uv.push_back((static_cast<float>(i) + 0.5f) / 8.0f);
        uv.push_back(0.0f);
    }
    return MeshFile(v, uv, kBoxTriangles);
}

std::string Grass() {
    const std::vector<V3> v = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.6f, 0}, {-0.5f, 0.6f, 0},
                               {0, 0, -0.5f}, {0, 0, 0.5f}, {0, 0.6f, 0.5f}, {0, 0.6f, -0.5f}};
    const std::vector<float> uv = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1};
    return MeshFile(v, uv, {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
}

std::string Tree() {
    auto v = Box(0.15f, 0.0f, 1.5f);
    const auto crown = Box(1.0f, 1.5f, 3.5f);
    v.insert(v.end(), crown.begin(), crown.end());
    std::vector<float> uv;
    for (int i = 0; i < 16; ++i) {
        uv.push_back(i < 8 ? 0.25f : 0.75f);
        uv.push_back((i % 8) < 4 ? 0.0f : 1.0f);
    }
    auto tris = kBoxTriangles;
    for (std::uint32_t t : kBoxTriangles) tris.push_back(t + 8);
    return MeshFile(v, uv, tris);
}

std::string TextureFile(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::string out = "TEXR";
    Put16(out, 1);
    Put16(out, 4);  // RGBA32
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    out.append(reinterpret_cast<const char*>(rgba.data()), rgba.size());
    return out;
}

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

std::string AnimationMap(int vertices, int frames) {
    std::vector<std::uint8_t> px;
    for (int f = 0; f < frames; ++f) {
        for (int v = 0; v < vertices; ++v) {
            // A gentle sway: the offset's x and z around mid-grey, y a small bob.
            const double phase = (f * 0.2) + v * 0.7;
            px.push_back(Byte(0.5 + 0.08 * std::sin(phase)));
            px.push_back(Byte(0.5 + 0.03 * std::cos(phase * 2)));
            px.push_back(Byte(0.5 + 0.08 * std::cos(phase)));
            px.push_back(255);
        }
    }
    return TextureFile(vertices, frames, px);
}

// Meadows and woods in broad patches; the map's outer ring of cells stays bare.
std::string Density() {
    constexpr int kSide = 256;
    std::vector<std::uint8_t> px;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const bool edge = c < 2 || r < 2 || c >= kSide - 2 || r >= kSide - 2;
            const double grass = 0.55 + 0.45 * std::sin(c / 13.0) * std::cos(r / 17.0);
            const double trees = std::sin(c / 29.0 + 1.0) * std::sin(r / 23.0) - 0.2;
            px.push_back(edge ? 0 : Byte(grass));
            px.push_back(edge ? 0 : Byte(trees));
            px.push_back(0);
            px.push_back(255);
        }
    }
    return TextureFile(kSide, kSide, px);
}

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 32;

std::string Ring(float inner) {
    std::vector<V3> v;
    std::vector<float> uv;
    std::vector<std::uint32_t> tris;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        const float c = std::cos(a), s = std::sin(a);
        v.push_back({inner * c, 0.0f, inner * s});
        v.push_back({c, 0.0f, s});
        const float u = static_cast<float>(i) / kSegments;
        uv.insert(uv.end(), {u, 0.0f, u, 1.0f});
        const auto k = static_cast<std::uint32_t>(2 * i), n = static_cast<std::uint32_t>(2 * ((i + 1) % kSegments));
        tris.insert(tris.end(), {k, n, k + 1, k + 1, n, n + 1});
    }
    return MeshFile(v, uv, tris);
}

std::string Wall() {
    std::vector<V3> v;
    std::vector<float> uv;
    std::vector<std::uint32_t> tris;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        v.push_back({std::cos(a), 0.0f, std::sin(a)});
        v.push_back({std::cos(a), 1.0f, std::sin(a)});
        const float u = static_cast<float>(i) / kSegments;
        uv.insert(uv.end(), {u, 0.0f, u, 1.0f});
        const auto k = static_cast<std::uint32_t>(2 * i), n = static_cast<std::uint32_t>(2 * ((i + 1) % kSegments));
        tris.insert(tris.end(), {k, k + 1, n, n, k + 1, n + 1});
    }
    return MeshFile(v, uv, tris);
}

std::string Quad() {
    const std::vector<V3> v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    return MeshFile(v, {0, 0, 1, 0, 1, 1, 0, 1}, {0, 2, 1, 0, 3, 2});
}

std::string Arrow() {
    const std::vector<V3> v = {{-0.15f, 0, -0.5f}, {0.15f, 0, -0.5f}, {0.15f, 0, 0.1f}, {-0.15f, 0, 0.1f},
                               {-0.4f, 0, 0.1f},   {0.4f, 0, 0.1f},   {0, 0, 0.5f}};
    const std::vector<float> uv = {0.35f, 0, 0.65f, 0, 0.65f, 0.6f, 0.35f, 0.6f, 0, 0.6f, 1, 0.6f, 0.5f, 1};
    return MeshFile(v, uv, {0, 2, 1, 0, 3, 2, 4, 6, 5});
}

std::string Stone() {
    auto v = Box(0.25f, 0.0f, 0.7f);
    for (auto& p : v) p.z *= 0.4f;
    std::vector<float> uv;
    for (int i = 0; i < 8; ++i) {
        uv.push_back((i % 4) < 2 ? 0.0f : 1.0f);
        uv.push_back(i < 4 ? 0.0f : 1.0f);
    }
    return MeshFile(v, uv, kBoxTriangles);
}

std::string Colour(int side, const std::uint8_t rgba[4]) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < side * side; ++i) px.insert(px.end(), rgba, rgba + 4);
    return TextureFile(side, side, px);
}

// Sixteen bands of plain colours, one per row, for the soldiers' uvs to pick from.
std::string Palette() {
    constexpr int kSide = 16;
    std::vector<std::uint8_t> px;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            px.push_back(Byte(0.35 + 0.04 * r));
            px.push_back(Byte(0.30 + 0.03 * c));
            px.push_back(Byte(0.25 + 0.02 * (r + c) / 2.0));
            px.push_back(255);
        }
    }
    return TextureFile(kSide, kSide, px);
}

bool Whole(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string out;
    if (mode == "mesh" && argc == 4) {
        out = CrowdPart(std::atoi(argv[2]));
    } else if (mode == "texture" && argc == 5) {
        const int vertices = std::atoi(argv[2]), frames = std::atoi(argv[3]);
        if (vertices < 1 || frames < 1 || vertices > 4096 || frames > 4096) {
            std::cerr << "model_gen: sizes from 1 to 4096\n";
            return 2;
        }
        out = AnimationMap(vertices, frames);
    } else if (mode == "grass" && argc == 3) {
        out = Grass();
    } else if (mode == "tree" && argc == 3) {
        out = Tree();
    } else if (mode == "density" && argc == 3) {
        out = Density();
    } else if (mode == "ring" && argc == 4) {
        int inner = 0;
        if (!Whole(argv[2], 0, 99, inner)) {
            std::cerr << "model_gen: the inner radius is 0 to 99 hundredths\n";
            return 2;
        }
        out = Ring(static_cast<float>(inner) / 100.0f);
    } else if (mode == "wall" && argc == 3) {
        out = Wall();
    } else if (mode == "quad" && argc == 3) {
        out = Quad();
    } else if (mode == "arrow" && argc == 3) {
        out = Arrow();
    } else if (mode == "stone" && argc == 3) {
        out = Stone();
    } else if (mode == "colour" && argc == 8) {
        int side = 0, c[4] = {0, 0, 0, 0};
        bool ok = Whole(argv[2], 1, 256, side);
        for (int i = 0; i < 4; ++i) ok = ok && Whole(argv[3 + i], 0, 255, c[i]);
        if (!ok) {
            std::cerr << "model_gen: colour takes a side of 1 to 256 and four values of 0 to 255\n";
            return 2;
        }
        const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                      static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[3])};
        out = Colour(side, rgba);
    } else if (mode == "palette" && argc == 3) {
        out = Palette();
    } else {
        std::cerr << "usage: model_gen mesh <sub-mesh> <output> | texture <vertices> <frames> <output> |"
                     " grass <output> | tree <output> | density <output> | ring <inner> <output> | wall <output> |"
                     " quad <output> | arrow <output> | stone <output> | colour <side> <r> <g> <b> <a> <output> |"
                     " palette <output>\n";
        return 2;
    }
    std::ofstream f(argv[argc - 1], std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return f ? 0 : 1;
}
