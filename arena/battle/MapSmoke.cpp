/*
 * Drives five pieces as one block by tweening their scales and positions together. TakePieces
 * fills the shared list once, and SetSize then derives every target from max_size and the
 * requested progress, so a later call simply retargets the same pieces. Start sets max_size and
 * shows the ring at full progress, which replaces any size asked for earlier.
 */
#include "arena/battle/MapSmoke.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"

ENGINE_REGISTER_COMPONENT_AS(arena::battle::MapSmoke, "MapSmoke");

namespace arena::battle {

void MapSmoke::TakePieces() {
    if (!ListGa.empty()) return;
    const auto& t = transform();
    for (int i = 0; i < t->childCount() && ListGa.size() < 5; ++i) ListGa.push_back(t->GetChild(i)->gameObject());
}

void MapSmoke::Start() {
    TakePieces();
    max_size = kMaxSize;
    SetSize(1.0f);
}

void MapSmoke::SetSize(float progress) {
    // Sized by its owner before its first frame too (the start then sizes it again).
    TakePieces();
    if (ListGa.size() < 5) {
        engine::Debug::LogWarning("MapSmoke: the ring has " + std::to_string(ListGa.size()) + " of its five pieces");
        return;
    }
    for (const auto& piece : ListGa)
        if (!piece || !piece->IsAlive()) return;
    const float s = max_size;
    const float a = s * progress;
    auto& tweens = engine::TweenEngine::Instance();
    const auto piece = [&](std::size_t i) {
        const auto& t = ListGa[i]->transform();
        // Ends the tweens still running on this piece, so an earlier SetSize cannot pull it toward
        // its old target.
        tweens.Kill(*t);
        return t;
    };
    using engine::Vector3;
    using TE = engine::TweenEngine;
    TE::Scale(piece(0), Vector3(a, a, 1), kTweenSeconds);
    auto p1 = piece(1);
    TE::Scale(p1, Vector3(s, a, 1), kTweenSeconds);
    // For max_size 228.48 and progress 0.5, a is 114.24 and this piece goes to x = -171.36; at
    // unit size it then ends at -57.12, the centre piece's edge.
    TE::LocalMove(p1, Vector3(-s / 2 - a / 2, 0, 0), kTweenSeconds);
    auto p2 = piece(2);
    TE::Scale(p2, Vector3(s, a, 1), kTweenSeconds);
    TE::LocalMove(p2, Vector3(a / 2 + s / 2, 0, 0), kTweenSeconds);
    auto p3 = piece(3);
    TE::Scale(p3, Vector3(a + 2 * s, s, 1), kTweenSeconds);
    TE::LocalMove(p3, Vector3(0, 0, a / 2 + s / 2), kTweenSeconds);
    auto p4 = piece(4);
    TE::Scale(p4, Vector3(a + 2 * s, s, 1), kTweenSeconds);
    TE::LocalMove(p4, Vector3(0, 0, -s / 2 - a / 2), kTweenSeconds);
}

}  // namespace arena::battle
