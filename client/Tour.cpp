#include "client/Tour.h"

#include <algorithm>
#include <optional>
#include <functional>
#include <utility>

#include "app/scene/MapManager.h"
#include "app/state/ScreenCallbacks.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "arena/battle/ArenaModule.h"
#include "features/items/ui/UIReward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "tables/system/Ui.pb.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapModule.h"

namespace client {
namespace {

constexpr int kFramesPerSecond = 60;
// How long a step may wait for what it needs before the tour notes a failure and goes on.
constexpr long long kPressWait = 10 * kFramesPerSecond;
constexpr long long kOpenWait = 10 * kFramesPerSecond;
constexpr long long kSignInWait = 60 * kFramesPerSecond;
constexpr long long kFightWait = 60 * kFramesPerSecond;
constexpr long long kArenaWait = 180 * kFramesPerSecond;
constexpr long long kCloseWait = 2 * kFramesPerSecond;
// A screen's entrance: at least this long, then over once no tween moves any of its elements, and
// taken as over after the longest.
constexpr long long kEntranceMin = kFramesPerSecond / 2;
constexpr long long kEntranceMax = 4 * kFramesPerSecond;
// What a player would leave a screen by.
constexpr const char* kCloseButtons[] = {"mReturnBtn", "mCloseBtn", "mBackBtn"};

// The first active, interactable button of the name below `root`, depth first in child order.
std::shared_ptr<engine::Button> FindButton(const engine::GameObject& root, const std::string& name) {
    if (!root.activeInHierarchy()) return nullptr;
    if (root.GetName() == name) {
        if (auto button = root.GetComponent<engine::Button>(); button && button->IsInteractable()) return button;
    }
    const auto& t = root.transform();
    if (!t) return nullptr;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        if (!child || !child->gameObject()) continue;
        if (auto found = FindButton(*child->gameObject(), name)) return found;
    }
    return nullptr;
}

bool IsOpen(const char* screen) { return app::UIManager::Instance().FindOpen(screen) != nullptr; }

// A button named by a path ("Root/Page/mUpBtn") below the screen, where its name alone is not unique;
// otherwise the first of the name.
std::shared_ptr<engine::Button> FindButtonAt(const engine::GameObject& root, const std::string& name) {
    if (name.find('/') == std::string::npos) return FindButton(root, name);
    const auto& t = root.transform();
    auto found = t ? t->Find(name) : nullptr;
    auto go = found ? found->gameObject() : nullptr;
    if (!go || !go->activeInHierarchy()) return nullptr;
    auto button = go->GetComponent<engine::Button>();
    return button && button->IsInteractable() ? button : nullptr;
}

bool Moving(const engine::GameObject& go) {
    auto& tweens = engine::TweenEngine::Instance();
    if (tweens.TweensOf(&go) != 0) return true;
    for (const auto& c : go.components()) {
        if (c && tweens.TweensOf(c.get()) != 0) return true;
    }
    const auto& t = go.transform();
    if (!t) return false;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        if (child && child->gameObject() && Moving(*child->gameObject())) return true;
    }
    return false;
}

bool WorldMapLoaded() {
    auto module = world::WorldMapModule::Current();
    return module && (module->mapStatus & 2) != 0 && app::UIManager::Instance().FindOpen("UIMain");
}

std::vector<std::string> TableScreens() {
    std::vector<std::string> names;
    auto table = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Ui>();
    for (const auto& row : table.Rows()) names.push_back(row.id());
    return names;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

Tour::Tour(std::FILE* out, Options options) : out_(out), options_(std::move(options)), mapRun_(out), arenaRun_(out) {}

Tour::~Tour() { app::UIManager::Instance().SetOpenListener(nullptr); }

bool Tour::Install(std::string* error) {
    if (!options_.expectedMisses.empty()) {
        std::string why;
        auto list = ExpectedMisses::Read(options_.expectedMisses, &why);
        if (!list) {
            if (error) *error = "the expected misses " + options_.expectedMisses + ": " + why;
            return false;
        }
        expected_ = std::move(*list);
    }
    if (!options_.snapshotDir.empty()) {
        writer_ = std::make_unique<SnapshotWriter>(options_.snapshotDir);
        std::string why;
        if (!writer_->Prepare(&why)) {
            if (error) *error = "the snapshot folder " + options_.snapshotDir.string() + ": " + why;
            return false;
        }
    }
    mapRun_.Install();
    BuildSteps();
    app::UIManager::Instance().SetOpenListener(
        [this](const std::string& name, const std::shared_ptr<engine::GameObject>& go) { OnOpened(name, go); });
    return true;
}

Tour::Step Tour::Make(Kind kind, std::string screen, std::string button, std::string expect) {
    Step step;
    step.kind = kind;
    step.screen = std::move(screen);
    step.button = std::move(button);
    step.expect = std::move(expect);
    return step;
}

void Tour::BuildSteps() {
    auto press = [this](std::string screen, std::string button, std::string expect) {
        steps_.push_back(Make(Kind::Press, std::move(screen), std::move(button), std::move(expect)));
    };
    auto close = [this](std::string screen) { steps_.push_back(Make(Kind::Close, std::move(screen))); };
    // The family screen closes itself for some of the screens it leads to: back to it from the HUD.
    auto family = [this] {
        steps_.push_back(Make(Kind::Press, "UIMain", "mFamilyBtn", "UIClanInfo"));
        steps_.back().ensure = true;
    };
    steps_.push_back(Make(Kind::WaitMap));
    // The fight on the map ends on its result screen.
    steps_.push_back(Make(Kind::Fight));
    close("UIMapSettlement");
    // The HUD's own buttons.
    press("UIMain", "mMiniMapBtn", "UIHudMap");
    close("UIHudMap");
    press("UIMain", "mTaskBtn", "UIChapterTask");
    close("UIChapterTask");
    press("UIMain", "mBtnPhysicalAdd", "UIAddPhysical");
    close("UIAddPhysical");
    // The HUD's feature buttons, each once its unlock rule is met.
    press("UIMain", "mTeamBtn", "UITroopsNew");
    close("UITroopsNew");
    press("UIMain", "mBagBtn", "UIBagNew");
    close("UIBagNew");
    press("UIMain", "mHeroBtn", "UIRecruit");
    close("UIRecruit");
    // Without a kingdom the kingdom button offers the choice; joining one shows the joined screen.
    press("UIMain", "mGuildBtn", "UIBirthSelection");
    press("UIBirthSelection", "mConfimBtn", "UICountryJoin");
    // The joined screen ends on the kingdom's hero as a reward; closing that closes the screen.
    PushWait("the kingdom's hero reward", [] { return app::UIManager::Instance().FindOpen("UIReward") != nullptr; });
    close("UIReward");
    close("UICountryJoin");
    close("UIBirthSelection");
    press("UIMain", "mGuildBtn", "UICountryMain");
    BuildKingdomNoticeSteps();
    close("UICountryMain");
    // A visit to the capital: the teleport beside the goto button, the visit from the context
    // button, and each service of the city's page.
    press("UIMain", "mGotoBtn", "");
    press("UIMain", "mGotoMainCity", "");
    steps_.push_back(Make(Kind::Wait));
    steps_.back().what = "the capital as the context target";
    steps_.back().ready = [] {
        auto hud = world::hud::OuterCity::Instance();
        return hud && hud->NowRightBtnType() == world::hud::RightBtnType::Interact;
    };
    press("UIMain", "mInteractBtn", "");
    for (const auto& [button, screen] : {std::pair{"mItem1Btn", "UIPlantTaskOrder_New"}, {"mItem2Btn", "UIRecruitSoldier"},
                                         {"mItem5Btn", "UIBlacksmithShop"}, {"mItem6Btn", "UIShop"}}) {
        press("UIMain", button, screen);
        close(screen);
    }
    // The family screen and the screens it leads to.
    family();
    press("UIClanInfo", "mMailBtn", "UIMail");
    close("UIMail");
    family();
    press("UIClanInfo", "mTaskBtn", "UITaskList");
    close("UITaskList");
    family();
    press("UIClanInfo", "mCompanionBtn", "UIHeroMain");
    close("UIHeroMain");
    family();
    press("UIClanInfo", "mTeamBtn", "UITroops");
    press("UITroops", "mMainBtn", "UITroopsHeroOrder");
    close("UITroopsHeroOrder");
    close("UITroops");
    family();
    press("UIClanInfo", "mGuildBtn", "UICountry");
    close("UICountry");
    family();
    close("UIClanInfo");
    // One duel from the HUD's arena button.
    press("UIMain", "mArenaBtn", "UIArenaMain");
    steps_.push_back(Make(Kind::Arena));
    BuildFeatureSteps();
    // The screens no control opens.
    for (const char* name : {"UIFight", "UIWorldEvents", "UIStorage", "UITroopsSoldierUpgrade"}) {
        steps_.push_back(Make(Kind::ByName, name));
        close(name);
    }
}

void Tour::PushPress(std::string screen, std::string button, std::string expect) {
    steps_.push_back(Make(Kind::Press, std::move(screen), std::move(button), std::move(expect)));
}

void Tour::PushClose(std::string screen) { steps_.push_back(Make(Kind::Close, std::move(screen))); }

void Tour::PushWait(std::string what, std::function<bool()> ready) {
    steps_.push_back(Make(Kind::Wait));
    steps_.back().what = std::move(what);
    steps_.back().ready = std::move(ready);
}

void Tour::BuildKingdomNoticeSteps() {
    // The kingdom screen's war request is answered with a war declaration and a legion's invitation.
    PushWait("the war declaration", [] { return IsOpen("UIPolicy"); });
    PushWait("the legion invitation", [] { return IsOpen("UnionInvite"); });
    // The declaration closes itself after half a minute, while the tour goes on; the invitation is
    // accepted.
    PushPress("UnionInvite", "mAgreeBtn", "");
}

void Tour::BuildFeatureSteps() {
    auto family = [this] {
        PushPress("UIMain", "mFamilyBtn", "UIClanInfo");
        steps_.back().ensure = true;
    };
    // The family screen's settings and rename.
    family();
    PushPress("UIClanInfo", "mSettingBtn", "UISetting");
    PushClose("UISetting");
    family();
    PushPress("UIClanInfo", "mRenameBtn", "UIRename");
    PushClose("UIRename");
    // The hero screen: the chief levelled up with one experience book (its cell bears the book's
    // item id), then an equipment slot.
    family();
    PushPress("UIClanInfo", "mCompanionBtn", "UIHeroMain");
    PushPress("UIHeroMain", "Root/mHeroDetailPage/mUpBtn", "");
    PushPress("UIHeroMain", "1042001", "");
    PushPress("UIHeroMain", "Root/mHeroDetailPage/mUpBtn", "UIHeroLevelUp");
    PushClose("UIHeroLevelUp");
    PushPress("UIHeroMain", "mEquipBtn", "");
    PushPress("UIHeroMain", "mEquipImg1", "UICompanionChangeEquip");
    PushClose("UICompanionChangeEquip");
    PushClose("UIHeroMain");
    family();
    PushClose("UIClanInfo");
    // The troop screen's soldier tab and its infantry card.
    PushPress("UIMain", "mTeamBtn", "UITroopsNew");
    PushPress("UITroopsNew", "mSoldierBtn", "");
    PushPress("UITroopsNew", "mInfantry", "UITroopsDetail");
    PushClose("UITroopsDetail");
    PushClose("UITroopsNew");
    // Chapter 1's own reward (the task screen shows the chapter reached, 2; its left arrow goes
    // back to 1): closing the reward brings the new chapter's tip, which closes itself and the task
    // screen.
    PushPress("UIMain", "mTaskBtn", "UIChapterTask");
    PushPress("UIChapterTask", "mLeftBtn", "");
    PushPress("UIChapterTask", "mConfimBtn", "UIReward");
    // The reward is left with a tap on its background, once it takes touches.
    PushPress("UIReward", "mBG1", "");
    steps_.back().ready = [] {
        auto go = app::UIManager::Instance().FindOpen("UIReward");
        auto reward = engine::Alive(go) ? go->GetComponent<features::itemsui::UIReward>() : nullptr;
        return reward && reward->CanTouch;
    };
    PushWait("the chapter tip", [] { return IsOpen("UIChapterTip"); });
    PushWait("the chapter tip to close itself", [] { return !IsOpen("UIChapterTip"); });
    PushClose("UIChapterTask");
    // The HUD's GM console (the server sent its commands) and the paid auto battle's question.
    PushPress("UIMain", "mGM", "UIGM");
    PushClose("UIGM");
    PushPress("UIMain", "mAutoBtn", "UIMessagePop");
    PushClose("UIMessagePop");
    // No control opens these: the older bag, the tavern hub, and the kingdom's settings, war
    // details, members and decision pages; the legion screen opens only from the legion page,
    // which the kingdom screen never shows (its legion tab is locked).
    for (const char* name : {"UIBag", "UITavern", "UICountrySet", "UICountryDetails", "UICountryMember",
                             "UICountryDecision", "UICountryDecision2", "UICountrySelectMember"}) {
        steps_.push_back(Make(Kind::ByName, name));
        PushClose(name);
    }
}

std::string Tour::Label(const Step& step) const {
    switch (step.kind) {
        case Kind::WaitMap: return "the sign-in road";
        case Kind::Fight: return "the map battle";
        case Kind::Press: return step.screen + "/" + step.button;
        case Kind::Close: return "the close of " + step.screen;
        case Kind::Wait: return "the wait for " + step.what;
        case Kind::Arena: return "the arena duel";
        case Kind::ByName: return "by name";
    }
    return {};
}

void Tour::Fail(const std::string& why) {
    failures_.push_back(why);
    std::fprintf(out_, "tour: step failed: %s\n", why.c_str());
}

void Tour::AfterFrame() {
    if (done_) return;
    ++frame_;
    Snapshots(false);
    if (step_ >= steps_.size()) {
        // The last pictures are taken before the end.
        if (pending_.empty() || frame_ - stepFrame_ > kEntranceMax) {
            Snapshots(true);
            done_ = true;
        }
        return;
    }
    if (RunStep(steps_[step_])) {
        ++step_;
        stepFrame_ = frame_;
        actFrame_ = -1;
    }
}

void Tour::OnOpened(const std::string& name, const std::shared_ptr<engine::GameObject>& go) {
    if (!seen_.count(name)) {
        const bool byName = step_ < steps_.size() && steps_[step_].kind == Kind::ByName;
        const std::string label = step_ < steps_.size() ? Label(steps_[step_]) : std::string("the end of the tour");
        seen_[name] = {label, byName};
        if (byName) {
            std::fprintf(out_, "tour: %s by name\n", name.c_str());
        } else {
            std::fprintf(out_, "tour: %s via %s\n", name.c_str(), label.c_str());
        }
    }
    if (!writer_ || pictured_.count(name) || pending_.count(name) || !go) return;
    // As it stands when it opens, in case it closes before its entrance is over.
    pending_[name] = {go, frame_, LayoutSnapshot::Svg(*go, engine::Screen::width(), engine::Screen::height())};
}

void Tour::Snapshots(bool force) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto go = it->second.go.lock();
        const long long age = frame_ - it->second.openedFrame;
        const bool alive = engine::Alive(go);
        if (alive && !force && (age < kEntranceMin || (age < kEntranceMax && Moving(*go)))) {
            ++it;
            continue;
        }
        // Closed before its entrance ended: as it stood when it opened.
        writer_->Write(LayoutSnapshot::FileName(it->first) + ".svg",
                       alive ? LayoutSnapshot::Svg(*go, engine::Screen::width(), engine::Screen::height())
                             : std::move(it->second.atOpen));
        pictured_.insert(it->first);
        it = pending_.erase(it);
    }
}

bool Tour::RunStep(const Step& step) {
    const long long age = frame_ - stepFrame_;
    switch (step.kind) {
        case Kind::WaitMap:
            if (WorldMapLoaded()) return true;
            if (age > kSignInWait) {
                Fail("the world map did not load");
                done_ = true;
            }
            return false;
        case Kind::Fight:
            mapRun_.AfterFrame();
            if (mapRun_.framesSinceDone() >= kFramesPerSecond) return true;
            if (age > kFightWait) {
                Fail("the map battle gave no result");
                return true;
            }
            return false;
        case Kind::Press: return Press(step);
        case Kind::Close:
            // The screens opened meanwhile finish their entrances first.
            for (const auto& [name, pending] : pending_) {
                if (!pending.go.expired()) return false;
            }
            return Close(step.screen);
        case Kind::Wait:
            if (step.ready && step.ready()) return true;
            if (age > kOpenWait) {
                Fail(step.what + " never came");
                return true;
            }
            return false;
        case Kind::Arena:
            if (!arenaInstalled_) {
                arenaInstalled_ = true;
                arenaRun_.Install();
            }
            arenaRun_.AfterFrame();
            SteerInArena();
            if (arenaRun_.framesSinceBack() >= kFramesPerSecond) return true;
            if (age > kArenaWait) {
                Fail("the arena duel did not come back to the map");
                return true;
            }
            return false;
        case Kind::ByName: {
            auto& screens = app::UIManager::Instance();
            if (actFrame_ < 0) {
                actFrame_ = frame_;
                screens.ShowUIAsync(step.screen, app::ScreenCallbacks::ShowWithNoData());
                return false;
            }
            if (screens.FindOpen(step.screen)) return !pending_.count(step.screen);
            if (frame_ - actFrame_ > kOpenWait) {
                Fail(step.screen + " did not open by name");
                return true;
            }
            return false;
        }
    }
    return true;
}

void Tour::SteerInArena() {
    if (steerFrame_ >= 0) {
        // Held for two seconds, then let go.
        if (script_ && frame_ - steerFrame_ == 2 * kFramesPerSecond) {
            script_->TouchUp(0);
            std::fprintf(out_, "arena: stick released\n");
        }
        return;
    }
    auto module = std::dynamic_pointer_cast<arena::battle::ArenaModule>(app::MapManager::Instance().ArenaModule());
    if (!module || module->gameState != arena::battle::GameState::Fight || !module->TargetTroop) return;
    const auto own = module->troops.find(0);
    if (own == module->troops.end() || !own->second || !engine::Alive(own->second->gameObject) ||
        !engine::Alive(module->TargetTroop->gameObject) || !engine::Alive(module->JoystickScript)) {
        return;
    }
    auto background = module->JoystickScript->gameObject()->transform()->Find("JoystickBackground");
    auto rect = background ? background->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const auto screen = rect ? engine::UIHitTest::ScreenRect(*rect) : std::nullopt;
    if (!screen) return;
    const engine::Vector3 from = own->second->gameObject->transform()->position();
    const engine::Vector3 to = module->TargetTroop->gameObject->transform()->position();
    engine::Vector2 dir(to.x - from.x, to.z - from.z);
    if (dir.magnitude() < 1e-4f) return;
    dir = dir.normalized();
    const engine::Vector2 centre(screen->x + screen->width / 2, screen->y + screen->height / 2);
    script_ = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetSource(script_);
    script_->TouchDown(0, centre);
    script_->TouchMove(0, centre + dir * (module->JoystickScript->radius() * 2.0f));
    steerFrame_ = frame_;
    std::fprintf(out_, "arena: stick toward troop %lld for 2 s\n", static_cast<long long>(module->TargetTroop->id));
}

bool Tour::Press(const Step& step) {
    auto& screens = app::UIManager::Instance();
    if (actFrame_ < 0 && step.ensure && screens.FindOpen(step.expect)) return true;
    if (actFrame_ < 0) {
        if (step.ready && !step.ready()) {
            if (frame_ - stepFrame_ > kPressWait) {
                Fail(Label(step) + " never became ready");
                return true;
            }
            return false;
        }
        auto holder = screens.FindOpen(step.screen);
        auto button = engine::Alive(holder) ? FindButtonAt(*holder, step.button) : nullptr;
        if (!button) {
            if (frame_ - stepFrame_ > kPressWait) {
                std::string open;
                for (const auto& rec : screens.uiStack()) {
                    open += (open.empty() ? "" : ", ") + rec->name + (engine::Alive(rec->ui) && rec->ui->activeSelf() ? "" : " (hidden)");
                }
                Fail("no " + Label(step) + " to press; open: " + open);
                return true;
            }
            return false;
        }
        button->Click();
        actFrame_ = frame_;
        return false;
    }
    // A press that opens no screen of its own gives the game a second.
    if (step.expect.empty()) return frame_ - actFrame_ >= kFramesPerSecond;
    // Done once the screen has opened and its picture (if any) is taken.
    if (screens.FindOpen(step.expect)) return !pending_.count(step.expect);
    if (frame_ - actFrame_ > kOpenWait) {
        Fail(step.expect + " did not open from " + Label(step));
        return true;
    }
    return false;
}

bool Tour::Close(const std::string& screen) {
    auto& screens = app::UIManager::Instance();
    auto go = screens.FindOpen(screen);
    if (!engine::Alive(go)) return true;
    if (actFrame_ < 0) {
        actFrame_ = frame_;
        for (const char* name : kCloseButtons) {
            if (auto button = FindButton(*go, name)) {
                button->Click();
                return false;
            }
        }
        screens.CloseUI(screen);
        return false;
    }
    // A screen without a way out that works is closed for the player, so the tour goes on.
    if (frame_ - actFrame_ > kCloseWait) {
        std::fprintf(out_, "tour: %s closed by the tour\n", screen.c_str());
        screens.CloseUI(screen);
        return true;
    }
    return false;
}

int Tour::Finish() {
    bool ok = true;
    if (writer_) {
        if (const std::size_t failed = writer_->Finish(); failed != 0) {
            std::fprintf(out_, "tour: %zu pictures not written\n", failed);
            ok = false;
        }
    }
    std::size_t viaOpener = 0, byName = 0;
    for (const auto& [name, seen] : seen_) (seen.byName ? byName : viaOpener)++;
    app::UIManager::Instance().SetOpenListener(nullptr);
    std::vector<std::string> never, unlisted;
    for (const auto& name : TableScreens()) {
        if (seen_.count(name)) continue;
        never.push_back(name);
        if (!expected_.ListsForTour(ExpectedMisses::kUnopenedScreen, name)) unlisted.push_back(name);
    }
    std::fprintf(out_, "tour: %zu screens from openers, %zu by name, %zu never opened%s%s%s; %s\n", viaOpener, byName,
                 never.size(), never.empty() ? "" : " (", Join(never).c_str(), never.empty() ? "" : ")",
                 engine::Misses::Report().c_str());
    if (!unlisted.empty()) ok = false;
    if (!unlisted.empty()) std::fprintf(out_, "tour: not opened and not listed: %s\n", Join(unlisted).c_str());
    for (std::size_t k = 0; k < engine::Misses::kKinds; ++k) {
        const auto kind = static_cast<engine::MissKind>(k);
        if (engine::Misses::Count(kind) == 0) continue;
        const auto names = engine::Misses::FirstNames(kind);
        std::vector<std::string> bad;
        for (const auto& n : names) {
            if (!expected_.ListsForTour(engine::Misses::KindName(kind), n)) bad.push_back(n);
        }
        // Past the names kept, the rest cannot be held against the list.
        if (names.size() >= engine::Misses::kNamesKept) bad.push_back("more than " + std::to_string(names.size()) + " names");
        if (!bad.empty()) {
            ok = false;
            std::fprintf(out_, "tour: %s misses not listed: %s\n", engine::Misses::KindName(kind), Join(bad).c_str());
        }
    }
    std::vector<std::string> stale;
    for (const auto& name : expected_.TourUnopenedScreens()) {
        if (seen_.count(name)) stale.push_back(name);
    }
    if (!stale.empty()) std::fprintf(out_, "tour: listed as unopened but opened: %s\n", Join(stale).c_str());
    if (!failures_.empty()) std::fprintf(out_, "tour: %zu steps failed\n", failures_.size());
    return ok ? 0 : 1;
}

}  // namespace client
