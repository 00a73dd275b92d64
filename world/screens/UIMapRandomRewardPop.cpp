/*
 * Shows one map pick-up as a name, a picture and a quality frame, and can lift it out of its place
 * with an endless pulse. OnStart finds the nodes and records the resting scale and height of root,
 * which both triggers measure from, so it has to run before them. OnShow takes a world object id,
 * chooses item or soldier art by the reward type and ends in TriggerExit, so the pop-up opens at
 * rest. Both triggers kill the tweens on root before starting their own, so either can take over
 * from the other halfway.
 */
#include "world/screens/UIMapRandomRewardPop.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIClassRegistry.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/WorldObjects.h"
#include "world/screens/MapRandomRewardInstance.h"

namespace world {

namespace {
using engine::TweenEngine;
using engine::Vector3;
using features::CommonRewardType;
using ui::UIFind;
const bool kRegistered = (app::RegisterUIClassAndComponent<UIMapRandomRewardPop>("UIMapRandomRewardPop"), true);

template <class C>
void Show(const std::shared_ptr<C>& part, bool on) {
    if (part) {
        if (auto go = UIFind::Object(part->transform())) go->SetActive(on);
    }
}
std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }
}  // namespace

void UIMapRandomRewardPop::OnStart() {
    auto t = transform();
    root = UIFind::Node(t, "Root");
    mName = UIFind::Get<engine::Text>(t, "Root/mName");
    mItemImg = UIFind::Get<engine::Image>(t, "Root/Mask/mItemImg");
    mHeadImg = UIFind::Get<engine::Image>(t, "Root/Mask/mHeadImg");
    mBG = UIFind::Get<engine::Image>(t, "Root/Mask/mBG");
    mBtn = UIFind::Get<engine::Button>(t, "Root/mBtn");
    mSelectImg = UIFind::Get<engine::Image>(t, "Root/mSelectImg");
    if (root) {
        // Read before a tween has touched root; during a pulse the node no longer holds its
        // resting values.
        height = root->localPosition().y;
        sca = root->localScale().x;
    }
}

void UIMapRandomRewardPop::OnShow(const core::BoxedValue& data) {
    Show(mSelectImg, false);
    if (mBtn) {
        // Clearing first leaves one listener however often the pop-up is shown, and the weak
        // pointer keeps the button from holding its own screen alive.
        mBtn->onClick.RemoveAllListeners();
        std::weak_ptr<UIMapRandomRewardPop> weak = std::static_pointer_cast<UIMapRandomRewardPop>(shared_from_this());
        mBtn->onClick.AddListener([weak] {
            if (auto self = weak.lock(); engine::Alive(self)) self->OnButtonClick_mBtn();
        });
    }
    pickUpItem = WorldObjects::Find<PickUpItem>(data.ToLong());
    // An id that finds no pick-up gives UnKnown, which skips both branches below, so pickUpItem is
    // dereferenced only when it was found.
    RewardType = pickUpItem ? MapRandomRewardInstance::GetMapRandomRewardType(*pickUpItem) : CommonRewardType::UnKnown;
    Show(mHeadImg, false);
    Show(mItemImg, false);
    if (RewardType == CommonRewardType::Item || RewardType == CommonRewardType::Equip) {
        if (const auto* i = app::TableRows::Find<ExcelToProtobuf::Table_Item>(pickUpItem->itemInfo->cfgid())) {
            Show(mItemImg, true);
            if (mItemImg) mItemImg->SetSprite(i->icon());
            if (mName) mName->SetText(Local(i->name()));
            // Equipment is framed by the quality of this very instance, a plain item by the colour
            // in its table row.
            const std::int32_t quality =
                RewardType == CommonRewardType::Equip ? pickUpItem->itemInfo->equipinfo().quality() : i->color();
            if (mBG) mBG->SetSprite(features::ItemInstance::GetItemBG(quality, 1));
        }
    } else if (RewardType == CommonRewardType::Soldier) {
        if (const auto* s = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(pickUpItem->soldierCfgID)) {
            Show(mHeadImg, true);
            if (mHeadImg) mHeadImg->SetSprite(s->icon());
            if (mName) mName->SetText(Local(s->name()));
            if (mBG) mBG->SetSprite(features::ItemInstance::GetItemBG(s->color(), 1));
        }
    }
    TriggerExit();
}

void UIMapRandomRewardPop::TriggerEnter() {
    if (!engine::Alive(root)) return;
    TweenEngine::Instance().Kill(*root);
    root->SetLocalScale(Vector3(sca, sca, sca));
    auto r = root;
    const float s = sca;
    // With sca 0.5 the root grows to 0.875 in 0.25 s, then swings between 0.875 and 1.0, 0.35 s
    // each way, until killed.
    TweenEngine::Scale(r, 1.75f * s, 0.25f)->OnComplete([r, s] {
        if (engine::Alive(r)) TweenEngine::Scale(r, 2.0f * s, 0.35f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    });
    TweenEngine::LocalMoveY(root, height + 100.0f, 0.25f);
    Show(mSelectImg, true);
}

void UIMapRandomRewardPop::TriggerExit() {
    if (!engine::Alive(root)) return;
    // The pulse loops without end, so left alive it would fight the shrink back to sca.
    TweenEngine::Instance().Kill(*root);
    TweenEngine::Scale(root, sca, 0.25f);
    TweenEngine::LocalMoveY(root, height, 0.25f);
    Show(mSelectImg, false);
}

void UIMapRandomRewardPop::OnHide() {
    if (mBtn) mBtn->onClick.RemoveAllListeners();
}

void UIMapRandomRewardPop::OnDestroy() {
    OnHide();
    if (root) TweenEngine::Instance().Kill(*root);
}

}  // namespace world
