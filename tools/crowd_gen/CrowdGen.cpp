// Writes one asset of a crowd model, in the engine's file formats:
//   crowd_gen mesh <sub-mesh> <output>             "MESH" v1: a box of 8 vertices with uvs and
//                                                  normals, sized by the sub-mesh number
//   crowd_gen texture <vertices> <frames> <output> "TEXR" v1, RGBA32: one pixel per vertex and
//                                                  frame, the vertex's offset in that frame
// The animation texture holds a row per baked frame, so its height covers every clip of the model.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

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

std::string Box(int subMesh) {
    const float h = 0.5f + 0.25f * static_cast<float>(subMesh);
    const float c[8][3] = {{-0.3f, 0, -0.3f}, {0.3f, 0, -0.3f}, {0.3f, 0, 0.3f}, {-0.3f, 0, 0.3f},
                           {-0.3f, h, -0.3f}, {0.3f, h, -0.3f}, {0.3f, h, 0.3f}, {-0.3f, h, 0.3f}};
    std::string out = "MESH";
    Put16(out, 1);
    Put16(out, 3);  // uvs and normals
    Put32(out, 8);
    Put32(out, 1);
    for (const auto& v : c) {
        for (float f : v) PutFloat(out, f);
    }
    // The uv's u names the vertex's column in the animation texture.
    for (int i = 0; i < 8; ++i) {
        PutFloat(out, (static_cast<float>(i) + 0.5f) / 8.0f);
        PutFloat(out, 0.0f);
    }
    for (const auto& v : c) {
        const float len = std::sqrt(v[0] * v[0] + (v[1] - h / 2) * (v[1] - h / 2) + v[2] * v[2]);
        PutFloat(out, v[0] / len);
        PutFloat(out, (v[1] - h / 2) / len);
        PutFloat(out, v[2] / len);
    }
    const std::uint32_t tris[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                  1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    Put32(out, static_cast<std::uint32_t>(std::size(tris)));
    for (std::uint32_t t : tris) Put32(out, t);
    return out;
}

std::string AnimationMap(int vertices, int frames) {
    std::string out = "TEXR";
    Put16(out, 1);
    Put16(out, 4);  // RGBA32
    Put32(out, static_cast<std::uint32_t>(vertices));
    Put32(out, static_cast<std::uint32_t>(frames));
    for (int f = 0; f < frames; ++f) {
        for (int v = 0; v < vertices; ++v) {
            // A gentle sway: the offset's x and z around mid-grey, y a small bob.
            const double phase = (f * 0.2) + v * 0.7;
            out.push_back(static_cast<char>(128 + static_cast<int>(std::lround(20 * std::sin(phase)))));
            out.push_back(static_cast<char>(128 + static_cast<int>(std::lround(8 * std::cos(phase * 2)))));
            out.push_back(static_cast<char>(128 + static_cast<int>(std::lround(20 * std::cos(phase)))));
            out.push_back(static_cast<char>(255));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    const char* path = nullptr;
    if (argc == 4 && std::strcmp(argv[1], "mesh") == 0) {
        out = Box(std::atoi(argv[2]));
        path = argv[3];
    } else if (argc == 5 && std::strcmp(argv[1], "texture") == 0) {
        const int vertices = std::atoi(argv[2]), frames = std::atoi(argv[3]);
        if (vertices < 1 || frames < 1 || vertices > 4096 || frames > 4096) {
            std::cerr << "crowd_gen: sizes from 1 to 4096\n";
            return 2;
        }
        out = AnimationMap(vertices, frames);
        path = argv[4];
    } else {
        std::cerr << "usage: crowd_gen mesh <sub-mesh> <output> | crowd_gen texture <vertices> <frames> <output>\n";
        return 2;
    }
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return f ? 0 : 1;
}
