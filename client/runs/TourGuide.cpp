#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/scene/MapManager.h"
#include "app/tables/TableManager.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/UIDuel.h"
#include "client/runs/MapRun.h"
#include "client/runs/support/LayoutCheck.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/UIGuide.h"
#include "features/tasks/ui/UIGuide_Dialogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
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
std::shared_ptr<features::tasks::UIGuide_Dialogue> Dialogue() {
    return OnScreen<features::tasks::UIGuide_Dialogue>(features::tasks::UIGuide_Dialogue::kName);
}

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
std::string HudButtonsCovered(const char* screen = "UIMain") {
    auto hud = app::UIManager::Instance().FindOpen(screen);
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

constexpr const char* kHudArena = "Root/mOuterCity/mOuterCityBtnList/mRightTop/Grid/mArenaBtn";
// The guide's stage that only the server's progress reaches, and its steps.
constexpr features::GuideInstance::GuideCfgKey kStepsStage{1, 10};

std::int32_t CurrentStep() { return features::GuideInstance::Instance().GetNewPlayerNowGuideId(); }

// The step is open: current and not yet finished (asked without opening it).
bool StepOpen(std::int32_t id) {
    const auto& now = features::GuideInstance::Instance().guideNowMap;
    const auto found = now.find(kStepsStage);
    return found != now.end() && found->second.cfgId == id && !found->second.isFinish;
}

// The step was finished: a later one of the stage is current, or the guide is over.
bool StepDone(std::int32_t id) {
    const std::int32_t now = CurrentStep();
    return now == 0 || now > id;
}

bool Shown(const std::shared_ptr<engine::Button>& button) {
    return button && engine::Alive(button) && button->gameObject()->activeInHierarchy();
}

std::shared_ptr<arena::battle::ArenaModule> Arena() {
    return std::dynamic_pointer_cast<arena::battle::ArenaModule>(app::MapManager::Instance().ArenaModule());
}

// The title the overlay shows, when its bubble is up with the text of the key in the language played.
bool TitleReads(const features::tasks::UIGuide& overlay, const char* key) {
    if (!overlay.mTitleRoot || !overlay.mTitleRoot->gameObject()->activeInHierarchy() || !overlay.mTitle) return false;
    return overlay.mTitle->text() == app::TableManager::Instance().GetLocalString(key);
}

}  // namespace

// A player whom the server reports past the guide's stage 9, which no step leads to: stage 10
// walks each kind of step once. On the map the lobby's return shows the circling hand round the
// overlay's own leave-city button, tapped, which opens the guide's dialogue, read to its end; the
// next return the swinging hand over its arena button, tapped. In the duel: the start point, the air walls
// raised and removed, the clock let go, a title, the soldiers laid out under arrows and picked up,
// a rival brought in and defeated, and the zone let go. After each, the overlay's parts shown or
// gone and nothing of it left over the HUD's or the duel's buttons.
void Tour::BuildGuideStepsRoad() {
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    PushSteerOffStickHint();

    // The circle: the hand seen round the button at the step's radius in three quarters of its round.
    auto quarters = std::make_shared<std::set<int>>();
    PushPress("UIMain", kHudArena, "UIArenaMain");
    PushClose("UIArenaMain");
    PushWait("the guide's hand circling the overlay's leave-city button", [this, quarters] {
        auto g = Overlay();
        if (!g || !StepOpen(91) || !Shown(g->mWorld) || !g->mHandPoint || g->GuidedControl() != g->mWorld->gameObject()) return false;
        if (Shown(g->mArena) || Shown(g->mSoldier)) Fail("step 91 shows another of the overlay's buttons");
        const auto hand = g->mHandPoint->transform()->localPosition(), at = g->mWorld->transform()->localPosition();
        const float dx = hand.x - at.x, dy = hand.y - at.y;
        if (std::fabs(std::hypot(dx, dy) - 60.0f) > 2.0f) return false;
        quarters->insert((dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2));
        if (quarters->size() < 3) return false;
        if (!g->mBlack || g->mBlack->color().a > 0.0f) Fail("step 91, without Black, darkens the screen");
        std::fprintf(out_, "tour: the guide's step 91 circles its hand at radius 60 round the overlay's leave-city button, no dark layer\n");
        return true;
    });
    // Its press leaves the city and opens the next step, the guide's first dialogue, read on line by line.
    PushPress(features::tasks::UIGuide::kName, "Root/mWorld", features::tasks::UIGuide_Dialogue::kName);
    for (const char* line : {"dialog_guide_01", "dialog_guide_02"}) {
        PushWait(std::string("the dialogue's line ") + line, [this, line] {
            auto d = Dialogue();
            if (!d || !StepOpen(92) || !d->IsShowDescFinish || !d->mText) return false;
            const std::string text = app::TableManager::Instance().GetLocalString(line);
            if (d->mText->text().find(text) == std::string::npos) return false;
            if (IsOpen(features::tasks::UIGuide::kName)) Fail("the overlay stays over the dialogue");
            std::fprintf(out_, "tour: the guide's step 92 reads \"%s\"\n", text.c_str());
            return true;
        });
        PushPress(features::tasks::UIGuide_Dialogue::kName, "Root/mButton", "");
    }
    steps_.back().brings = [this] {
        if (IsOpen(features::tasks::UIGuide_Dialogue::kName) || !StepDone(92)) return false;
        std::fprintf(out_, "tour: the guide's step 92 finished when its dialogue ended, the dialogue gone\n");
        return true;
    };
    steps_.back().what = "the dialogue's step finished";
    PushWait("every HUD button takes a tap", [this] {
        if (!HudButtonsCovered().empty()) return false;
        std::fprintf(out_, "tour: every HUD button takes a tap after the dialogue's step\n");
        return true;
    });

    PushPress("UIMain", kHudArena, "UIArenaMain");
    PushClose("UIArenaMain");
    // The answers to the arena's entry before the tap: the tap's own is waited for after it.
    auto entries = std::make_shared<std::size_t>(0);
    PushWait("the guide's hand over the overlay's arena button", [this, entries] {
        auto g = Overlay();
        if (!g || !StepOpen(93) || !Shown(g->mArena) || !g->mHandPoint || !g->mHandPoint->gameObject()->activeInHierarchy()) return false;
        if (g->GuidedControl() != g->mArena->gameObject() || g->mHandPoint->transform()->localScale().x < 0.999f) return false;
        if (Shown(g->mWorld) || Shown(g->mSoldier)) Fail("step 93 shows another of the overlay's buttons");
        const auto hand = g->mHandPoint->transform()->position(), at = g->mArena->transform()->position();
        const float off = std::hypot(hand.x - at.x, hand.y - at.y);
        if (off > 25.0f) Fail("step 93's hand " + std::to_string(off) + " away from the arena button");
        if (!g->mBlack || !(g->mBlack->color().a > 0.5f)) Fail("step 93, with Black, leaves the screen undarkened");
        std::fprintf(out_, "tour: the guide's step 93 swings its hand over the overlay's arena button under the dark layer, its other buttons hidden\n");
        *entries = census_ ? census_->HandledAnswers("EnterArenaReq") : 0;
        return true;
    });
    PushPress(features::tasks::UIGuide::kName, "Root/mArena", "");
    steps_.back().brings = [this] {
        if (IsOpen(features::tasks::UIGuide::kName) || !StepDone(93)) return false;
        std::fprintf(out_, "tour: the overlay's arena button tapped: the overlay gone, step %d current\n", CurrentStep());
        return true;
    };
    steps_.back().what = "the arena button's step finished";
    // The tap closes the overlay at once; the server's answer comes a round trip later.
    PushWait("the server's answer to the arena button's EnterArenaReq", [this, entries] {
        if (!census_ || census_->HandledAnswers("EnterArenaReq") <= *entries) return false;
        std::fprintf(out_, "tour: the arena button's EnterArenaReq answered and handled\n");
        return true;
    });
    PushWait("every HUD button takes a tap", [this] {
        if (!HudButtonsCovered().empty()) return false;
        std::fprintf(out_, "tour: every HUD button takes a tap after the arena button's step\n");
        return true;
    });

    // The duel: the arena run opens the lobby and starts it, and steers toward the guided soldiers
    // while there are any, toward the rivals otherwise. The duel's steps follow one another faster
    // than the checks below take turns: what each showed is noted every frame, as it happens.
    struct Seen {
        std::optional<engine::Vector3> start;  // the troop where step 94 set it down
        bool wallsUp = false, wallsDown = false;
        float held = -1.0f;                    // the clock when the walls went
        std::string clock;                     // the clock's text once it ran on
        std::string title;                     // step 98's title
        bool titleGone = false;
        std::size_t soldiers = 0;
        std::vector<std::weak_ptr<engine::GameObject>> arrows;
        bool picked = false;
        std::size_t rivals = 0;
        bool rivalDown = false;
    };
    auto seen = std::make_shared<Seen>();
    const auto note = [seen] {
        auto module = Arena();
        if (!module) return;
        auto& guide = features::GuideInstance::Instance();
        auto& s = *seen;
        const auto own = module->troops.find(0);
        if (!s.start && StepOpen(94) && own != module->troops.end() && own->second && engine::Alive(own->second->gameObject))
            s.start = own->second->gameObject->transform()->position();
        if (StepOpen(95) && module->airWalls.size() == 4) s.wallsUp = true;
        if (s.wallsUp && !s.wallsDown && StepDone(95) && module->airWalls.empty()) {
            s.wallsDown = true;
            s.held = module->GameLessTime;
        }
        auto screen = OnScreen<arena::screens::UIDuel>(arena::screens::UIDuel::kName);
        if (s.clock.empty() && s.held > 0.0f && StepDone(97) && module->GameLessTime < s.held && screen && screen->mTotalTime)
            s.clock = screen->mTotalTime->text();
        auto g = Overlay();
        if (s.title.empty() && g && StepOpen(98) && TitleReads(*g, "guide_title_pick_soldiers") &&
            !(g->mHandPoint && g->mHandPoint->gameObject()->activeInHierarchy()))
            s.title = g->mTitle->text();
        if (!s.title.empty() && !s.titleGone && !g && StepDone(98)) s.titleGone = true;
        if (s.soldiers == 0 && StepOpen(99) && !guide.soldierIds.empty()) {
            bool marked = true;
            for (const auto& soldier : guide.soldierIds) {
                marked = marked && soldier.arrowObj && engine::Alive(soldier.arrowObj) && soldier.arrowObj->activeInHierarchy();
            }
            if (marked) {
                s.soldiers = guide.soldierIds.size();
                for (const auto& soldier : guide.soldierIds) s.arrows.push_back(soldier.arrowObj);
            }
        }
        if (s.soldiers > 0 && !s.picked && guide.soldierIds.empty() && StepDone(99)) {
            s.picked = std::none_of(s.arrows.begin(), s.arrows.end(), [](const std::weak_ptr<engine::GameObject>& w) {
                auto go = w.lock();
                return go && engine::Alive(go);
            });
        }
        if (s.rivals == 0 && StepOpen(100)) s.rivals = guide.enemyIds.size();
        if (s.rivals > 0 && !s.rivalDown && guide.enemyIds.empty() && StepDone(100)) s.rivalDown = true;
    };
    const auto duel = [this, note] {
        if (InstallArenaRun(true)) {
            arenaRun_.SetGoal([]() -> std::optional<std::pair<float, float>> {
                for (const auto& soldier : features::GuideInstance::Instance().soldierIds) {
                    if (!soldier.arrowObj || !engine::Alive(soldier.arrowObj)) continue;
                    const auto at = soldier.arrowObj->transform()->position();
                    return std::make_pair(at.x, at.z);
                }
                return std::nullopt;
            });
        }
        arenaRun_.AfterFrame();
        note();
    };
    const auto wait = [this, duel](std::string what, std::function<bool()> ready) {
        PushWait(std::move(what), [duel, ready] {
            duel();
            return ready();
        });
        steps_.back().wait = kArenaWait;
    };
    wait("the guide's start point", [this, seen] {
        if (!seen->start) return false;
        std::fprintf(out_, "tour: the guide's step 94 set the troop down at (%.0f, %.0f)\n", seen->start->x, seen->start->z);
        return true;
    });
    wait("the air walls raised", [this, seen] {
        if (!seen->wallsUp) return false;
        std::fprintf(out_, "tour: the guide's step 95 raised 4 air walls round the troop\n");
        return true;
    });
    wait("the air walls removed", [this, seen] {
        if (!seen->wallsDown) return false;
        std::fprintf(out_, "tour: the guide's step 96 took the air walls down, the clock held at %.0f s\n", seen->held);
        return true;
    });
    wait("the clock let go", [this, seen] {
        if (seen->clock.empty()) return false;
        std::fprintf(out_, "tour: the guide's step 97 let the clock run: %s left\n", seen->clock.c_str());
        return true;
    });
    wait("the duel's title", [this, seen] {
        if (seen->title.empty()) return false;
        std::fprintf(out_, "tour: the guide's step 98 shows the title \"%s\"\n", seen->title.c_str());
        return true;
    });
    wait("the duel's title timed out", [this, seen] {
        if (!seen->titleGone) return false;
        std::fprintf(out_, "tour: the guide's step 98 finished when its title timed out, the overlay gone\n");
        return true;
    });
    wait("the guided soldiers under arrows", [this, seen] {
        if (seen->soldiers == 0) return false;
        std::fprintf(out_, "tour: the guide's step 99 laid out %zu soldiers under arrows\n", seen->soldiers);
        return true;
    });
    wait("the guided soldiers picked up", [this, seen] {
        if (!seen->picked) return false;
        std::fprintf(out_, "tour: the guided soldiers picked up, their arrows gone, and step 99 finished\n");
        return true;
    });
    wait("the guided rival brought in", [this, seen] {
        if (seen->rivals == 0) return false;
        std::fprintf(out_, "tour: the guide's step 100 brought %zu rival in to be defeated\n", seen->rivals);
        return true;
    });
    wait("the guided rival defeated", [this, seen] {
        if (!seen->rivalDown) return false;
        std::fprintf(out_, "tour: the guided rival defeated, and step 100 finished\n");
        return true;
    });
    wait("the guide's stage played through", [this] {
        if (CurrentStep() != 0) return false;
        std::fprintf(out_, "tour: the guide's stage 10 played through\n");
        return true;
    });
    wait("every duel button takes a tap", [this] {
        if (IsOpen(features::tasks::UIGuide::kName) || !HudButtonsCovered(arena::screens::UIDuel::kName).empty()) return false;
        std::fprintf(out_, "tour: every duel button takes a tap after the guide's steps\n");
        return true;
    });
}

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
