#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"
#include "client/runs/support/LayoutCheck.h"
#include "client/runs/support/MessageCensusKey.h"
#include "client/runs/support/ScreenEntrance.h"

#include <algorithm>
#include <optional>
#include <functional>
#include <utility>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "app/boot/GameBoot.h"
#include "app/ui/ScreenTapGuard.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "core/EventManager.h"
#include "protocol/MsgFactory.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/UIPolicy.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroDetailPage.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/UIReward.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/ui/UIGuide_Dialogue.h"
#include "features/troops/UITroopsNew.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "tables/city/City.pb.h"
#include "tables/system/Ui.pb.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace client {
namespace {
using namespace tourkit;

// A screen checked again in another language than English ("UIRecruit in French").
bool InLanguage(const std::string& key) { return key.find(' ') != std::string::npos; }

// The languages by code, as the width rule's breaches name them.
constexpr const char* kLanguageNames[] = {"Chinese", "English", "French", "German"};

// The kind of the tour's own misses that the layout check finds.
constexpr const char* kLayoutKind = "layout";
// What a player would leave a screen by.
constexpr const char* kCloseButtons[] = {"mReturnBtn", "mCloseBtn", "mBackBtn"};

// The HUD offers the visit of the capital of the player's kingdom (type 5 in Table_City).
bool CapitalOffered() {
    auto hud = world::hud::OuterCity::Instance();
    if (!hud || hud->NowRightBtnType() != world::hud::RightBtnType::Interact) return false;
    const auto* city = app::TableRows::Find<ExcelToProtobuf::Table_City>(app::GameInstance::Instance().curShowCityCfgID());
    return city && city->type() == 5 && city->kingdom() == features::KingdomInstance::Instance().PlayerKingdomId;
}

std::vector<std::string> TableScreens() {
    std::vector<std::string> names;
    auto table = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Ui>();
    for (const auto& row : table.Rows()) names.push_back(row.id());
    return names;
}

// The world object id of a pick-up on the map (0: none).
std::int64_t FirstPickUp() {
    for (const auto& [id, object] : app::GameInstance::Instance().allWorldObjDics) {
        if (std::dynamic_pointer_cast<world::PickUpItem>(object)) return id;
    }
    return 0;
}

}  // namespace

// Hands what the connection carries to the census.
struct Tour::CensusHook final : app::NetworkManager::Observer {
    explicit CensusHook(MessageCensus& census) : census(census) { app::NetworkManager::Instance().SetObserver(this); }
    ~CensusHook() override { app::NetworkManager::Instance().SetObserver(nullptr); }
    CensusHook(const CensusHook&) = delete;
    CensusHook& operator=(const CensusHook&) = delete;
    void OnSent(std::int32_t msgCode, const google::protobuf::Message& message) override {
        census.Sent(msgCode, MessageCensusRequestKey(message, app::GameBoot::CharacterId));
    }
    void OnDispatched(std::int32_t msgCode, const google::protobuf::Message& message, app::NetworkManager::Delivery delivery) override {
        using Delivery = app::NetworkManager::Delivery;
        census.Dispatched(msgCode,
                          delivery == Delivery::Handled  ? MessageCensus::Delivery::Handled
                          : delivery == Delivery::Failed ? MessageCensus::Delivery::Failed
                                                         : MessageCensus::Delivery::NoHandler,
                          MessageCensusAnswerKeys(message));
    }
    void OnRegistered(std::int32_t msgCode) override { census.Registered(msgCode); }
    MessageCensus& census;
};

Tour::Tour(std::FILE* out, Options options) : out_(out), options_(std::move(options)), mapRun_(out), arenaRun_(out) {}

Tour::~Tour() {
    app::UIManager::Instance().SetOpenListener(nullptr);
    if (TipLog::Current() == &tips_) TipLog::SetCurrent(nullptr);
}

bool Tour::Install(std::string* error) {
    TipLog::SetCurrent(&tips_);
    // A player pauses after a screen came or went under the finger before tapping again.
    Tapper::SetPause([](const engine::Vector2& at) { return !app::ScreenTapGuard::Settled(at); });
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
    InstallCensus();
    mapRun_.Install();
    const auto missed = [this](const std::string& screen, const std::string& button, const std::string& topmost) {
        TapMissed(screen, button, topmost);
    };
    mapRun_.SetTapMissHandler(missed);
    taps_.SetMissHandler(missed);
    if (options_.part.empty()) {
        BuildSteps();
    } else if (!BuildStateRoad(options_.part)) {
        if (error) *error = "no tour part named " + options_.part;
        return false;
    }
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
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    // The troop has met no city yet (its walk to the wolf brings the first): once the guide's stick
    // hint is steered off, the HUD's heroes button opens the recruitment with none shown, which asks
    // for no city row. The HUD's own entrance is over first, so that its picture is of the HUD.
    PushSteerOffStickHint();
    PushChecked("UIMain");
    auto rowMisses = std::make_shared<std::size_t>(0);
    PushPress("UIMain", "mHeroBtn", "UIRecruit");
    steps_.back().ready = [rowMisses] {
        const auto& game = app::GameInstance::Instance();
        *rowMisses = engine::Misses::Count(engine::MissKind::TableRow);
        return game.curShowCityID == 0 && game.curShowCityCfgID() == 0;
    };
    steps_.back().label = "the HUD's heroes button with no city shown";
    PushWait("the recruitment's offer, opened with no city shown, missing no table row", [this, rowMisses] {
        if (!ShownWhole("UIRecruit", "mBtnRecruit_1")) return false;
        if (const auto now = engine::Misses::Count(engine::MissKind::TableRow); now != *rowMisses) {
            Fail("the recruitment opened with no city shown missed " + std::to_string(now - *rowMisses) + " table rows");
        }
        return true;
    });
    PushClose("UIRecruit");
    // Still with no city in reach, the Visit button says so rather than doing nothing.
    PushPress("UIMain", "mInteractBtn", "");
    steps_.back().ready = [] {
        const auto& game = app::GameInstance::Instance();
        return game.curShowCityID == 0 && game.curShowCityCfgID() == 0;
    };
    steps_.back().label = "the HUD's Visit button with no city in reach";
    steps_.back().brings = [] { return TipShown(Local("tips_city_visit_none")); };
    steps_.back().what = "the tip that no city is in reach";
    // The fight on the map ends on its result screen.
    steps_.push_back(Make(Kind::Fight));
    PushClose("UIMapSettlement");
    BuildNoticeSteps();
    // The HUD's own buttons.
    PushPress("UIMain", "mMiniMapBtn", "UIHudMap");
    PushClose("UIHudMap");
    PushPress("UIMain", "mTaskBtn", "UIChapterTask");
    PushClose("UIChapterTask");
    PushPress("UIMain", "mBtnPhysicalAdd", "UIAddPhysical");
    PushClose("UIAddPhysical");
    // The HUD's feature buttons, each once its unlock rule is met.
    PushPress("UIMain", "mTeamBtn", "UITroopsNew");
    PushClose("UITroopsNew");
    PushPress("UIMain", "mBagBtn", "UIBagNew");
    PushBagSale();
    PushClose("UIBagNew");
    PushPress("UIMain", "mHeroBtn", "UIRecruit");
    BuildRecruitActions();
    PushClose("UIRecruit");
    // Without a kingdom the kingdom button offers the choice; joining one shows the joined screen.
    PushPress("UIMain", "mGuildBtn", "UIBirthSelection");
    PushPress("UIBirthSelection", "mConfimBtn", "UICountryJoin");
    // The joined screen ends on the kingdom's hero as a reward; closing that closes the screen.
    PushWait("the kingdom's hero reward", [] { return IsOpen("UIReward"); });
    PushClose("UIReward");
    PushClose("UICountryJoin");
    PushClose("UIBirthSelection");
    PushPress("UIMain", "mGuildBtn", "UICountryMain");
    BuildKingdomNoticeSteps();
    BuildTerritorySteps();
    PushClose("UICountryMain");
    BuildKingdomPushSteps();
    BuildCoverageSteps();
    BuildChapterGotoSteps();
    BuildCitySteps();
    // The family screen and the screens it leads to.
    PushFamily();
    PushPress("UIClanInfo", "mMailBtn", "UIMail");
    PushClose("UIMail");
    PushFamily();
    PushPress("UIClanInfo", "mTaskBtn", "UITaskList");
    BuildTaskTraceSteps();
    PushClose("UITaskList");
    PushFamily();
    PushPress("UIClanInfo", "mCompanionBtn", "UIHeroMain");
    PushClose("UIHeroMain");
    PushFamily();
    PushPress("UIClanInfo", "mTeamBtn", "UITroops");
    PushPress("UITroops", "mMainBtn", "UITroopsHeroOrder");
    PushClose("UITroopsHeroOrder");
    PushClose("UITroops");
    PushFamily();
    PushPress("UIClanInfo", "mGuildBtn", "UICountry");
    PushClose("UICountry");
    PushFamily();
    PushClose("UIClanInfo");
    // One duel from the HUD's arena button.
    PushPress("UIMain", "mArenaBtn", "UIArenaMain");
    steps_.push_back(Make(Kind::Arena));
    // The NPC troop beside the troop's place on the map: walked up to with the stick until the
    // HUD's context button offers to talk, then talked to. Its greeting is read on with a tap to
    // its task's offer, whose acceptance the server answers, which closes the dialogue.
    PushPress("UIMain", "mFightBtn", "UIGuide_Dialogue");
    steps_.back().ready = [this] { return WalkUpToNpc(); };
    steps_.back().label = "the HUD's talk button";
    PushPress("UIGuide_Dialogue", "Root/mButton", "");
    steps_.back().brings = [] { return ShownWhole("UIGuide_Dialogue", "11"); };
    steps_.back().ready = [] {
        auto go = app::UIManager::Instance().FindOpen(features::tasks::UIGuide_Dialogue::kName);
        auto dialogue = engine::Alive(go) ? go->GetComponent<features::tasks::UIGuide_Dialogue>() : nullptr;
        return dialogue && dialogue->IsShowDescFinish;
    };
    BuildSameKindTaskSteps();
    PushPress("UIGuide_Dialogue", "11", "");  // the accept choice, named by its Table_Choice id
    PushWait("the dialogue to close on the accepted task", [] { return !IsOpen("UIGuide_Dialogue"); });
    BuildTaskMapArenaActions();
    BuildFeatureSteps();
    BuildChapterGuideSteps();
    // The screens no control opens.
    for (const char* name : {"UIFight", "UIWorldEvents", "UIStorage", "UITroopsSoldierUpgrade", "UIChatShrunk", "ChooseMassif"}) {
        steps_.push_back(Make(Kind::ByName, name));
        PushClose(name);
    }
    // The plot panel shows the plant it is given: the first of the shipped table.
    steps_.push_back(Make(Kind::ByName, "ChooseMassif_NoSlider"));
    steps_.back().data = 1;
    PushClose("ChooseMassif_NoSlider");
    BuildGmConsoleSteps();
    // Last: the server ends the login.
    BuildLogoutSteps();
}

void Tour::BuildSignInSteps() {
    // The login screen shows its two buttons once the game server has answered the sign-in.
    PushWait("the login screen's buttons", [] { return ShownWhole("UILogin", "mChooseBtn") && ShownWhole("UILogin", "mStartGame"); });
    steps_.back().label = "the sign-in road";
    steps_.back().wait = kSignInWait;
    PushPress("UILogin", "mChooseBtn", "UILoginChoose");
    PushClose("UILoginChoose");
    PushPress("UILogin", "mStartGame", "UILoading");
    steps_.back().onward = true;
}

void Tour::BuildCitySteps() {
    // The teleport beside the goto button to the capital of the kingdom joined.
    PushPress("UIMain", "mGotoBtn", "");
    steps_.back().brings = [] { return ShownWhole("UIMain", "mGotoMainCity"); };
    PushPress("UIMain", "mGotoMainCity", "");
    // Offered once the flight has brought the troop there (before, it may stand by another city).
    PushWait("the capital as the context target", [] { return CapitalOffered(); });
    BuildHudLeaveSteps();
    // The visit opens the city's page; each service from it, and the pop-ups their screens lead to.
    PushPress("UIMain", "mInteractBtn", "");
    steps_.back().brings = [] { return ShownWhole("UIMain", "mItem1Btn"); };
    PushPress("UIMain", "mItem1Btn", "UIPlantTaskOrder_New");
    BuildTaskOrderActions();
    PushClose("UIPlantTaskOrder_New");
    PushPress("UIMain", "mItem2Btn", "UIRecruitSoldier");
    PushPress("UIRecruitSoldier", "mItem", "");  // the first slot of the offer, once it came
    steps_.back().ready = [] {
        return !features::heroes::TroopInstance::Instance().DicRecruitSoldierInfo.empty() && ShownWhole("UIRecruitSoldier", "mItem");
    };
    steps_.back().brings = [] { return !features::heroes::TroopInstance::Instance().ListRecruitSoldierChoose.empty(); };
    steps_.back().what = "the chosen slot";
    PushPress("UIRecruitSoldier", "mCompleteBtn", "UIRecruit_GetSoldier");
    PushClose("UIRecruit_GetSoldier");
    PushClose("UIRecruitSoldier");
    PushPress("UIMain", "mItem5Btn", "UIBlacksmithShop");
    PushPress("UIBlacksmithShop", "mButton", "UIBlacksmithShopPop");  // the first order cell
    BuildForgeActions();
    PushClose("UIBlacksmithShop");
    BuildQuickEquipActions();
    PushPress("UIMain", "mItem6Btn", "UIShop");
    BuildShopActions();
    PushClose("UIShop");
    // The context button enters the city; its screen's talk button opens the chat, where a line is sent.
    PushPress("UIMain", "mFightBtn", "UIInCity");
    BuildMarketHeroActions();
    PushPress("UIInCity", "mTalkBtn", "UIChat");
    steps_.push_back(Make(Kind::Type, "UIChat", "mInputField"));
    steps_.back().what = "Hello from the tour";
    PushPress("UIChat", "mSendBtn", "");
    steps_.back().brings = [] {
        auto holder = app::UIManager::Instance().FindOpen("UIChat");
        auto field = engine::Alive(holder) ? FindField(*holder, "mInputField") : nullptr;
        return field && field->text().empty();
    };
    steps_.back().what = "the line sent";
    PushClose("UIChat");
    // The scenario drops the connection as the troop leaves the city (the second leave, after the
    // HUD's): the reconnect screen signs in again and the map loads anew.
    PushPress("UIInCity", "mWorldBtn", "UIReconnect");
    steps_.back().label = "the connection dropped on leaving the city";
    PushWait("the map after the reconnect", [] { return !IsOpen("UIReconnect") && WorldMapLoaded(); });
    steps_.back().wait = kSignInWait;
    // The HUD's chat preview.
    PushPress("UIMain", "mBGBtn", "UIChat");
    PushClose("UIChat");
}

void Tour::PushPress(std::string screen, std::string button, std::string expect) {
    steps_.push_back(Make(Kind::Press, std::move(screen), std::move(button), std::move(expect)));
}

void Tour::PushClose(std::string screen) { steps_.push_back(Make(Kind::Close, std::move(screen))); }

bool Tour::InstallArenaRun(bool hunting) {
    if (arenaInstalled_) return false;
    arenaInstalled_ = true;
    arenaRun_.Install();
    if (hunting) arenaRun_.SetHunting(true);
    arenaRun_.SetTapMissHandler(
        [this](const std::string& screen, const std::string& button, const std::string& topmost) { TapMissed(screen, button, topmost); });
    return true;
}

void Tour::PushWait(std::string what, std::function<bool()> ready) {
    steps_.push_back(Make(Kind::Wait));
    steps_.back().what = std::move(what);
    steps_.back().ready = std::move(ready);
}

// The family screen closes itself for some of the screens it leads to: back to it from the HUD.
void Tour::PushFamily() {
    PushPress("UIMain", "mFamilyBtn", "UIClanInfo");
    steps_.back().ensure = true;
}

void Tour::BuildKingdomNoticeSteps() {
    // The kingdom screen's war request is answered with a war declaration and a legion's invitation.
    PushWait("the war declaration", [] { return IsOpen("UIPolicy"); });
    PushWait("the legion invitation", [] { return IsOpen("UnionInvite"); });
    // The invitation, on top, is accepted; then the declaration beneath it is closed by its own
    // button, and the kingdom screen's controls take the taps that follow.
    PushPress("UnionInvite", "mAgreeBtn", "");
    steps_.back().brings = [] { return !IsOpen("UnionInvite"); };
    steps_.back().what = "the invitation's close";
    PushPress("UIPolicy", "mCloseBtn", "");
    // Read first: the sentence has faded in and the flash is over.
    steps_.back().ready = [] {
        auto policy = OnScreen<features::kingdom::UIPolicy>("UIPolicy");
        return policy && policy->mFightDeclareContent && policy->mFightDeclareContent->alpha() >= 1.0f && policy->mLight &&
               policy->mLight->color().a <= 0.0f;
    };
    steps_.back().brings = [] { return !IsOpen("UIPolicy"); };
    steps_.back().what = "the war declaration's close";
}

void Tour::BuildFeatureSteps() {
    // The family screen's settings and rename.
    PushFamily();
    PushPress("UIClanInfo", "mSettingBtn", "UISetting");
    BuildStateSteps();
    PushClose("UISetting");
    PushFamily();
    PushPress("UIClanInfo", "mRenameBtn", "UIRename");
    PushClose("UIRename");
    // The hero screen: the chief levelled up with one experience book (its cell bears the book's
    // item id), then an equipment slot.
    PushFamily();
    PushPress("UIClanInfo", "mCompanionBtn", "UIHeroMain");
    PushPress("UIHeroMain", "Root/mHeroDetailPage/mUpBtn", "");
    steps_.back().brings = [] { return ShownWhole("UIHeroMain", "1042001"); };
    // The automatic choice takes the books the level's experience needs; pressed again, it clears.
    PushPress("UIHeroMain", "Root/mHeroDetailPage/Info/mHeroDetailDetailBtn", "");
    steps_.back().brings = [] {
        auto page = OnScreen<features::heroes::ui::HeroDetailPage>("UIHeroMain");
        if (!page) return false;
        const auto chosen = page->Dic_ExpChoose.find(1042001);
        return chosen != page->Dic_ExpChoose.end() && chosen->second >= 1 &&
               chosen->second <= features::ItemInstance::Instance().GetItemCount(1042001);
    };
    steps_.back().what = "the books the automatic choice took";
    PushPress("UIHeroMain", "Root/mHeroDetailPage/Info/mHeroDetailDetailBtn", "");
    steps_.back().brings = [] {
        auto page = OnScreen<features::heroes::ui::HeroDetailPage>("UIHeroMain");
        return page && page->Dic_ExpChoose.empty();
    };
    steps_.back().what = "the choice cleared";
    PushPress("UIHeroMain", "1042001", "");
    steps_.back().brings = [] {
        auto page = OnScreen<features::heroes::ui::HeroDetailPage>("UIHeroMain");
        if (!page) return false;
        const auto chosen = page->Dic_ExpChoose.find(1042001);
        return chosen != page->Dic_ExpChoose.end() && chosen->second >= 1;
    };
    steps_.back().what = "the book chosen";
    PushPress("UIHeroMain", "Root/mHeroDetailPage/mUpBtn", "UIHeroLevelUp");
    PushClose("UIHeroLevelUp");
    PushPress("UIHeroMain", "mEquipBtn", "");
    steps_.back().brings = [] { return ShownWhole("UIHeroMain", "mEquipImg1"); };
    PushPress("UIHeroMain", "mEquipImg1", "UICompanionChangeEquip");
    PushClose("UICompanionChangeEquip");
    PushClose("UIHeroMain");
    PushFamily();
    PushClose("UIClanInfo");
    // The troop screen's soldier tab and its infantry card.
    PushPress("UIMain", "mTeamBtn", "UITroopsNew");
    // The tab once the troop's details came (they show the hero page), and on to its soldier page.
    PushPress("UITroopsNew", "mSoldierBtn", "");
    steps_.back().ready = [] { return TroopPage() == features::troops::UITroopsNew::UITroopNew_Page::HeroPage; };
    steps_.back().brings = [] {
        return TroopPage() == features::troops::UITroopsNew::UITroopNew_Page::SoldierPage && ShownWhole("UITroopsNew", "mInfantry");
    };
    PushPress("UITroopsNew", "mInfantry", "UITroopsDetail");
    PushClose("UITroopsDetail");
    PushClose("UITroopsNew");
    // Chapter 1's own reward (the task screen shows the chapter reached, 2; its left arrow goes
    // back to 1): closing the reward brings the new chapter's tip, which closes itself and the task
    // screen.
    PushPress("UIMain", "mTaskBtn", "UIChapterTask");
    PushPress("UIChapterTask", "mLeftBtn", "");
    steps_.back().brings = [] { return features::ChapterTaskInstance::Instance().ShowChapterNumber == 1 && ShownWhole("UIChapterTask", "mConfimBtn"); };
    steps_.back().what = "chapter 1";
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
    BuildTroopMailActions();
    // No control opens these: the older bag, the tavern hub, and the kingdom's settings, war
    // details, members and decision pages; the legion screen opens only from the legion page,
    // which the kingdom screen never shows (its legion tab is locked).
    // Nor these, which have no Table_Ui row either: the second server chooser, the first-run
    // download (without a downloader it offers its retry), the opening movie (closed before it
    // ends, so it logs no one in) and a map pick-up's pop-up (of a chest in view on the map, else of
    // none, when it shows its layout's own chest).
    for (const char* name : {"UIBag", "UITavern", "UICountrySet", "UICountryDetails", "UICountryMember",
                             "UICountryDecision", "UICountryDecision2", "UICountrySelectMember", "ServerInfoListPanel",
                             "UIDownload", "UIOpenAnim_Video", "UIMapRandomRewardPop"}) {
        steps_.push_back(Make(Kind::ByName, name));
        if (std::string(name) == "UIMapRandomRewardPop") steps_.back().dataOf = FirstPickUp;
        PushClose(name);
    }
}

std::string Tour::Label(const Step& step) const {
    if (!step.label.empty()) return step.label;
    switch (step.kind) {
        case Kind::WaitMap: return "the sign-in road";
        case Kind::Fight: return "the map battle";
        case Kind::Press: return step.screen + "/" + step.button;
        case Kind::Close: return "the close of " + step.screen;
        case Kind::Wait: return "the wait for " + step.what;
        case Kind::Arena: return "the arena duel";
        case Kind::ByName: return "by name";
        case Kind::Type: return step.screen + "/" + step.button + " typed into";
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
    LookAtTips(tips_, frame_);
    GiveUpAnswers();
    Snapshots(false);
    CoverCheckDue();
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
        answerMark_.reset();
        CheckOpenScreens();
    }
}

void Tour::GiveUpAnswers() {
    if (!census_) return;
    census_->SetNow(frame_);
    for (const auto& name : census_->GiveUp(frame_ - kAnswerWait)) {
        if (givenUp_.insert(name).second) {
            std::fprintf(out_, "tour: no answer to %s within %lld s, not waited for\n", name.c_str(), kAnswerWait / kFramesPerSecond);
        }
    }
}

bool Tour::AnswersIn() {
    if (!census_) return true;
    if (!answerMark_) answerMark_ = census_->Mark();
    return !census_->Awaits(0, *answerMark_);
}

bool Tour::PressAnswered() const { return !census_ || !census_->Awaits(pressMark_, census_->Mark()); }

void Tour::OnOpened(const std::string& name, const std::shared_ptr<engine::GameObject>& go) {
    openedAt_[name] = ++opens_;
    openedFrame_[name] = frame_;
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
    // Its entrance is waited for with or without pictures, so that both runs press the same
    // buttons at the same moments. A screen that closed before its entrance was over is waited for
    // again when it next opens.
    // In another language than English a screen is checked once more, under its name and the
    // language's ("UIRecruit in French"), and not pictured again.
    const std::string key = name + languageTag_;
    if (pictured_.count(key) || pending_.count(key) || !go) return;
    pending_[key] = {go, frame_};
    // As it opens, for a screen that closes again within the frame; replaced at the frame's end.
    if (!unsettled_.count(key)) {
        auto& first = unsettled_[key];
        if (writer_ && languageTag_.empty()) first.picture = LayoutSnapshot::Svg(*go, engine::Screen::width(), engine::Screen::height());
        first.breaches = LayoutCheck::Breaches(*go, key);
    }
}

void Tour::Snapshots(bool force) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto go = it->second.go.lock();
        const long long age = frame_ - it->second.openedFrame;
        const bool alive = engine::Alive(go);
        if (alive && !force && !ScreenEntrance::Over(*go, age)) {
            // As it stands at the end of the frame (after its OnShow), in case it closes before its
            // entrance is over.
            auto& last = unsettled_[it->first];
            if (writer_ && !InLanguage(it->first)) last.picture = LayoutSnapshot::Svg(*go, engine::Screen::width(), engine::Screen::height());
            last.breaches = LayoutCheck::Breaches(*go, it->first);
            ++it;
            continue;
        }
        if (!alive) {
            it = pending_.erase(it);
            continue;
        }
        if (writer_ && !InLanguage(it->first)) {
            writer_->Write(LayoutSnapshot::FileName(it->first) + ".svg", LayoutSnapshot::Svg(*go, engine::Screen::width(), engine::Screen::height()));
        }
        unsettled_.erase(it->first);
        Report(LayoutCheck::Breaches(*go, it->first));
        CheckWidths(*go, it->first.substr(0, it->first.find(' ')));
        pictured_.insert(it->first);
        it = pending_.erase(it);
    }
    if (!force) return;
    // Screens that never stood still in any of their openings: as they last stood.
    for (auto& [name, last] : unsettled_) {
        if (pictured_.count(name)) continue;
        std::fprintf(out_, "tour: %s closed before its entrance was over\n", name.c_str());
        if (writer_ && !InLanguage(name)) writer_->Write(LayoutSnapshot::FileName(name) + ".svg", std::move(last.picture));
        // A short road leaves screens it passes through in mid-entrance (the full map it flies from);
        // the whole tour, which meets them at rest, is what checks them.
        // In another language the tour waits for the screens it checks to come to rest.
        if (options_.part.empty() && !InLanguage(name)) Report(std::move(last.breaches));
    }
    unsettled_.clear();
}

void Tour::Report(std::vector<std::string> breaches) {
    for (auto& breach : breaches) {
        if (!reported_.insert(breach).second) continue;
        std::fprintf(out_, "tour %s %s\n", kLayoutKind, breach.c_str());
        layoutBreaches_.push_back(std::move(breach));
    }
}

void Tour::CheckWidths(const engine::GameObject& screen, const std::string& name) {
    if (!languages_) languages_ = std::make_unique<TextLanguages>();
    auto& languages = widths_[name];
    if (languages.empty()) {
        for (std::int32_t language = 0; language < 4; ++language) {
            // English is the tour's own language: its breaches carry no tag.
            const std::string tag = language == 1 ? std::string() : std::string(" in ") + kLanguageNames[language];
            languages.push_back({name + tag,
                                 [this, language](const std::string& words) -> const std::string& {
                                     return languages_->Reads(words, app::TableManager::LocalType(), language);
                                 },
                                 {}});
        }
    }
    Report(LayoutCheck::WidthBreaches(screen, languages));
}

bool Tour::EnteringOver(const std::string& name) const {
    const auto opened = openedFrame_.find(name);
    if (opened == openedFrame_.end()) return false;
    return std::any_of(pending_.begin(), pending_.end(), [&](const auto& entry) {
        const auto other = entry.second.go.lock();
        return engine::Alive(other) && entry.first.substr(0, entry.first.find(' ')) != name && entry.second.openedFrame >= opened->second;
    });
}

void Tour::CheckOpenScreens() {
    auto& ui = app::UIManager::Instance();
    for (const auto& [name, seen] : seen_) {
        auto go = ui.FindOpen(name);
        if (!engine::Alive(go) || !go->activeInHierarchy()) continue;
        // The state the step left (a page, a tab, a panel shown), once the screen stands still: one
        // still in its entrance or with a page sliding in is met again after a later step. A short
        // road passes through its screens in mid-play; the whole tour is what checks them.
        const auto opened = openedFrame_.find(name);
        const bool resting = opened != openedFrame_.end() && frame_ - opened->second >= ScreenEntrance::kMinFrames &&
                             !pending_.count(name + languageTag_) && !ScreenEntrance::Moving(*go);
        if (options_.part.empty() && resting && !EnteringOver(name)) {
            Report(LayoutCheck::Breaches(*go, name + languageTag_));
            ++restingChecks_;
            restingScreens_.insert(name + languageTag_);
        }
        CheckWidths(*go, name);
    }
}

void Tour::ReportWidthCounts() {
    // Beside each other language's count, how many of its texts read as none of the tour's own
    // (English) texts of the same screen: a translation that fails leaves it at none.
    std::size_t counts[4] = {}, own[4] = {};
    for (const auto& [name, languages] : widths_) {
        for (std::size_t language = 0; language < languages.size() && language < 4; ++language) {
            const auto& measured = languages[language].measured;
            counts[language] += measured.size();
            if (language == 1 || languages.size() < 2) continue;
            const auto& english = languages[1].measured;
            own[language] += static_cast<std::size_t>(
                std::count_if(measured.begin(), measured.end(), [&english](const std::string& words) { return !english.count(words); }));
        }
    }
    std::fprintf(out_,
                 "tour: the width rule measured %zu texts in Chinese (%zu of its own), %zu in English, %zu in French (%zu of its own), "
                 "%zu in German (%zu of its own)\n",
                 counts[0], own[0], counts[1], counts[2], own[2], counts[3], own[3]);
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
            // Over once the full map it flew from has closed.
            if (mapRun_.framesSinceDone() >= 0 && !IsOpen("UIHudMap")) return true;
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
            if (!Close(step.screen)) return false;
            CoverCheckAfterClose(step.screen);
            return true;
        case Kind::Wait:
            if (step.ready && step.ready()) return true;
            if (age > (step.wait > 0 ? step.wait : kOpenWait)) {
                Fail(step.what + " never came" + (step.seen ? " (" + step.seen() + ")" : ""));
                return true;
            }
            return false;
        case Kind::Arena:
            InstallArenaRun(false);
            arenaRun_.AfterFrame();
            if (arenaRun_.framesSinceBack() >= 0 && WorldMapLoaded()) return true;
            if (age > kArenaWait) {
                Fail("the arena duel did not come back to the map");
                return true;
            }
            return false;
        case Kind::Type: {
            auto holder = app::UIManager::Instance().FindOpen(step.screen);
            auto field = engine::Alive(holder) ? FindField(*holder, step.button) : nullptr;
            if (field && field->Type(step.what)) return true;
            if (age > kPressWait) {
                Fail("no " + Label(step));
                return true;
            }
            return false;
        }
        case Kind::ByName: {
            auto& screens = app::UIManager::Instance();
            if (actFrame_ < 0) {
                actFrame_ = frame_;
                const auto data = step.dataOf ? core::BoxedValue::From<std::int64_t>(step.dataOf())
                                              : core::BoxedValue::From<std::int32_t>(step.data);
                screens.ShowUIAsync(step.screen, [data](const std::shared_ptr<engine::GameObject>& go) {
                    auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr;
                    if (screen) screen->OnShow(data);
                });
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

bool Tour::WalkUpToNpc() {
    auto hud = world::hud::OuterCity::Instance();
    auto own = world::WorldObjects::Own();
    if (!hud || !own || !engine::Alive(own->gameObject)) return false;
    const auto& target = app::GameInstance::Instance().curHitObjData;
    if (hud->NowRightBtnType() == world::hud::RightBtnType::Talk && target && target->id != own->id) {
        if (talkStick_) {
            MapRun::ReleaseStick();
            talkStick_ = false;
            std::fprintf(out_, "tour: stick released beside troop %lld\n", static_cast<long long>(target->id));
        }
        return true;
    }
    if (talkStick_) return false;
    // The nearest troop of another on the map.
    const engine::Vector3 from = own->gameObject->transform()->position();
    std::shared_ptr<app::WorldObject> npc;
    float best = 1e30f;
    for (const auto& [id, object] : app::GameInstance::Instance().allWorldObjDics) {
        if (!object || object->id == own->id || object->type != msg::enums::playerTroop || !engine::Alive(object->gameObject)) continue;
        const float d = engine::Vector3::Distance(object->gameObject->transform()->position(), from);
        if (d < best) {
            best = d;
            npc = object;
        }
    }
    if (!npc || !MapRun::PushStickToward(npc->gameObject->transform()->position())) return false;
    talkStick_ = true;
    std::fprintf(out_, "tour: stick toward troop %lld\n", static_cast<long long>(npc->id));
    return false;
}

bool Tour::Press(const Step& step) {
    auto& screens = app::UIManager::Instance();
    if (actFrame_ < 0 && !taps_.busy()) {
        if (step.ensure && screens.FindOpen(step.expect)) return true;
        if (step.ready && !step.ready()) {
            if (frame_ - stepFrame_ > kPressWait) {
                Fail(Label(step) + " never became ready");
                return true;
            }
            return false;
        }
        auto holder = screens.FindOpen(step.screen);
        auto button = !engine::Alive(holder) ? nullptr : step.find ? step.find() : FindButtonAt(*holder, step.button);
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
        // A player taps a control once it has come to rest, and once the answers to what was asked
        // before have come (one that came after the tap would undo what the tap chose).
        if (!AtRest(*button, *holder) && frame_ - stepFrame_ <= kPressWait) return false;
        if (!AnswersIn()) return false;
        pressOpens_ = opens_;
        pressMark_ = census_ ? census_->Mark() : 0;
        // The tips this press brings count from here, however soon they go again.
        tips_.Mark(frame_);
        if (!Tap(step.screen, step.button, button)) return false;
        actFrame_ = frame_;
        return false;
    }
    if (actFrame_ < 0) {
        if (!Tap(step.screen, step.button, nullptr)) return false;
        actFrame_ = frame_;
        return false;
    }
    // What the press brought counts once the answers to what it asked have come as well.
    if (step.expect.empty()) {
        const bool brought = !step.brings || step.brings();
        if (brought && PressAnswered()) return true;
        if (frame_ - actFrame_ > kOpenWait) {
            if (!brought) Fail(step.what.empty() ? "nothing came of " + Label(step) : step.what + " never came after " + Label(step));
            return true;
        }
        return false;
    }
    // Done once the screen has opened since the tap began (within the tap's own frame too), open
    // or closed again by now, and its entrance (and picture) is over.
    const auto opened = openedAt_.find(step.expect);
    const bool openedSincePress = opened != openedAt_.end() && opened->second > pressOpens_;
    if (step.onward && openedSincePress) return true;
    if (openedSincePress || screens.FindOpen(step.expect)) {
        const bool entered = !pending_.count(step.expect);
        if (entered && PressAnswered()) return true;
        if (frame_ - actFrame_ > kOpenWait + kEntranceMax) {
            if (!entered) Fail(step.expect + " opened from " + Label(step) + " and its entrance never ended");
            return true;
        }
        return false;
    }
    if (frame_ - actFrame_ > kOpenWait) {
        Fail(step.expect + " did not open from " + Label(step));
        return true;
    }
    return false;
}

bool Tour::Close(const std::string& screen) {
    auto& screens = app::UIManager::Instance();
    // A tap under way ends first: its press may close the screen.
    if (taps_.busy()) {
        if (!Tap(screen, closeName_, nullptr)) return false;
        actFrame_ = frame_;
    }
    auto go = screens.FindOpen(screen);
    if (!engine::Alive(go)) return true;
    if (actFrame_ < 0) {
        // A player leaves once the screen's entrance is over (some refuse to close before), and
        // once what the screen asked for has been answered.
        if (Moving(*go) && frame_ - stepFrame_ < kEntranceMax) return false;
        if (!AnswersIn()) return false;
        for (const char* name : kCloseButtons) {
            if (auto button = FindButton(*go, name)) {
                closeName_ = name;
                if (Tap(screen, closeName_, button)) actFrame_ = frame_;
                return false;
            }
        }
        actFrame_ = frame_;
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

bool Tour::Tap(const std::string& screen, const std::string& name, const std::shared_ptr<engine::Selectable>& button) {
    return taps_.Press(screen, name, button, ReachFrames(screen, name));
}

long long Tour::ReachFrames(const std::string& screen, const std::string& name) const {
    return expected_.ListsForTour(ExpectedMisses::kTapMiss, screen + " " + name) ? -1 : kReachWait;
}

void Tour::TapMissed(const std::string& screen, const std::string& button, const std::string& topmost) {
    const std::string line = "tap missed " + button + " on " + screen + " (topmost: " + topmost + ")";
    std::fprintf(out_, "tour: %s\n", line.c_str());
    ++tapMisses_;
    tapMissesMet_.insert(screen + " " + button);
    if (expected_.ListsForTour(ExpectedMisses::kTapMiss, screen + " " + button)) {
        ++listedTapMisses_;
        return;
    }
    Fail(line + ", not listed as \"" + std::string(ExpectedMisses::kTourPrefix) + std::string(ExpectedMisses::kTapMiss) + " " +
         screen + " " + button + "\"");
}

void Tour::ReportTapMisses() {
    std::fprintf(out_, "tour: %zu taps missed, %zu of them listed\n", tapMisses_, listedTapMisses_);
}

void Tour::InstallCensus() {
    // The kinds are the protocol's, named by its descriptors: every request a client can send and
    // every notice a server sends. Counting only the callbacks registered during the run would drop,
    // unseen, the handlers of a screen the tour never opens; so every kind is counted, and one that
    // no part of the client builds or handles stands in the expected misses with that reason. The
    // registrations are still noted, to tell the notices that no handler waited for in the run.
    std::vector<std::pair<std::int32_t, std::string>> messages;
    const auto& factory = msg::MsgFactory::Instance();
    for (std::int32_t code = 1; code <= msg::MsgFactory::kMaxCode; ++code) {
        if (const auto* prototype = factory.Prototype(code)) messages.emplace_back(code, prototype->GetDescriptor()->name());
    }
    census_ = std::make_unique<MessageCensus>(MessageCensus::FromMessages(messages),
                                              [this](const std::string& line) { std::fprintf(out_, "%s\n", line.c_str()); });
    // The callbacks registered before the tour was installed.
    const auto& bus = core::EventManager::Instance();
    for (const auto& [code, name] : messages) {
        if (bus.SubscriberCount(code) > 0) census_->Registered(code);
    }
    censusHook_ = std::make_unique<CensusHook>(*census_);
}

std::string Tour::CensusCounts(const MessageCensus::Summary& summary) const {
    return "requests " + std::to_string(summary.requestsMet) + " of " + std::to_string(summary.requests) + " met, notices " +
           std::to_string(summary.noticesMet) + " of " + std::to_string(summary.notices) + " met";
}

bool Tour::ReportCensus(const MessageCensus::Summary& summary) {
    if (!summary.unsent.empty()) std::fprintf(out_, "tour: requests never sent: %s\n", Join(summary.unsent).c_str());
    if (!summary.unanswered.empty()) {
        std::fprintf(out_, "tour: requests sent and never answered: %s\n", Join(summary.unanswered).c_str());
    }
    if (!summary.unhandled.empty()) {
        std::fprintf(out_, "tour: requests answered and never handled: %s\n", Join(summary.unhandled).c_str());
    }
    if (!summary.unmetNotices.empty()) {
        std::fprintf(out_, "tour: notices never handled (%zu of them with no callback registered in the run): %s\n",
                     summary.unmetWithoutCallback, Join(summary.unmetNotices).c_str());
    }
    // Each kind never met, by the line that lists it; the unlisted ones are printed ready to paste.
    const std::pair<std::string_view, const std::vector<std::string>*> groups[] = {
        {ExpectedMisses::kUnmetRequest, &summary.unsent},
        {ExpectedMisses::kUnansweredRequest, &summary.unanswered},
        {ExpectedMisses::kUnhandledAnswer, &summary.unhandled},
        {ExpectedMisses::kUnmetNotice, &summary.unmetNotices},
    };
    std::vector<std::string> unlisted;
    for (const auto& [kind, names] : groups) {
        for (const auto& name : *names) {
            if (!expected_.ListsForTour(kind, name)) unlisted.push_back(std::string(kind) + " " + name);
        }
    }
    if (!unlisted.empty()) {
        std::fprintf(out_, "tour: %zu kinds never met and not listed:\n", unlisted.size());
        for (const auto& line : unlisted) std::fprintf(out_, "  %s%s\n", std::string(ExpectedMisses::kTourPrefix).c_str(), line.c_str());
    }
    return unlisted.empty();
}

bool Tour::ReportStale(const std::vector<std::string>& never, const MessageCensus::Summary& census) {
    // Every tour line this run met, as the list writes it; a listed one not among them is stale.
    std::vector<std::string> met;
    const auto add = [&met](std::string_view kind, const std::string& name) {
        met.push_back(std::string(ExpectedMisses::kTourPrefix).append(kind).append(" ").append(name));
    };
    for (const auto& name : never) add(ExpectedMisses::kUnopenedScreen, name);
    for (const auto& name : tapMissesMet_) add(ExpectedMisses::kTapMiss, name);
    for (const auto& breach : layoutBreaches_) add(kLayoutKind, breach);
    for (const auto& name : census.unsent) add(ExpectedMisses::kUnmetRequest, name);
    for (const auto& name : census.unanswered) add(ExpectedMisses::kUnansweredRequest, name);
    for (const auto& name : census.unhandled) add(ExpectedMisses::kUnhandledAnswer, name);
    for (const auto& name : census.unmetNotices) add(ExpectedMisses::kUnmetNotice, name);
    for (std::size_t k = 0; k < engine::Misses::kKinds; ++k) {
        const auto kind = static_cast<engine::MissKind>(k);
        for (const auto& name : engine::Misses::FirstNames(kind)) add(engine::Misses::KindName(kind), name);
        // Past the names kept, a listed name may have been met unseen: none of the kind is stale.
        if (engine::Misses::FirstNames(kind).size() >= engine::Misses::kNamesKept) {
            for (const auto& name : expected_.TourLines(engine::Misses::KindName(kind))) add(engine::Misses::KindName(kind), name);
        }
    }
    const auto stale = expected_.Compare(met, ExpectedMisses::IsTourLine).stale;
    // As the content check prints its own: the line to delete.
    for (const auto& line : stale) std::fprintf(out_, "tour: stale expected miss: %s\n", line.c_str());
    if (!stale.empty()) std::fprintf(out_, "tour: %zu listed misses no longer occur: delete their lines\n", stale.size());
    return stale.empty();
}

std::string Tour::StoppedWhile() const {
    if (step_ >= steps_.size()) return {};
    return "stopped while waiting for " + Label(steps_[step_]) + " (step " + std::to_string(step_ + 1) + " of " +
           std::to_string(steps_.size()) + ")";
}

int Tour::Finish() {
    failedBy_.clear();
    // Stopped from outside (a signal, a frame count) before the road's end: the step it was on.
    if (!done_ && step_ < steps_.size()) Fail(StoppedWhile());
    if (writer_) {
        if (const std::size_t failed = writer_->Finish(); failed != 0) {
            std::fprintf(out_, "tour: %zu pictures not written\n", failed);
            failedBy_.push_back(std::to_string(failed) + (failed == 1 ? " picture" : " pictures") + " not written");
        }
    }
    std::size_t viaOpener = 0, byName = 0;
    for (const auto& [name, seen] : seen_) (seen.byName ? byName : viaOpener)++;
    app::UIManager::Instance().SetOpenListener(nullptr);
    std::vector<std::string> never, unlisted;
    for (const auto& name : TableScreens()) {
        if (seen_.count(name) || !options_.part.empty()) continue;
        never.push_back(name);
        if (!expected_.ListsForTour(ExpectedMisses::kUnopenedScreen, name)) unlisted.push_back(name);
    }
    censusHook_.reset();
    ReportWidthCounts();
    std::fprintf(out_, "tour: the whole layout rule checked %zu screen states after the steps, of %zu screens\n", restingChecks_,
                 restingScreens_.size());
    const auto census = census_ ? census_->Summarise() : MessageCensus::Summary{};
    std::fprintf(out_, "tour: %zu screens from openers, %zu by name, %zu never opened%s%s%s; %s, %s %zu; %s\n", viaOpener, byName,
                 never.size(), never.empty() ? "" : " (", Join(never).c_str(), never.empty() ? "" : ")",
                 engine::Misses::Report().c_str(), kLayoutKind, layoutBreaches_.size(), CensusCounts(census).c_str());
    if (!unlisted.empty()) {
        std::fprintf(out_, "tour: not opened and not listed: %s\n", Join(unlisted).c_str());
        failedBy_.push_back(std::to_string(unlisted.size()) + (unlisted.size() == 1 ? " screen" : " screens") + " not opened and not listed");
    }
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
            std::fprintf(out_, "tour: %s misses not listed: %s\n", engine::Misses::KindName(kind), Join(bad).c_str());
            failedBy_.push_back(std::string(engine::Misses::KindName(kind)) + " misses not listed");
        }
    }
    // Each layout breach is listed whole ("tour layout UIMain mA overlaps mB").
    std::vector<std::string> unlistedLayout;
    for (const auto& breach : layoutBreaches_) {
        if (!expected_.ListsForTour(kLayoutKind, breach)) unlistedLayout.push_back(breach);
    }
    if (!unlistedLayout.empty()) {
        failedBy_.push_back(std::to_string(unlistedLayout.size()) + " layout " + (unlistedLayout.size() == 1 ? "miss" : "misses") +
                            " not listed");
        std::fprintf(out_, "tour: %zu layout misses not listed:\n", unlistedLayout.size());
        for (const auto& breach : unlistedLayout) std::fprintf(out_, "  tour %s %s\n", kLayoutKind, breach.c_str());
    }
    ReportTapMisses();
    if (options_.part.empty() && !ReportStale(never, census)) failedBy_.push_back("stale expected misses");
    // A short road meets only its own few kinds: the whole tour is what must meet them all.
    if (options_.part.empty() && !ReportCensus(census)) failedBy_.push_back("message kinds never met and not listed");
    // A failed step is a road a player could not take, whatever the screens it still reached.
    if (!failures_.empty()) {
        std::fprintf(out_, "tour: %zu steps failed\n", failures_.size());
        failedBy_.push_back(std::to_string(failures_.size()) + (failures_.size() == 1 ? " step" : " steps") + " failed");
    }
    return failedBy_.empty() ? 0 : 1;
}

}  // namespace client
