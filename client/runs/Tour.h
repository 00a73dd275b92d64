#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/runs/ArenaRun.h"
#include "client/runs/MapRun.h"
#include "client/runs/TextLanguages.h"
#include "client/runs/support/ExpectedMisses.h"
#include "client/runs/support/LayoutCheck.h"
#include "client/runs/support/LayoutSnapshot.h"
#include "client/runs/support/MessageCensus.h"
#include "client/runs/support/Tapper.h"
#include "client/runs/support/TipLog.h"

namespace engine {
class Button;
class Selectable;
class GameObject;
}

namespace client {

// The run's tour of the game as a player meets it: it signs in by the login screen's buttons
// (opening the server choice on the way), fights on the map (MapRun), closes the battle result,
// presses the HUD's feature buttons and the buttons of the screens they open, visits the capital
// (its services, the city screen and its chat, the reconnect after the connection drops), plays
// one arena duel from the HUD's arena button (ArenaRun, which also steers the troop), walks up to
// an NPC troop with the stick and talks to it, and opens the screens no control opens by name at
// the end. Every screen is printed once, as
// "tour: NAME via OPENER" (or "by name"), and the end prints one summary line with the screens of
// Table_Ui never opened and the misses counted. A screen's first opening is left alone until its
// entrance has finished; with a snapshot folder its layout is then written as NAME.svg.
//
// Every button is pressed as a player presses it: by a tap at its centre on screen through the
// engine's input (Tapper), once it has come to rest and, for a few seconds at most, once nothing
// lies on top of it. A tap that does not reach its button is printed as
// "tour: tap missed BUTTON on SCREEN (topmost: ELEMENT)"; unless the expected misses list it as
// "tour tap-miss SCREEN BUTTON" it fails the step (a listed miss is not tapped at all while
// something lies on top, as that tap would press the other control). Either way the button is then
// pressed directly, so that the tour goes on. The map's play and the duel tap their buttons the same way.
//
// Each step waits for the state it needs and for what its press brings (a screen, a page, a
// control shown), each within its time limit, never for a number of frames. A press waits for the
// answers to the requests sent before it, so that an answer that comes late does not undo what the
// press chose; and what a press brought counts once the requests sent since it are answered too.
// A request unanswered for kAnswerWait is given up ("tour: no answer to X within 5 s, not waited
// for", once a kind). A passing tip that a step waits for counts when it showed since the last
// press began (TipLog), so that one that came and went while an earlier wait still counted is met.
//
// It also counts the game server's traffic by kind (MessageCensus): each request kind is printed
// once its answer first comes back ("tour: sent ShopBuyReq, answered"), each notice kind the first
// time a handler takes it ("tour: notice CityOwnerNtf handled"), and the summary line adds the kinds
// met of the protocol's ("requests M of N met, notices M of N met") and names those never met.
//
// The exit code is 0 when every Table_Ui screen was opened or is listed as unopened in the expected
// misses, every miss counted and every message kind never met is listed there, and (for the whole
// tour) every tour line listed there still occurs; 1 otherwise.
class Tour {
public:
    struct Options {
        std::string expectedMisses;          // the list's path; empty: nothing is allowed
        std::filesystem::path snapshotDir;   // empty: no pictures
        // A short road of one state a player meets instead of the whole tour (empty: the tour);
        // its end holds only its own steps and misses, not the screens left unopened.
        std::string part;
    };

    Tour(std::FILE* out, Options options);
    ~Tour();
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    // Reads the list, prepares the picture folder and installs the map's play; false with the
    // reason when either cannot be used.
    bool Install(std::string* error);
    // Once per frame, after the frame.
    void AfterFrame();
    bool Done() const { return done_; }
    // The step the tour is on (from 0; the count of steps once past the last), and what stopping
    // there would be told as ("stopped while waiting for ... (step N of M)"; empty past the last).
    std::size_t StepIndex() const { return step_; }
    std::string StoppedWhile() const;
    // Prints the summary; the exit code.
    int Finish();
    // After Finish: what failed the tour ("3 steps failed", "2 layout misses not listed", ...);
    // empty when it passed.
    const std::vector<std::string>& FailedBy() const { return failedBy_; }

private:
    enum class Kind { WaitMap, Fight, Press, Close, Wait, Arena, ByName, Type };
    struct Step {
        Kind kind = Kind::WaitMap;
        std::string screen;  // Press: the screen holding the button; Close, ByName: the screen
        std::string button;  // Press: the button's object name
        std::string expect;  // Press: the screen it opens
        bool ensure = false; // Press: nothing to do while `expect` is open already
        // Press: the button is pressed once this holds (none: at once); Wait: the step ends then.
        std::function<bool()> ready = nullptr;
        std::string what;    // Wait: what it waits for; Type: the text typed
        std::string label;   // what the step's screens are printed as opened by (empty: from its kind)
        long long wait = 0;  // Wait: frames before it fails (0: the usual)
        std::function<std::string()> seen = nullptr;  // Wait: what it saw instead, told when it fails
        std::int32_t data = 0;  // ByName: the integer handed to the screen's OnShow
        std::function<std::int64_t()> dataOf = nullptr;  // ByName: else the id taken as it opens
        bool onward = false;    // Press: done as soon as `expect` opens (the game goes on by itself)
        // Press without a screen to open: what the press brings, the step's end (none: the press
        // itself, for a step that a wait for the same follows).
        std::function<bool()> brings = nullptr;
        // Press: finds the button where its name alone does not (a list's cell picked by what it
        // shows); none: by `button`, the name or path below the screen.
        std::function<std::shared_ptr<engine::Selectable>()> find = nullptr;
    };
    struct Seen {
        std::string via;
        bool byName = false;
    };
    struct Pending {
        std::weak_ptr<engine::GameObject> go;
        long long openedFrame = 0;
    };

    static Step Make(Kind kind, std::string screen = {}, std::string button = {}, std::string expect = {});
    void BuildSteps();
    // The sign-in road as a player presses it: the server choice, then the start button.
    void BuildSignInSteps();
    // The capital's visit: the teleport, the city page's services, the city screen and its chat,
    // and the connection that drops on leaving the city.
    void BuildCitySteps();
    // The kingdom's pushed notices, met right after the kingdom screen first asks for its wars.
    void BuildKingdomNoticeSteps();
    // The features' sub-pages and list cells, the family screen's own buttons, the HUD's GM and auto
    // battle buttons, and the screens no control opens (by name, at the end).
    void BuildFeatureSteps();
    // The actions of each side of the game pressed to their answers, and the notices a live
    // server sends and the states a player meets, met where a player meets them; each side in a file of its own.
    void BuildMarketHeroActions();    // TourMarketHeroes.cpp
    void BuildTroopMailActions();     // TourTroopsMail.cpp
    void BuildTaskMapArenaActions();  // TourTasksMap.cpp
    void BuildNoticeSteps();          // TourNotices.cpp
    void BuildStateSteps();           // TourStates.cpp
    // The market's and the heroes' actions, each group where its screen opens (TourMarketHeroes.cpp).
    void BuildRecruitActions();      // the draws and the offer refresh, on the HUD's recruitment screen
    void BuildTaskOrderActions();    // the city's task orders: a delivery and the requirement check
    void BuildForgeActions();        // an order filled in the forge's pop-up, forged, its phases and reward
    void BuildQuickEquipActions();   // the HUD's offer of the forged piece, taken
    void BuildShopActions();         // the market: a purchase, a refused one and a sale
    // TourTroopsMail.cpp: the troops', the mail's and the family's actions, each group opened from
    // the HUD or the family screen and left as it was found.
    void PushTroopActions();
    // The troop screen's places and detail button, and its slots: an extra troop made, edited, dismissed.
    void PushTroopSlotActions();
    void PushMailActions();
    void PushFamilyActions();
    void PushBagSale();  // the bag's detail panel sells a piece of equipment
    void PushItemActions();
    // The reward pop-up left with a tap on its background once it takes touches.
    void PushRewardLeave();
    // TourNotices.cpp: the kingdom's pushes once it is joined, the logout at the very end, and the
    // GM command that makes the server push the notices named by its word.
    void BuildKingdomPushSteps();
    void BuildLogoutSteps();
    void BuildGmConsoleSteps();  // TourGm.cpp: the GM console's lists, fields and test tools
    void PushGmNotices(const std::string& word, std::function<bool()> brings);
    std::size_t noticeFogBefore_ = 0;  // the clear fog cells before the kingdom's cities came
    // TourTasksMap.cpp: the HUD chapter panel's goto to the capital (before the capital's visit),
    // the kingdom screen's territory tab (while it is open the first time), and the second
    // chapter's button guide into the arena lobby with its reward claim (after the feature steps);
    // BuildTaskMapArenaActions follows the NPC's accepted task with its hand-in and the pick-ups.
    void BuildChapterGotoSteps();
    void BuildTerritorySteps();
    // The first talk with the NPC, while another NPC's task of its kind is under way: asked what it
    // needs, the NPC says so and offers its task again.
    void BuildSameKindTaskSteps();
    void BuildChapterGuideSteps();
    // TourGuide.cpp: the short road of the guide's hand over the HUD met after the lobby is left,
    // tapped where it points; the chapter panel's title buttons; and, some frames after every
    // screen a Close step closed, a full-screen cover over the HUD that offers no way on fails that step.
    void BuildGuideLockRoad();
    // The guide's stage that the server's progress alone reaches, each kind of step in turn.
    void BuildGuideStepsRoad();
    void BuildGuideLockSteps();
    void BuildChapterPanelTitleSteps();
    void CoverCheckAfterClose(const std::string& closed);
    void CoverCheckDue();
    std::pair<std::string, long long> coverCheck_;  // the screen closed, the frame its check is due
    std::vector<std::weak_ptr<engine::GameObject>> coverLeft_;  // the screens open when it closed
    // TourHudMap.cpp: the airdrop tip's trace button and its flight (while the map's notices show
    // the tip), and at the capital the goto panel folded and the HUD's leave button.
    void BuildAirdropTraceSteps();
    void BuildHudLeaveSteps();
    void PushGotoFold();  // the goto panel's fold button, its teleport buttons folded away
    // The task list's trace of the captive task (TourHudMap.cpp).
    void BuildTaskTraceSteps();
    // Pushes the stick toward the pick-up until the HUD offers it, then lets go; true once its
    // card stands open.
    bool WalkUpToPickUp(std::int64_t id);
    bool pickStick_ = false;
    // TourStates.cpp: the short roads of the states a player meets (--tour-part); false for an
    // unknown name. The text checks they print, and the settings screen's language choice.
    bool BuildStateRoad(const std::string& part);
    // One short road each; BuildStateRoad picks one by its name.
    void BuildTokenRefreshRoad();
    void BuildEventListRoad();
    void BuildEventListReadRoad();
    void BuildDefeatRoad();
    void BuildRefusedRoad();
    void BuildSigninRefusedRoad();
    void BuildEventUploadRoad();
    void BuildLateAnswerRoad();
    // TourHurried.cpp: the road of a hurried player, and the checks after each of its steps.
    void BuildHurriedRoad();
    void PushHurriedCheck(std::string after, std::vector<std::string> asked);
    void PushDoubleTap(std::string screen, std::string button);
    void PushHurriedClose(std::string screen);
    void PushGuideCoveredSteps();
    struct HurriedState;
    std::shared_ptr<HurriedState> hurried_;
    void BuildSettingsRoad();
    void BuildSettingsReadRoad();
    void BuildSettingsUnreadableRoad();
    void BuildArenaGuideRoad();
    void PushToSettings();
    void PushSteerOffStickHint();
    void PushLanguage(std::int32_t language, const char* name);
    void PushSettingsRead(std::int32_t language);
    std::map<std::int32_t, std::string> settingsTitles_;  // the settings screen's title in each language met
    // After a language is saved: the HUD read in it (no text left in another language, its layout
    // checked) and the screens the HUD opens opened, checked and closed again in it.
    void PushLanguageScreens(std::int32_t language);
    void PushChecked(const std::string& screen);
    std::string languageTag_;  // " in French" while the tour plays in another language than English
    // TourCoverage.cpp: the parts a player reaches that the other steps pass by (a captive of the
    // own troop, the kingdom screen's locked buttons and member tab, the task list's and the mail
    // screen's tabs), after the kingdom's pushes.
    void BuildCoverageSteps();
    bool troopLookNoted_ = false;  // the captive's picture of the troop printed where it differed

    void PushPress(std::string screen, std::string button, std::string expect);
    void PushClose(std::string screen);
    // A step that ends once `ready` holds, noting `what` as never come after the open wait.
    void PushWait(std::string what, std::function<bool()> ready);
    void PushFamily();
    void OnOpened(const std::string& name, const std::shared_ptr<engine::GameObject>& go);
    void Snapshots(bool force);
    // Prints and counts a screen's layout breaches, each line once.
    void Report(std::vector<std::string> breaches);
    // The rules of a text's size in each language (TextLanguages), on the screen as it stands: at
    // each rest and after each step, for every screen open then, so that each state the tour gives
    // a screen is measured. `name` is the screen's (UIPolicy).
    void CheckWidths(const engine::GameObject& screen, const std::string& name);
    // After each step, every screen open: the size rules in each language, and on the whole tour
    // the whole layout rule too on each one at rest, so that a page, tab or panel that opens
    // inside a screen is checked whole as the step left it.
    void CheckOpenScreens();
    // Whether a screen that opened since `name` did (a pop-up come in over it by itself, as a
    // notice's) is still in its first entrance: until it stands still, what lies over `name` is not
    // yet what a player meets (a pop-up's window grows from nothing over its shade), and the whole
    // layout rule waits for a later step.
    bool EnteringOver(const std::string& name) const;
    // How often it ran the whole layout rule, and on which screens ("UIMain in French" apart): the
    // tour's road holds a floor on them, so that a rule that stops running shows.
    std::size_t restingChecks_ = 0;
    std::set<std::string> restingScreens_;
    std::map<std::string, long long> openedFrame_;  // the frame each screen last opened
    void ReportWidthCounts();
    std::unique_ptr<TextLanguages> languages_;
    std::map<std::string, std::vector<LayoutCheck::WidthLanguage>> widths_;  // per screen, per language
    std::set<std::string> reported_;  // the layout lines reported
    bool RunStep(const Step& step);
    bool Press(const Step& step);
    // Whether the requests sent before the press about to be made are answered (or given up): the
    // first call of a step marks them, so that requests sent later do not hold the press up.
    bool AnswersIn();
    // Whether the requests sent since the press began are answered (or given up).
    bool PressAnswered() const;
    // Gives up on the requests waiting longer than kAnswerWait, printing each kind once.
    void GiveUpAnswers();
    std::optional<std::uint64_t> answerMark_;  // the requests the coming press waits for
    std::uint64_t pressMark_ = 0;              // the requests sent before the press began
    // The passing tips seen (TourKit's LookAtTips, each frame), marked as each press begins: a tip
    // waited for counts when it showed since the press that asked for it, though gone by now.
    TipLog tips_;
    std::set<std::string> givenUp_;            // the kinds whose answer was given up
    bool Close(const std::string& screen);
    // Taps the button (the first call starts the tap, the next ones follow it); true once the press
    // is over: tapped, or missed and then pressed directly.
    bool Tap(const std::string& screen, const std::string& name, const std::shared_ptr<engine::Selectable>& button);
    // How long a tap waits for nothing to lie on its button; a listed miss is not waited for, nor
    // tapped while something lies on top (the stray tap would press that instead).
    long long ReachFrames(const std::string& screen, const std::string& name) const;
    // A tap that did not reach its button: printed, and a failed step unless the list has it.
    void TapMissed(const std::string& screen, const std::string& button, const std::string& topmost);
    // The tap misses met, and the listed ones that were not.
    void ReportTapMisses();
    // Pushes the stick toward the nearest other troop on the map and holds it until the HUD's
    // context button offers to talk to that troop; true then, with the stick let go.
    bool WalkUpToNpc();
    void Fail(const std::string& why);
    std::string Label(const Step& step) const;

    std::FILE* out_;
    Options options_;
    ExpectedMisses expected_;
    std::unique_ptr<SnapshotWriter> writer_;
    MapRun mapRun_;
    ArenaRun arenaRun_;
    bool arenaInstalled_ = false;
    // Installs the arena run once, its missed taps failing the tour; hunting: it seeks the rivals out.
    // Returns whether this call installed it.
    bool InstallArenaRun(bool hunting);
    bool talkStick_ = false;  // the stick is held toward a troop to talk to

    std::vector<Step> steps_;
    std::size_t step_ = 0;
    long long frame_ = 0;
    long long stepFrame_ = 0;  // the frame the current step began
    long long actFrame_ = -1;  // the frame the current step acted (pressed, asked), -1: not yet
    bool done_ = false;
    std::vector<std::string> failures_;
    std::vector<std::string> failedBy_;

    TapPresses taps_;
    std::string closeName_;                // the close button a Close step taps
    std::set<std::string> tapMissesMet_;   // "SCREEN BUTTON"
    std::size_t tapMisses_ = 0, listedTapMisses_ = 0;

    std::map<std::string, Seen> seen_;        // every screen opened, with its first opener
    // Screens opened so far, and the count at each screen's last opening: a press counts a screen
    // opened after its tap began (pressOpens_), in whatever frame.
    long long opens_ = 0;
    long long pressOpens_ = 0;
    std::map<std::string, long long> openedAt_;
    std::map<std::string, Pending> pending_;  // screens first opened whose entrance (and picture) is not over
    std::set<std::string> pictured_;          // screens whose entrance was waited for (and pictured)
    struct Unsettled {
        std::string picture;
        std::vector<std::string> breaches;
    };
    // Screens open but not yet still, as they last stood: what a screen that closes before its
    // entrance is over in every opening is pictured and checked by.
    std::map<std::string, Unsettled> unsettled_;
    std::vector<std::string> layoutBreaches_;  // "SCREEN ..." as the layout check found them

    // The census of the requests sent and the notices handled (client/runs/support/MessageCensus.h),
    // fed by the network manager's observer from Install on; Tour.cpp.
    struct CensusHook;
    std::unique_ptr<MessageCensus> census_;
    std::unique_ptr<CensusHook> censusHook_;
    void InstallCensus();
    // The counts for the summary line ("requests M of N met, notices M of N met").
    std::string CensusCounts(const MessageCensus::Summary& summary) const;
    // Prints the kinds never met; false when one is not listed in the expected misses.
    bool ReportCensus(const MessageCensus::Summary& summary);
    // Prints each of the tour's listed lines that the whole tour no longer meets (a screen listed
    // as unopened that opened, a tap miss, layout breach, census kind or run-time miss gone) as
    // "tour: stale expected miss: LINE"; false when there is one. `never`: the screens never opened.
    bool ReportStale(const std::vector<std::string>& never, const MessageCensus::Summary& census);
};

}  // namespace client
