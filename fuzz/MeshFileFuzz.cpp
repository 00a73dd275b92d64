// The mesh asset reader.
//  - A file it takes is written back byte for byte by Encode; every stored index names a vertex.
//  - A taken mesh can be drawn and recorded without crashing the render log.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/StateRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto mesh = engine::Mesh::Read("fuzz", bytes, &why);
    if (!mesh) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(mesh->Encode() == bytes);
    const auto vertices = static_cast<std::int64_t>(mesh->vertices().size());
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        FUZZ_CHECK(tris.size() % 3 == 0);
        for (const std::int32_t i : tris) FUZZ_CHECK(i >= 0 && i < vertices);
    }
    const engine::Matrix4x4 one = engine::Matrix4x4::identity();
    auto mat = std::make_shared<engine::Material>(nullptr);
    engine::Graphics::DrawMeshInstanced(mesh, mesh->subMeshCount() - 1, mat, std::span<const engine::Matrix4x4>(&one, 1), 1);
    platform::StateRegistry::ResetAll();
    return 0;
}
