/*
 * Fixture for tests that drive a TroopManager. SetUp prepares static state and shared assets but
 * no manager, so a test calls Make before Bind, ArenaTroop or BodyOf, which dereference it. The
 * manager's clock reads `now`, which a test moves by assignment, and each debug log entry raises
 * logLines.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "crowd/TroopManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/StateRegistry.h"

namespace crowdtest {

using ::crowd::AnimationClipInfo;
using ::crowd::ModuleType;
using ::crowd::TroopManager;
namespace ST = ::crowd::SoldierType;
namespace BS = ::crowd::BodyStatus;
namespace AN = ::crowd::AnimNameArray;

// Fresh process state and crowd tables, a test clock, and one soldier asset with two sub-meshes.
class CrowdTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        TroopManager::Initialization();
        engine::Debug::SetListener([this](const engine::LogEntry&) { ++logLines; });
        material = std::make_shared<engine::Material>(nullptr);
        for (int i = 0; i < 2; ++i) meshes.push_back(std::make_shared<engine::Mesh>("sub" + std::to_string(i)));
        textures.resize(2);
        // The clips get distinct values, so a mixed-up index shows: clip 2 holds 20, 10 and 2.5.
        for (int i = 0; i < 6; ++i) clips[static_cast<std::size_t>(i)] = AnimationClipInfo{i * 10, 8 + i, 0.5f + i};
    }
    void TearDown() override {
        // The manager goes first, while the static tables and the log listener are still in place.
        manager.reset();
        // The listener captures this fixture, so it must be removed before the fixture is
        // destroyed.
        engine::Debug::SetListener(nullptr);
        TroopManager::OnFinished();
        platform::StateRegistry::ResetAll();
    }

    TroopManager& Make(ModuleType mode, float playerSpeed = 1, float npcSpeed = 1, int level = 2, int stage = 1) {
        // Destroys the previous manager before building the next; assigning the new one directly
        // would leave both alive for a moment.
        manager.reset();
        manager = std::make_unique<TroopManager>(nullptr, std::make_shared<engine::Material>(nullptr), mode,
                                                 playerSpeed, npcSpeed, level, stage);
        manager->SetClock([this] { return now; });
        return *manager;
    }

    void Bind(int slot, int type, const std::string& asset = "Cavalry_10") {
        manager->ModifySoldier(slot, type, asset, material, nullptr, nullptr, 2, meshes, textures, clips, 0);
    }

    // A troop with `counts` soldiers of types 1 to 4 (and its hero), all bound to one asset, of
    // power `power`, status Init.
    int ArenaTroop(const engine::Vector3& pos, const engine::Vector3& dir, std::array<int, 4> counts, int power = 100,
                   float atk = 0.1f) {
        const int slot = manager->AddTroop(pos, dir, 0);
        for (int type = 0; type < 5; ++type) {
            Bind(slot, type);
            // Type 0 is the hero and gets one soldier whatever `counts` says; the other types are
            // shifted by one, so type 3 reads counts[2].
            const int c = type == 0 ? 1 : counts[static_cast<std::size_t>(type - 1)];
            manager->ModifyTroopSoldierCount(slot, type, static_cast<std::int16_t>(c));
            // One entry per soldier, so a count of 0 passes empty vectors. The same power list
            // fills two arguments of the call below.
            std::vector<std::int32_t> p(static_cast<std::size_t>(c), power);
            std::vector<float> a(static_cast<std::size_t>(c), atk);
            manager->ModifyTroopAllPower(slot, type, p, p, a);
        }
        // Played last, once all five types are bound and have their counts and powers.
        manager->PlayAnimation(slot, AN::Idle, BS::Init);
        return slot;
    }

    ::crowd::CharacterBodyMovement& BodyOf(int slot, int type, int k) {
        // Bodies lie in one flat array, by troop, then type, then position. If a row held 10 and a
        // troop 50, slot 1, type 2, k 3 would be 50 + 20 + 3 = 73. A k at or above the row size
        // lands in another type's row.
        return *manager->Body(slot * manager->maxSoldierCountInTroop() + type * manager->maxSoldierCountInRow() + k);
    }

    std::unique_ptr<TroopManager> manager;
    std::shared_ptr<engine::Material> material;
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    std::array<AnimationClipInfo, 6> clips{};
    float now = 0;
    int logLines = 0;
};

}  // namespace crowdtest
