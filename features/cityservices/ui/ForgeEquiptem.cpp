/*
 * Draws one order cell of the forge and plays its animations. OnShow keeps the order record in od
 * and picks one of three faces from it: locked, empty or filled. Later calls read that same shared
 * record: a touch publishes its order part and opens the pop-up if the order is selectable, and
 * ShowEquip animates the cell the record points to. ShowChoose plays a two-ring ripple on copies
 * of the selection frame made by OnStart.
 */
#include "features/cityservices/ui/ForgeEquiptem.h"

#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "features/cityservices/ui/UIBlacksmithShopPop.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/item/Forge_queue.pb.h"
#include "ui/UIFind.h"

namespace features::cityservices {
namespace {

using Parts = CityUiParts;
using engine::TweenEngine;

void SetAlpha(const std::shared_ptr<engine::Graphic>& g, float a) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = a;
    g->SetColor(c);
}

void ScaleTo(const std::shared_ptr<engine::Transform>& node, float s) {
    if (node) node->SetLocalScale(engine::Vector3(s, s, s));
}

// Alpha and scale of one inner element of the filled face, from 0, after `delay`.
void PopIn(const std::shared_ptr<engine::Transform>& cell, const char* path, float delay, float scale) {
    auto node = ui::UIFind::Node(cell, path);
    if (!node) return;
    // An element without a graphic is only scaled.
    if (auto g = node->gameObject()->GetComponent<engine::Graphic>()) {
        SetAlpha(g, 0.0f);
        TweenEngine::Fade(g, 1.0f, 0.25f)->SetDelay(delay);
    }
    // Set now, not by the tween: the tween waits out its delay first, and the element would stand
    // at full size until then.
    ScaleTo(node, 0.0f);
    TweenEngine::Scale(node, scale, 0.25f)->SetDelay(delay)->SetEase(engine::Ease::OutBack);
}

// One ring of the ripple: at `at` it jumps to full size and grows, then fades out.
void Ring(const std::shared_ptr<engine::Image>& ring, float at) {
    if (!ring) return;
    constexpr float m = 0.4f;
    // The delayed call must not keep the ring alive, and the ring may be gone when it runs.
    std::weak_ptr<engine::Image> weak = ring;
    TweenEngine::DelayedCall(at, [weak] {
        auto r = weak.lock();
        if (!engine::Alive(r)) return;
        ScaleTo(r->transform(), 1.0f);
        TweenEngine::Scale(r->transform(), 1.8f, m);
    })->SetLink(*ring);
    // The fade covers the second half of the growth: with at = 0.35 the ring grows from 0.35 s to
    // 0.75 s and fades from 0.55 s to 0.75 s.
    TweenEngine::Fade(ring, 0.0f, m / 2.0f)->SetDelay(at + m / 2.0f);
}

}  // namespace

void ForgeEquiptem::OnStart() {
    auto root = transform();
    mButton = ui::UIFind::Get<engine::Button>(root, "mButton");
    mNormal = ui::UIFind::Object(ui::UIFind::Node(root, "mNormal"));
    mGray = ui::UIFind::Object(ui::UIFind::Node(root, "mGray"));
    mEquipImg = ui::UIFind::Get<engine::Image>(root, "mGray/mEquipImg");
    mLevel = ui::UIFind::Get<engine::Text>(root, "mGray/mLevel");
    mLock = ui::UIFind::Object(ui::UIFind::Node(root, "mLock"));
    mNumberText = ui::UIFind::Get<engine::Text>(root, "mLock/FavorabilityRoot/mNumberText");
    mBG = ui::UIFind::Get<engine::Image>(root, "BGMask/mBG");
    mSelectImg = ui::UIFind::Get<engine::Image>(root, "mSelectImg");
    // The copies are made once. On a second start the frame already holds two rings, and copying
    // it again would nest them.
    if (mSelectImg && !mSelectImg1) {
        auto frame = mSelectImg->gameObject();
        // Both copied from the bare frame before either becomes its child.
        auto one = engine::GameObject::Instantiate(frame);
        auto two = engine::GameObject::Instantiate(frame);
        // As children of the frame the rings are hidden and shown with it, so the ripple is seen
        // only on the selected cell.
        one->transform()->SetParent(frame->transform(), true);
        two->transform()->SetParent(frame->transform(), true);
        mSelectImg1 = one->GetComponent<engine::Image>();
        mSelectImg2 = two->GetComponent<engine::Image>();
        one->SetName("mSelectImg1");
        two->SetName("mSelectImg2");
    }
    ShowChoose();
}

void ForgeEquiptem::OnShow(const core::BoxedValue& data) {
    auto order = std::dynamic_pointer_cast<UIBlacksmithShop::OrderDef>(data.GetObject());
    if (!order) {
        engine::Debug::LogError("ForgeEquiptem: shown without an order record");
        return;
    }
    std::weak_ptr<ForgeEquiptem> weak = std::static_pointer_cast<ForgeEquiptem>(shared_from_this());
    Parts::Rebind(mButton, [weak] {
        if (auto s = weak.lock()) s->OnButtonClick_mButton();
    }, GetLifeToken());
    // The record is shared, not copied: later changes to it are seen by a touch and by ShowEquip
    // at once, but by the face only at the next OnShow.
    od = order;
    // May be null for an order part without a row; the lock then shows 0 and the quality counts as
    // 0.
    const auto* queue = app::TableRows::Find<ExcelToProtobuf::Table_Forge_queue>(od->orderPart);
    // A selectable order with equipPart 0 shows the empty face; with equipPart 3 and level 5 it
    // shows the icon of position 23 and "Lv.5". An order that is not selectable shows the lock
    // with the row's relation value, whatever its part.
    if (od->canSel) {
        const bool filled = od->equipPart >= 1;
        Parts::SetActive(mNormal, !filled);
        Parts::SetActive(mLock, false);
        Parts::SetActive(mGray, filled);
        if (filled) {
            if (mEquipImg) mEquipImg->SetSprite(ItemInstance::Instance().GetEquipPositionIcon(od->equipPart + 20));
            Parts::SetText(mLevel, "Lv." + std::to_string(od->level));
        }
    } else {
        Parts::SetActive(mNormal, false);
        Parts::SetActive(mGray, false);
        Parts::SetActive(mLock, true);
        Parts::SetText(mNumberText, std::to_string(queue ? queue->relation() : 0));
    }
    Parts::SetActive(mSelectImg ? mSelectImg->gameObject() : nullptr, od->orderPart == UIBlacksmithShop::Shared().curSelOrderPart);
    const std::int32_t q = queue ? queue->quality_limit() : 0;
    // Below 2, and so also without a row, background and mask keep what they had.
    if (q >= 2) {
        if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(q, 1));
        if (auto mask = ui::UIFind::Get<engine::Image>(transform(), "Mask")) mask->SetColor(app::ColorInstance::Instance().GetColorByQuality(q, false));
    }
}

void ForgeEquiptem::OnHide() { Parts::Unbind(mButton); }

void ForgeEquiptem::ShowChoose() {
    for (const auto& ring : {mSelectImg1, mSelectImg2}) {
        if (!ring) continue;
        ring->gameObject()->SetActive(true);
        // Fade runs on the image and scale on its transform, so both are stopped; a tween left
        // from an earlier ripple would overwrite the values set below.
        TweenEngine::Instance().Kill(*ring);
        TweenEngine::Instance().Kill(*ring->transform());
        // An earlier ripple ended with alpha 0, so the ring has to be made opaque again; scale 0
        // hides it until its turn.
        ring->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        ring->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
        ScaleTo(ring->transform(), 0.0f);
    }
    Ring(mSelectImg1, 0.35f);
    // The second ring starts 0.24 s after the first, at 0.59 s, while the first is still growing,
    // so the two overlap.
    Ring(mSelectImg2, 0.35f + 0.24f);
}

void ForgeEquiptem::ShowEquip() {
    if (!od) return;
    // The animated cell is the one the record names, which need not be this object; if it is gone,
    // nothing plays.
    auto cell = od->forgeEquiptem.lock();
    if (!engine::Alive(cell)) return;
    auto node = cell->transform();
    // Two yoyo loops go out and back: with sca 0.8 the cell grows to 1.2 in 0.25 s and returns to
    // its starting scale by 0.5 s. The inner parts start at 0.3 s and 0.4 s, during the way back.
    TweenEngine::Scale(node, 1.5f * od->sca, 0.25f)->SetEase(engine::Ease::InCubic)->SetLoops(2, engine::Tween::LoopType::Yoyo);
    PopIn(node, "mGray/mEquipImg", 0.3f, 1.0f);
    // The last argument is the scale the element keeps: the level background rests at half size,
    // the other two at 1.
    PopIn(node, "mGray/LevelBG", 0.4f, 0.5f);
    PopIn(node, "mGray/mLevel", 0.4f, 1.0f);
}

void ForgeEquiptem::OnButtonClick_mButton() {
    if (!od) return;
    // Read before the event, since a subscriber that redraws the cell could replace od or change
    // the record; the touch is judged by the state it met.
    const bool open = od->canSel;
    core::EventManager::Instance().Publish(core::Forge_Order_Sel_Change, od->orderPart);
    // A locked order still reports its selection but opens no pop-up.
    if (!open) return;
    app::UIManager::Instance().ShowUIAsync(kPopUp, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto pop = go ? go->GetComponent<UIBlacksmithShopPop>() : nullptr) pop->OnShow(core::BoxedValue::From<std::int32_t>(0));
    });
}

}  // namespace features::cityservices
