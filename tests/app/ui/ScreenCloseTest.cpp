// Screens that close themselves from their own code keep running on valid memory until that code
// returns; the sanitizer build reports any read of a freed screen or widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "tests/support/ui/UITestFixture.h"

namespace {

using uitest::Events;

// Closes itself from its close button, from OnStart or from OnShow, as it is told, and reads its
// own fields afterwards.
class ClosingScreen : public app::UIComponent {
public:
    static inline std::string closeFrom;

    void OnStart() override {
        auto t = transform()->Find("mClose");
        if (t) t->gameObject()->GetComponent<engine::Button>()->onClick.AddListener([this] { Close("button"); });
        if (closeFrom == "start") Close("start");
    }
    void OnShow(const core::BoxedValue&) override {
        if (closeFrom == "show") Close("show");
    }
    void OnHide() override {}

protected:
    void OnDestroy() override { Events().push_back("OnDestroy"); }

private:
    void Close(const std::string& from) {
        app::UIManager::Instance().CloseUI("Closer");
        note_ += " closed from " + from;
        Events().push_back(note_ + (IsAlive() ? ", alive" : ", gone"));
    }

    std::string note_ = "Closer";
};

class ScreenCloseTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        AddScreen("Closer", R"({"name": "mClose", "components": [{"type": "Button"}]})");
        UsePack();
        app::UIClassRegistry::Instance().Register<ClosingScreen>("Closer");
        ClosingScreen::closeFrom.clear();
    }
};

TEST_F(ScreenCloseTest, AScreenClosingItselfFromItsOwnCodeReturnsSafely) {
    for (const std::string from : {"button", "start", "show"}) {
        SCOPED_TRACE(from);
        Events().clear();
        ClosingScreen::closeFrom = from;
        std::weak_ptr<engine::GameObject> watch;
        // Opened the way the game opens screens: bound at the end of the frame, then shown.
        ui().ShowUIAsync("Closer", [&](const std::shared_ptr<engine::GameObject>& go) {
            watch = go;
            if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) {
                screen->OnShow(app::UIComponent::NoData());
            }
        });
        Step();
        if (from == "button") {
            auto go = ui().FindOpen("Closer");
            ASSERT_NE(go, nullptr);
            auto button = go->transform()->Find("mClose")->gameObject()->GetComponent<engine::Button>();
            go.reset();
            EXPECT_TRUE(button->Click());
        }
        EXPECT_EQ(Events(), (std::vector<std::string>{"OnDestroy", "Closer closed from " + from + ", gone"}));
        EXPECT_EQ(ui().FindOpen("Closer"), nullptr);
        EXPECT_TRUE(ui().uiStack().empty());
        Step();
        EXPECT_TRUE(watch.expired());
    }
}

}  // namespace

namespace {

// The open listener hears a screen that closes again within its frame, and a listener that drops
// itself while it is called runs to its end on valid memory.
TEST_F(ScreenCloseTest, TheOpenListenerHearsAScreenThatClosesWithinItsFrame) {
    std::vector<std::string> heard;
    ui().SetOpenListener([&heard](const std::string& name, const std::shared_ptr<engine::GameObject>& go) {
        heard.push_back(name + (go ? " with its object" : " without"));
    });
    ClosingScreen::closeFrom = "show";
    ui().ShowUIAsync("Closer", [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) screen->OnShow(app::UIComponent::NoData());
    });
    Step();
    EXPECT_EQ(ui().FindOpen("Closer"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"Closer with its object"}));

    auto state = std::make_shared<std::string>("kept");
    ui().SetOpenListener([state, &heard](const std::string& name, const std::shared_ptr<engine::GameObject>&) {
        ui().SetOpenListener(nullptr);
        heard.push_back(name + " then " + *state);
    });
    state.reset();
    ClosingScreen::closeFrom.clear();
    ui().ShowUI("Closer");
    ui().CloseUI("Closer");
    ui().ShowUI("Closer");
    EXPECT_EQ(heard.back(), "Closer then kept");
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
