/*
 * Shows the player's kingdom from the store and plays the arrival of its icon. OnStart looks up
 * the elements and leaves the screen at alpha 0; OnShow takes a mode, reveals the screen, binds
 * the buttons and draws once, after which ShowData runs again at each PlayerKingdomInfo event
 * until OnHide. Mode 1 shrinks Icon to nothing, and ShowIcon brings it back at the end of its
 * flight. OnStart must come before OnShow, which uses fader without a check.
 */
#include "features/kingdom/ui/UICountry.h"

#include <string>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomUiParts.h"
#include "platform/engine/Debug.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextParser.h"

namespace features::kingdom {
namespace {

using Action = core::MyEventAction<>;
using engine::TweenEngine;
using engine::Vector3;

std::string Local(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

// One button of the right side: its path from the root, the label's name below that button, and
// the text key for the label.
struct ButtonText {
    const char* button;
    const char* label;
    const char* key;
};
// Row i fills buttons[i] in OnStart. The loop there runs to a plain 6, so a new row needs that
// bound raised too.
constexpr ButtonText kButtons[6] = {
    {"Root/Right/mSetBtn", "mTerritoryBtnText_6b1eb5baf56f49ad9b75d0704bd96368", "ui_country_info_btn_settings"},
    {"Root/Right/mGiftBtn", "mTerritoryBtnText_e1c9e4f8bd294c8db9ffb304afbc5cb7", "ui_country_info_btn_shop"},
    {"Root/Right/mWarBtn", "mTerritoryBtnText_4afe57d3b53f4abb855bf9ea9abb658b", "ui_country_info_btn_legion"},
    {"Root/Right/mPolicyBtn", "mTerritoryBtnText_467f410ef5594053bf29e40b04345c60", "ui_country_info_btn_policy"},
    {"Root/Right/mMemberBtn", "mTerritoryBtnText_da556f2f0d2a477c98b644be5f118fee", "ui_country_info_btn_members"},
    {"Root/Right/mTerritoryBtn", "mTerritoryBtnText_e61a31458b6b4f3db60f293b333e5e7b", "ui_country_info_btn_territory"},
};

}  // namespace

void UICountry::OnStart() {
    auto root = transform();
    auto text = [&](const std::string& path) { return parts::Get<engine::Text>(root, path); };
    parts::SetText(text("Root/mTitle"), Local("ui_country_info_title"));
    mCountryTitle = text("Root/Left/mCountryTitle");
    parts::SetText(text("Root/Left/Power/mPowerTitle"), Local("ui_country_info_txt_influence"));
    mPowerText = text("Root/Left/Power/mPowerText");
    parts::SetText(text("Root/Left/King/mKingTitle"), Local("ui_country_info_txt_king"));
    mKingText = text("Root/Left/King/mKingText");
    parts::SetText(text("Root/Left/Territory/mTerritoryTitle"), Local("ui_country_info_txt_territory"));
    mTerritoryText = text("Root/Left/Territory/mTerritoryText");
    parts::SetText(text("Root/Left/Number/mNumberTitle"), Local("ui_country_info_txt_number"));
    mNumberText = text("Root/Left/Number/mNumberText");
    parts::SetText(text("Root/Right/mTitleRgiht"), Local("ui_country_info_txt_notice"));
    mDesc = text("Root/Right/mDesc");
    for (std::size_t i = 0; i < 6; ++i) {
        buttons[i] = parts::Get<engine::Button>(root, kButtons[i].button);
        parts::SetText(text(std::string(kButtons[i].button) + "/" + kButtons[i].label), Local(kButtons[i].key));
    }
    mCheckBtn = parts::Get<engine::Button>(root, "Root/Left/mCheckBtn");
    mReturnBtn = parts::Get<engine::Button>(root, "Root/mReturnBtn");
    Icon = parts::Get<engine::Image>(root, "Root/Left/Icon");
    // Clears the template's sample texts, as ShowData leaves the fields untouched while the store
    // has no kingdom info.
    for (const auto& t : {mCountryTitle, mPowerText, mKingText, mTerritoryText, mNumberText, mDesc}) parts::SetText(t, "");
    if (auto bg = ui::UIFind::Node(root, "Root/BG/BG3")) {
        TweenEngine::LocalRotate(bg, Vector3(0, 0, bg->localEulerAngles().z + 360.0f), 20.0f, TweenEngine::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    fader = gameObject()->GetComponent<engine::CanvasGroup>();
    // The template may lack a canvas group, so one is added; OnShow relies on fader being set.
    if (!fader) fader = gameObject()->AddComponent<engine::CanvasGroup>();
    // Invisible until OnShow gets mode 0 or 1.
    fader->SetAlpha(0.0f);
}

void UICountry::OnShow(const core::BoxedValue& data) {
    std::int64_t mode = 0;
    // The mode is read through its text form, so a boxed number of another integer type works as
    // well. Text that is no number throws before a listener or subscription is made. A number
    // other than 0 or 1 changes neither alpha nor icon.
    const std::string form = data.ToString();
    if (!platform::TextParser::TryParseInt64(form, mode)) throw platform::FormatException("UICountry: not a number: " + form);
    if (mode == 0) {
        fader->SetAlpha(1.0f);
        if (Icon) Icon->transform()->SetLocalScale(Vector3(1, 1, 1));
    } else if (mode == 1) {
        transform()->SetSiblingIndex(static_cast<std::int32_t>(transform()->childCount()));
        fader->SetAlpha(1.0f);
        // Scale 0 hides the screen's own icon while a flying copy is on its way; ShowIcon sets it
        // back to 1.
        if (Icon) Icon->transform()->SetLocalScale(Vector3(0, 0, 0));
    }
    auto self = std::static_pointer_cast<UICountry>(shared_from_this());
    for (const auto& b : buttons) parts::Bind(b, self, &UICountry::ShowTip);
    parts::Bind(mCheckBtn, self, &UICountry::OnButtonClick_mCheckBtn);
    parts::Bind(mReturnBtn, self, &UICountry::OnButtonClick_mReturnBtn);
    if (auto bar = ui::UIFind::Get<app::UIComponent>(transform(), "Root/mTopResource")) {
        // The resource bar is a component of its own inside this template, so its OnShow is called
        // by hand.
        bar->OnShow(core::BoxedValue::From<std::int32_t>(0));
    }
    core::EventManager::Instance().Subscribe(core::PlayerKingdomInfo, Action::Bind<&UICountry::ShowData>(self));
    // The event reports only later changes, so info already in the store is drawn now.
    ShowData();
}

void UICountry::ShowData() {
    auto& store = KingdomInstance::Instance();
    const auto& info = store.PlayerKingdomInfo;
    if (!info) return;
    const std::int32_t id = info->id();
    // An abbreviation AB and a name Abcd give "[AB]Abcd".
    parts::SetText(mCountryTitle, app::CompositeFormat::Format("[{0}]{1}", {store.GetKingdomAbbName(id), store.GetKingdomName(id)}));
    parts::SetText(mPowerText, std::to_string(info->influence()));
    // The king's name is text from the server, so it goes in with markup turned off.
    parts::SetPlainText(mKingText, info->kingname());
    parts::SetText(mTerritoryText, "0");
    parts::SetText(mNumberText, std::to_string(info->members_size()));
    parts::SetText(mDesc, store.GetKingdomDesc(id));
}

void UICountry::ShowTip() { app::GameInstance::Instance().ShowTipByLocal(kMaintenance); }

// Flies a copy of the given icon to Icon's place. After 1.35 s it moves, turns once and grows to
// 1.5 within 0.5 s, then settles to 1 in 0.15 s. At 2.0 s Icon itself appears over the same spot,
// swells to 2, rises and fades out, done at 2.35 s. The copy is left standing there.
void UICountry::ShowIcon(const std::shared_ptr<engine::Image>& icon) {
    engine::Debug::Log("=================ShowIcon");
    if (!engine::Alive(icon) || !engine::Alive(Icon)) return;
    // The copy shares Icon's parent, so Icon's local position can serve as its target below.
    auto copy = engine::GameObject::Instantiate(icon->gameObject(), Icon->transform()->parent());
    auto t = copy->transform();
    t->SetLocalScale(icon->transform()->localScale());
    // Set in world space, so the copy starts exactly over the given icon although its parent
    // differs.
    t->SetPosition(icon->transform()->position());
    TweenEngine::LocalMove(t, Icon->transform()->localPosition(), 0.5f)->SetDelay(1.35f);
    TweenEngine::LocalRotate(t, Vector3(0, 360, 0), 0.5f, TweenEngine::RotateMode::FastBeyond360)->SetDelay(1.35f);
    // The chain runs for over two seconds and either object may be destroyed meanwhile; weak
    // pointers let a step stop quietly instead of keeping them alive.
    std::weak_ptr<engine::Transform> weakCopy = t;
    std::weak_ptr<engine::Image> weakIcon = Icon;
    TweenEngine::Scale(t, Vector3(1.5f, 1.5f, 1.5f), 0.5f)->SetDelay(1.35f)->OnComplete([weakCopy, weakIcon] {
        auto c = weakCopy.lock();
        if (!c || !engine::Alive(c)) return;
        TweenEngine::Scale(c, Vector3(1, 1, 1), 0.15f)->OnComplete([weakIcon] {
            auto i = weakIcon.lock();
            if (!i || !engine::Alive(i)) return;
            i->transform()->SetLocalScale(Vector3(1, 1, 1));
            TweenEngine::Scale(i->transform(), Vector3(2, 2, 2), 0.35f);
            // The fade starts 0.05 s late and takes 0.3 s, so it ends together with the swelling
            // and the rise.
            TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(i), 0.0f, 0.3f)->SetDelay(0.05f);
            TweenEngine::LocalMoveY(i->transform(), 236.0f, 0.35f);
        });
    });
}

void UICountry::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UICountry::OnHide() {
    for (const auto& b : buttons) parts::Unbind(b);
    parts::Unbind(mCheckBtn);
    parts::Unbind(mReturnBtn);
    // Without this a hidden screen would still redraw at each info event, and the next OnShow
    // would subscribe on top of it.
    core::EventManager::Instance().Unsubscribe(
        core::PlayerKingdomInfo, Action::Bind<&UICountry::ShowData>(std::static_pointer_cast<UICountry>(shared_from_this())));
}

}  // namespace features::kingdom
