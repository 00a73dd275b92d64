#pragma once

// A duel whose fight has started, its crowds bound to stand-in models.

#include <array>
#include <map>
#include <vector>

#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/Material.h"
#include "tests/arena_battle/ArenaFixture.h"
#include "world/objects/CharacterMovement.h"

namespace arenatest {

class DuelFixture : public ArenaFixture {
protected:
    // A duel whose fight has started, at the first frame of a ten-frame round.
    std::shared_ptr<arena::battle::ArenaModule> Fight() {
        arenaRow.set_player_have_num_soldier(2);
        Enter();
        auto m = Module();
        EXPECT_TRUE(m && m->mapStatus == 1);
        if (!m) return nullptr;
        BindModels(*m);
        m->FightStart();
        while (m->refreshID != 0) Step();
        return m;
    }
    // The test pack has no soldier models: each crowd row is bound to a stand-in model here, as the
    // troop's movement binds it from the pack, and given its soldiers' powers again.
    void BindModels(arena::battle::ArenaModule& m) {
        auto material = std::make_shared<engine::Material>(nullptr);
        std::vector<std::shared_ptr<engine::Mesh>> meshes{std::make_shared<engine::Mesh>("sub0")};
        std::vector<std::shared_ptr<engine::Texture>> textures(1);
        std::array<::crowd::AnimationClipInfo, 6> clips{};
        for (auto& c : clips) c = {0, 8, 0.5f};
        for (const auto& [id, troop] : m.troops) {
            const auto index = troop->ControlCharacterMovement->cTroop->troopIndex;
            std::map<std::int32_t, std::vector<std::int32_t>> powers{{0, {1}}};
            for (const auto& s : m.troopSoldiers[id]) powers[s.SoldierType].push_back(s.Power);
            for (const auto& [type, list] : powers) {
                Crowd()->ModifySoldier(index, type, "model" + std::to_string(type), material, nullptr, nullptr, 1, meshes,
                                       textures, clips, 0);
                Crowd()->ModifyTroopSoldierCount(index, type, static_cast<std::int16_t>(list.size()));
                std::vector<float> atks(list.size(), 2.0f);
                Crowd()->ModifyTroopAllPower(index, type, list, list, atks);
            }
            troop->ControlCharacterMovement->PlayTroopAnimation(::crowd::AnimNameArray::Idle, 1);
        }
    }
    static void Step(int frames = 1) { engine::FrameLoop::Instance().StepFrames(frames); }
    static void Place(world::PlayerTroopData& troop, const engine::Vector3& at) { troop.gameObject->transform()->SetPosition(at); }
};

}  // namespace arenatest
