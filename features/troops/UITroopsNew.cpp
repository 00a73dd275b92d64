/*
 * Runs the troop screen: a hero page and a soldier page that fade into each other, and a hero
 * chooser that slides in from the left. OnShow asks for the main troop's details;
 * TroopDetailInfoNtf then checks and sorts the soldiers, stores them, picks the page on the first
 * answer and passes the message on to the hero tab. troopNew_Page holds the open page, starts as
 * NoPage and moves on through SetTroopNew_Page. Running tweens are killed before new ones start on
 * the same object, so quick taps don't set two animations against each other.
 */
#include "features/troops/UITroopsNew.h"

#include <algorithm>
#include <unordered_set>

#include "app/network/NetworkManager.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/TroopClicks.h"
#include "features/troops/TroopHeroTab.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {

using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using heroes::TroopInstance;
using Action = core::MyEventAction<>;
using NtfPtr = std::shared_ptr<msg::troop::TroopDetailInfoNtf>;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
// Hex colours for GetColorBy16, given to the icon and label of the open page's tab; the one below
// goes to the other tab.
constexpr const char* kSelected = "D3BC8E";
constexpr const char* kUnselected = "97A0AD";

// Gives the CreateExtTroopAck message a registered receiver while this screen is shown; its
// content is not used.
void NoAnswer(const MessagePtr&) {}

// Null for a missing page as well as for one without a CanvasGroup, so callers test the result
// once for both.
std::shared_ptr<engine::CanvasGroup> GroupOf(const std::shared_ptr<app::UIComponent>& page) {
    return page ? page->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Whether a page's controls take touches: only while the page can be seen, so that a tap never
// lands on a page faded out, still waiting to fade in, or lying transparent over the one shown.
void TakeTouches(engine::CanvasGroup& group, bool on) {
    group.SetBlocksRaycasts(on);
    group.SetInteractable(on);
}

}  // namespace

// Run at start and again on every show, so the page pointers are fresh before OnShow uses them.
void UITroopsNew::FindParts() {
    auto root = transform();
    mChooseHeroPage = UIFind::Get<app::UIComponent>(root, "Root/mChooseHeroPage");
    mTroopListScrollView = UIFind::Get<app::UIComponent>(root, "Root/Left/HeroTab/mTroopListScrollView");
    mSoldierTroopPage = UIFind::Get<app::UIComponent>(root, "Root/mSoldierTroopPage");
    mHeroTroopPage = UIFind::Get<app::UIComponent>(root, "Root/mHeroTroopPage");
}

// The page is held as a plain UIComponent. A missing page or one of another type gives null, which
// callers test.
std::shared_ptr<TroopHeroTab> UITroopsNew::HeroTab() const { return std::dynamic_pointer_cast<TroopHeroTab>(mHeroTroopPage); }

void UITroopsNew::OnStart() {
    auto root = transform();
    auto txt = [&](const char* p) { return UIFind::Get<engine::Text>(root, p); };
    auto btn = [&](const char* p) { return UIFind::Get<engine::Button>(root, p); };
    mTitle = txt("Root/mTitle");
    mRewriteBtn = btn("Root/mTitle/mRewriteBtn");
    mRedPoint = UIFind::Object(UIFind::Node(root, "Root/Left/LeftTab/mSoldierBtn/Img1/mSoldierBtnText/mRedPoint"));
    mRedNumber = txt("Root/Left/LeftTab/mSoldierBtn/Img1/mSoldierBtnText/mRedPoint/Img1/mRedNumber");
    mSoldierBtn = btn("Root/Left/LeftTab/mSoldierBtn");
    mSoldierBtnText = txt("Root/Left/LeftTab/mSoldierBtn/Img1/mSoldierBtnText");
    mSoldierBtnIcon = UIFind::Get<engine::Image>(root, "Root/Left/LeftTab/mSoldierBtn/Img1/mSoldierBtnIcon");
    mHeroBtn = btn("Root/Left/LeftTab/mHeroBtn");
    mHeroBtnText = txt("Root/Left/LeftTab/mHeroBtn/Img1/mHeroBtnText");
    mHeroBtnIcon = UIFind::Get<engine::Image>(root, "Root/Left/LeftTab/mHeroBtn/Img1/mHeroBtnIcon");
    mReturnBtn = btn("Root/mReturnBtn");
    mUpText = txt("Root/mHeroTroopPage/mUpBtn/mUpText");
    mSliderTitle = txt("Root/mSoldierTroopPage/mSlider/mSliderTitle");
    FindParts();
    if (mTitle) mTitle->SetText(app::TableManager::Instance().GetLocalString("ui_hero_title"));
    // Neither page shows until a tab or the first details choose one; until then neither stands
    // active, or the transparent pages would take the taps meant for what lies under them.
    for (const auto& page : {mHeroTroopPage, mSoldierTroopPage}) {
        if (!page || !engine::Alive(page->gameObject())) continue;
        if (auto g = GroupOf(page)) {
            g->SetAlpha(0.0f);
            TakeTouches(*g, false);
        }
        page->gameObject()->SetActive(false);
    }
    // The chooser is hidden by a scale of zero and not switched off; ShowChooseHeroPage sets the
    // scale back to 1 when it is first needed.
    if (mChooseHeroPage) mChooseHeroPage->transform()->SetLocalScale(Vector3(0, 0, 0));
    // NoPage lets the first details choose a page. OnShow doesn't reset it, so a screen shown
    // again without a new start keeps the page it had.
    troopNew_Page = UITroopNew_Page::NoPage;
}

void UITroopsNew::OnShow(const core::BoxedValue&) {
    FindParts();
    BindClick(*this, mRewriteBtn, &UITroopsNew::OnButtonClick_mRewriteBtn);
    BindClick(*this, mSoldierBtn, &UITroopsNew::OnButtonClick_mSoldierBtn);
    BindClick(*this, mHeroBtn, &UITroopsNew::OnButtonClick_mHeroBtn);
    BindClick(*this, mReturnBtn, &UITroopsNew::OnButtonClick_mReturnBtn);
    auto self = std::static_pointer_cast<UITroopsNew>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::CloseTroopDetails, Action::Bind<&UITroopsNew::ShowSoliderRedHotNum>(self));
    // Draws the badge at once from the soldiers already in the store, before any answer to the
    // request below.
    ShowSoliderRedHotNum();
    auto& tables = app::TableManager::Instance();
    auto set = [&tables](const std::shared_ptr<engine::Text>& t, const char* key) {
        if (t) t->SetText(tables.GetLocalString(key));
    };
    set(mHeroBtnText, "ui_troop_tab_01");
    set(mSoldierBtnText, "ui_troop_tab_02");
    set(mUpText, "ui_troop_btn_formation");
    set(mSliderTitle, "ui_troop_capacity");
    set(mTitle, "ui_troop_title");
    auto& store = TroopInstance::Instance();
    store.SetShowTroopIndex(1);
    // Set before the request is built, because the request takes its troop id from ShowTroopID.
    store.ShowTroopID = store.MainTroopID;
    auto req = std::make_shared<msg::troop::TroopDetailInfoReq>();
    req->set_troopid(store.ShowTroopID);
    app::MessageSender::Send(msg::MsgCode::Msg_Troop_TroopDetailInfoReq, req);
    // The tab gets its owner and is cleared before the details subscription below, which is what
    // later leads to its ShowDetails.
    if (auto tab = HeroTab()) {
        tab->owner = std::static_pointer_cast<app::UIComponent>(shared_from_this());
        tab->Clear();
    }
    bus.Subscribe(core::TroopDetailInfoNtf, core::MyEventAction<NtfPtr>::Bind<&UITroopsNew::TroopDetailInfoNtf>(self));
    app::NetworkManager::Instance().RegisterReceivePBCallBack(msg::MsgCode::Msg_Troop_CreateExtTroopAck,
                                                              core::MyEventAction<MessagePtr>::Bind<&NoAnswer>());
    bus.Subscribe(core::TroopRefresh, Action::Bind<&UITroopsNew::TroopRefresh>(self));
    bus.Subscribe(core::TroopIndex_Choose, Action::Bind<&UITroopsNew::TroopIndex_Choose>(self));
    shown_ = true;
    if (mTroopListScrollView) mTroopListScrollView->OnShow(NoData());
    if (chooserIn_) CoverLeft(true);  // slots made afresh under a chooser left in
}

void UITroopsNew::OnHide() {
    for (const auto& b : {mRewriteBtn, mSoldierBtn, mHeroBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // The destroy may follow a hide; the second run ends here, so each show's subscriptions are
    // taken back once.
    if (!shown_) return;
    shown_ = false;
    auto self = std::static_pointer_cast<UITroopsNew>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(msg::MsgCode::Msg_Troop_CreateExtTroopAck);
    bus.Unsubscribe(core::TroopRefresh, Action::Bind<&UITroopsNew::TroopRefresh>(self));
    bus.Unsubscribe(core::TroopIndex_Choose, Action::Bind<&UITroopsNew::TroopIndex_Choose>(self));
    bus.RemoveAllSubscribe(core::TroopDetailInfoNtf);
    bus.Unsubscribe(core::CloseTroopDetails, Action::Bind<&UITroopsNew::ShowSoliderRedHotNum>(self));
}

void UITroopsNew::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

// Brings a page in: it shrinks from 1.5 to full size while fading from clear to opaque. Both
// tweens wait 0.15 and run 0.35, ending 0.5 after the call. Called for a page already open, it
// plays the entry again.
void UITroopsNew::Appear(const std::shared_ptr<app::UIComponent>& page) {
    if (!page || !engine::Alive(page->gameObject())) return;
    page->gameObject()->SetActive(true);
    auto t = page->transform();
    auto& tweens = TweenEngine::Instance();
    // Old tweens go before the start values are set; one still running would overwrite them on its
    // next step.
    tweens.Kill(*t);
    t->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
    TweenEngine::Scale(t, 1.0f, 0.35f)->SetDelay(0.15f);
    if (auto g = GroupOf(page)) {
        tweens.Kill(*g);
        g->SetAlpha(0.0f);
        TakeTouches(*g, false);
        // The callbacks hold the group weakly, so a tween doesn't keep a destroyed page alive and
        // a late call finds nothing to do.
        std::weak_ptr<engine::CanvasGroup> weak = g;
        // Touches come on with the first step that makes the page visible, not at the end of the
        // fade. OnComplete repeats it for a fade that ends without such a step before it.
        const auto seen = [weak] {
            if (auto group = weak.lock(); group && group->alpha() > 0.0f) TakeTouches(*group, true);
        };
        TweenEngine::Fade(g, 1.0f, 0.35f)->SetDelay(0.15f)->OnUpdate(seen)->OnComplete(seen);
    }
}

// Choosing the open page again does nothing, neither redraw nor animation. NoPage is stored but
// leaves both pages as they are.
void UITroopsNew::SetTroopNew_Page(UITroopNew_Page value) {
    if (value == troopNew_Page) return;
    troopNew_Page = value;
    std::shared_ptr<app::UIComponent> chosen, other;
    if (value == UITroopNew_Page::SoldierPage) {
        chosen = mSoldierTroopPage;
        other = mHeroTroopPage;
        // The soldier page is redrawn from the store before it appears. The hero page needs no
        // such call, as TroopDetailInfoNtf passes it each accepted message, open or not.
        if (chosen) chosen->OnShow(NoData());
    } else if (value == UITroopNew_Page::HeroPage) {
        chosen = mHeroTroopPage;
        other = mSoldierTroopPage;
    } else {
        return;
    }
    Appear(chosen);
    if (other && engine::Alive(other->gameObject())) {
        auto t = other->transform();
        auto& tweens = TweenEngine::Instance();
        tweens.Kill(*t);
        auto g = GroupOf(other);
        if (g) {
            // This also ends a fade-in still under way, whose callback would otherwise turn the
            // touches on again right after the next line turns them off.
            tweens.Kill(*g);
            TakeTouches(*g, false);  // from the moment it starts to go
        }
        if (!other->gameObject()->activeSelf()) {
            // Never shown (or already gone): nothing to fade.
            if (g) g->SetAlpha(0.0f);
        } else {
            TweenEngine::Scale(t, 1.5f, 0.35f);
            if (g) {
                std::weak_ptr<engine::GameObject> weak = other->gameObject();
                // The page is switched off when the fade has ended. If the player returns before
                // that, Appear kills this fade first; the page staying active then rests on a
                // killed tween not running its completion.
                TweenEngine::Fade(g, 0.0f, 0.35f)->OnComplete([weak] {
                    if (auto go = weak.lock(); go && engine::Alive(go)) go->SetActive(false);
                });
            }
        }
    }
    auto& colors = app::ColorInstance::Instance();
    const bool hero = value == UITroopNew_Page::HeroPage;
    // Icons and labels are both Graphics, so one loop tints them. On the hero page the first two
    // get kSelected and the last two kUnselected; on the soldier page it is the other way round.
    const std::pair<std::shared_ptr<engine::Graphic>, bool> tints[] = {
        {mHeroBtnIcon, hero}, {mHeroBtnText, hero}, {mSoldierBtnIcon, !hero}, {mSoldierBtnText, !hero}};
    for (const auto& [g, selected] : tints) {
        if (!g) continue;
        TweenEngine::Instance().Kill(*g);
        TweenEngine::ColorTo(g, colors.GetColorBy16(selected ? kSelected : kUnselected), 0.25f);
    }
}

// Adds up the upgradable soldiers of all kinds in the store: counts of 3, 0 and 2 show 5. Null
// entries are skipped, and a sum below 1 hides the badge with its number left unchanged.
void UITroopsNew::ShowSoliderRedHotNum() {
    std::int64_t sum = 0;
    for (const auto& [cfgId, soldier] : TroopInstance::Instance().DicTroopSoldier) {
        if (soldier) sum += soldier->upgradecount();
    }
    if (sum < 1) {
        if (mRedPoint) mRedPoint->SetActive(false);
        return;
    }
    if (mRedPoint) mRedPoint->SetActive(true);
    if (mRedNumber) mRedNumber->SetText(platform::TextForm::Format(sum));
}

// Fills out with the message's soldiers in display order, or returns false and leaves out
// untouched. The pointers lead into the message, which must outlive them.
bool UITroopsNew::SortSoldiers(const msg::troop::TroopDetailInfoNtf& message, std::vector<const msg::structs::SoldierInfo*>& out) {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Soldier>();
    struct Entry {
        const msg::structs::SoldierInfo* soldier;
        std::int32_t level, type;
    };
    std::vector<Entry> entries;
    std::unordered_set<std::int32_t> seen;
    for (const auto& s : message.soldiers()) {
        const auto* row = table ? table.Find(s.soldiercfgid()) : nullptr;
        // One bad entry rejects the whole message: a kind without a table row, or the second entry
        // of the same kind. With no table at all any soldier fails, while a message without
        // soldiers still passes with an empty result.
        if (!row || !seen.insert(s.soldiercfgid()).second) return false;
        entries.push_back({&s, row->level(), row->type()});
    }
    // More upgradable first, then higher level, then lower type; full ties keep the message's
    // order. With (upgradable, level, type) the entries (0, 5, 2), (2, 1, 3), (0, 5, 1) come out
    // as (2, 1, 3), (0, 5, 1), (0, 5, 2).
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.soldier->upgradecount() != b.soldier->upgradecount()) return a.soldier->upgradecount() > b.soldier->upgradecount();
        if (a.level != b.level) return a.level > b.level;
        return a.type < b.type;
    });
    out.clear();
    for (const auto& e : entries) out.push_back(e.soldier);
    return true;
}

void UITroopsNew::TroopDetailInfoNtf(NtfPtr message) {
    if (!message) return;
    std::vector<const msg::structs::SoldierInfo*> sorted;
    // Checked before anything is stored, so a rejected message leaves the store and the pages with
    // the figures they had.
    if (!SortSoldiers(*message, sorted)) {
        engine::Debug::LogWarning("troop details with an unknown or repeated soldier kind ignored");
        return;
    }
    // An ordered_map iterates in insertion order, so the sorted order survives in the store; a
    // plain hash map would lose it. Each pointer shares ownership of the message while pointing at
    // one soldier inside it, so a stored entry keeps the whole message alive.
    tsl::ordered_map<std::int32_t, TroopInstance::SoldierPtr> soldiers;
    for (const auto* s : sorted) soldiers.insert({s->soldiercfgid(), TroopInstance::SoldierPtr(message, s)});
    auto& store = TroopInstance::Instance();
    // The new soldiers are in the store before any page is chosen or redrawn, since the pages'
    // OnShow gets no data of its own.
    store.DicTroopSoldier = std::move(soldiers);
    // The first details choose the page once (the soldier page while a soldier's detail screen is
    // open over it). Later ones, an answer that comes after a tab tap or a troop slot's details,
    // keep the page the player is on, the soldier page redrawn with the new figures.
    if (troopNew_Page == UITroopNew_Page::NoPage) {
        SetTroopNew_Page(store.openToopsDetails ? UITroopNew_Page::SoldierPage : UITroopNew_Page::HeroPage);
    } else if (troopNew_Page == UITroopNew_Page::SoldierPage && mSoldierTroopPage) {
        mSoldierTroopPage->OnShow(NoData());
    }
    if (auto tab = HeroTab()) tab->ShowDetails(message);
}

// Another troop slot was chosen while the page stays the same. SetTroopNew_Page would skip an
// unchanged page, so the page is refilled here and Appear is called directly. Before the first
// page is chosen there is nothing to replay.
void UITroopsNew::TroopIndex_Choose() {
    std::shared_ptr<app::UIComponent> page;
    if (troopNew_Page == UITroopNew_Page::HeroPage) {
        if (auto tab = HeroTab()) tab->ShowHeroList();
        page = mHeroTroopPage;
    } else if (troopNew_Page == UITroopNew_Page::SoldierPage) {
        if (mSoldierTroopPage) mSoldierTroopPage->OnShow(NoData());
        page = mSoldierTroopPage;
    } else {
        return;
    }
    Appear(page);
}

// Renews the hero list whichever page is open, without the entry animation that TroopIndex_Choose
// plays.
void UITroopsNew::TroopRefresh() {
    if (auto tab = HeroTab()) tab->ShowHeroList();
}

// Locks or frees the return button, the two tabs and the troop slots beside the chooser. The state
// is kept in chooserIn_, because the list's OnShow may make new slot buttons, which OnShow then
// locks again through this method.
void UITroopsNew::CoverLeft(bool covered) {
    for (const auto& b : {mReturnBtn, mHeroBtn, mSoldierBtn}) {
        if (b) b->SetInteractable(!covered);
    }
    chooserIn_ = covered;
    if (mTroopListScrollView && engine::Alive(mTroopListScrollView->gameObject())) {
        const auto slots = mTroopListScrollView->gameObject()->GetComponentsInChildren<engine::Button>(true);
        for (const auto& b : slots) b->SetInteractable(!covered);
    }
}

void UITroopsNew::ShowChooseHeroPage(bool show) {
    auto page = mChooseHeroPage;
    if (page && engine::Alive(page->gameObject())) {
        CoverLeft(show);
        page->gameObject()->SetActive(true);
        page->transform()->SetLocalScale(Vector3(1, 1, 1));
        auto rect = page->gameObject()->GetComponent<engine::RectTransform>();
        // Stops a slide still running the other way, which would keep moving the page against the
        // new one.
        if (rect) TweenEngine::Instance().Kill(*rect);
        // The hidden place is half a screen to the left: at a width of 1920 the page slides from
        // -960 to 0 in 0.2 when shown, and back to -960 in 0.3 when hidden.
        const float half = static_cast<float>(engine::Screen::width()) / 2.0f;
        if (show) {
            // The chooser is refilled and put at its starting place just for showing; hiding
            // slides the page out from wherever it stands.
            page->OnShow(NoData());
            if (rect) rect->SetAnchoredPosition(engine::Vector2(-half, 0.0f));
        }
        if (auto tab = HeroTab()) tab->GetBtnUp(show);
        if (rect) {
            // The y position is kept. After sliding out the page stays active and at full scale,
            // out at the left.
            TweenEngine::AnchorPos(rect, engine::Vector2(show ? 0.0f : -half, rect->anchoredPosition().y), show ? 0.2f : 0.3f)
                ->SetEase(engine::Ease::Linear);
        }
    }
    // The flag is set before the event, so that listeners read the new state. Both happen even
    // when the chooser page is missing.
    TroopInstance::Instance().Troop_HeroList_ShowOrHide = show;
    core::EventManager::Instance().Publish(core::Troop_HeroList_ShowOrHide);
}

}  // namespace features::troops
