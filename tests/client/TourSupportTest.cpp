#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/runs/support/ExpectedMisses.h"
#include "platform/engine/Misses.h"
#include "client/runs/support/LayoutSnapshot.h"
#include "client/runs/support/Tapper.h"
#include "client/runs/support/TipLog.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using client::ExpectedMisses;
using client::LayoutSnapshot;
namespace fs = std::filesystem;

// What the tour asks of the list it shares with the content check.
TEST(ExpectedMissesTest, TheTourAllowsWhatEitherCheckListsAndFindsItsUnopenedScreens) {
    const auto list = ExpectedMisses::Parse("# known today\n\n"
                                            "tour unopened-screen UIReconnect\r\n"
                                            "text-key ui_arena_txt_10 @ arena/battle/ArenaModule.cpp\n"
                                            "tour asset a name with spaces\n"
                                            "tour draw Mat_Plain\n"
                                            "tour tap-miss UIBlacksmithShop mReturnBtn\n"
                                            "tour tap-miss UIHeroMain Root/mHeroDetailPage/mUpBtn\n"
                                            "asset Tombstone_Big @ x.cpp\n");
    EXPECT_TRUE(list.ListsForTour(ExpectedMisses::kUnopenedScreen, "UIReconnect"));
    EXPECT_TRUE(list.ListsForTour(engine::Misses::KindName(engine::MissKind::TextKey), "ui_arena_txt_10"));
    EXPECT_TRUE(list.ListsForTour("asset", "a name with spaces"));
    EXPECT_TRUE(list.ListsForTour("draw", "Mat_Plain"));
    // Kinds never stand for each other, and a name is whole, not a prefix.
    EXPECT_FALSE(list.ListsForTour("asset", "ui_arena_txt_10"));
    EXPECT_FALSE(list.ListsForTour("asset", "Tombstone"));
    EXPECT_FALSE(list.ListsForTour("asset", "a name"));
    EXPECT_EQ(list.TourUnopenedScreens(), std::vector<std::string>{"UIReconnect"});
    // A tap miss is named by its screen and its button as the tour names it.
    EXPECT_TRUE(list.ListsForTour(ExpectedMisses::kTapMiss, "UIBlacksmithShop mReturnBtn"));
    EXPECT_TRUE(list.ListsForTour(ExpectedMisses::kTapMiss, "UIHeroMain Root/mHeroDetailPage/mUpBtn"));
    EXPECT_FALSE(list.ListsForTour(ExpectedMisses::kTapMiss, "UIBlacksmithShop mCloseBtn"));
    EXPECT_EQ(list.TourLines(ExpectedMisses::kTapMiss),
              (std::vector<std::string>{"UIBlacksmithShop mReturnBtn", "UIHeroMain Root/mHeroDetailPage/mUpBtn"}));
}

class LayoutSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(1000, 800);
        canvas = engine::GameObject::Create("UIThing");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1000.0f, 800.0f});
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(1920, 1080);
    }
    // An element of `size` whose centre is `at` pixels from the screen's centre.
    std::shared_ptr<engine::GameObject> Element(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                                const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        auto go = engine::GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        go->transform()->SetLocalPosition({at.x, at.y, 0.0f});
        return go;
    }
    std::shared_ptr<engine::GameObject> canvas;
};

TEST_F(LayoutSnapshotTest, DrawsEachVisibleElementWithItsTextAndImageTopDown) {
    // 200 x 100 centred 100 px right of and 200 px above the centre: x 500..700, y 550..650 from the
    // bottom, so 150 from the top.
    auto title = Element("mTitle", {100.0f, 200.0f}, {200.0f, 100.0f});
    title->AddComponent<engine::Text>()->SetText("Tom & <Jerry> \"say\" 'hi'");
    auto icon = Element("mIcon", {-300.0f, -300.0f}, {50.0f, 50.0f});
    icon->AddComponent<engine::Image>()->SetSprite("icon_unlock_family");
    auto hidden = Element("mHidden", {0.0f, 0.0f}, {10.0f, 10.0f});
    hidden->AddComponent<engine::Text>()->SetText("never seen");
    hidden->SetActive(false);
    auto faded = Element("mFaded", {0.0f, 0.0f}, {10.0f, 10.0f});
    faded->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    Element("mUnder", {0.0f, 0.0f}, {10.0f, 10.0f}, faded)->AddComponent<engine::Text>()->SetText("under a faded group");

    const std::string svg = LayoutSnapshot::Svg(*canvas, 1000, 800);
    EXPECT_NE(svg.find("width=\"1000\" height=\"800\""), std::string::npos);
    EXPECT_NE(svg.find("<title>UIThing</title>"), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"500.0\" y=\"150.0\" width=\"200.0\" height=\"100.0\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">Tom &amp; &lt;Jerry&gt; &quot;say&quot; &apos;hi&apos;</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">icon_unlock_family</text>"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("never seen"), std::string::npos);
    EXPECT_EQ(svg.find("under a faded group"), std::string::npos);
    EXPECT_EQ(svg.find("mHidden"), std::string::npos);
}

TEST(LayoutSnapshotEscapeTest, ServerTextStaysDataAndWellFormed) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"<svg onload=x>", "&lt;svg onload=x&gt;"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0\xE5\xA5\xBD"},  // kept as it is
        {"a\xff" "b", "a\xEF\xBF\xBD" "b"},                        // a stray byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xE4\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut short at the end
        {std::string("a\0b\x01\tc\n", 7), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\tc\n"},  // control characters XML refuses
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(LayoutSnapshot::Escape(c.in), c.out);
    }
    EXPECT_EQ(LayoutSnapshot::FileName("UIMain"), "UIMain");
    EXPECT_EQ(LayoutSnapshot::FileName("../etc/x y"), "___etc_x_y");
    EXPECT_EQ(LayoutSnapshot::FileName(""), "_");
}

TEST(SnapshotWriterTest, WritesEveryPictureWholeBeforeFinishReturns) {
    const fs::path dir = fs::temp_directory_path() / ("snapshot-writer-" + std::to_string(::getpid())) / "deeper";
    {
        client::SnapshotWriter writer(dir);
        std::string error;
        ASSERT_TRUE(writer.Prepare(&error)) << error;
        for (int i = 0; i < 20; ++i) writer.Write("S" + std::to_string(i) + ".svg", std::string(1000 + i, 'x'));
        EXPECT_EQ(writer.Finish(), 0u);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(fs::file_size(dir / ("S" + std::to_string(i) + ".svg")), 1000u + i);
        }
        EXPECT_FALSE(fs::exists(dir / "S0.svg.part"));
    }
    {
        // A folder that cannot be made is refused at once; writes without a folder are counted as failed.
        std::ofstream(dir / "file") << "x";
        client::SnapshotWriter writer(dir / "file" / "below");
        std::string error;
        EXPECT_FALSE(writer.Prepare(&error));
        writer.Write("A.svg", "x");
        EXPECT_EQ(writer.Finish(), 1u);
    }
    fs::remove_all(dir.parent_path());
}

// The runs' finger: a tap reaches a free button; a covered one is a miss naming the element on top,
// after which the press goes to the button directly; a button whose press closes its own screen
// counts as pressed.
class TapperTest : public LayoutSnapshotTest {
protected:
    std::shared_ptr<engine::Button> MakeButton(const std::string& name, engine::Vector2 at) {
        auto go = Element(name, at, {120, 60});
        go->AddComponent<engine::Image>();
        auto button = go->AddComponent<engine::Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    // Presses through `presses` and steps frames until the press is over; the frames it took.
    int Press(client::TapPresses& presses, const std::shared_ptr<engine::Button>& button, long long reach) {
        int frames = 0;
        if (presses.Press("UIThing", button->gameObject()->GetName(), button, reach)) return frames;
        while (frames < 100) {
            engine::FrameLoop::Instance().Step(1.0f / 60.0f);
            ++frames;
            if (presses.Press("UIThing", "", nullptr, reach)) break;
        }
        return frames;
    }
    std::vector<std::string> clicks;
};

TEST_F(TapperTest, TapsReachFreeButtonsAndReportCoveredOnes) {
    std::vector<std::string> misses;
    client::TapPresses presses;
    presses.SetMissHandler([&](const std::string& screen, const std::string& button, const std::string& topmost) {
        misses.push_back(screen + " " + button + " under " + topmost);
    });
    auto free = MakeButton("mFree", {-200, 0});
    auto covered = MakeButton("mCovered", {200, 0});
    Element("BG1", {200, 0}, {300, 300})->AddComponent<engine::Image>();
    EXPECT_TRUE(client::Tapper::Reachable(*free));
    EXPECT_FALSE(client::Tapper::Reachable(*covered));
    EXPECT_EQ(client::Tapper::TopmostAt(*covered), "BG1");

    EXPECT_EQ(Press(presses, free, 0), 2);  // down in the next frame, up and pressed in the one after
    EXPECT_EQ(clicks, std::vector<std::string>{"mFree"});
    EXPECT_TRUE(misses.empty());
    // Missed, told, then pressed directly; it waited its frames for the cover to go first.
    EXPECT_EQ(Press(presses, covered, 5), 7);
    EXPECT_EQ(misses, std::vector<std::string>{"UIThing mCovered under BG1"});
    EXPECT_EQ(clicks, (std::vector<std::string>{"mFree", "mCovered"}));
    // A button moving in is tapped once it has come to rest.
    free->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    engine::TweenEngine::Scale(free->transform(), 1.0f, 0.25f);
    clicks.clear();
    EXPECT_GE(Press(presses, free, 60), 15);
    EXPECT_EQ(clicks, std::vector<std::string>{"mFree"});
    EXPECT_EQ(misses.size(), 1u);
    // A covered button that goes while its tap waits is neither a miss nor pressed.
    clicks.clear();
    EXPECT_FALSE(presses.Press("UIThing", "mCovered", covered, 30));
    engine::EngineObject::Destroy(covered->gameObject());
    covered.reset();
    engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    EXPECT_TRUE(presses.Press("UIThing", "mCovered", nullptr, 30));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(misses.size(), 1u);
}

// A row whose own claim button sits at its centre is tapped beside that button, where the row
// itself takes the tap; a row covered by something of another's is still tapped at its centre.
TEST_F(TapperTest, ARowIsTappedBesideItsOwnButtonAtItsCentre) {
    std::vector<std::string> misses;
    client::TapPresses presses;
    presses.SetMissHandler([&](const std::string&, const std::string& button, const std::string& topmost) {
        misses.push_back(button + " under " + topmost);
    });
    auto row = Element("mRow", {0, 100}, {600, 100});
    row->AddComponent<engine::Image>();
    auto rowButton = row->AddComponent<engine::Button>();
    rowButton->onClick.AddListener([this] { clicks.push_back("mRow"); });
    auto claim = Element("mBtnGet", {0, 0}, {160, 80}, row);
    claim->AddComponent<engine::Image>();
    claim->AddComponent<engine::Button>()->onClick.AddListener([this] { clicks.push_back("mBtnGet"); });

    const auto at = client::Tapper::TapPoint(*rowButton);
    ASSERT_TRUE(at.has_value());
    EXPECT_LT(at->x, 500.0f - 80.0f) << "left of the claim button";
    EXPECT_TRUE(client::Tapper::Reachable(*rowButton));
    EXPECT_EQ(Press(presses, rowButton, 0), 2);
    EXPECT_EQ(clicks, std::vector<std::string>{"mRow"});
    EXPECT_TRUE(misses.empty());

    // A free button's tap point is its centre; one under another's cover stays a miss there.
    auto free = MakeButton("mFree", {0, -200});
    const auto centre = client::Tapper::TapPoint(*free);
    ASSERT_TRUE(centre.has_value());
    EXPECT_FLOAT_EQ(centre->x, 500.0f);
    EXPECT_FLOAT_EQ(centre->y, 200.0f);
    auto other = Element("mOtherRow", {0, -300}, {600, 100});
    other->AddComponent<engine::Image>();
    auto otherButton = other->AddComponent<engine::Button>();
    Element("BG2", {0, -300}, {700, 200})->AddComponent<engine::Image>();
    EXPECT_FALSE(client::Tapper::Reachable(*otherButton));
    EXPECT_EQ(client::Tapper::TopmostAt(*otherButton), "BG2");
}

// A tip that closes itself after a while stands still until then: its button is tapped at once,
// while a close that starts within a tap's reach still holds the tap back until it is over.
TEST_F(TapperTest, ALongDelayedCloseLeavesTheButtonAtRest) {
    client::TapPresses presses;
    auto button = MakeButton("mTrace", {0, 0});
    auto tip = button->transform();
    auto closing = engine::TweenEngine::Scale(tip, 0.0f, 0.25f)->SetDelay(10.0f);
    EXPECT_TRUE(client::Tapper::AtRest(*button));
    EXPECT_EQ(Press(presses, button, 60), 2);
    EXPECT_EQ(clicks, std::vector<std::string>{"mTrace"});
    closing->Kill();
    engine::TweenEngine::Scale(tip, 0.0f, 0.25f)->SetDelay(client::Tapper::kStillFor * 0.5f);
    EXPECT_FALSE(client::Tapper::AtRest(*button));
}

// A place on a map that its view does not show (past the view's edge, or under a band of controls
// drawn over the view) is dragged into the view, half the view at most per drag, and then tapped.
TEST_F(TapperTest, DragsAPlaceOutsideTheViewIntoItBeforeTheTap) {
    // The view: x 0..1000, y 150..650 from the bottom; a band of controls over its top 100 px.
    auto map = Element("Map", {-500, 250}, {1000, 500});
    map->GetComponent<engine::RectTransform>()->SetPivot({0, 1});
    auto content = Element("Content", {0, 0}, {1000, 1600}, map);
    content->GetComponent<engine::RectTransform>()->SetPivot({0, 1});
    content->AddComponent<engine::Image>();
    auto area = map->AddComponent<engine::ScrollRect>();
    area->SetContent(content->transform());
    area->SetHorizontal(false);
    Element("Band", {0, 200}, {1000, 100})->AddComponent<engine::Image>();
    const auto city = [&](const std::string& name, float y) {
        auto go = Element(name, {500, y}, {80, 60}, content);
        go->AddComponent<engine::Image>();
        auto button = go->AddComponent<engine::Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    };
    const auto centreY = [](const std::shared_ptr<engine::Button>& b) {
        return engine::ScriptedInput::CentreOf(*b->gameObject())->y;
    };
    const auto dragInto = [&](const std::shared_ptr<engine::Button>& b) {
        int drags = 0;
        while (drags < 8) {
            const int frames = client::Tapper::DragIntoView(*area, *b);
            if (frames == 0) break;
            ++drags;
            for (int i = 0; i < frames + 30; ++i) engine::FrameLoop::Instance().Step(1.0f / 60.0f);
        }
        return drags;
    };
    client::Tapper::Input();
    const auto inView = [&](const std::shared_ptr<engine::Button>& b) { return centreY(b) >= 150.0f && centreY(b) <= 650.0f; };
    auto far = city("mFar", -1200);       // 550 px below the screen
    auto banded = city("mBanded", -800);  // under the band once the far one is in view
    EXPECT_EQ(dragInto(far), 3) << "950 px to the middle, in drags of at most 250, until it is in view";
    EXPECT_TRUE(inView(far));
    EXPECT_TRUE(client::Tapper::Reachable(*far));
    EXPECT_TRUE(clicks.empty()) << "a drag presses nothing";
    EXPECT_EQ(client::Tapper::DragIntoView(*area, *far), 0) << "in view: no drag";
    // In the view but under the band: dragged down to the view's middle, and tapped there.
    EXPECT_NEAR(centreY(banded), 600.0f, 1.0f);
    EXPECT_FALSE(client::Tapper::Reachable(*banded));
    EXPECT_EQ(dragInto(banded), 1);
    EXPECT_NEAR(centreY(banded), 400.0f, 1.0f);
    client::TapPresses presses;
    EXPECT_EQ(Press(presses, banded, 0), 2);
    EXPECT_EQ(clicks, std::vector<std::string>{"mBanded"});
}

// A tap that the game's gate holds back (a screen changed under the finger within a double tap's
// time) is made again, as a player taps again; a gate that holds every tap back ends in a miss.
TEST_F(TapperTest, ATapHeldBackByTheGateIsMadeAgain) {
    std::vector<std::string> misses;
    client::TapPresses presses;
    presses.SetMissHandler([&](const std::string&, const std::string& button, const std::string& topmost) { misses.push_back(button + " under " + topmost); });
    auto button = MakeButton("mUpBtn", {0, 0});
    int held = 1, asked = 0;
    engine::UIInput::SetTapGate([&](const engine::Selectable&, const engine::Vector2&) { return ++asked > held; });
    Press(presses, button, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(clicks, std::vector<std::string>{"mUpBtn"});
    EXPECT_TRUE(misses.empty());

    clicks.clear();
    asked = 0;
    held = 1000;
    Press(presses, button, 0);
    EXPECT_EQ(asked, 1 + client::Tapper::kRetaps);
    EXPECT_EQ(misses, std::vector<std::string>{"mUpBtn under mUpBtn"});
    EXPECT_EQ(clicks, std::vector<std::string>{"mUpBtn"}) << "missed, then pressed directly";
    engine::UIInput::SetTapGate(nullptr);
}

TEST_F(TapperTest, PressThatClosesTheButtonsScreenCountsAsPressed) {
    std::vector<std::string> misses;
    client::TapPresses presses;
    presses.SetMissHandler([&](const std::string&, const std::string& button, const std::string&) { misses.push_back(button); });
    auto close = MakeButton("mCloseBtn", {0, 0});
    std::weak_ptr<engine::GameObject> screen = canvas;
    close->onClick.AddListener([screen] { engine::EngineObject::Destroy(screen.lock()); });
    canvas.reset();
    Press(presses, close, 0);
    close.reset();
    engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    EXPECT_TRUE(screen.expired());
    EXPECT_EQ(clicks, std::vector<std::string>{"mCloseBtn"});
    EXPECT_TRUE(misses.empty());
    EXPECT_FALSE(presses.busy());
}

// A passing tip counts once it showed after the mark, gone since or not; one that went before the
// mark does not; each place is apart; and a flood of texts stays within the log's cap.
TEST(TipLogTest, ATipCountsWhenItShowedSinceTheMarkThoughGoneSince) {
    platform::StateRegistry::ResetAll();
    auto layer = engine::GameObject::Create("Tips");
    const auto tip = [&layer](const std::string& words) {
        auto go = engine::GameObject::Create(words);
        go->transform()->SetParent(layer->transform(), false);
        go->AddComponent<engine::Text>()->SetText(words);
        return go;
    };
    const auto reads = [](std::string words) { return [words](const std::string& text) { return text == words; }; };
    client::TipLog log;
    auto early = tip("early");
    log.Look("toasts", *layer, 1);
    log.Mark(1);
    EXPECT_FALSE(log.Seen("toasts", reads("early"))) << "seen only up to the mark's frame";
    log.Look("toasts", *layer, 2);
    EXPECT_TRUE(log.Seen("toasts", reads("early"))) << "still showing after the mark";
    early->SetActive(false);
    log.Mark(2);
    auto passing = tip("passing");
    log.Look("toasts", *layer, 3);
    engine::EngineObject::Destroy(passing);
    passing.reset();
    log.Look("toasts", *layer, 4);
    EXPECT_TRUE(log.Seen("toasts", reads("passing"))) << "came and went since the mark";
    EXPECT_FALSE(log.Seen("toasts", reads("early"))) << "went before the mark";
    EXPECT_FALSE(log.Seen("tip layer", reads("passing"))) << "another place";
    tip("hidden");
    layer->SetActive(false);
    log.Look("toasts", *layer, 5);
    EXPECT_FALSE(log.Seen("toasts", reads("hidden")));
    layer->SetActive(true);

    // Past the cap those from before the mark go first; in a flood all since, only what shows now stays.
    auto label = tip("x")->GetComponent<engine::Text>();
    for (int i = 0; i < 1000; ++i) {
        label->SetText("old " + std::to_string(i));
        log.Look("gains", *label->gameObject(), 10 + i);
    }
    log.Mark(2000);
    for (int i = 0; i < 100; ++i) {
        label->SetText("new " + std::to_string(i));
        log.Look("gains", *label->gameObject(), 2001 + i);
    }
    EXPECT_LE(log.Size(), client::TipLog::kMaxTexts);
    EXPECT_TRUE(log.Seen("gains", reads("new 0")));
    for (int i = 0; i < 2000; ++i) {
        label->SetText("flood " + std::to_string(i));
        log.Look("gains", *label->gameObject(), 3000 + i);
        ASSERT_LE(log.Size(), client::TipLog::kMaxTexts);
    }
    EXPECT_TRUE(log.Seen("gains", reads("flood 1999")));
    platform::StateRegistry::ResetAll();
}

}  // namespace
