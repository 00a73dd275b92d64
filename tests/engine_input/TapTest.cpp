#include <cmath>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/engine_input/InputFixture.h"

using namespace engine;
using inputtest::InputTest;

namespace {

// Destroys its object in its first Update.
class DestroyOnUpdate : public Component {
protected:
    void Update() override { EngineObject::Destroy(gameObject()); }
};

}  // namespace

class TapTest : public InputTest {
public:
    // Open to the table's scene builders and scripts.
    using InputTest::Element;
    using InputTest::Frame;
    using InputTest::script;

    // A button centred at `at`, counting its clicks into `clicks`.
    std::shared_ptr<GameObject> MakeButton(const std::string& name, Vector2 at, Vector2 size,
                                           const std::shared_ptr<GameObject>& parent = nullptr) {
        auto go = Element(name, at, size, parent);
        go->AddComponent<Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
        return go;
    }
    // A finger that goes down at the first point, moves through the others one a frame, and lifts.
    void Finger(const std::vector<Vector2>& path, bool cancel = false) {
        script->TouchDown(1, path.front());
        for (std::size_t i = 1; i < path.size(); ++i) script->TouchMove(1, path[i]);
        if (cancel) {
            script->TouchCancel(1);
        } else {
            script->TouchUp(1);
        }
        for (std::size_t i = 0; i < path.size() + 2; ++i) Frame();
    }
    std::string Topmost() const {
        const auto* last = UIInput::Last(1);
        return last ? last->topmost : "(no touch)";
    }

    std::vector<std::string> clicks;
    std::shared_ptr<GameObject> back, button, extra;
};

// Which widget a finger presses: the nearest selectable at or above the topmost element, when it
// takes touches and the finger ends on it without dragging.
TEST_F(TapTest, TouchesPressWhatTheyLandOn) {
    struct Case {
        const char* what;
        std::function<void(TapTest&)> scene;
        std::vector<Vector2> path;
        std::vector<std::string> clicks;
        const char* topmost;
        bool cancel = false;
    };
    const Vector2 at{500, 400};
    const Case cases[] = {
        {"a tap on a button", [](TapTest&) {}, {at}, {"Ok"}, "Ok"},
        {"a tap on its label child", [](TapTest& t) { t.Element("Label", {500, 400}, {80, 30}, t.button); }, {at}, {"Ok"}, "Label"},
        {"a label that catches no touch",
         [](TapTest& t) { t.Element("Label", {500, 400}, {80, 30}, t.button)->GetComponent<Image>()->SetRaycastTarget(false); },
         {at},
         {"Ok"},
         "Ok"},
        {"a button covered by a later picture", [](TapTest& t) { t.Element("Cover", {500, 400}, {300, 300}); }, {at}, {}, "Cover"},
        {"a cover that catches no touch",
         [](TapTest& t) { t.Element("Glass", {500, 400}, {300, 300})->GetComponent<Image>()->SetRaycastTarget(false); },
         {at},
         {"Ok"},
         "Ok"},
        {"a modal layer on a canvas above",
         [](TapTest&) {
             auto layer = GameObject::Create("Modal");
             layer->AddComponent<Canvas>()->SetSortingOrder(10);
             auto shade = GameObject::Create("Shade");
             shade->transform()->SetParent(layer->transform(), false);
             shade->AddComponent<RectTransform>()->SetSizeDelta({1000, 800});
             shade->AddComponent<Image>();
         },
         {at},
         {},
         "Shade"},
        {"a group that is not interactable", [](TapTest& t) { t.button->AddComponent<CanvasGroup>()->SetInteractable(false); }, {at}, {}, "Ok"},
        {"a group that lets touches through to the button below",
         [](TapTest& t) {
             t.back->AddComponent<Button>()->onClick.AddListener([&t] { t.clicks.push_back("Back"); });
             t.button->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         {at},
         {"Back"},
         "Back"},
        {"a non-interactable button inside a button",
         [](TapTest& t) { t.MakeButton("Off", {500, 400}, {50, 50}, t.button)->GetComponent<Button>()->SetInteractable(false); },
         {at},
         {},
         "Off"},
        {"an inactive button", [](TapTest& t) { t.button->SetActive(false); }, {at}, {}, "Back"},
        {"a disabled button component passes to the one above",
         [](TapTest& t) {
             auto inner = t.MakeButton("Inner", {500, 400}, {50, 50}, t.button);
             inner->GetComponent<Button>()->SetEnabled(false);
         },
         {at},
         {"Ok"},
         "Inner"},
        {"a button scaled to nothing", [](TapTest& t) { t.button->transform()->SetLocalScale({0, 0, 0}); }, {at}, {}, "Back"},
        {"a wobble within the drag tolerance", [](TapTest&) {}, {at, {506, 404}, {503, 398}}, {"Ok"}, "Ok"},
        {"a drag off the button", [](TapTest&) {}, {at, {560, 400}, {700, 400}}, {}, "Ok"},
        {"a drag off and back on", [](TapTest&) {}, {at, {700, 400}, {505, 400}}, {"Ok"}, "Ok"},
        {"a cancelled touch", [](TapTest&) {}, {at}, {}, "Ok", true},
        {"a tap off the screen's elements", [](TapTest&) {}, {{-50, -50}}, {}, ""},
        {"a toggle",
         [](TapTest& t) {
             t.extra = t.Element("Switch", {200, 200}, {60, 60});
             t.extra->AddComponent<Toggle>();
         },
         {{200, 200}},
         {},
         "Switch"},
    };
    for (const auto& c : cases) {
        platform::StateRegistry::ResetAll();
        Screen::SetResolution(1000, 800);
        script = std::make_shared<ScriptedInput>();
        Input::SetSource(script);
        canvas = nullptr;
        clicks.clear();
        back = Element("Back", {500, 400}, {1000, 800});
        button = MakeButton("Ok", {500, 400}, {200, 100});
        c.scene(*this);
        Finger(c.path, c.cancel);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(Topmost(), c.topmost) << c.what;
        const auto* last = UIInput::Last(1);
        ASSERT_NE(last, nullptr) << c.what;
        EXPECT_TRUE(last->ended) << c.what;
        EXPECT_EQ(!last->tapped.expired(), !c.clicks.empty() || std::string(c.what) == "a toggle") << c.what;
    }
    // The toggle of the last case flipped.
    ASSERT_TRUE(extra);
    EXPECT_TRUE(extra->GetComponent<Toggle>()->isOn());
}

// What lies over a screen's whole tree, asked without the rest of the scene: the later screens on
// its canvas and the canvases drawn after it, as a whole hit test finds them; never its own
// elements, nor what is drawn below it.
TEST_F(TapTest, TopmostAboveFindsOnlyWhatIsDrawnOverTheTree) {
    struct Case {
        const char* what;
        std::function<void(TapTest&)> scene;
        const char* above;  // "": nothing
        bool ofButton = false;
    };
    const auto rootCanvas = [](const char* name, std::int32_t order, Canvas::RenderMode mode) {
        auto layer = GameObject::Create(std::string(name) + "Canvas");
        auto c = layer->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        c->SetRenderMode(mode);
        auto shade = GameObject::Create(name);
        shade->transform()->SetParent(layer->transform(), false);
        shade->AddComponent<RectTransform>()->SetSizeDelta({1000, 800});
        shade->AddComponent<Image>();
    };
    const Case cases[] = {
        {"nothing over it", [](TapTest&) {}, ""},
        {"its own element over its button", [](TapTest& t) { t.Element("Inside", {500, 400}, {300, 300}, t.extra); }, ""},
        {"a later screen", [](TapTest& t) { t.Element("Later", {500, 400}, {300, 300}); }, "Later"},
        {"a later screen beside the point", [](TapTest& t) { t.Element("Beside", {100, 100}, {50, 50}); }, ""},
        {"a later screen hidden", [](TapTest& t) { t.Element("Hidden", {500, 400}, {300, 300})->SetActive(false); }, ""},
        {"a later screen that lets touches through",
         [](TapTest& t) { t.Element("Glass", {500, 400}, {300, 300})->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         ""},
        {"an earlier screen", [](TapTest& t) { t.Element("Earlier", {500, 400}, {300, 300})->transform()->SetAsFirstSibling(); }, ""},
        // Asked of the button: its later siblings in the screen, then the later screens.
        {"the screen's element over the button", [](TapTest& t) { t.Element("Inside", {500, 400}, {300, 300}, t.extra); }, "Inside",
         true},
        {"a later screen over the button's later sibling",
         [](TapTest& t) {
             t.Element("Inside", {500, 400}, {300, 300}, t.extra);
             t.Element("Later", {500, 400}, {300, 300});
         },
         "Later", true},
        {"a canvas sorted above", [rootCanvas](TapTest&) { rootCanvas("Modal", 10, Canvas::RenderMode::ScreenSpaceOverlay); }, "Modal"},
        {"a canvas of the same order made after", [rootCanvas](TapTest&) { rootCanvas("Next", 0, Canvas::RenderMode::ScreenSpaceOverlay); },
         "Next"},
        {"a canvas sorted below", [rootCanvas](TapTest&) { rootCanvas("Under", -1, Canvas::RenderMode::ScreenSpaceOverlay); }, ""},
        {"a world-space canvas", [rootCanvas](TapTest&) { rootCanvas("World", 10, Canvas::RenderMode::WorldSpace); }, ""},
        {"a canvas above and a later screen",
         [rootCanvas](TapTest& t) {
             t.Element("Later", {500, 400}, {300, 300});
             rootCanvas("Modal", 10, Canvas::RenderMode::ScreenSpaceOverlay);
         },
         "Modal"},
    };
    for (const auto& c : cases) {
        platform::StateRegistry::ResetAll();
        Screen::SetResolution(1000, 800);
        canvas = nullptr;
        back = Element("Back", {500, 400}, {1000, 800});
        extra = Element("Screen", {500, 400}, {400, 400});
        button = MakeButton("Ok", {500, 400}, {200, 100}, extra);
        c.scene(*this);
        const auto top = UIHitTest::TopmostAbove(c.ofButton ? *button : *extra, {500, 400});
        EXPECT_EQ(top ? top->gameObject()->GetName() : "", c.above) << c.what;
        // Where something lies over the tree, it is what a whole hit test finds on top.
        if (top) {
            EXPECT_EQ(UIHitTest::Topmost({500, 400}), top) << c.what;
        }
    }
    // Off every screen-space canvas, nothing is asked.
    auto loose = GameObject::Create("Loose");
    EXPECT_EQ(UIHitTest::TopmostAbove(*loose, {500, 400}), nullptr);
}

// A touch that begins on a list (on a cell's button too) and moves drags the list, and presses
// nothing; the content follows the finger.
TEST_F(TapTest, TouchThatMovesOnAListDragsIt) {
    auto list = Element("List", {500, 400}, {300, 300});
    auto content = GameObject::Create("Content");
    content->transform()->SetParent(list->transform(), false);
    content->AddComponent<RectTransform>()->SetSizeDelta({300, 1000});
    auto cell = MakeButton("Cell", {500, 400}, {200, 80}, content);
    auto area = list->AddComponent<ScrollRect>();
    area->SetContent(content->transform());
    area->SetHorizontal(false);
    area->SetInertia(false);
    Finger({{500, 400}, {500, 425}, {500, 450}, {500, 475}, {500, 500}});
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(area->contentPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(area->contentPosition().x, 0.0f, 1e-3f);
    EXPECT_FALSE(area->dragging());
    EXPECT_TRUE(UIInput::Last(1)->dragged);
    // The cell moved up with the content: a tap where it now is presses it.
    Finger({{500, 500}});
    EXPECT_EQ(clicks, std::vector<std::string>{"Cell"});
    // A list that takes no touches is not dragged, and its cell's button still presses on release.
    area->SetInteractable(false);
    Finger({{500, 500}, {500, 530}, {500, 500}});
    EXPECT_NEAR(area->contentPosition().y, 100.0f, 1e-3f);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Cell", "Cell"}));
}

// A list inside a button (a chat preview that opens the chat): a touch that stays put on the list's
// text presses the button, as the list takes drags only; one that moves drags the list instead.
TEST_F(TapTest, StillTouchOnAListInsideAButtonPressesTheButton) {
    auto preview = MakeButton("Preview", {500, 400}, {400, 200});
    auto list = Element("List", {500, 400}, {380, 180}, preview);
    auto content = GameObject::Create("Content");
    content->transform()->SetParent(list->transform(), false);
    content->AddComponent<RectTransform>()->SetSizeDelta({380, 600});
    Element("Line", {500, 400}, {360, 40}, content);
    auto area = list->AddComponent<ScrollRect>();
    area->SetContent(content->transform());
    area->SetHorizontal(false);
    area->SetInertia(false);
    Finger({{500, 400}, {503, 404}});
    EXPECT_EQ(clicks, std::vector<std::string>{"Preview"});
    EXPECT_EQ(Topmost(), "Line");
    Finger({{500, 400}, {500, 430}, {500, 460}});
    EXPECT_EQ(clicks, std::vector<std::string>{"Preview"});
    EXPECT_NEAR(area->contentPosition().y, 60.0f, 1e-3f);
    EXPECT_TRUE(UIInput::Last(1)->dragged);
}

// A screen that closes itself from its own button: the tap's click destroys the whole tree, the
// button, its label and the canvas included, and nothing freed is touched (ASan).
TEST_F(TapTest, ButtonThatDestroysItsOwnScreenWhenTapped) {
    auto screen = GameObject::Create("Screen");
    screen->AddComponent<Canvas>();
    screen->AddComponent<RectTransform>();
    auto close = Element("Close", {500, 400}, {200, 100}, screen);
    Element("Label", {500, 400}, {100, 40}, close);
    int clicked = 0;
    std::weak_ptr<GameObject> weak = screen;
    close->AddComponent<Button>()->onClick.AddListener([&clicked, weak] {
        ++clicked;
        EngineObject::Destroy(weak.lock());
    });
    // Only weak references from here, so the screen's memory is the engine's to keep or free.
    close.reset();
    screen.reset();
    Finger({{500, 400}});
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(weak.expired());
    ASSERT_NE(UIInput::Last(1), nullptr);
    EXPECT_TRUE(UIInput::Last(1)->tapped.expired());
    // The next touch at the place finds nothing there.
    Finger({{500, 400}});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(Topmost(), "");
}

// The object under a held touch goes before the touch ends (here its own Update destroys it in the
// frame the touch began): the release presses nothing and reads nothing freed.
TEST_F(TapTest, TouchWhoseTargetIsDestroyedBeforeItEnds) {
    auto go = MakeButton("Doomed", {500, 400}, {200, 100});
    go->AddComponent<DestroyOnUpdate>();
    std::weak_ptr<GameObject> weak = go;
    go.reset();
    script->TouchDown(1, {500, 400});
    Frame();  // down; the button goes in this frame's Update
    EXPECT_TRUE(weak.expired());
    script->TouchUp(1);
    Frame();
    Frame();
    EXPECT_TRUE(clicks.empty());
    ASSERT_NE(UIInput::Last(1), nullptr);
    EXPECT_EQ(UIInput::Last(1)->topmost, "Doomed");
    EXPECT_TRUE(UIInput::Last(1)->ended);
    // A list destroyed while it is dragged: the rest of the drag and the release do nothing.
    auto list = Element("List", {500, 400}, {300, 300});
    auto content = GameObject::Create("Content");
    content->transform()->SetParent(list->transform(), false);
    content->AddComponent<RectTransform>()->SetSizeDelta({300, 1000});
    list->AddComponent<ScrollRect>()->SetContent(content->transform());
    std::weak_ptr<GameObject> weakList = list;
    list.reset();
    content.reset();
    script->TouchDown(1, {500, 400});
    script->TouchMove(1, {500, 450});
    Frame();
    Frame();
    EngineObject::Destroy(weakList.lock());
    script->TouchMove(1, {500, 480});
    script->TouchUp(1);
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(weakList.expired());
}

// A script taps at an element's centre on screen; an element under no screen-space canvas has none.
TEST_F(TapTest, ScriptTapsAtAnElementsCentre) {
    auto go = MakeButton("Corner", {100, 700}, {40, 20});
    const auto centre = ScriptedInput::CentreOf(*go);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 700.0f, 1e-3f);
    EXPECT_TRUE(script->TapOn(1, *go));
    Frame();
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Corner"});
    auto loose = GameObject::Create("Loose");
    loose->AddComponent<RectTransform>();
    EXPECT_FALSE(ScriptedInput::CentreOf(*loose));
    EXPECT_FALSE(script->TapOn(1, *loose));
    EXPECT_EQ(script->pending(), 0u);
}

class DropdownTapTest : public TapTest {
public:
    // A screen ("Screen", the canvas's child) holding a drop-down of three options centred at
    // `at`, 200 x 40, whose listener records each value into `values`.
    void MakeDropdown(Vector2 at) {
        screen = Element("Screen", {500, 400}, {1000, 800});
        screen->GetComponent<Image>()->SetRaycastTarget(false);
        canvas->GetComponent<RectTransform>()->SetSizeDelta({1000, 800});
        auto go = Element("Language", at, {200, 40}, screen);
        dropdown = go->AddComponent<Dropdown>();
        dropdown->AddOptions(std::vector<std::string>{"A", "B", "C"});
        dropdown->onValueChanged.AddListener([this](std::int32_t v) { values.push_back(v); });
    }
    void TapAt(Vector2 at) { Finger({at}); }

    using InputTest::canvas;
    std::shared_ptr<GameObject> screen;
    std::shared_ptr<Dropdown> dropdown;
    std::vector<std::int32_t> values;
};

// A tap opens the list below the drop-down (above it when there is no room below), a row's tap
// chooses that option once and closes the list, and a tap on the drop-down or outside closes it
// choosing nothing and pressing nothing below.
TEST_F(DropdownTapTest, TapsOpenChooseAndClose) {
    struct Case {
        const char* what;
        Vector2 at;  // the drop-down's centre
        std::function<void(DropdownTapTest&)> scene;
        std::vector<Vector2> taps;
        bool open;
        std::vector<std::int32_t> values;
        std::int32_t value;
        std::vector<std::string> clicks;
    };
    // Rows are the drop-down's height, the first just below it: centred at y 560, 520, 480 for one at 600.
    const Vector2 dd{500, 600}, low{500, 60};
    const Case cases[] = {
        {"a tap opens the list", dd, nullptr, {dd}, true, {}, 0, {}},
        {"a row's tap chooses it and closes", dd, nullptr, {dd, {500, 480}}, false, {2}, 2, {}},
        {"the chosen option's row closes and calls nothing", dd, nullptr, {dd, {500, 560}}, false, {}, 0, {}},
        {"a second tap on the drop-down closes", dd, nullptr, {dd, dd}, false, {}, 0, {}},
        {"a tap outside closes without pressing below",
         dd,
         [](DropdownTapTest& t) { t.MakeButton("Under", {100, 100}, {80, 80}, t.screen); },
         {dd, {100, 100}},
         false,
         {},
         0,
         {}},
        {"after closing, the button below takes taps again",
         dd,
         [](DropdownTapTest& t) { t.MakeButton("Under", {100, 100}, {80, 80}, t.screen); },
         {dd, {100, 100}, {100, 100}},
         false,
         {},
         0,
         {"Under"}},
        {"no room below: the rows go above", low, nullptr, {low, {500, 140}}, false, {1}, 1, {}},
        {"a drop-down that is not interactable does not open", dd,
         [](DropdownTapTest& t) { t.dropdown->SetInteractable(false); }, {dd, {500, 480}}, false, {}, 0, {}},
        {"a group that is not interactable does not open", dd,
         [](DropdownTapTest& t) { t.screen->AddComponent<CanvasGroup>()->SetInteractable(false); }, {dd, {500, 480}}, false, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        canvas = nullptr;
        clicks.clear();
        values.clear();
        MakeDropdown(c.at);
        if (c.scene) c.scene(*this);
        for (const auto& at : c.taps) TapAt(at);
        EXPECT_EQ(dropdown->IsExpanded(), c.open);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(dropdown->value(), c.value);
        EXPECT_EQ(clicks, c.clicks);
        if (c.open) {
            auto list = dropdown->list();
            ASSERT_TRUE(list);
            EXPECT_EQ(list->transform()->parent(), canvas->transform());
            ASSERT_EQ(list->transform()->childCount(), 3);
            EXPECT_EQ(list->transform()->Find("Item 1/Item Label")->gameObject()->GetComponent<Text>()->text(), "B");
        }
    }
}

// The list goes with the drop-down: destroyed or disabled while open, or its screen destroyed,
// or a listener that closes the screen from the row's press; nothing freed is touched (ASan)
// and a later tap where the rows were chooses nothing.
TEST_F(DropdownTapTest, ListGoesWithItsDropdown) {
    struct Case {
        const char* what;
        std::function<void(DropdownTapTest&)> act;  // after the list opened
        std::vector<std::int32_t> values;
    };
    const Case cases[] = {
        {"the drop-down's object destroyed", [](DropdownTapTest& t) { EngineObject::Destroy(t.dropdown->gameObject()); }, {}},
        {"the drop-down disabled", [](DropdownTapTest& t) { t.dropdown->SetEnabled(false); }, {}},
        {"its screen destroyed", [](DropdownTapTest& t) { EngineObject::Destroy(t.screen); }, {}},
        {"the canvas holding the list destroyed", [](DropdownTapTest& t) { EngineObject::Destroy(t.canvas); }, {}},
        {"a listener closes the screen from the row's press",
         [](DropdownTapTest& t) {
             t.dropdown->onValueChanged.AddListener([&t](std::int32_t) { EngineObject::Destroy(t.screen); });
             t.TapAt({500, 520});
         },
         {1}},
        {"a listener destroys the canvas from the row's press",
         [](DropdownTapTest& t) {
             t.dropdown->onValueChanged.AddListener([&t](std::int32_t) { EngineObject::Destroy(t.canvas); });
             t.TapAt({500, 520});
         },
         {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        canvas = nullptr;
        values.clear();
        MakeDropdown({500, 600});
        TapAt({500, 600});
        std::weak_ptr<GameObject> list = dropdown->list();
        ASSERT_TRUE(Alive(list.lock()));
        c.act(*this);
        Frame();
        EXPECT_FALSE(Alive(list.lock()));
        EXPECT_FALSE(dropdown->IsExpanded());
        TapAt({500, 480});
        EXPECT_EQ(values, c.values);
    }
}

// A list 300 high over content 1000 high (a range of 700), scrolled by fingers: one finger drives
// it at a time (and one still on it drives on when that one lifts), it stays within reach of its content, springs back when elastic, and a drag whose
// end was lost to an input reset ends when its finger goes down again.
TEST_F(TapTest, FingersOnAListKeepItWithinItsContent) {
    const struct {
        const char* what;
        bool inertia;
        std::function<void(TapTest&)> play;
        float y;  // where the content rests at last
    } cases[] = {
        {"two fingers at once: the first drives it, the other from where it is once the first lifts", false,
         [](TapTest& t) {
             for (float y : {400.0f, 425.0f, 450.0f, 475.0f, 500.0f}) {
                 if (y == 400.0f) {
                     t.script->TouchDown(1, {500, y});
                     t.script->TouchDown(2, {500, y - 50});
                 } else {
                     t.script->TouchMove(1, {500, y});
                     t.script->TouchMove(2, {500, y - 50});
                 }
             }
             t.script->TouchUp(1);
             t.script->TouchMove(2, {500, 500});
             t.script->TouchMove(2, {500, 550});
             t.script->TouchUp(2);
         },
         200.0f},
        {"a drag to 3e38 springs back to the end of the range", true,
         [](TapTest& t) {
             t.script->TouchDown(1, {500, 400});
             t.script->TouchMove(1, {500, 425});
             t.script->TouchMove(1, {500, 3e38f});
             t.script->TouchUp(1);
         },
         700.0f},
        {"a drag to -3e38 springs back to the top", true,
         [](TapTest& t) {
             t.script->TouchDown(1, {500, 400});
             t.script->TouchMove(1, {500, 375});
             t.script->TouchMove(1, {500, -3e38f});
             t.script->TouchUp(1);
         },
         0.0f},
        {"a held drag whose finger goes down again after a reset", false,
         [](TapTest& t) {
             t.script->TouchDown(1, {500, 400});
             t.script->TouchMove(1, {500, 425});
             t.script->TouchMove(1, {500, 450});
             for (int i = 0; i < 3; ++i) t.Frame();
             Input::Reset();
             Input::SetSource(t.script);
             t.script->TouchDown(1, {500, 400});
             t.script->TouchUp(1);
         },
         50.0f},
    };
    for (const auto& c : cases) {
        auto list = Element(std::string("List ") + c.what, {500, 400}, {300, 300});
        auto content = GameObject::Create("Content");
        content->transform()->SetParent(list->transform(), false);
        content->AddComponent<RectTransform>()->SetSizeDelta({300, 1000});
        auto area = list->AddComponent<ScrollRect>();
        area->SetContent(content->transform());
        area->SetHorizontal(false);
        area->SetInertia(c.inertia);
        c.play(*this);
        for (int i = 0; i < 600; ++i) Frame();
        const Vector2 at = area->contentPosition();
        EXPECT_FALSE(area->dragging()) << c.what;
        EXPECT_TRUE(std::isfinite(at.y) && std::isfinite(area->velocity().y)) << c.what;
        EXPECT_NEAR(at.y, c.y, 1e-3f) << c.what;
        EXPECT_EQ(area->velocity().y, 0.0f) << c.what;
        EngineObject::Destroy(list);
        Frame();
    }
}

// Two fingers on a gliding list: the first drives it, and when it lifts the second, still held,
// keeps the list. It does not glide while that finger is down (standing still or moving along
// before), that finger's moves drive it, and the glide starts when it lifts, which taps nothing.
TEST_F(TapTest, AFingerStillOnAListHoldsItWhenTheDrivingOneLifts) {
    const struct {
        const char* what;
        bool secondMoves;  // along with the first while that one drives, past the drag threshold
        bool onTheCell;    // the second goes down on a cell's button
    } cases[] = {
        {"the second stands still", false, false},
        {"the second moved along", true, false},
        {"the second stands still on a button", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        auto list = Element(std::string("List ") + c.what, {500, 400}, {300, 300});
        auto content = GameObject::Create("Content");
        content->transform()->SetParent(list->transform(), false);
        content->AddComponent<RectTransform>()->SetSizeDelta({300, 1000});
        if (c.onTheCell) MakeButton("Cell", {500, 300}, {200, 60}, content);
        auto area = list->AddComponent<ScrollRect>();
        area->SetContent(content->transform());
        area->SetHorizontal(false);
        area->SetInertia(true);
        script->TouchDown(1, {500, 400});
        script->TouchDown(2, {500, 300});
        Frame();
        float second = 300.0f;
        for (float y : {425.0f, 450.0f, 475.0f, 500.0f}) {
            script->TouchMove(1, {500, y});
            if (c.secondMoves) script->TouchMove(2, {500, second += 20.0f});
            Frame();
        }
        EXPECT_NEAR(area->contentPosition().y, 100.0f, 1e-3f);
        // The first lifts while it moves fast.
        script->TouchUp(1);
        Frame();
        EXPECT_TRUE(area->dragging());
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_NEAR(area->contentPosition().y, 100.0f, 1e-3f);
        EXPECT_EQ(area->velocity().y, 0.0f);
        // The second drives it from where it is.
        for (int i = 0; i < 2; ++i) {
            script->TouchMove(2, {500, second += 20.0f});
            Frame();
        }
        EXPECT_NEAR(area->contentPosition().y, 140.0f, 1e-3f);
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_NEAR(area->contentPosition().y, 140.0f, 1e-3f);
        // A flick, and the list glides on once the last finger has lifted.
        for (int i = 0; i < 2; ++i) {
            script->TouchMove(2, {500, second += 30.0f});
            Frame();
        }
        EXPECT_NEAR(area->contentPosition().y, 200.0f, 1e-3f);
        script->TouchUp(2);
        Frame();
        EXPECT_FALSE(area->dragging());
        EXPECT_GT(area->contentPosition().y, 200.0f + 1.0f);
        for (int i = 0; i < 600; ++i) Frame();
        EXPECT_EQ(area->velocity().y, 0.0f);
        EXPECT_GE(area->contentPosition().y, 200.0f + 30.0f);
        EXPECT_LE(area->contentPosition().y, 700.0f + 1e-3f);
        EXPECT_TRUE(UIInput::Last(2)->dragged);
        EXPECT_TRUE(clicks.empty());
        EngineObject::Destroy(list);
        Frame();
    }
}

// A device that gives every touch a fresh id leaves the pass holding only the latest touches.
TEST_F(TapTest, FreshIdsPerTouchLeaveNoTrail) {
    auto go = MakeButton("B", {500, 400}, {200, 100});
    for (int id = 1; id <= 200; ++id) {
        script->Tap(id, {500, 400});
        Frame();
        Frame();
    }
    EXPECT_EQ(clicks.size(), 200u);
    ASSERT_NE(UIInput::Last(200), nullptr);
    EXPECT_TRUE(UIInput::Last(200)->ended);
    EXPECT_EQ(UIInput::Last(200 - static_cast<int>(UIInput::kOutcomesKept)), nullptr);
    EXPECT_NE(UIInput::Last(200 - static_cast<int>(UIInput::kOutcomesKept) + 1), nullptr);
}
