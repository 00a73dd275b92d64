/*
 * Lends render targets and counts them: each request makes a new object owned by its shared_ptr
 * holders, and giving it back only clears its flag and lowers the shared count.
 */
#include "platform/engine/render/RenderTexture.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

// Allocated once and never freed, so the count stays usable during static destruction.
int& Lent() {
    static int* lent = [] {
        auto* n = new int(0);
        platform::StateRegistry::Register("engine.RenderTexture", [] { Lent() = 0; });
        return n;
    }();
    return *lent;
}

}  // namespace

RenderTexture::RenderTexture(Key, int width, int height, int depthBits, RenderTextureFormat format)
    : Texture("", width, height), depthBits_(depthBits), format_(format) {}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
    // Refused before counting, so a null result needs no release: 16384 passes, 16385 does not.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Debug::LogError("RenderTexture of " + std::to_string(width) + " x " + std::to_string(height) + " refused");
        return nullptr;
    }
    auto t = std::make_shared<RenderTexture>(Key{}, width, height, depthBits, format);
    t->lent_ = true;
    ++Lent();
    return t;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture || !texture->lent_) return;
    // With the flag cleared, a second release returns early: two lent, one released twice, leaves
    // 1.
    texture->lent_ = false;
    --Lent();
}

int RenderTexture::temporaryCount() { return Lent(); }

}  // namespace engine
