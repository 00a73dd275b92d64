// Writes one mesh or texture asset in the engine's file formats ("MESH" v1, "TEXR" v1):
//   model_gen mesh <sub-mesh> <output>             a crowd body part: a box of 8 vertices, taller
//                                                  with the sub-mesh number
//   model_gen texture <vertices> <frames> <output> a crowd animation map, RGBA32: one pixel per
//                                                  vertex and frame, the vertex's offset in it
//   model_gen grass <output>                       a grass tuft: two crossed quads
//   model_gen tree <output>                        a tree: a trunk and a crown
//   model_gen density <output>                     the plant density over the 256 x 256 plant
//                                                  cells, RGBA32: red grass, green trees
//   model_gen fill <width> <height> <rrggbbaa> <output>
//                                                  a plain texture of one colour (icons, masks)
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

// "rrggbbaa" in hex; false on anything else.
bool ParseColour(const std::string& hex, std::uint8_t rgba[4]) {
    if (hex.size() != 8) return false;
    for (int i = 0; i < 4; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = hex[static_cast<std::size_t>(2 * i + k)];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        rgba[i] = static_cast<std::uint8_t>(v);
    }
    return true;
}

std::string Fill(int width, int height, const std::uint8_t rgba[4]) {
    std::vector<std::uint8_t> px;
    px.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), rgba, rgba + 4);
    return TextureFile(width, height, px);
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
    } else if (mode == "fill" && argc == 6) {
        const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
        std::uint8_t rgba[4] = {};
        if (width < 1 || height < 1 || width > 4096 || height > 4096 || !ParseColour(argv[4], rgba)) {
            std::cerr << "model_gen: fill takes sizes from 1 to 4096 and a colour rrggbbaa\n";
            return 2;
        }
        out = Fill(width, height, rgba);
    } else {
        std::cerr << "usage: model_gen mesh <sub-mesh> <output> | texture <vertices> <frames> <output> |"
                     " grass <output> | tree <output> | density <output> |"
                     " fill <width> <height> <rrggbbaa> <output>\n";
        return 2;
    }
    std::ofstream f(argv[argc - 1], std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return f ? 0 : 1;
}
