/*
 * Drives the hero screen from the store's chosen hero. OnStart looks up the parts and starts the
 * endless background turn, and OnShow binds the buttons, hides the pages, opens the Info tab and
 * subscribes to events. A tab button goes through SetTab, which stores the tab and then recolours
 * the buttons and cross-fades the pages from that one field. HeroList_Choose replays the same
 * drawing for a newly chosen hero, while the red point events only refresh the two dots. shown_
 * pairs the subscriptions of OnShow with their removal in OnHide, so an event added to one must be
 * added to the other.
 */
#include "features/heroes/ui/UIHeroMain.h"

#include "app/state/RedPointInstance.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroDetailPage.h"
#include "features/heroes/ui/HeroMainPage.h"
#include "features/heroes/ui/HeroEquipDots.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/heroes/ui/NewHeroListScrollView.h"
#include "features/heroes/ui/SelectPartnerPage.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"
#include "ui/UIFind.h"
#include "ui/UIGetTexture.h"

namespace features::heroes::ui {
namespace {

using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using Action = core::MyEventAction<>;

// A page that was not found is null and is skipped, so callers can pass the page fields unchecked.
void SetScale(const std::shared_ptr<app::UIComponent>& page, float s) {
    if (page) page->transform()->SetLocalScale(Vector3(s, s, s));
}

// Gives null both for an absent page and for a page without a CanvasGroup. showHeroMainPage then
// animates the scale alone and hides the page by a timer.
std::shared_ptr<engine::CanvasGroup> GroupOf(const std::shared_ptr<app::UIComponent>& page) {
    return page ? page->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

}  // namespace

void UIHeroMain::OnStart() {
    auto root = transform();
    auto txt = [&](const char* p) { return UIFind::Get<engine::Text>(root, p); };
    auto btn = [&](const char* p) { return UIFind::Get<engine::Button>(root, p); };
    mTitle = txt("Root/mTitle");
    mUpStarText = txt("Root/Left/LeftTab/mUpStarBtn/Img1/mUpStarText");
    mEquipText = txt("Root/Left/LeftTab/mEquipBtn/Img1/mEquipText");
    mArtifactText = txt("Root/Left/LeftTab/mArtifactBtn/Img1/mArtifactText");
    mAttributeText = txt("Root/Left/LeftTab/mAttributeBtn/Img1/mAttributeText");
    auto set = [](const std::shared_ptr<engine::Text>& t, const char* key) {
        if (t) t->SetText(HeroUiParts::Local(key));
    };
    set(mAttributeText, "ui_hero_label_01");
    set(mArtifactText, "ui_hero_label_04");
    set(mEquipText, "ui_hero_label_02");
    set(mUpStarText, "ui_hero_label_03");
    set(mTitle, "ui_hero_title");
    // Has to come before the scaling loop below, which reads the page fields this fills.
    FindPages();
    mMenuBtn = btn("Root/Left/mMenuBtn");
    mUpStarBtn = btn("Root/Left/LeftTab/mUpStarBtn");
    mEquipBtn = btn("Root/Left/LeftTab/mEquipBtn");
    mArtifactBtn = btn("Root/Left/LeftTab/mArtifactBtn");
    mAttributeBtn = btn("Root/Left/LeftTab/mAttributeBtn");
    mReturnBtn = btn("Root/mReturnBtn");
    // Scale 0 keeps the pages invisible between start and first show. OnShow sets the scale back
    // to 1 and hides them by deactivating instead.
    for (const auto& page : {mSelectPartnerPage, mHeroEquipPage, mHeroDetailPage, mHeroUpStarPage}) SetScale(page, 0.0f);
    if (auto bg6 = UIFind::Node(root, "Root/BG/BG6")) {
        const Vector3 e = bg6->localEulerAngles();
        // The target is one full turn past the current angle: from z = 30 it runs to 390, which
        // looks the same as 30, so the restart shows no jump. FastBeyond360 is needed because a
        // shortest-path rotation would see no distance to travel. Linear easing keeps the speed
        // even across the restart.
        TweenEngine::LocalRotate(bg6, Vector3(e.x, e.y, e.z + 360.0f), 20.0f, engine::Tweener::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
}

// Runs from both OnStart and OnShow, so the fields are looked up afresh on each show. The pages
// are fetched by their common base, and code that needs a concrete page casts to it and copes with
// a failed cast.
void UIHeroMain::FindPages() {
    auto root = transform();
    mSelectPartnerPage = UIFind::Get<app::UIComponent>(root, "Root/mSelectPartnerPage");
    mHeroUpStarPage = UIFind::Get<app::UIComponent>(root, "Root/mHeroUpStarPage");
    mHeroEquipPage = UIFind::Get<app::UIComponent>(root, "Root/mHeroEquipPage");
    mHeroDetailPage = UIFind::Get<app::UIComponent>(root, "Root/mHeroDetailPage");
    mNewHeroListScrollView = UIFind::Get<NewHeroListScrollView>(root, "Root/Left/HeroTab/mNewHeroListScrollView");
}

void UIHeroMain::SetPageOwner(const std::shared_ptr<app::UIComponent>& page) {
    // Only a page derived from HeroMainPage has this back reference; for another page or null the
    // cast gives null and nothing is set.
    if (auto p = std::dynamic_pointer_cast<HeroMainPage>(page)) p->_UIHeroMain = std::static_pointer_cast<app::UIComponent>(shared_from_this());
}

void UIHeroMain::OnShow(const core::BoxedValue&) {
    FindPages();
    HeroUiParts::Bind(*this, mMenuBtn, &UIHeroMain::OnButtonClick_mMenuBtn);
    HeroUiParts::Bind(*this, mUpStarBtn, &UIHeroMain::OnButtonClick_mUpStarBtn);
    HeroUiParts::Bind(*this, mEquipBtn, &UIHeroMain::OnButtonClick_mEquipBtn);
    HeroUiParts::Bind(*this, mArtifactBtn, &UIHeroMain::OnButtonClick_mArtifactBtn);
    HeroUiParts::Bind(*this, mAttributeBtn, &UIHeroMain::OnButtonClick_mAttributeBtn);
    HeroUiParts::Bind(*this, mReturnBtn, &UIHeroMain::OnButtonClick_mReturnBtn);
    // The owner is set here, before showHeroMainPage calls a page's OnShow, so the page can
    // already reach this screen when it draws.
    for (const auto& page : {mSelectPartnerPage, mHeroEquipPage, mHeroDetailPage, mHeroUpStarPage}) {
        SetPageOwner(page);
        SetScale(page, 1.0f);
        if (page) page->gameObject()->SetActive(false);
    }
    if (mNewHeroListScrollView) mNewHeroListScrollView->OnShow(NoData());
    // On a new screen the tab is still None, so this opens Info with the refresh flag on and the
    // page appears after 0.15 s instead of 0.25 s.
    SetTab(UIHeroMainTab::Info);
    auto self = std::static_pointer_cast<UIHeroMain>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::HeroList_Choose, Action::Bind<&UIHeroMain::HeroList_Choose>(self));
    bus.Subscribe(core::RefreshRedPoint, Action::Bind<&UIHeroMain::CheckRedPoint>(self));
    bus.Subscribe(core::RefreshRedPoint_Equip, Action::Bind<&UIHeroMain::CheckRedPoint>(self));
    // From here on OnHide has subscriptions to undo.
    shown_ = true;
    ShowBG();
}

// May run more than once for one show: the return button calls it directly and OnDestroy calls it
// again. Later runs clear the buttons and stop at shown_, which also keeps a screen that was never
// shown from touching the event bus.
void UIHeroMain::OnHide() {
    for (const auto& b : {mMenuBtn, mUpStarBtn, mEquipBtn, mArtifactBtn, mAttributeBtn, mReturnBtn}) HeroUiParts::Clear(b);
    if (!shown_) return;
    shown_ = false;
    auto self = std::static_pointer_cast<UIHeroMain>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(core::HeroList_Choose, Action::Bind<&UIHeroMain::HeroList_Choose>(self));
    bus.Unsubscribe(core::RefreshRedPoint, Action::Bind<&UIHeroMain::CheckRedPoint>(self));
    bus.Unsubscribe(core::RefreshRedPoint_Equip, Action::Bind<&UIHeroMain::CheckRedPoint>(self));
    bus.RemoveAllSubscribe(core::HeroEquipChange);
}

void UIHeroMain::SetTab(UIHeroMainTab value) {
    if (value == uIHeroMainTab) return;
    const UIHeroMainTab previous = uIHeroMainTab;
    // Stored before the redraw, since both calls below read the field instead of taking the tab as
    // a parameter.
    uIHeroMainTab = value;
    ShowHeroMainTab();
    ShowHeroMainPage(previous == UIHeroMainTab::None);
}

// The artifact button has no value in UIHeroMainTab, so it takes no part in the recolouring.
void UIHeroMain::ShowHeroMainTab() {
    ShowHeroMainTabBtn(mAttributeBtn, uIHeroMainTab == UIHeroMainTab::Info);
    ShowHeroMainTabBtn(mEquipBtn, uIHeroMainTab == UIHeroMainTab::Equip);
    ShowHeroMainTabBtn(mUpStarBtn, uIHeroMainTab == UIHeroMainTab::Star);
}

void UIHeroMain::ShowHeroMainTabBtn(const std::shared_ptr<engine::Button>& button, bool selected) {
    if (!button) return;
    auto img1 = UIFind::Node(button->transform(), "Img1");
    if (!img1) return;
    const float* c = selected ? kSelected : kUnselected;
    const engine::Color to(c[0], c[1], c[2], 1.0f);
    auto go = img1->gameObject();
    auto image = go->GetComponentInChildren<engine::Image>(true);
    auto label = go->GetComponentInChildren<engine::Text>(true);
    // Image and label share the Graphic base, so one loop tints both; a missing one stays null
    // through the cast and is skipped.
    for (const std::shared_ptr<engine::Graphic>& g : {std::static_pointer_cast<engine::Graphic>(image),
                                                       std::static_pointer_cast<engine::Graphic>(label)}) {
        if (!g) continue;
        // Ends a colour change still running from a quick earlier switch, or two tweens would pull
        // the same graphic towards different colours.
        TweenEngine::Instance().Kill(*g);
        TweenEngine::ColorTo(g, to, 0.15f);
    }
}

// Goes through all three pages, so the same pass that opens the current one also closes the one
// being left.
void UIHeroMain::ShowHeroMainPage(bool refresh) {
    showHeroMainPage(mHeroDetailPage, uIHeroMainTab == UIHeroMainTab::Info, refresh);
    showHeroMainPage(mHeroEquipPage, uIHeroMainTab == UIHeroMainTab::Equip, refresh);
    showHeroMainPage(mHeroUpStarPage, uIHeroMainTab == UIHeroMainTab::Star, refresh);
}

// An opening page shrinks from 1.15 to 1 while fading in; a closing one grows from 1 to 1.15 while
// fading out and is deactivated only when that ends.
void UIHeroMain::showHeroMainPage(const std::shared_ptr<app::UIComponent>& page, bool current, bool refresh) {
    if (!page || !engine::Alive(page->gameObject())) {
        CheckRedPoint();
        return;
    }
    if (current) {
        // Cleared before OnShow, so the detail page already reads false while it draws.
        if (auto detail = std::dynamic_pointer_cast<HeroDetailPage>(page)) detail->IsShowUpgrade = false;
        page->OnShow(NoData());
    }
    auto t = page->transform();
    auto group = GroupOf(page);
    // An interrupted tween may have left the scale anywhere between 1 and 1.15. Closing starts
    // from this 1, while opening overwrites it below.
    t->SetLocalScale(Vector3(1, 1, 1));
    auto& tweens = TweenEngine::Instance();
    // A fade-out still running here would work against the new fade and finish by deactivating a
    // page that has just been reopened.
    if (group) tweens.Kill(*group);
    tweens.Kill(*t);
    if (current) {
        page->gameObject()->SetActive(true);
        // On a tab switch the old page fades for 0.35 s and the new one starts at 0.25 s, so they
        // overlap for 0.1 s. A refresh has no old page to wait for and starts sooner.
        const float delay = refresh ? 0.15f : 0.25f;
        if (group) {
            // The page is already active during the delay, so without this it would show at its
            // old alpha until the fade begins.
            group->SetAlpha(0.0f);
            TweenEngine::Fade(group, 1.0f, 0.35f)->SetDelay(delay);
        }
        t->SetLocalScale(Vector3(1.15f, 1.15f, 1.15f));
        TweenEngine::Scale(t, 1.0f, 0.35f)->SetDelay(delay);
    } else {
        TweenEngine::Scale(t, 1.15f, 0.35f);
        // The pending callback holds the object weakly so as not to prolong its life, and the
        // Alive check covers an engine object destroyed while a handle to it remains.
        std::weak_ptr<engine::GameObject> weak = page->gameObject();
        auto hide = [weak] {
            if (auto go = weak.lock(); go && engine::Alive(go)) go->SetActive(false);
        };
        if (group) {
            TweenEngine::Fade(group, 0.0f, 0.35f)->OnComplete(hide);
        } else {
            // With no group there is no fade to complete, so a timer as long as the scaling does
            // the hiding.
            TweenEngine::DelayedCall(0.35f, hide)->SetLink(*page->gameObject());
        }
    }
    CheckRedPoint();
}

void UIHeroMain::HeroList_Choose() {
    // Before the first SetTab no page is current, so only the background is redrawn.
    if (uIHeroMainTab != UIHeroMainTab::None) {
        ShowHeroMainTab();
        ShowHeroMainPage(true);
    }
    ShowBG();
}

std::pair<bool, bool> UIHeroMain::TabDots() {
    const auto& store = TroopInstance::Instance();
    auto found = store.DicHeroAll.find(store.HeroAllChoose);
    const TroopInstance::HeroPtr hero = found == store.DicHeroAll.end() ? nullptr : found->second;
    // An entry holding a null hero counts the same as no entry.
    if (!hero) return {false, false};
    return {HeroEquipDots::Better(*hero), store.IsHeroCanStarUp(*hero)};
}

void UIHeroMain::CheckRedPoint() {
    const auto [equip, star] = TabDots();
    auto& red = app::RedPointInstance::Instance();
    // The flags are passed on even when false, so that a dot which no longer applies is reported
    // too.
    if (mEquipBtn) red.AddRedPoint(mEquipBtn->gameObject(), equip, 0);
    if (mUpStarBtn) red.AddRedPoint(mUpStarBtn->gameObject(), star, 0);
}

// Slides the partner page along x between one screen width to the left and 0. At a width of 1920,
// showing starts at -1920 and reaches 0 in 0.45 s, and hiding runs back to -1920 in 0.6 s. The
// page is activated for both directions and is left active after sliding out.
void UIHeroMain::ShowSelectPartnerPage(bool show) {
    auto page = mSelectPartnerPage;
    if (!page || !engine::Alive(page->gameObject())) return;
    page->gameObject()->SetActive(true);
    page->transform()->SetLocalScale(Vector3(1, 1, 1));
    auto rect = page->gameObject()->GetComponent<engine::RectTransform>();
    // Stops a slide in the other direction that has not finished yet.
    if (rect) TweenEngine::Instance().Kill(*rect);
    const float width = static_cast<float>(engine::Screen::width());
    if (show) {
        page->OnShow(NoData());
        if (rect) rect->SetAnchoredPosition(engine::Vector2(-width, 0.0f));
    }
    if (auto partner = std::dynamic_pointer_cast<SelectPartnerPage>(page)) partner->ShowBtn(show);
    if (rect) {
        TweenEngine::AnchorPos(rect, engine::Vector2(show ? 0.0f : -width, rect->anchoredPosition().y), show ? 0.45f : 0.6f)
            ->SetEase(engine::Ease::Linear);
    }
}

void UIHeroMain::ShowBG() {
    auto& store = TroopInstance::Instance();
    auto found = store.DicHeroAll.find(store.HeroAllChoose);
    // Stays null when no hero is chosen, the entry is null or the hero has no table row; the
    // purple set is used then.
    const auto* row = (found != store.DicHeroAll.end() && found->second) ? store.GetHeroData(*found->second) : nullptr;
    // Quality 5 gives orange, quality 4 or lower gives purple.
    const bool orange = row && row->quality() > 4;
    auto holder = ::ui::UIGetTexture::instance();
    auto root = transform();
    auto put = [&](const char* path, const char* name) {
        auto img = UIFind::Get<engine::RawImage>(root, path);
        if (!img) return;
        const std::optional<std::string> texture = holder ? holder->GetTexture2D(name) : std::nullopt;
        // When there is no texture holder, or it has nothing under this name, the name itself is
        // set as the texture.
        img->SetTexture(texture ? *texture : std::string(name));
    };
    put("Root/BG/BG0", orange ? "UI_Hero_Bg_Orange01" : "UI_Hero_Bg_Purple01");
    for (const char* path : {"Root/BG/BG1", "Root/BG/BG2", "Root/BG/BG3", "Root/BG/BG4"}) {
        put(path, orange ? "UI_Hero_Bg_Orange02" : "UI_Hero_Bg_Purple02");
    }
}

void UIHeroMain::OnButtonClick_mMenuBtn() {
    if (TroopInstance::Instance().UIHeroMainBanBtn) return;
    ShowSelectPartnerPage(true);
}
void UIHeroMain::OnButtonClick_mUpStarBtn() {
    if (TroopInstance::Instance().UIHeroMainBanBtn || uIHeroMainTab == UIHeroMainTab::Star) return;
    SetTab(UIHeroMainTab::Star);
}
void UIHeroMain::OnButtonClick_mEquipBtn() {
    if (TroopInstance::Instance().UIHeroMainBanBtn || uIHeroMainTab == UIHeroMainTab::Equip) return;
    SetTab(UIHeroMainTab::Equip);
}
void UIHeroMain::OnButtonClick_mAttributeBtn() {
    if (TroopInstance::Instance().UIHeroMainBanBtn || uIHeroMainTab == UIHeroMainTab::Info) return;
    SetTab(UIHeroMainTab::Info);
}
void UIHeroMain::OnButtonClick_mReturnBtn() {
    if (TroopInstance::Instance().UIHeroMainBanBtn) return;
    // Drops the listeners at once rather than leaving that to the closing; a second OnHide on the
    // way out stops at shown_.
    OnHide();
    app::UIManager::Instance().CloseUI(kName);
}

}  // namespace features::heroes::ui
