/*
 * Runs the kingdom member screen. Start finds the buttons, starts the member list, sets the
 * background turning and writes the captions; show binds the buttons, resets the member choice
 * shared through KingdomInstance and then shows the list. The return button closes the screen,
 * while the listeners of the other five do nothing. Hide takes off the listeners and the event
 * subscription, and show sets them up again.
 */
#include "features/country/UICountryMember.h"

#include <string>

#include "app/tables/TableManager.h"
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

// A label's text key; "0" and the empty text are shown as they are.
struct Label {
    const char* path;
    const char* text;
};
constexpr Label kLabels[] = {
    {"Root/mTitle", "ui_country_member_title"},
    {"Root/Left/mCountryName", ""},
    {"Root/Left/mKingName", "ui_country_member_txt_king"},
    {"Root/Left/mImpeachBtn/mImpeachText", "ui_country_member_btn_impeach"},
    {"Root/Left/mImpeachBtn/mImpeachCost", "0"},
    {"Root/Left/Power/mPowerTitle", "ui_country_member_txt_power"},
    {"Root/Left/Power/mPowerText", "0"},
    {"Root/Left/Influence/mInfluenceTitle", "ui_country_member_txt_influence"},
    {"Root/Left/Influence/mAttackText", "0"},
    {"Root/Left/Titles/mFlagTitle", "ui_country_member_txt_flag"},
    {"Root/Left/Titles/mNameTitle", "ui_country_member_txt_name"},
    {"Root/Left/Titles/mPowerTitle", "ui_country_member_txt_power"},
    {"Root/Left/Titles/mInfluenceTitle", "ui_country_member_txt_influence"},
    {"Root/Right/Town/mMilitiaTitle", "ui_country_member_txt_militia"},
    {"Root/Right/Town/mMilitiaNum", "0"},
    {"Root/Right/Town/mBreadTitle", "ui_country_member_txt_food"},
    {"Root/Right/Town/mBreadNum", "0"},
    {"Root/Right/Town/mAttackTitle", "ui_country_member_txt_garrison"},
    {"Root/Right/Town/mAttackNum", "0"},
    {"Root/Right/Town/mWallTitle", "ui_country_member_txt_wall"},
    {"Root/Right/Town/mWallNum", "0"},
    {"Root/Right/Town/mHeartTitle", "ui_country_member_txt_favour"},
    {"Root/Right/Town/mHeartNum", "0"},
    {"Root/Right/Town/mCrownTitle", "ui_country_member_txt_prosperity"},
    {"Root/Right/Town/mCrownNum", "0"},
};
// The order matters: show recognises the return button by its index, 5, so it must stay last.
constexpr const char* kButtons[6] = {"Root/mProposeBtn", "Root/Right/Town/mRightBtn", "Root/Right/Town/mLeftBtn",
                                     "Root/Left/mImpeachBtn", "Root/Right/Town/mAddBtn", "Root/mReturnBtn"};

}  // namespace

void UICountryMember::OnStart() {
    auto root = transform();
    for (std::size_t i = 0; i < 6; ++i) buttons[i] = ui::UIFind::Get<engine::Button>(root, kButtons[i]);
    // The lists are parts of this screen without bindings of their own: they start with it.
    if (auto list = ui::UIFind::Get<KingdomMemberListScrollView>(root, "Root/Left/mKingdomMemberListScrollView")) list->OnStart();
    if (auto bg = ui::UIFind::Node(root, "Root/BG/BG3")) {
        // The target is a full turn past the present angle, for example from 30 to 390.
        // FastBeyond360 keeps that whole turn, where the shortest way to the same angle would be
        // no movement. Linear easing holds the speed even where one loop meets the next, and -1
        // repeats without end.
        engine::TweenEngine::LocalRotate(bg, engine::Vector3(0, 0, bg->localEulerAngles().z + 360.0f), 20.0f,
                                         engine::TweenEngine::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    for (const auto& l : kLabels) {
        const std::string_view text = l.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "ui_country_member_title" is looked up, "0" is written as it is.
        const bool key = text.rfind("ui_", 0) == 0;
        // A path without a text component is passed over, and the remaining captions are still
        // written.
        if (auto t = ui::UIFind::Get<engine::Text>(root, l.path)) t->SetText(key ? app::TableManager::Instance().GetLocalString(text) : std::string(text));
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
        // Cleared before adding, so showing twice without a hide between does not leave two
        // listeners on a button.
        b->onClick.RemoveAllListeners();
        const bool back = i == 5;
        // The listener holds the screen weakly. The screen owns its buttons, so a strong pointer
        // here would form a cycle that keeps both alive.
        b->onClick.AddListener(
            [weak, back] {
                auto s = weak.lock();
                if (!s || !engine::Alive(s)) return;
                if (back) s->OnButtonClick_mReturnBtn();
            },
            GetLifeToken());
    }
    if (auto bar = ui::UIFind::Get<app::UIComponent>(root, "Root/mTopResource")) bar->OnShow(core::BoxedValue::From<std::int32_t>(0));
    // The reset and the subscription both come before the list is shown: a member chosen during
    // that call is not wiped afterwards, and its event finds this screen subscribed.
    KingdomInstance::Instance().KingdomMemberShowID = 0;
    core::EventManager::Instance().Subscribe(core::KingdomMemberChoose, Action::Bind<&UICountryMember::KingdomMemberChoose>(self));
    if (mKingdomMemberListScrollView) mKingdomMemberListScrollView->OnShow(NoData());
}

void UICountryMember::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UICountryMember::OnHide() {
    for (const auto& b : buttons) {
        // This also runs on destroy, when a button may already be gone; one never found in the
        // layout is null.
        if (engine::Alive(b)) b->onClick.RemoveAllListeners();
    }
    core::EventManager::Instance().Unsubscribe(
        core::KingdomMemberChoose, Action::Bind<&UICountryMember::KingdomMemberChoose>(std::static_pointer_cast<UICountryMember>(shared_from_this())));
}

}  // namespace features::country
