/*
 * Fills a hero cell with icon, level and two names, and scales it up from nothing after a delay.
 * OnShow unpacks the boxed hero and passes it to Show, which looks up the widgets, rebinds the
 * button and writes the fields. The hero grid skips OnShow: it calls Show with the hero and then
 * Creat with the cell's index.
 */
#include "features/country/KingdomMemberIconNode.h"

#include "features/heroes/TroopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "ui/UIFind.h"

namespace features::country {

void KingdomMemberIconNode::OnStart() {
    auto root = transform();
    mImg = ui::UIFind::Get<engine::Image>(root, "Mask/mImg");
    mItemCount = ui::UIFind::Get<engine::Text>(root, "mItemCount");
    mItemText1 = ui::UIFind::Get<engine::Text>(root, "mItemText1");
    mItemText2 = ui::UIFind::Get<engine::Text>(root, "mItemText2");
    mItemBtn = ui::UIFind::Get<engine::Button>(root, "mItemBtn");
}

void KingdomMemberIconNode::OnShow(const core::BoxedValue& data) {
    // When no message is held, or one of another type, Show gets null.
    const auto* held = platform::MessageObject::HeldBy(data.ObjectVal.get());
    Show(held ? std::dynamic_pointer_cast<msg::structs::HeroInfo>(*held) : nullptr);
}

void KingdomMemberIconNode::Show(const std::shared_ptr<msg::structs::HeroInfo>& hero) {
    // The lookup is repeated here so that a fresh clone can be filled before its own OnStart has
    // run.
    OnStart();
    if (engine::Alive(mItemBtn)) {
        mItemBtn->onClick.RemoveAllListeners();
        // The node holds the button and the button holds this listener, so a strong pointer would
        // form a cycle that keeps the node alive.
        std::weak_ptr<KingdomMemberIconNode> weak = std::static_pointer_cast<KingdomMemberIconNode>(shared_from_this());
        mItemBtn->onClick.AddListener(
            [weak] {
                if (auto s = weak.lock(); s && engine::Alive(s)) s->OnButtonClick_mItemBtn();
            },
            GetLifeToken());
    }
    heroInfo = hero;
    // A null hero leaves the icon and texts as they were.
    if (!heroInfo) return;
    auto& troops = heroes::TroopInstance::Instance();
    if (mImg) mImg->SetSprite(troops.GetHeroIcon(*heroInfo));
    if (mItemCount) mItemCount->SetText(std::to_string(heroInfo->level()));
    if (mItemText1) mItemText1->SetText(troops.GetHeroName(*heroInfo));
    if (mItemText2) mItemText2->SetText(troops.GetHeroFirstName(*heroInfo));
}

void KingdomMemberIconNode::Creat(std::int32_t index) {
    transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    // Index 4 waits 0.3 s and reaches its final size at 0.55 s; OutBack overshoots 1 before
    // settling.
    engine::TweenEngine::Scale(transform(), engine::Vector3(1, 1, 1), 0.25f)
        ->SetEase(engine::Ease::OutBack)
        ->SetDelay(0.075f * static_cast<float>(index));
}

void KingdomMemberIconNode::OnHide() {
    if (engine::Alive(mItemBtn)) mItemBtn->onClick.RemoveAllListeners();
}

}  // namespace features::country
