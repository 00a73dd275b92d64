#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "client/runs/MapRun.h"
#include "client/runs/support/LayoutCheck.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace client {

using namespace tourkit;

namespace {

constexpr const char* kHudBag = "Root/mOuterCity/mOuterCityBtnList/mRightBottom/Grid/mBagBtn";
constexpr const char* kPanelUp = "Root/mOuterCity/mHUDChapterTask/Title/mUpBtn";
constexpr const char* kPanelUnfold = "Root/mOuterCity/mHUDChapterTask/Title/mUnfoldBtn";
constexpr const char* kPanelTitle = "Root/mOuterCity/mHUDChapterTask/mType2/mButton/mChapterTaskTitle";
// A cover a frame or two late to go (the guide's overlay outlives its step by one frame) is not left behind.
constexpr long long kCoverGrace = 10;

std::shared_ptr<features::tasks::UIGuide> Overlay() { return OnScreen<features::tasks::UIGuide>(features::tasks::UIGuide::kName); }

bool Below(const engine::GameObject& go, const engine::GameObject& above) {
    for (auto t = go.transform(); t; t = t->parent()) {
        if (t->gameObject().get() == &above) return true;
    }
    return false;
}

std::optional<engine::Rect> RectOf(const engine::GameObject& go) {
    auto rt = go.GetComponent<engine::RectTransform>();
    return rt ? engine::UIHitTest::ScreenRect(*rt) : std::nullopt;
}

bool CoversScreen(const engine::Rect& r) {
    constexpr float kTol = LayoutCheck::kTolerance;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    return r.xMin() <= kTol && r.yMin() <= kTol && r.xMax() >= w - kTol && r.yMax() >= h - kTol;
}

// The HUD's active buttons, each with its centre on the screen.
template <class Visit>
void EachHudButton(const engine::GameObject& hud, const Visit& visit) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    for (const auto& button : hud.GetComponentsInChildren<engine::Button>()) {
        if (!button->isActiveAndEnabled() || !button->IsInteractable()) continue;
        const auto r = RectOf(*button->gameObject());
        if (!r || !(r->width > 0.0f) || !(r->height > 0.0f)) continue;
        const engine::Vector2 centre((r->xMin() + r->xMax()) * 0.5f, (r->yMin() + r->yMax()) * 0.5f);
        if (centre.x < 0.0f || centre.y < 0.0f || centre.x > w || centre.y > h) continue;
        visit(*button, centre);
    }
}

// What of another screen lies topmost over a HUD button ("" when none does).
std::string HudButtonsCovered() {
    auto hud = app::UIManager::Instance().FindOpen("UIMain");
    if (!engine::Alive(hud) || !hud->activeInHierarchy()) return "no HUD";
    std::string covered;
    EachHudButton(*hud, [&](const engine::Button& button, const engine::Vector2& centre) {
        auto top = engine::UIHitTest::Topmost(centre);
        auto go = top ? top->gameObject() : nullptr;
        if (!go || Below(*go, *hud)) return;
        if (!covered.empty()) covered += ", ";
        covered += button.gameObject()->GetName() + " under " + go->GetName();
    });
    return covered;
}

}  // namespace

// A player past the guide's first stage: the stick hint ended by steering, the arena lobby opened
// from the HUD and left by its return, which opens the guide's hand over the HUD's bag button; its
// layer must not lock the game. The player taps where the hand points, through the overlay: the bag
// opens, the step finishes and the overlay goes, and every HUD button takes a tap again.
void Tour::BuildGuideLockRoad() {
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    PushSteerOffStickHint();
    PushPress("UIMain", "Root/mOuterCity/mOuterCityBtnList/mRightTop/Grid/mArenaBtn", "UIArenaMain");
    PushClose("UIArenaMain");
    BuildGuideLockSteps();
}

void Tour::BuildGuideLockSteps() {
    auto step = std::make_shared<std::int32_t>(0);
    PushWait("the guide's hand on the HUD's bag button", [this, step] {
        auto overlay = Overlay();
        auto hud = app::UIManager::Instance().FindOpen("UIMain");
        auto bag = engine::Alive(hud) ? FindButtonAt(*hud, kHudBag) : nullptr;
        if (!overlay || !bag || overlay->GuidedControl() != bag->gameObject() || !overlay->mHandPoint ||
            !overlay->mHandPoint->gameObject()->activeInHierarchy()) {
            return false;
        }
        *step = features::GuideInstance::Instance().GetNewPlayerNowGuideId();
        std::fprintf(out_, "tour: the guide's step %d points at the HUD's bag button\n", *step);
        return true;
    });
    PushPress("UIMain", kHudBag, "UIBagNew");
    steps_.back().label = "the guide's hand";
    PushWait("the guide's step over the bag finished", [this, step] {
        if (IsOpen(features::tasks::UIGuide::kName) || *step <= 0) return false;
        if (features::GuideInstance::Instance().GetNewPlayerNowGuideId() == *step) return false;
        std::fprintf(out_, "tour: the guide's step %d finished by the tap where its hand pointed\n", *step);
        return true;
    });
    PushClose("UIBagNew");
    PushWait("every HUD button takes a tap", [this] {
        if (!HudButtonsCovered().empty()) return false;
        std::fprintf(out_, "tour: every HUD button takes a tap after the guide's step\n");
        return true;
    });
}

// The chapter panel's title buttons do nothing: no screen opens and the panel shows what it showed.
void Tour::BuildChapterPanelTitleSteps() {
    for (const char* button : {kPanelUp, kPanelUnfold}) {
        auto before = std::make_shared<std::pair<std::uint64_t, std::string>>();
        PushPress("UIMain", button, "");
        steps_.back().ready = [before] {
            auto hud = app::UIManager::Instance().FindOpen("UIMain");
            const auto t = engine::Alive(hud) ? hud->transform()->Find(kPanelTitle) : nullptr;
            auto text = t && t->gameObject() ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
            if (!text) return false;
            *before = {app::UIManager::Instance().OpenScreensVersion(), text->text()};
            return true;
        };
        steps_.back().brings = [this, before, button] {
            auto hud = app::UIManager::Instance().FindOpen("UIMain");
            const auto t = engine::Alive(hud) ? hud->transform()->Find(kPanelTitle) : nullptr;
            auto text = t && t->gameObject() ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
            if (!text || app::UIManager::Instance().OpenScreensVersion() != before->first || text->text() != before->second) return false;
            std::fprintf(out_, "tour: the chapter panel's %s pressed, nothing changed\n", button + std::string_view(button).rfind('/') + 1);
            return true;
        };
        steps_.back().what = "the chapter panel unchanged";
    }
}

void Tour::CoverCheckAfterClose(const std::string& closed) {
    coverCheck_ = {closed, frame_ + kCoverGrace};
    // What was left open then; a screen a later step opens meanwhile is not left behind.
    coverLeft_.clear();
    const auto& ui = app::UIManager::Instance();
    for (const auto* stack : {&ui.uiStack(), &ui.uiTipStack()}) {
        for (const auto& rec : *stack) {
            if (rec && engine::Alive(rec->ui)) coverLeft_.push_back(rec->ui);
        }
    }
}

void Tour::CoverCheckDue() {
    if (coverCheck_.first.empty() || frame_ < coverCheck_.second) return;
    const std::string closed = std::move(coverCheck_.first);
    coverCheck_ = {};
    auto hud = app::UIManager::Instance().FindOpen("UIMain");
    if (!engine::Alive(hud) || !hud->activeInHierarchy()) return;
    std::set<const engine::GameObject*> seen;
    EachHudButton(*hud, [&](const engine::Button&, const engine::Vector2& centre) {
        for (const auto& hit : engine::UIHitTest::RaycastAll(centre)) {
            auto go = hit->gameObject();
            if (!go || Below(*go, *hud)) break;
            const auto r = RectOf(*go);
            if (!r || !CoversScreen(*r)) continue;
            if (seen.insert(go.get()).second) {
                const auto& owner = LayoutCheck::ScreenOf(*go, *hud);
                const bool left = std::any_of(coverLeft_.begin(), coverLeft_.end(), [&](const std::weak_ptr<engine::GameObject>& w) {
                    return w.lock().get() == &owner;
                });
                if (left && !LayoutCheck::OffersWayOut(*go, owner)) {
                    Fail("after " + closed + " closed, " + go->GetName() + " of " + owner.GetName() +
                         " covers the HUD with no way on");
                }
            }
            break;
        }
    });
}

}  // namespace client
