#include "features/country/UICountryMember.h"

#include <string>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/country/KingdomMemberIconScrollView.h"
#include "features/country/KingdomMemberListScrollView.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::country {
namespace {

using Action = core::MyEventAction<>;

struct Label {
    const char* path;
    const char* text;
};
constexpr Label kLabels[] = {
    {"Root/mTitle", "王国成员"},
    {"Root/Left/mCountryName", ""},
    {"Root/Left/mKingName", "国王"},
    {"Root/Left/mImpeachBtn/mImpeachText", "弹劾"},
    {"Root/Left/mImpeachBtn/mImpeachCost", "0"},
    {"Root/Left/Power/mPowerTitle", "战斗力"},
    {"Root/Left/Power/mPowerText", "0"},
    {"Root/Left/Influence/mInfluenceTitle", "影响力"},
    {"Root/Left/Influence/mAttackText", "0"},
    {"Root/Left/Titles/mFlagTitle", "旗帜"},
    {"Root/Left/Titles/mNameTitle", "名称"},
    {"Root/Left/Titles/mPowerTitle", "战斗力"},
    {"Root/Left/Titles/mInfluenceTitle", "影响力"},
    {"Root/Right/Town/mMilitiaTitle", "民兵"},
    {"Root/Right/Town/mMilitiaNum", "0"},
    {"Root/Right/Town/mBreadTitle", "食物"},
    {"Root/Right/Town/mBreadNum", "0"},
    {"Root/Right/Town/mAttackTitle", "驻军"},
    {"Root/Right/Town/mAttackNum", "0"},
    {"Root/Right/Town/mWallTitle", "城墙"},
    {"Root/Right/Town/mWallNum", "0"},
    {"Root/Right/Town/mHeartTitle", "好感度"},
    {"Root/Right/Town/mHeartNum", "0"},
    {"Root/Right/Town/mCrownTitle", "繁荣度"},
    {"Root/Right/Town/mCrownNum", "0"},
};
constexpr const char* kButtons[6] = {"Root/mProposeBtn", "Root/Right/Town/mRightBtn", "Root/Right/Town/mLeftBtn",
                                     "Root/Left/mImpeachBtn", "Root/Right/Town/mAddBtn", "Root/mReturnBtn"};

}  // namespace

void UICountryMember::OnStart() {
    auto root = transform();
    for (std::size_t i = 0; i < 6; ++i) buttons[i] = ui::UIFind::Get<engine::Button>(root, kButtons[i]);
    // The lists are parts of this screen without bindings of their own: they start with it.
    if (auto list = ui::UIFind::Get<KingdomMemberListScrollView>(root, "Root/Left/mKingdomMemberListScrollView")) list->OnStart();
    if (auto bg = ui::UIFind::Node(root, "Root/BG/BG3")) {
        engine::TweenEngine::LocalRotate(bg, engine::Vector3(0, 0, bg->localEulerAngles().z + 360.0f), 20.0f,
                                         engine::TweenEngine::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    for (const auto& l : kLabels) {
        if (auto t = ui::UIFind::Get<engine::Text>(root, l.path)) t->SetText(l.text);
    }
}

void UICountryMember::OnShow(const core::BoxedValue&) {
    auto root = transform();
    mKingdomMemberIconScrollView = ui::UIFind::Get<KingdomMemberIconScrollView>(root, "Root/Right/mKingdomMemberIconScrollView");
    mKingdomMemberListScrollView = ui::UIFind::Get<KingdomMemberListScrollView>(root, "Root/Left/mKingdomMemberListScrollView");
    auto self = std::static_pointer_cast<UICountryMember>(shared_from_this());
    std::weak_ptr<UICountryMember> weak = self;
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& b = buttons[i];
        if (!engine::Alive(b)) continue;
        b->onClick.RemoveAllListeners();
        const bool back = i == 5;
        b->onClick.AddListener(
            [weak, back] {
                auto s = weak.lock();
                if (!s || !engine::Alive(s)) return;
                if (back) s->OnButtonClick_mReturnBtn();
            },
            GetLifeToken());
    }
    if (auto bar = ui::UIFind::Get<app::UIComponent>(root, "Root/mTopResource")) bar->OnShow(core::BoxedValue::From<std::int32_t>(0));
    KingdomInstance::Instance().KingdomMemberShowID = 0;
    core::EventManager::Instance().Subscribe(core::KingdomMemberChoose, Action::Bind<&UICountryMember::KingdomMemberChoose>(self));
    if (mKingdomMemberListScrollView) mKingdomMemberListScrollView->OnShow(NoData());
}

void UICountryMember::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UICountryMember::OnHide() {
    for (const auto& b : buttons) {
        if (engine::Alive(b)) b->onClick.RemoveAllListeners();
    }
    core::EventManager::Instance().Unsubscribe(
        core::KingdomMemberChoose, Action::Bind<&UICountryMember::KingdomMemberChoose>(std::static_pointer_cast<UICountryMember>(shared_from_this())));
}

}  // namespace features::country
