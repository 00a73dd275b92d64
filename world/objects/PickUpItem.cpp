/*
 * Builds a map chest from a soldier row or an item row, takes quality and icon from it, and shows
 * effects to match. Construction runs straight into AdditionalEffect, which repeats itself until
 * the scene object exists. The idle and the opening effect share effectTran, so Open ends the idle
 * one before it spawns its own.
 */
#include "world/objects/PickUpItem.h"

#include "app/resources/SceneObjectPoolManager.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "platform/runtime/Exceptions.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/item/Item.pb.h"
#include "world/objects/Spawn.h"
#include "world/objects/WorldMapSeams.h"

namespace world {

PickUpItem::PickUpItem(std::shared_ptr<msg::structs::ItemInfo> info, std::int32_t soldierCfgId,
                       std::int64_t needEnergy)
    : itemInfo(std::move(info)), soldierCfgID(soldierCfgId), NeedEnergy(needEnergy) {
    playOpen = true;
    auto& tables = app::TableManager::Instance();
    if (soldierCfgID != 0) {
        const auto& row = tables.GetTable<ExcelToProtobuf::Table_Soldier>().Get(soldierCfgID);
        Quality = row.color();
        Icon = row.icon();
    } else {
        // Neither a soldier nor an item: nothing to show, and no row to read.
        if (!itemInfo) throw platform::ArgumentException("a pick-up holds neither a soldier nor an item");
        const auto& row = tables.GetTable<ExcelToProtobuf::Table_Item>().Get(itemInfo->cfgid());
        // Equipment brings its own quality, which wins over the row's colour: with a row colour of
        // 3 and an equipinfo quality of 5, Quality is 5 and the orange effect follows.
        Quality = itemInfo && itemInfo->has_equipinfo() ? itemInfo->equipinfo().quality() : row.color();
        Icon = row.icon();
    }
    AdditionalEffect(Quality);
}

void PickUpItem::PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) {
    (void)damage;
    ChangeProperty(nowHP, count, createUi, 0.0f);
}

void PickUpItem::DestroyObject() {
    if (engine::Alive(gameObject)) app::SceneObjectPoolManager::Instance().CacheObject(assetName, gameObject, nullptr);
}

void PickUpItem::AdditionalEffect(std::int32_t type) {
    const auto parent = tran();
    if (!parent) {
        // Without a scene object there is no parent to hang the effect on, so the call asks for
        // itself again every 0.25 s until tran() yields one.
        Defer(0.25f, [this, type] { AdditionalEffect(type); });
        return;
    }
    if (type > 3) {
        if (engine::Alive(effectTran)) return;
        if (auto old = parent->Find("effect")) DestroyIfAlive(old->gameObject());
        auto effect = SpawnAsset(type == 5 ? "fx_chest_idle_orange" : "fx_chest_idle_purple", pos,
                                 engine::Quaternion::identity(), parent);
        if (!effect) return;
        effect->transform()->SetLocalPosition(engine::Vector3::zero());
        effect->transform()->SetLocalScale(engine::Vector3::one());
        // The name is what later calls search for among the children when they remove an old
        // effect.
        effect->SetName("effect");
        effectTran = effect;
    } else if (auto old = parent->Find("effect")) {
        DestroyIfAlive(old->gameObject());
    }
}

void PickUpItem::Open(std::int32_t type) {
    (void)type;
    DestroyIfAlive(effectTran);
    auto& seams = WorldMapSeams::Current();
    auto effect = SpawnAsset("openEffect", pos, engine::Quaternion::identity(),
                             seams.environmentRoot ? seams.environmentRoot() : nullptr);
    effectTran = effect;
    if (!effect) return;
    std::weak_ptr<engine::GameObject> weak = effect;
    const engine::LifeToken life = LifeToken();
    app::TimeInstance::Instance().AddTimerCallback(
        1.6f,
        [this, weak, life] {
            auto shown = weak.lock();
            DestroyIfAlive(shown);
            // The timer is tied to the effect and not to the pick-up, so life is tested before
            // effectTran is read through this; the comparison with shown leaves a newer effect in
            // place.
            if (life && effectTran == shown) effectTran = nullptr;
        },
        false, effect->GetLifeToken());
}

}  // namespace world
