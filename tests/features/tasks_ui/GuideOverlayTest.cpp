/*
 * Tests the new-player guide overlay, UIGuide, together with GuideInstance, which holds the
 * current guide step. A test adds table rows, loads them with UseStep, brings the overlay up
 * through PlayHand or OpenOverlay, then advances frames or seconds and checks what is shown and
 * what was sent. PlayHand goes through GuideInstance as a real hand step does, while OpenOverlay
 * opens the screen directly. A null from Overlay means the guide screen has closed, and Finished
 * counts the finish requests that reached the fake server. Rows have to be added before UsePack
 * and Init run, so extra paths, dialogues and chapter rows come ahead of UseStep.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/time/TimeInstance.h"
#include "app/ui/ScreensWithoutRow.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/player.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Guide.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/features/tasks_ui/TasksUiFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::GuideInstance;
using features::tasks::UIGuide;
using engine::Vector3;
using Code = msg::MsgCode;

constexpr std::int32_t kControlPath = 7;  // names "GuideTarget"
// The path is present in the table but resolves to nothing, which differs from kNoRowPath, where
// the lookup fails one stage earlier. Both cases must end the same way.
constexpr std::int32_t kMissingPath = 8;  // names an object that is not there
constexpr std::int32_t kNoRowPath = 9;    // has no row
constexpr std::int32_t kHudPath = 10;     // names a button on a screen-space canvas

// Shared setup for the overlay tests: the path rows, a plain target object, and helpers that load
// a step, show the overlay and count finish requests.
class GuideOverlayTest : public tasksui::TasksUiFixture {
protected:
    // Only path rows and text keys are prepared here. No guide step exists until a test calls
    // UseStep, so a test can still add its own rows first.
    void SetUp() override {
        TasksUiFixture::SetUp();
        GuideInstance::InstallHooks();
        AddPath(kControlPath, "GuideTarget");
        AddPath(kMissingPath, "NoSuchControl");
        AddPath(kHudPath, "Hud/Bag");
        Keys({"title_a", "title_b", "new_player_txt_01"});
        // The target has a position but no canvas, image or button, so it serves tests that only
        // need a place to point at. Tests that hit-test or press a guided control use HudWithBag,
        // a screen template or the overlay's own buttons instead.
        target = engine::GameObject::Create("GuideTarget");
        target->AddComponent<engine::RectTransform>();
        target->transform()->SetPosition(Vector3(300.0f, 200.0f, 0.0f));
    }
    // Maps a control id to the object path that a step's sign_com refers to. Call it before
    // UseStep, because UsePack runs there.
    void AddPath(std::int32_t id, const std::string& path) {
        ExcelToProtobuf::Guide_button_path row;
        row.set_id(id);
        row.set_path(path);
        row.set_wait_time(0.5f);
        AddRow("Table_Guide_button_path", tables_test::Entry(id, row));
    }
    // One step of group 1, current through Const 23.
    ExcelToProtobuf::Guide Step1(std::int32_t id, std::int32_t control, float delay) {
        // The control argument is an id from the path table, not an object, so a step may point at
        // something that does not exist. The delay is in seconds and postpones the finish of the
        // step: with 1.0 a finish is expected about a second after the step's end is triggered.
        ExcelToProtobuf::Guide row;
        row.set_id(id);
        row.set_group(1);
        row.set_stage(1);
        row.set_order(1);
        row.set_sign_com(control);
        row.set_delay(delay);
        row.set_sign_spd(1.0f);
        return row;
    }
    // Makes the row the current step. The id travels through Const 23 as a float, which holds ids
    // of this size, such as 10502, exactly. Init comes last because it has to find the constant
    // and the guide row already in the pack.
    void UseStep(const ExcelToProtobuf::Guide& row) {
        AddConst(23, "first_guide", static_cast<float>(row.id()));
        AddRow("Table_Guide", tables_test::Entry(row.id(), row));
        UsePack();
        GuideInstance::Instance().Init();
    }
    // Looks the screen up anew on every call instead of keeping a pointer, so a closed overlay
    // shows up as null.
    std::shared_ptr<UIGuide> Overlay() {
        auto go = app::UIManager::Instance().FindOpen(UIGuide::kName);
        return go ? go->GetComponent<UIGuide>() : nullptr;
    }
    // Plays the current hand step and lets its overlay come in.
    std::shared_ptr<UIGuide> PlayHand() {
        auto& guide = GuideInstance::Instance();
        // The short circuit matters: DoNewPlayerGuide is called only if the step is a hand step,
        // so a wrong row fails here without starting the step.
        const bool hand = guide.IsHandMove() && guide.DoNewPlayerGuide();
        EXPECT_TRUE(hand) << "the current step is no hand step";
        if (!hand) return nullptr;
        guide.HandMove();
        // Half a second gives the overlay time to open and fade in before a test hit-tests it or
        // reads alpha values.
        Seconds(0.5f);
        return Overlay();
    }
    // Opens the overlay without DoNewPlayerGuide or HandMove. Tests that expect a finish request
    // from such an overlay call DoNewPlayerGuide themselves beforehand. ShowGuide has already run
    // once on the returned overlay.
    std::shared_ptr<UIGuide> OpenOverlay() {
        auto go = Open(UIGuide::kName);
        auto g = go ? go->GetComponent<UIGuide>() : nullptr;
        EXPECT_NE(g, nullptr);
        if (g) g->ShowGuide();
        return g;
    }
    // Counts every finish request since the test began, so a step reported twice gives 2 and fails
    // a check for 1.
    std::size_t Finished() const {
        return server->SentOf<msg::player::FinishGuideReq>(Code::Msg_Player_FinishGuideReq).size();
    }
    // A full-screen HUD with one bag button 400 right of and 300 below its centre.
    static std::pair<std::shared_ptr<engine::GameObject>, std::shared_ptr<engine::GameObject>> HudWithBag() {
        // The names and the parenting together form the path "Hud/Bag" stored under kHudPath, so
        // renaming either object breaks the lookup. On a 1920 by 1080 screen the centre is (960,
        // 540), which puts the bag at (1360, 240) and lets it span 1310 to 1410 across and 190 to
        // 290 up.
        auto hud = engine::GameObject::Create("Hud");
        hud->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1920.0f, 1080.0f));
        hud->AddComponent<engine::Canvas>();
        auto bag = engine::GameObject::Create("Bag");
        bag->transform()->SetParent(hud->transform());
        bag->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(100.0f, 100.0f));
        // Set after the parenting, so the offset is measured from the HUD.
        bag->transform()->SetLocalPosition(Vector3(400.0f, -300.0f, 0.0f));
        bag->AddComponent<engine::Image>();
        bag->AddComponent<engine::Button>();
        return {hud, bag};
    }
    // Kept as a member so that tests can read back where the guide has moved it.
    std::shared_ptr<engine::GameObject> target;
};

class MissingControlTest : public GuideOverlayTest, public ::testing::WithParamInterface<std::int32_t> {};

// The row names an absent control, or there is no row for the id.
INSTANTIATE_TEST_SUITE_P(Paths, MissingControlTest, ::testing::Values(kMissingPath, kNoRowPath));

// Closing and finishing are separate here: the overlay is gone within two frames, while the finish
// request still waits for the row's delay of 1.0 s. The checks at about 0.7 s and 1.3 s bracket
// that moment.
TEST_P(MissingControlTest, AHandStepWithoutItsControlClosesAtOnceAndFinishesAfterItsDelay) {
    UseStep(Step1(11, GetParam(), 1.0f));
    auto& guide = GuideInstance::Instance();
    ASSERT_TRUE(guide.IsHandMove() && guide.DoNewPlayerGuide());
    guide.HandMove();
    Step(2);
    EXPECT_EQ(Overlay(), nullptr);
    // The flag is already down although the step has not been reported yet, so it cannot be used
    // to tell whether a step is finished.
    EXPECT_FALSE(guide.GuideUIMoveTip);
    EXPECT_EQ(Finished(), 0u);
    Seconds(0.7f);
    EXPECT_EQ(Finished(), 0u);
    Seconds(0.6f);
    EXPECT_EQ(Finished(), 1u);
}

// The guided control on a canvas below the overlay: a tap where the hand points reaches it through
// the dark layer, its press ends the hand step, and elsewhere the layer takes the touch; a step
// without Black leaves the layer transparent, and then it takes no touch at all.
class TapThroughTest : public GuideOverlayTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Black, TapThroughTest, ::testing::Bool());

// Runs once with the dark layer and once without it. The bag must win the hit test in both runs;
// only the result away from the bag differs.
TEST_P(TapThroughTest, ATapWhereTheHandPointsPressesTheControlThroughTheLayer) {
    const bool black = GetParam();
    auto [hud, bag] = HudWithBag();
    auto button = bag->GetComponent<engine::Button>();
    // The first point is (1360, 240), the middle of the bag. The second, (200, 900), lies far
    // outside it, so only a full-screen layer can be hit there.
    const engine::Vector2 onBag(960.0f + 400.0f, 540.0f - 300.0f), elsewhere(200.0f, 900.0f);

    auto row = Step1(11, kHudPath, 0.0f);
    row.set_black(black);
    UseStep(row);
    auto g = PlayHand();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GuidedControl(), bag);
    EXPECT_EQ(engine::UIInput::At(onBag).target, button) << "the layer or the hand takes the tap on the guided control";
    auto top = engine::UIHitTest::Topmost(elsewhere);
    const bool layer = top && top->gameObject() == g->mBlack->gameObject();
    EXPECT_EQ(layer, black) << "a transparent layer takes touches, or a dark one lets them through";
    // Click acts on the button directly and does no hit testing, which is why the hit test above
    // has to prove separately that a real tap would arrive here.
    button->Click();
    // The row's delay is 0, so two frames are enough for both the close and the finish request.
    Step(2);
    EXPECT_EQ(Overlay(), nullptr) << "the press where the hand points left the step open";
    EXPECT_EQ(Finished(), 1u);
    // With the overlay gone, a press reports nothing more.
    button->Click();
    Step(2);
    EXPECT_EQ(Finished(), 1u);
}

// Another screen over the guided control (the arena lobby over the HUD's bag button): the hand
// and the title fade out while it lies there and come back when it goes; a control destroyed
// meanwhile is no longer judged and touches nothing freed.
TEST_F(GuideOverlayTest, TheHandAndTitleHideWhileAnotherScreenCoversTheirControl) {
    auto [hud, bag] = HudWithBag();
    const auto cover = [] {
        auto lobby = engine::GameObject::Create("Lobby");
        lobby->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1920.0f, 1080.0f));
        // A sorting order above the HUD canvas, which keeps its default, places the lobby over the
        // bag. The full-size image added next gives it a surface that covers the control.
        lobby->AddComponent<engine::Canvas>()->SetSortingOrder(5);
        lobby->AddComponent<engine::Image>();
        return lobby;
    };
    UseStep(Step1(11, kHudPath, 0.0f));
    auto g = PlayHand();
    ASSERT_NE(g, nullptr);
    // The title lasts 60 s so that its own timer cannot hide it while the test compares its alpha
    // with that of the hand.
    g->ShowTitle("title_a", 60.0f, Vector3(), engine::Vector2(), false);
    // A part without a CanvasGroup counts as fully visible, since nothing dims it.
    const auto alpha = [](const std::shared_ptr<engine::RectTransform>& part) {
        auto group = part ? part->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
        return group ? group->alpha() : 1.0f;
    };
    // Reads both alphas at once, so a check fails if the hand and the title do not fade together.
    const auto seen = [&] { return std::pair{alpha(g->mHandPoint), alpha(g->mTitleRoot)}; };
    Step(2);
    EXPECT_FALSE(g->CoverHidesHand());
    EXPECT_EQ(seen(), (std::pair{1.0f, 1.0f}));
    EXPECT_TRUE(g->mHandPoint->gameObject()->activeInHierarchy());

    // A cover that no screen's opening announces is seen within the overlay's recheck.
    const int recheck = UIGuide::kCoverRecheckFrames;
    auto lobby = cover();
    Step(recheck);
    EXPECT_TRUE(g->CoverHidesHand());
    EXPECT_EQ(seen(), (std::pair{0.0f, 0.0f})) << "the hand circles over the screen that covers its control";
    // Destroy removes the object from the scene, and the reset drops the test's own reference, so
    // nothing here keeps the lobby around.
    engine::EngineObject::Destroy(lobby);
    lobby.reset();
    Step(recheck);
    EXPECT_FALSE(g->CoverHidesHand());
    EXPECT_EQ(seen(), (std::pair{1.0f, 1.0f})) << "the hand did not come back with its control in sight";

    // The HUD hidden under a screen: its control is not seen either.
    hud->SetActive(false);
    Step(2);
    EXPECT_TRUE(g->CoverHidesHand());
    hud->SetActive(true);
    Step(2);
    EXPECT_FALSE(g->CoverHidesHand());

    // Covered, then the control destroyed: nothing more to judge, and the overlay steps on safely.
    lobby = cover();
    Step(recheck);
    ASSERT_TRUE(g->CoverHidesHand());
    // The lobby still stands when the bag goes. The hand state returns to uncovered because there
    // is no control left to compare with, not because the view is clear.
    engine::EngineObject::Destroy(bag);
    bag.reset();
    Step(2);
    EXPECT_FALSE(g->CoverHidesHand());
    EXPECT_EQ(seen(), (std::pair{1.0f, 1.0f}));
    // With no control there is no rectangle either, so callers have to check the optional before
    // reading it.
    EXPECT_FALSE(g->GuidedRect().has_value());
    engine::EngineObject::Destroy(lobby);
    engine::EngineObject::Destroy(hud);
    Step(2);
}

// The guided control on a screen the manager opened, and screens of the manager opening and closing
// over it or beside it: the hand follows in the next frame, whichever frame of the overlay's own
// recheck the screen comes in.
TEST_F(GuideOverlayTest, TheHandFollowsAScreenOpeningOrClosingOverItsControlInTheNextFrame) {
    constexpr std::int32_t kBasePath = 14;
    AddPath(kBasePath, "mGuidedBtn");
    // The screens lie on one canvas, as the game's screen root is one.
    hud->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1920.0f, 1080.0f));
    hud->AddComponent<engine::Canvas>();
    const std::string full = R"({"type": "RectTransform", "fields": {"size": [1920, 1080]}})";
    // The root carries no image, so only the button child can be hit on this screen.
    AddTemplate("GuideBase", R"({"name": "GuideBase", "components": [)" + full + R"(, {"type": "UIPanelBinding"}], "children": [
        {"name": "mGuidedBtn", "position": [400, -300, 0], "components": [{"type": "RectTransform", "fields": {"size": [100, 100]}},
         {"type": "Image"}, {"type": "Button"}]}]})");
    // The image sits on the full-size root, so this screen covers the control wherever it lies.
    AddTemplate("GuideCover", R"({"name": "GuideCover", "components": [)" + full + R"(, {"type": "Image"}, {"type": "UIPanelBinding"}]})");
    // A panel in the far corner, away from the control.
    AddTemplate("GuideAside", R"({"name": "GuideAside", "components": [)" + full + R"(, {"type": "UIPanelBinding"}], "children": [
        {"name": "Panel", "position": [-700, 300, 0], "components": [{"type": "RectTransform", "fields": {"size": [300, 200]}},
         {"type": "Image"}]}]})");
    for (const char* name : {"GuideBase", "GuideCover", "GuideAside"}) app::AllowWithoutRow(name);
    RegisterScreens({"GuideBase", "GuideCover", "GuideAside"});
    UseStep(Step1(11, kBasePath, 0.0f));
    auto base = Open("GuideBase");
    ASSERT_NE(base, nullptr);
    auto g = PlayHand();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GuidedControl(), At(base, "mGuidedBtn"));
    Step(2);
    ASSERT_FALSE(g->CoverHidesHand());

    auto& ui = app::UIManager::Instance();
    // Waiting a different number of frames in each pass moves the opening relative to the
    // overlay's periodic recheck. One frame is then allowed after each change, so a hand that
    // relied on the recheck alone would be late in some pass.
    for (int offset = 0; offset < UIGuide::kCoverRecheckFrames; ++offset) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        Step(offset);
        ASSERT_NE(ui.ShowUI("GuideCover"), nullptr);
        Step();
        EXPECT_TRUE(g->CoverHidesHand()) << "the hand stayed a frame over the screen that opened over its control";
        ui.CloseUI("GuideCover");
        Step();
        EXPECT_FALSE(g->CoverHidesHand()) << "the hand stayed away a frame after the screen over its control closed";
        ASSERT_NE(ui.ShowUI("GuideAside"), nullptr);
        Step();
        // Guards against hiding the hand just because some screen opened: the overlay has to
        // compare positions too.
        EXPECT_FALSE(g->CoverHidesHand()) << "the hand hid with only a screen beside its control open";
        ui.CloseUI("GuideAside");
    }
}

TEST_F(GuideOverlayTest, ASwingingHandWaitsUnseenThenGrows) {
    UseStep(Step1(11, kControlPath, 0.0f));
    auto g = OpenOverlay();
    // The arguments are a 30 degree turn, two end points, a swing time and a 4.5 s wait. The
    // checks at 4.4 s and 4.8 s lie on either side of the wait's end.
    g->MoveHand(30.0f, Vector3(0.0f, 0.0f, 0.0f), Vector3(100.0f, 0.0f, 0.0f), 1.0f, 4.5f);
    auto hand = g->mHandPoint->transform();
    Until(4.4);
    EXPECT_EQ(hand->localScale().x, 0.0f);
    // The hand is hidden by a scale of 0 while its object stays active, so activeSelf alone does
    // not tell whether a player sees it.
    EXPECT_TRUE(g->mHandPoint->gameObject()->activeSelf());
    const float x = hand->position().x;
    // The swing may be at any point of its path at this moment, so the test only demands that x
    // stays between the two ends, give or take rounding.
    EXPECT_GE(x, -0.01f);
    EXPECT_LE(x, 100.01f);
    Until(4.8);
    EXPECT_NEAR(hand->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(hand->localEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(GuideOverlayTest, TheCirclingHandLoopsAndEndsWithItsScreen) {
    UseStep(Step1(11, kControlPath, 0.0f));
    auto g = OpenOverlay();
    // One cycle takes 0.2 + 0.35 + 3 + 0.35 = 3.9 s. The fade-in ends at 0.55 s, the circuit at
    // 3.55 s and the fade-out at 3.9 s; the second wait lasts until 4.1 s and the second fade-in
    // until 4.45 s. The times checked below sit close to these edges.
    g->MoveCircle(engine::Vector2(200.0f, 100.0f), 50.0f, 3.0f);
    auto alpha = [&] { return g->mHandImg->color().a; };
    // 0.2 s wait, 0.35 s fade-in, a 3 s circuit, a 0.35 s fade-out, then again.
    Until(0.18);
    EXPECT_EQ(alpha(), 0.0f);
    Until(0.6);
    EXPECT_NEAR(alpha(), 1.0f, 1e-3f);
    Until(2.0);
    EXPECT_NEAR(alpha(), 1.0f, 1e-3f);
    const Vector3 mid = g->mHandPoint->transform()->position();
    // A loose bound that only rules out a hand resting at (200, 100); the exact point on the
    // circle depends on the frame.
    EXPECT_GT(std::abs(mid.x - 200.0f) + std::abs(mid.y - 100.0f), 1.0f);
    Until(3.6);
    EXPECT_LT(alpha(), 1.0f);
    Until(3.92);
    EXPECT_LT(alpha(), 0.05f);
    Until(4.12);
    EXPECT_LT(alpha(), 0.05f);
    Until(4.5);
    EXPECT_GT(alpha(), 0.5f);
    // Holding the image keeps its transform pointer usable as a key after the screen has closed.
    auto hand = g->mHandImg;
    app::UIManager::Instance().CloseUI(UIGuide::kName);
    // Five seconds is longer than one 3.9 s cycle, so a loop that outlived its screen would have
    // come round again by the time the tweens are counted.
    Seconds(5.0f);
    EXPECT_EQ(engine::TweenEngine::Instance().TweensOf(hand->transform().get()), 0u);
}

TEST_F(GuideOverlayTest, TitlesCountDownTogetherAndSitAtTheirOffsets) {
    UseStep(Step1(11, kControlPath, 0.0f));
    auto g = OpenOverlay();
    // A zero position makes the title start from this home point, whereas a nonzero one replaces
    // it, as the second title shows.
    const Vector3 home = g->mTxtRootPos;
    g->ShowTitle("title_a", 5.0f, Vector3(), engine::Vector2(10.0f, 20.0f), false);
    const Vector3 at = g->mTitleRoot->transform()->position();
    // The offset is scaled by 0.18518 before it is added: 10 becomes 1.8518 and 20 becomes 3.7036.
    EXPECT_NEAR(at.x, home.x + 1.8518f, 1e-4f);
    EXPECT_NEAR(at.y, home.y + 3.7036f, 1e-4f);
    g->ShowTitle("title_b", 3.0f, Vector3(50.0f, 60.0f, 0.0f), engine::Vector2(), false);
    EXPECT_EQ(g->mTitleRoot->transform()->position().x, 50.0f);
    EXPECT_EQ(g->mTitle->text(), "title_b");
    // Counts title timers still running, not titles on screen. The second title replaces the text
    // but leaves the first timer going.
    EXPECT_EQ(g->txtHideNum, 2);
    // By 4.7 s the 3 s timer has run out and the 5 s one has not, so the count is 1 and the title
    // stays. It hides only when the last timer ends, even though that timer belongs to the
    // replaced text.
    Until(4.7);
    EXPECT_TRUE(g->mTitleRoot->gameObject()->activeSelf());
    EXPECT_EQ(g->txtHideNum, 1);
    Until(5.4);
    EXPECT_FALSE(g->mTitleRoot->gameObject()->activeSelf());
    EXPECT_NE(Overlay(), nullptr);  // titles without talk control leave the overlay open
}

TEST_F(GuideOverlayTest, ATalkControlledTitleClosesAndFinishesAfterItsTimeAndTheDelay) {
    UseStep(Step1(11, kControlPath, 1.0f));
    ASSERT_TRUE(GuideInstance::Instance().DoNewPlayerGuide());
    auto g = OpenOverlay();
    // The final true hands the close to the title. Its 4 s and the row's delay of 1 s add up to 5
    // s, which the checks at 4.7 s and 5.4 s enclose.
    g->ShowTitle("title_a", 4.0f, Vector3(), engine::Vector2(), true);
    Until(4.7);
    EXPECT_NE(Overlay(), nullptr);
    EXPECT_EQ(Finished(), 0u);
    Until(5.4);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Finished(), 1u);
}

TEST_F(GuideOverlayTest, ATitleTimerAfterTheOverlayClosedStillFinishesTheStep) {
    UseStep(Step1(11, kControlPath, 0.0f));
    ASSERT_TRUE(GuideInstance::Instance().DoNewPlayerGuide());
    auto g = OpenOverlay();
    g->ShowTitle("title_a", 2.0f, Vector3(), engine::Vector2(), true);
    // The test gives up its strong reference before closing. The last check then shows that the
    // pending title timer does not keep the overlay alive, although the timer still finishes the
    // step.
    std::weak_ptr<UIGuide> weak = g;
    g.reset();
    app::UIManager::Instance().CloseUI(UIGuide::kName);
    Until(2.5);
    EXPECT_EQ(Finished(), 1u);
    EXPECT_FALSE(engine::Alive(weak));
}

TEST_F(GuideOverlayTest, TheArenaRewardMaskPressesForTheControlAndEndsTheStepLater) {
    auto row = Step1(10202, kControlPath, 0.0f);
    row.set_mask(true);
    UseStep(row);
    Listen(core::GuideUINewPlayerMove);
    auto g = OpenOverlay();
    // For this id DoMask shows nothing and leaves MaskGuideID at 0; the next call, with 10202,
    // brings up the mask and its button.
    g->DoMask(10203);
    EXPECT_FALSE(g->mSoldier->gameObject()->activeSelf());
    EXPECT_EQ(g->MaskGuideID, 0);
    g->DoMask(10202);
    EXPECT_TRUE(g->mSoldier->gameObject()->activeSelf());
    EXPECT_TRUE(g->mMask->gameObject()->activeSelf());
    EXPECT_NEAR(g->mMask->color().a, 0.4f, 1e-6f);
    // The mask's button is moved onto the guided control, whose x is 300 from SetUp.
    EXPECT_EQ(g->mSoldier->transform()->position().x, 300.0f);
    g->mSoldier->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    // Restarts the clock so that the Until times below count from the click.
    elapsed_ = 0.0;
    g->mSoldier->Click();
    const auto sent = server->SentOf<msg::city::ArenaRewardGetReq>(Code::Msg_City_ArenaRewardGetReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->arenacfgid(), 100101);
    // The request goes out at once, but the event that ends the step follows about 1.5 s later, so
    // the test looks just before and just after.
    Until(1.45);
    EXPECT_TRUE(events.empty());
    Until(1.55);
    EXPECT_EQ(events.size(), 1u);
}

// OpenOverlay has already called ShowGuide once, so the call below is the second. An event closes
// the overlay only while its flag in GuideInstance is up; closing by joystick also lowers that
// flag and drops the subscription.
TEST_F(GuideOverlayTest, ShowingTwiceKeepsOneHandlerAndTheFlagsGateTheClose) {
    UseStep(Step1(11, kControlPath, 0.0f));
    auto g = OpenOverlay();
    g->ShowGuide();
    auto& bus = core::EventManager::Instance();
    EXPECT_EQ(bus.SubscriberCount(core::JoystickMove), 1u);
    EXPECT_EQ(bus.SubscriberCount(core::GuideUINewPlayerMove), 1u);
    auto& guide = GuideInstance::Instance();
    guide.GuideJoystickTip = false;
    bus.Publish(core::JoystickMove);
    Step();
    EXPECT_NE(Overlay(), nullptr);
    guide.GuideUIMoveTip = false;
    bus.Publish(core::GuideUINewPlayerMove);
    Step();
    EXPECT_NE(Overlay(), nullptr);
    guide.GuideJoystickTip = true;
    bus.Publish(core::JoystickMove);
    Step();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(guide.GuideJoystickTip);
    EXPECT_EQ(bus.SubscriberCount(core::JoystickMove), 0u);
}

TEST_F(GuideOverlayTest, TheDarkLayerTheButtonsAndTheConsoleHand) {
    UseStep(Step1(11, kControlPath, 0.0f));
    auto g = OpenOverlay();
    g->mBlack->SetColor(engine::Color(0.2f, 0.3f, 0.4f, 0.9f));
    g->ShowBlack(false);
    // Switching the layer off clears only the alpha and keeps the colour, while switching it on
    // sets both to black at 0.75.
    EXPECT_EQ(g->mBlack->color(), engine::Color(0.2f, 0.3f, 0.4f, 0.0f));
    g->ShowBlack(true);
    EXPECT_EQ(g->mBlack->color(), engine::Color(0.0f, 0.0f, 0.0f, 0.75f));
    Listen(core::GuideUINewPlayerMove);
    g->OnButtonClick_mWorld();
    g->OnButtonClick_mArena();
    EXPECT_EQ(server->SentOf<msg::city::LeaveCityReq>(Code::Msg_City_LeaveCityReq).size(), 1u);
    EXPECT_EQ(server->SentOf<msg::city::EnterArenaReq>(Code::Msg_City_EnterArenaReq).size(), 1u);
    // Two presses, one event: both buttons send their request, but together they raise the move
    // event only once.
    EXPECT_EQ(events.size(), 1u);
    // Moved in depth, or a missing control announces itself.
    g->SetBtnGuidePos(kControlPath, 3);
    EXPECT_EQ(target->transform()->position().z, 3.0f);
    g->SetBtnGuidePos(kMissingPath, 3);
    EXPECT_EQ(events.size(), 2u);
    // The console's hand test.
    ui::UIKitHooks::Current().showGuideHand(g->gameObject(), 40, -60);
    EXPECT_TRUE(g->mHandPoint->gameObject()->activeSelf());
    EXPECT_EQ(g->mHandPoint->anchoredPosition(), engine::Vector2(40.0f, -60.0f));
    Until(0.3);
    EXPECT_NEAR(g->gameObject()->transform()->Find("Root")->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f, 1e-3f);
}

// A hand step pointing at the overlay's own arena or leave-city button shows that button for the
// step (the layout keeps both hidden): the hand and the tap land on it, and its press ends the step.
// The next step shown on the same overlay hides it again.
TEST_F(GuideOverlayTest, AStepPointingAtTheOverlaysOwnButtonShowsItAndItsPressEndsTheStep) {
    constexpr std::int32_t kWorldPath = 12, kArenaPath = 13;
    AddPath(kWorldPath, "Root/mWorld");
    AddPath(kArenaPath, "Root/mArena");
    // The rows are written out here because UseStep loads a single step, and this test needs the
    // first to lead on to the second through next_guide.
    auto first = Step1(11, kArenaPath, 0.0f);
    first.set_next_guide(12);
    auto second = Step1(12, kWorldPath, 0.0f);
    second.set_order(2);
    AddConst(23, "first_guide", 11.0f);
    AddRow("Table_Guide", tables_test::Entry(first.id(), first));
    AddRow("Table_Guide", tables_test::Entry(second.id(), second));
    UsePack();
    GuideInstance::Instance().Init();
    auto& guide = GuideInstance::Instance();
    auto g = PlayHand();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->mArena->gameObject()->activeInHierarchy());
    EXPECT_FALSE(g->mWorld->gameObject()->activeInHierarchy());
    EXPECT_EQ(g->GuidedControl(), g->mArena->gameObject());
    EXPECT_EQ(g->mHandPoint->transform()->position(), g->mArena->transform()->position());
    const auto r = g->GuidedRect();
    ASSERT_TRUE(r.has_value());
    // Taps are tested at the middle of the rectangle the overlay reports, which also shows that
    // GuidedRect uses the same coordinates as the input lookup.
    const engine::Vector2 centre((r->xMin() + r->xMax()) * 0.5f, (r->yMin() + r->yMax()) * 0.5f);
    EXPECT_EQ(engine::UIInput::At(centre).target, g->mArena) << "the arena button does not take the tap";
    // One press does two jobs: the button's own request to enter the arena still goes out, and the
    // guide step ends.
    g->mArena->Click();
    Step(2);
    EXPECT_EQ(server->SentOf<msg::city::EnterArenaReq>(Code::Msg_City_EnterArenaReq).size(), 1u);
    EXPECT_EQ(Overlay(), nullptr) << "the press on the pointed-at button left the step open";
    EXPECT_EQ(Finished(), 1u);
    EXPECT_EQ(guide.GetNewPlayerNowGuideId(), 12);

    // The leave-city button's step, then a step on a control elsewhere: the overlay's buttons go.
    g = PlayHand();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->mWorld->gameObject()->activeInHierarchy());
    EXPECT_FALSE(g->mArena->gameObject()->activeInHierarchy());
    // No HandMove follows, so ShowGuide by itself has to put both buttons back to hidden.
    g->ShowGuide();
    EXPECT_FALSE(g->mWorld->gameObject()->activeInHierarchy());
    EXPECT_FALSE(g->mArena->gameObject()->activeInHierarchy());
}

// The console's hand test shows the hand on a clear overlay: the dark layer, which no step asked
// for, would cover the console's own close-hand button with nothing to tap.
TEST_F(GuideOverlayTest, TheConsoleHandLeavesTheConsoleBeneathItReachable) {
    UseStep(Step1(11, kControlPath, 0.0f));
    // Opened without OpenOverlay so that ShowGuide does not run. The layer is darkened by hand
    // first, which makes the hook responsible for clearing it.
    auto go = Open(UIGuide::kName);
    auto g = go ? go->GetComponent<UIGuide>() : nullptr;
    ASSERT_NE(g, nullptr);
    g->ShowBlack(true);
    ui::UIKitHooks::Current().showGuideHand(g->gameObject(), 40, -60);
    Until(0.3);
    EXPECT_TRUE(g->mHandPoint->gameObject()->activeInHierarchy());
    EXPECT_EQ(g->mBlack->color().a, 0.0f);
    for (const auto& at : {engine::Vector2(1680.0f, 740.0f), engine::Vector2(960.0f, 540.0f)}) EXPECT_FALSE(g->CoverCatches(at));
}

TEST_F(GuideOverlayTest, TheJoystickHintCirclesTheJoystickAndEndsOnTheFirstSteering) {
    UseStep(Step1(11, kControlPath, 0.0f));
    // The hint asks this hook for the joystick's place, so it has to be set before
    // ShowJoystickMoveGuid. The return type is optional because there may be no joystick to point
    // at.
    features::tasks::TasksUiHooks::Current().joystickPosition = [] { return std::optional<Vector3>(Vector3(-700.0f, -300.0f, 0.0f)); };
    auto go = Open(UIGuide::kName);
    auto g = go->GetComponent<UIGuide>();
    g->ShowJoystickMoveGuid();
    EXPECT_EQ(g->mTitle->text(), "new_player_txt_01");
    EXPECT_EQ(g->mHandPoint->transform()->position().x, -700.0f);
    // ShowGuide was not called in this test, so the hint must react to steering without it.
    core::EventManager::Instance().Publish(core::JoystickMove);
    Step();
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(GuideOverlayTest, TheDarkLayerGoesWithItsStepAndTheJoystickHintWithTheSteering) {
    UseStep(Step1(11, kControlPath, 0.0f));
    auto& guide = GuideInstance::Instance();
    ASSERT_TRUE(guide.DoNewPlayerGuide());
    OpenOverlay();
    Step(3);
    EXPECT_NE(Overlay(), nullptr) << "its step is still current";
    // Finished by other means than the overlay (the arena's own checks, say): the layer goes too.
    guide.FinishGuide(11);
    Step(3);
    EXPECT_EQ(Overlay(), nullptr);

    // The joystick hint when no step waits for the steering: the first steering still ends it.
    auto go = Open(UIGuide::kName);
    ASSERT_TRUE(go);
    go->GetComponent<UIGuide>()->ShowJoystickMoveGuid();
    // For an overlay shown by ShowGuide, a lowered flag blocks the close on steering. The joystick
    // hint has to close regardless.
    guide.GuideJoystickTip = false;
    core::EventManager::Instance().Publish(core::JoystickMove);
    Step();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Finished(), 1u) << "no step was finished by the hint";
}

}  // namespace

namespace {

// After the arena reward mask, a dialogue step plays the group its Desc names; a Desc that is no
// decimal number opens no dialogue.
class MaskDialogueTest : public GuideOverlayTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

// In each pair the first value is the Desc and the second the group expected to play. 0 is the
// starting value of played, so it stands for a dialogue that never opened.
INSTANTIATE_TEST_SUITE_P(Descs, MaskDialogueTest,
                         ::testing::Values(std::pair<const char*, int>{"3", 3}, std::pair<const char*, int>{"x3", 0},
                                           std::pair<const char*, int>{"", 0}));

TEST_P(MaskDialogueTest, TheStepsDescNamesTheDialogueGroup) {
    auto row = Step1(10202, kControlPath, 0.0f);
    // The step uses the same mask and id as the arena reward test, with a Desc added, so the
    // dialogue follows from the mask's button being pressed.
    row.set_mask(true);
    row.set_desc_type(1);
    row.set_desc(GetParam().first);
    ExcelToProtobuf::Dialog line;
    line.set_id(1);
    line.set_group(3);
    line.set_order(1);
    AddRow("Table_Dialog", tables_test::Entry(1, line));
    AddScreen(GuideInstance::kDialogue);
    RegisterScreens({GuideInstance::kDialogue});
    UseStep(row);
    int played = 0;
    // The replacement hook only records the group. It captures a local by reference, which holds
    // because time is advanced only inside this test.
    GuideInstance::Instance().hooks().dialogueLess = [&played](const GuideInstance::GoPtr&, std::int32_t group,
                                                               std::function<void()>) { played = group; };
    auto g = OpenOverlay();
    g->DoMask(10202);
    g->mSoldier->Click();
    // Two seconds leaves room for the roughly 1.5 s between the press and the end of the mask.
    Seconds(2.0f);
    EXPECT_EQ(played, GetParam().second);
}

}  // namespace

namespace {

// DoMask acts on the id it is given: the loaded step is 10502, yet the other three ids work
// without a guide row of their own.
TEST_F(GuideOverlayTest, TheMaskButtonPressesTheGuidedControlOfEachFixedStep) {
    AddChapterRow(10, 1, 0);
    AddChapterRow(11, 1, 1, 5);
    UseStep(Step1(10502, kControlPath, 0.0f));
    Chapters().NowChapterNumber = 1;
    int returns = 0;
    int starts = 0;
    auto& hooks = features::tasks::TasksUiHooks::Current();
    hooks.arenaReturn = [&returns] { ++returns; };
    hooks.arenaStart = [&starts] { ++starts; };
    // The chapter screen is opened before the overlay because the last case expects the press to
    // lead to a chapter task's goto.
    ASSERT_NE(Open("HUDChapterTask"), nullptr);
    auto g = OpenOverlay();
    struct Case {
        std::int32_t step;
        int returns, starts;
        std::vector<std::int32_t> gotos;
    };
    // The expected numbers are running totals, since the counters are not reset between cases.
    // 10204 and 10402 each add a return, 10301 adds a start, and 10502 leaves both alone and
    // records a goto for 11, so the order of the cases matters.
    const Case cases[] = {{10204, 1, 0, {}}, {10402, 2, 0, {}}, {10301, 2, 1, {}}, {10502, 2, 1, {11}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        g->DoMask(c.step);
        g->mSoldier->Click();
        EXPECT_EQ(returns, c.returns);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(gotos, c.gotos);
    }
}

}  // namespace
