/*
 * Runs the player's kingdom screen: a summary on the left and one of several pages, picked by
 * tabs, on the right. OnShow resets the pages, opens the member page and sends three requests
 * without waiting for replies. ShowData fills the summary at once from the data already in
 * KingdomInstance, and again whenever the PlayerKingdomInfo event arrives. Page changes go through
 * SetNowKingdomPage, which keeps nowKingdomPage, the visible page and the tab highlights in step.
 */
#include "features/kingdom/ui/UICountryMain.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomCities.h"
#include "features/kingdom/ui/KingdomUiParts.h"
#include "platform/engine/tween/TweenEngine.h"
#include "protocol/MsgCode.h"
#include "tables/city/Kingdom.pb.h"

namespace features::kingdom {
namespace {

using Action = core::MyEventAction<>;
using engine::TweenEngine;
using msg::MsgCode;

// Indexed by the KingdomPage value, so the order must follow the enum. Slot 0 stands for None and
// is skipped by the loops, which start at 1.
constexpr const char* kPagePaths[4] = {"", "Root/Right/mKingdomTerritoryPage", "Root/Right/mKingdomMemberPage",
                                       "Root/Right/mKingdomLegionPage"};

// Sends an empty request of type T. The compiler does not tie the code to the type, so the caller
// must pair them correctly.
template <class T>
void Send(std::int32_t code) {
    app::MessageSender::Send(code, std::make_shared<T>());
}

}  // namespace

void UICountryMain::OnStart() {
    auto root = transform();
    auto text = [&](const char* path) { return parts::Get<engine::Text>(root, path); };
    auto button = [&](const char* path) { return parts::Get<engine::Button>(root, path); };
    mCountryTitle = text("Root/Left/mCountryTitle");
    mPowerTitle = text("Root/Left/Power/mPowerTitle");
    mPowerText = text("Root/Left/Power/mPowerText");
    mKingTitle = text("Root/Left/King/mKingTitle");
    mKingText = text("Root/Left/King/mKingText");
    mTerritoryTitle = text("Root/Left/Territory/mTerritoryTitle");
    mTerritoryText = text("Root/Left/Territory/mTerritoryText");
    mNumberTitle = text("Root/Left/Number/mNumberTitle");
    mNumberText = text("Root/Left/Number/mNumberText");
    mFlagItemBG = parts::Get<engine::Image>(root, "Root/Left/FlagItem/mFlagItemBG");
    mFlagItemImg = parts::Get<engine::Image>(root, "Root/Left/FlagItem/mFlagItemImg");
    mBtnWar = button("Root/Left/ButtonGroup/mBtnWar");
    mWarText = text("Root/Left/ButtonGroup/mBtnWar/mWarText");
    mBtnPolicy = button("Root/Left/ButtonGroup/mBtnPolicy");
    mPolicyText = text("Root/Left/ButtonGroup/mBtnPolicy/mPolicyText");
    mBtnSetting = button("Root/Left/ButtonGroup/mBtnSetting");
    mSettingText = text("Root/Left/ButtonGroup/mBtnSetting/mSettingText");
    // The highlight and off-label paths are relative to the button, the on-label path to the
    // highlight. For the first tab the off label resolves to
    // Root/Right/Tab/mTerritoryBtn/Img1/mTerritoryOffText. As a child of the highlight, the on
    // label fades together with it.
    struct TabPaths {
        const char* button;
        const char* highlight;
        const char* on;
        const char* off;
    };
    // The order territory, member, legion is relied on by the click bindings in OnShow, the labels
    // in ShowData and the page list in SetNowKingdomPage; change them together.
    const TabPaths tabPaths[3] = {
        {"Root/Right/Tab/mTerritoryBtn", "mImg2_f9945c4845e24100a6bbc735e1ef1e15", "mTerritoryOnText", "Img1/mTerritoryOffText"},
        {"Root/Right/Tab/mMemberBtn", "mImg2_16a8f6b4213c4a1583910a9a16101c6b", "mMemberOnText", "Img1/mMemberOffText"},
        {"Root/Right/Tab/mCorpsBtn", "mImg2_7ceb93d9c46a4baaaa5d9687e8d765a5", "mCorpsOnText", "Img1/mCorpsOffText"},
    };
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const std::string b = tabPaths[i].button;
        const std::string h = b + "/" + tabPaths[i].highlight;
        tabs[i].button = parts::Get<engine::Button>(root, b);
        tabs[i].highlight = parts::Get<engine::CanvasGroup>(root, h);
        tabs[i].onText = parts::Get<engine::Text>(root, h + "/" + tabPaths[i].on);
        tabs[i].offText = parts::Get<engine::Text>(root, b + "/" + tabPaths[i].off);
    }
    mTitle = text("Root/mTitle");
    mReturnBtn = button("Root/mReturnBtn");
    FindPages();
}

// Called from OnStart and again on each show, so the page and resource bar pointers are looked up
// afresh before use.
void UICountryMain::FindPages() {
    auto root = transform();
    for (std::size_t i = 1; i < pages.size(); ++i) pages[i] = parts::Object(root, kPagePaths[i]);
    mTopResource = parts::Object(root, "Root/mTopResource");
}

void UICountryMain::OnShow(const core::BoxedValue&) {
    FindPages();
    auto self = std::static_pointer_cast<UICountryMain>(shared_from_this());
    parts::Bind(mBtnWar, self, &UICountryMain::OnButtonClick_mBtnWar);
    parts::Bind(mBtnPolicy, self, &UICountryMain::OnButtonClick_mBtnPolicy);
    parts::Bind(mBtnSetting, self, &UICountryMain::OnButtonClick_mBtnSetting);
    parts::Bind(tabs[2].button, self, &UICountryMain::OnButtonClick_mCorpsBtn);
    parts::Bind(tabs[1].button, self, &UICountryMain::OnButtonClick_mMemberBtn);
    parts::Bind(tabs[0].button, self, &UICountryMain::OnButtonClick_mTerritoryBtn);
    parts::Bind(mReturnBtn, self, &UICountryMain::OnButtonClick_mReturnBtn);

    for (std::size_t i = 1; i < pages.size(); ++i) parts::SetActive(pages[i], false);
    // Every page is hidden now, also when the screen is shown again while open.
    nowKingdomPage = KingdomPage::None;
    // Works only because of the reset to None: with Member still recorded from an earlier show,
    // SetNowKingdomPage would return early and leave the page hidden.
    SetNowKingdomPage(KingdomPage::Member);

    Send<msg::kingdom::LegionListReq>(MsgCode::Msg_Kingdom_LegionListReq);
    Send<msg::kingdom::KingdomInfoReq>(MsgCode::Msg_Kingdom_KingdomInfoReq);
    Send<msg::kingdom::KingdomWarUIReq>(MsgCode::Msg_Kingdom_KingdomWarUIReq);

    // The resource bar is a component of its own and is shown by hand; without one on the object,
    // the step is skipped.
    if (auto bar = ui::UIFind::Get<app::UIComponent>(mTopResource)) bar->OnShow(core::BoxedValue::From<std::int32_t>(5));

    // Grouped here, before a tab click can open the territory page that uses the groups.
    KingdomCities::BuildGroups();
    core::EventManager::Instance().Subscribe(core::PlayerKingdomInfo, Action::Bind<&UICountryMain::ShowData>(self));
    ShowData();
}

// Runs both directly from OnShow and as the event handler, so it must be repeatable. Without
// kingdom info it returns and leaves the texts as they are until the event brings data.
void UICountryMain::ShowData() {
    auto& store = KingdomInstance::Instance();
    const auto& info = store.PlayerKingdomInfo;
    if (!info) return;
    auto& tables = app::TableManager::Instance();
    const std::int32_t id = info->id();
    parts::SetText(mCountryTitle, store.GetKingdomName(id));
    parts::SetText(mPowerTitle, tables.GetLocalString("ui_country_txt_01"));
    parts::SetText(mPowerText, std::to_string(info->totalpower()));
    parts::SetText(mKingTitle, tables.GetLocalString("ui_country_txt_02"));
    // The king's name is not a table string like its neighbours and goes through SetPlainText
    // instead of SetText.
    parts::SetPlainText(mKingText, KingdomInstance::KingName(*info));
    parts::SetText(mTerritoryTitle, tables.GetLocalString("ui_country_txt_03"));
    parts::SetText(mTerritoryText, std::to_string(KingdomCities::OwnedCount(store.PlayerKingdomId)));
    parts::SetText(mNumberTitle, tables.GetLocalString("ui_country_txt_04"));
    parts::SetText(mNumberText, std::to_string(info->members_size()));
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(id);
    // The row is tested first, since it is null for an id without a table entry. If the row or the
    // flag is missing, an empty sprite name is passed; the badge follows the same rule.
    parts::SetSprite(mFlagItemBG, row && store.GetKingdomFlag(id) ? row->flag() : std::string());
    parts::SetSprite(mFlagItemImg, row && store.GetKingdomBadge(id) ? row->badge() : std::string());
    parts::SetText(mWarText, tables.GetLocalString("ui_country_btn_01"));
    parts::SetText(mPolicyText, tables.GetLocalString("ui_country_btn_02"));
    parts::SetText(mSettingText, tables.GetLocalString("ui_country_btn_03"));
    const char* labels[3] = {"ui_country_lab_01", "ui_country_lab_02", "ui_country_lab_03"};
    // Both labels of a tab get the same words, so fading the highlight changes the look but not
    // the text.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        parts::SetText(tabs[i].onText, tables.GetLocalString(labels[i]));
        parts::SetText(tabs[i].offText, tables.GetLocalString(labels[i]));
    }
    parts::SetText(mTitle, tables.GetLocalString("ui_country_title"));
}

// Choosing the current page again does nothing, so repeated clicks do not restart the fades. Going
// from Member to Territory fades out pages[2], shows pages[1], brings the first highlight to 1 and
// the other two to 0.
void UICountryMain::SetNowKingdomPage(KingdomPage page) {
    if (page == nowKingdomPage) return;
    ShowPage(nowKingdomPage, false);
    ShowPage(page, true);
    nowKingdomPage = page;
    const KingdomPage of[3] = {KingdomPage::Territory, KingdomPage::Member, KingdomPage::Legion};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const auto& h = tabs[i].highlight;
        if (!engine::Alive(h)) continue;
        // Stops a fade left from a quick earlier switch, which would otherwise pull the same alpha
        // the other way.
        TweenEngine::Instance().Kill(*h);
        TweenEngine::Fade(h, of[i] == page ? 1.0f : 0.0f, 0.15f);
    }
}

void UICountryMain::ShowPage(KingdomPage page, bool show) {
    const auto index = static_cast<std::size_t>(page);
    // The cast to an unsigned index turns a negative value into a huge one, so this single
    // comparison rejects values on both sides of the range. None is the normal case on the first
    // switch after opening.
    if (page == KingdomPage::None || index >= pages.size()) return;
    const auto& go = pages[index];
    if (!engine::Alive(go)) return;
    if (show) {
        // The page is activated before its component gets OnShow, so it fills itself while active.
        go->SetActive(true);
        if (auto part = go->GetComponent<app::UIComponent>()) part->OnShow(NoData());
    }
    auto fader = go->GetComponent<engine::CanvasGroup>();
    if (!engine::Alive(fader)) return;
    // Matters most when a player returns to a page within its 0.35 s fade-out: left running, that
    // fade would finish and deactivate the page just shown.
    TweenEngine::Instance().Kill(*fader);
    if (show) {
        // The new page waits 0.25 s while the old one fades for 0.35 s, so they overlap by 0.1 s
        // and the switch takes 0.6 s in all.
        TweenEngine::Fade(fader, 1.0f, 0.35f)->SetDelay(0.25f);
        return;
    }
    std::weak_ptr<engine::GameObject> weak = go;
    // Deactivation waits for the end of the fade; done at once, the page would vanish without
    // fading.
    TweenEngine::Fade(fader, 0.0f, 0.35f)->OnComplete([weak] {
        if (auto g = weak.lock(); g && engine::Alive(g)) g->SetActive(false);
    });
}

// The text is already localized here, hence the NoLocal variant of the tip.
void UICountryMain::FunctionLocked() {
    app::GameInstance::Instance().ShowTipNoLocal(app::TableManager::Instance().GetLocalString("tips_function_lock"));
}

void UICountryMain::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

// Undoes the bindings and the subscription made in OnShow. The action must name the same method
// and object as there. OnDestroy runs it again.
void UICountryMain::OnHide() {
    for (const auto& b : {mBtnWar, mBtnPolicy, mBtnSetting, tabs[0].button, tabs[1].button, tabs[2].button, mReturnBtn}) {
        parts::Unbind(b);
    }
    core::EventManager::Instance().Unsubscribe(
        core::PlayerKingdomInfo, Action::Bind<&UICountryMain::ShowData>(std::static_pointer_cast<UICountryMain>(shared_from_this())));
}

}  // namespace features::kingdom
