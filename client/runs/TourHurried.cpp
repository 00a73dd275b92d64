#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Localfr.pb.h"
#include "ui/UITipRoot.h"

namespace client {
using namespace tourkit;

namespace {

// How long the state after a step may take to settle (an entrance, a close's tween) before what
// still differs is a breach.
constexpr long long kSettleFrames = 5 * kFramesPerSecond;
// A hurried player's second tap of a double tap, this many frames after the first (0.1 s).
constexpr int kDoubleTapGap = 6;
// The HUD's bag button, where the new player's guide points once the lobby is first left.
constexpr const char* kHudBagButton = "Root/mOuterCity/mOuterCityBtnList/mRightBottom/Grid/mBagBtn";

}  // namespace

// What the road holds between its steps: the HUD's texts as they read in English, and the duels'
// runs (alive for the rest of the road: the arena's send hook points at the last).
struct Tour::HurriedState {
    std::map<const engine::Text*, std::pair<std::weak_ptr<engine::Text>, std::string>> english;
    std::vector<std::unique_ptr<ArenaRun>> duels;
};

namespace {

std::set<std::string> Names(const std::vector<std::shared_ptr<app::UIManager::UIObj>>& stack) {
    std::set<std::string> names;
    for (const auto& record : stack) {
        if (record && engine::Alive(record->ui)) names.insert(record->name);
    }
    return names;
}

// The HUD root's active children that are no open screen's object (a screen or layer left behind).
std::set<std::string> StrayHudChildren() {
    std::set<std::string> names;
    auto& screens = app::UIManager::Instance();
    const auto& root = screens.HUDRoot();
    if (!engine::Alive(root) || !root->transform()) return names;
    std::set<const engine::GameObject*> open;
    for (const auto* stack : {&screens.uiStack(), &screens.uiTipStack()}) {
        for (const auto& record : *stack) {
            if (record && record->ui) open.insert(record->ui.get());
        }
    }
    const auto& t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        auto go = child ? child->gameObject() : nullptr;
        if (go && go->activeSelf() && !open.count(go.get())) names.insert(go->GetName());
    }
    return names;
}

// What the tip layer's root shows a player: each toast on screen (by its text), the toasts still
// waiting, and the feature-unlock pop-up. The root itself stays open for the whole session.
std::vector<std::string> TipsShown() {
    std::vector<std::string> out;
    auto root = ui::UITipRoot::instance();
    if (!root) return out;
    if (auto tips = root->mTipRoot ? root->mTipRoot->transform() : nullptr) {
        for (int i = 0; i < tips->childCount(); ++i) {
            auto child = tips->GetChild(i);
            auto go = child ? child->gameObject() : nullptr;
            if (!go || !go->activeInHierarchy()) continue;
            auto label = go->GetComponentInChildren<engine::Text>();
            out.push_back("the tip \"" + (label ? label->text() : std::string()) + "\"");
        }
    }
    if (!root->list_wait.empty()) out.push_back(std::to_string(root->list_wait.size()) + " tips waiting");
    if (engine::Alive(root->BtnUnlockTip) && root->BtnUnlockTip->activeInHierarchy()) out.push_back("the feature-unlock pop-up");
    return out;
}

template <class Visit>
void EachBelow(const engine::GameObject& root, const Visit& visit) {
    if (!root.activeInHierarchy()) return;
    visit(root);
    const auto& t = root.transform();
    if (!t) return;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        if (child && child->gameObject()) EachBelow(*child->gameObject(), visit);
    }
}

std::string PathBelow(const engine::GameObject& go, const engine::GameObject& root) {
    std::string path = go.GetName();
    auto t = go.transform() ? go.transform()->parent() : nullptr;
    while (t && t->gameObject() && t->gameObject().get() != &root) {
        path = t->gameObject()->GetName() + "/" + path;
        t = t->parent();
    }
    return path;
}

// The HUD's buttons a player sees (active, interactable, at full size, still and on screen) by
// their path, each with what lies on top of it where a tap at its centre does not press it (empty:
// the tap presses it).
std::map<std::string, std::string> HudButtonTaps() {
    std::map<std::string, std::string> out;
    auto hud = app::UIManager::Instance().FindOpen("UIMain");
    if (!engine::Alive(hud)) return out;
    EachBelow(*hud, [&](const engine::GameObject& go) {
        auto button = go.GetComponent<engine::Button>();
        if (!button || !button->IsInteractable() || !go.transform() || go.transform()->localScale().x < 0.999f) return;
        if (!AtRest(*button, *hud) || !engine::ScriptedInput::CentreOf(go)) return;
        out[PathBelow(go, *hud)] = Tapper::Reachable(*button) ? std::string() : Tapper::TopmostAt(*button);
    });
    return out;
}

}  // namespace

// After a step, what a player expects: the HUD open and the screens asked for, no other (none left
// that was closed, none that was not asked for), no tip left on the tip layer but one asked for,
// no HUD child left active that is no open screen's, and, with nothing asked for, every HUD button
// a player sees taking a tap (nothing lies over the HUD). Waits up to kSettleFrames for it; then
// each difference is a failure of the step.
void Tour::PushHurriedCheck(std::string after, std::vector<std::string> asked) {
    auto frames = std::make_shared<long long>(0);
    PushWait("the screens as asked after " + after, [this, frames, after, asked] {
        auto& screens = app::UIManager::Instance();
        std::set<std::string> want = {"UIMain"};
        want.insert(asked.begin(), asked.end());
        std::vector<std::string> breaches;
        const auto open = Names(screens.uiStack());
        for (const auto& name : open) {
            if (!want.count(name)) breaches.push_back(name + " open, not asked for");
        }
        for (const auto& name : want) {
            if (!open.count(name)) breaches.push_back(name + " asked for, not open");
        }
        for (const auto& name : Names(screens.uiTipStack())) {
            if (!want.count(name) && name != "UITipRoot") breaches.push_back("tip layer holds " + name);
        }
        for (const auto& tip : TipsShown()) breaches.push_back("tip layer shows " + tip);
        for (const auto& name : StrayHudChildren()) breaches.push_back("HUD child " + name + " left active with no screen open");
        if (asked.empty()) {
            for (const auto& [button, topmost] : HudButtonTaps()) {
                if (!topmost.empty()) breaches.push_back("HUD button " + button + " takes no tap (topmost: " + topmost + ")");
            }
        }
        if (breaches.empty()) {
            std::fprintf(out_, "tour: hurried: after %s the screens are as asked (%s)\n", after.c_str(),
                         asked.empty() ? "the HUD alone" : Join(asked).c_str());
            return true;
        }
        if (++*frames < kSettleFrames) return false;
        for (const auto& breach : breaches) Fail("hurried: after " + after + ": " + breach);
        return true;
    });
}

namespace {

// The guide's hand and title as a player sees them: shown (1) or faded out (0) by the overlay while
// another screen covers the control they point at.
float GuideHandSeen(const features::tasks::UIGuide& guide) {
    float seen = 1.0f;
    for (const auto& part : {guide.mHandPoint, guide.mTitleRoot}) {
        auto group = part ? part->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
        if (group) seen = std::min(seen, group->alpha());
    }
    return seen;
}

}  // namespace

// The full map opened from the HUD while the guide's hand points at the HUD's bag button: the map
// covers the button, so the hand and its title are hidden meanwhile, and come back with the map
// closed. (The lobby's return would end the step: it reports the guided move.)
void Tour::PushGuideCoveredSteps() {
    auto bag = std::make_shared<std::weak_ptr<engine::GameObject>>();
    const auto guideOn = [bag] {
        auto guide = OnScreen<features::tasks::UIGuide>(features::tasks::UIGuide::kName);
        auto control = bag->lock();
        return guide && control && guide->GuidedControl() == control && guide->mHandPoint &&
                       guide->mHandPoint->gameObject()->activeSelf()
                   ? guide
                   : nullptr;
    };
    PushWait("the guide's hand on the HUD's bag button, seen", [bag, guideOn] {
        auto hud = app::UIManager::Instance().FindOpen("UIMain");
        auto button = engine::Alive(hud) ? FindButtonAt(*hud, kHudBagButton) : nullptr;
        if (!button) return false;
        *bag = button->gameObject();
        auto guide = guideOn();
        return guide && !guide->CoverHidesHand() && GuideHandSeen(*guide) == 1.0f;
    });
    PushPress("UIMain", "mMiniMapBtn", "UIHudMap");
    steps_.back().label = "the HUD's map button, the guide's step over the bag pending";
    PushWait("the guide's hand hidden under the full map", [this, guideOn] {
        auto guide = guideOn();
        if (!guide || !IsOpen("UIHudMap") || !guide->CoverHidesHand() || GuideHandSeen(*guide) != 0.0f) return false;
        std::fprintf(out_, "tour: hurried: the guide's hand and title hidden while UIHudMap covers the HUD's bag button\n");
        return true;
    });
    PushHurriedClose("UIHudMap");
    PushWait("the guide's hand back over the HUD's bag button", [this, guideOn] {
        auto guide = guideOn();
        if (!guide || IsOpen("UIHudMap") || guide->CoverHidesHand() || GuideHandSeen(*guide) != 1.0f) return false;
        std::fprintf(out_, "tour: hurried: the guide's hand back over the HUD's bag button with the map closed\n");
        return true;
    });
}

// Two taps at the centre of a button, kDoubleTapGap frames apart, as a hurried player's finger
// lands twice on the same spot; the second lands on whatever is there by then.
void Tour::PushDoubleTap(std::string screen, std::string button) {
    auto frames = std::make_shared<int>(-1);
    auto at = std::make_shared<engine::Vector2>();
    PushWait("a double tap on " + screen + "/" + button, [this, screen, button, frames, at] {
        if (*frames < 0) {
            auto holder = app::UIManager::Instance().FindOpen(screen);
            auto control = engine::Alive(holder) ? FindButtonAt(*holder, button) : nullptr;
            if (!control || !ShownWhole(screen, button) || !Tapper::Reachable(*control)) return false;
            const auto centre = engine::ScriptedInput::CentreOf(*control->gameObject());
            if (!centre) return false;
            *at = *centre;
            Tapper::Input()->Tap(Tapper::kFinger, *at);
            *frames = 0;
            return false;
        }
        if (++*frames < kDoubleTapGap) return false;
        Tapper::Input()->Tap(Tapper::kFinger, *at);
        std::fprintf(out_, "tour: hurried: double tap on %s/%s\n", screen.c_str(), button.c_str());
        return true;
    });
    // The two taps are taken before the state is looked at.
    PushWait("the double tap taken", [] { return Tapper::Input()->pending() == 0; });
}

// The screen left by a tap on its way out (its return or close), as a player leaves it; nothing
// to do once it is closed. Unlike the tour's close it waits for no other screen's entrance: a
// screen a double tap closed before its entrance ended must not hold the road up.
void Tour::PushHurriedClose(std::string screen) {
    auto name = std::make_shared<std::string>();
    PushWait(screen + " left by its way out", [this, screen, name] {
        if (taps_.busy()) {
            Tap(screen, *name, nullptr);
            return false;
        }
        auto holder = app::UIManager::Instance().FindOpen(screen);
        if (!engine::Alive(holder)) return true;
        for (const char* way : {"mReturnBtn", "mCloseBtn", "mBackBtn"}) {
            if (auto button = FindButton(*holder, way); button && AtRest(*button, *holder)) {
                *name = way;
                Tap(screen, *name, button);
                return false;
            }
        }
        return false;
    });
}

// A hurried player: double taps on the HUD's task, bag and kingdom buttons and on two returns,
// each screen the HUD opens opened three times (the arena lobby among them: left and entered
// again; the full map opened over the guide's hand that its first leave brings), two duels in a
// row, then French chosen and the HUD read. After each step the screens, the tip layer and the
// HUD are as the player expects (PushHurriedCheck).
void Tour::BuildHurriedRoad() {
    hurried_ = std::make_shared<HurriedState>();
    auto state = hurried_;
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    steps_.push_back(Make(Kind::Fight));
    PushClose("UIMapSettlement");
    // The HUD alone: its texts in English, and what a player sees of it.
    PushWait("the HUD alone", [this, state] {
        auto& screens = app::UIManager::Instance();
        auto hud = screens.FindOpen("UIMain");
        if (!WorldMapLoaded() || !engine::Alive(hud) || !ShownWhole("UIMain", "mMiniMapBtn") || IsOpen("UIMapSettlement")) return false;
        EachBelow(*hud, [&](const engine::GameObject& go) {
            if (auto text = go.GetComponent<engine::Text>(); text && !text->text().empty())
                state->english[text.get()] = {text, text->text()};
        });
        const auto buttons = HudButtonTaps();
        const auto names = Names(screens.uiStack());
        std::fprintf(out_, "tour: hurried: the HUD alone holds %s; %zu texts, %zu buttons shown\n",
                     Join(std::vector<std::string>(names.begin(), names.end())).c_str(), state->english.size(), buttons.size());
        return true;
    });
    PushHurriedCheck("the sign-in", {});

    // Double taps: on a HUD button, the screen it opens stays open (the second tap is not taken by
    // the screen's return under the same finger); on a return, the screen closes and nothing
    // beneath it opens.
    const std::pair<const char*, const char*> doubled[] = {
        {"mTaskBtn", "UIChapterTask"}, {"mBagBtn", "UIBagNew"}, {"mGuildBtn", "UIBirthSelection"}};
    for (const auto& [button, screen] : doubled) {
        PushDoubleTap("UIMain", button);
        PushHurriedCheck(std::string("a double tap on the HUD's ") + button, {screen});
        PushHurriedClose(screen);
        PushHurriedCheck(std::string("closing ") + screen, {});
    }
    for (const auto& [button, screen] : {std::pair{"mTaskBtn", "UIChapterTask"}, std::pair{"mBagBtn", "UIBagNew"}}) {
        PushPress("UIMain", button, screen);
        PushDoubleTap(screen, "mReturnBtn");
        PushHurriedCheck(std::string("a double tap on ") + screen + "'s return", {});
        // What a fallen-through tap opened beneath is left again, so the next steps start from the HUD.
        PushHurriedClose(screen);
        PushHurriedClose("UIChapterTask");
    }

    // Each screen the HUD opens, three times over.
    const std::pair<const char*, const char*> opened[] = {
        {"mMiniMapBtn", "UIHudMap"}, {"mTaskBtn", "UIChapterTask"}, {"mBtnPhysicalAdd", "UIAddPhysical"},
        {"mTeamBtn", "UITroopsNew"}, {"mBagBtn", "UIBagNew"}, {"mHeroBtn", "UIRecruit"},
        {"mFamilyBtn", "UIClanInfo"}, {"mArenaBtn", "UIArenaMain"}, {"mGM", "UIGM"},
        {"mAutoBtn", "UIMessagePop"}, {"mBGBtn", "UIChat"}};
    for (const auto& [button, screen] : opened) {
        for (int time = 1; time <= 3; ++time) {
            PushPress("UIMain", button, screen);
            PushHurriedCheck(std::string(screen) + " opened (" + std::to_string(time) + ")", {screen});
            PushHurriedClose(screen);
            // The lobby first left brings the new player's guide over the HUD's bag button: the
            // player taps where its hand points, and the HUD is the HUD again.
            if (std::string_view(screen) == "UIArenaMain" && time == 1) {
                PushGuideCoveredSteps();
                BuildGuideLockSteps();
            }
            PushHurriedCheck(std::string(screen) + " closed (" + std::to_string(time) + ")", {});
        }
    }

    // Two duels in a row from the HUD's arena button, each back to the map.
    for (int duel = 1; duel <= 2; ++duel) {
        PushPress("UIMain", "mArenaBtn", "UIArenaMain");
        PushWait("duel " + std::to_string(duel) + " played and the map back", [this, state, duel] {
            if (state->duels.size() < static_cast<std::size_t>(duel)) {
                state->duels.push_back(std::make_unique<ArenaRun>(out_));
                state->duels.back()->Install();
                state->duels.back()->SetTapMissHandler(
                    [this](const std::string& screen, const std::string& button, const std::string& topmost) {
                        TapMissed(screen, button, topmost);
                    });
            }
            auto& run = *state->duels.back();
            run.AfterFrame();
            if (run.framesSinceBack() < 0 || !WorldMapLoaded()) return false;
            std::fprintf(out_, "tour: hurried: duel %d over, back on the map\n", duel);
            return true;
        });
        steps_.back().wait = kArenaWait;
        PushHurriedCheck("duel " + std::to_string(duel), {});
    }

    // French chosen in the settings and saved; the HUD then reads in French: no text it showed in
    // English is left as it was where French says otherwise.
    PushFamily();
    PushPress("UIClanInfo", "mSettingBtn", "UISetting");
    PushLanguage(2, "French");
    PushHurriedClose("UISetting");
    PushHurriedClose("UIClanInfo");
    PushHurriedCheck("French saved", {});
    PushWait("the HUD read in French", [this, state] {
        auto& tables = app::TableManager::Instance();
        // The keys of each English text, and whether French says the same for one of them.
        std::map<std::string, bool> sameInFrench;
        // What the HUD shows now (its texts may have been made anew since the HUD alone was read).
        std::set<std::string> shown;
        if (auto hud = app::UIManager::Instance().FindOpen("UIMain"); engine::Alive(hud)) {
            EachBelow(*hud, [&](const engine::GameObject& go) {
                if (auto text = go.GetComponent<engine::Text>(); text && !text->text().empty()) shown.insert(text->text());
            });
        }
        const auto english = tables.GetTable<ExcelToProtobuf::Table_Localen>();
        const auto french = tables.GetTable<ExcelToProtobuf::Table_Localfr>();
        for (const auto& row : english.Rows()) {
            if (!shown.count(row.en())) continue;
            const auto* other = french.Find(row.id());
            const bool same = other && other->fr() == row.en();
            auto [it, inserted] = sameInFrench.emplace(row.en(), same);
            if (!inserted) it->second = it->second || same;
        }
        std::size_t stale = 0;
        for (const auto& [text, same] : sameInFrench) {
            if (same) continue;
            ++stale;
            Fail("hurried: the HUD still reads \"" + text + "\" in French");
        }
        std::fprintf(out_, "tour: hurried: the HUD read in French, %zu texts left in English\n", stale);
        return true;
    });
    PushHurriedCheck("the HUD read", {});
}

}  // namespace client
