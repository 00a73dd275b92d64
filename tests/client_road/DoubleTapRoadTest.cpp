// One tap, one press on the shipped client: a double tap on a HUD button opens its screen and
// leaves it open, and one on a return closes its screen and presses nothing beneath.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene/MapManager.h"
#include "app/ui/UIManager.h"
#include "client/runs/MapRun.h"
#include "client/runs/TourKit.h"
#include "client/runs/support/Tapper.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/ui/Button.h"
#include "tests/client_road/RealmRoadFixture.h"
#include "world/map/WorldMapModule.h"

namespace {

constexpr const char* kTask = "mTaskBtn";
constexpr const char* kBag = "mBagBtn";
constexpr const char* kKingdom = "mGuildBtn";

class DoubleTapRoadTest : public roadtest::RealmRoadFixture {
protected:
    static bool Open(const char* screen) { return app::UIManager::Instance().FindOpen(screen) != nullptr; }

    static std::shared_ptr<engine::Button> ButtonAt(const char* screen, const char* name) {
        auto holder = app::UIManager::Instance().FindOpen(screen);
        return engine::Alive(holder) ? client::tourkit::FindButton(*holder, name) : nullptr;
    }
    // The first active return (or close) button of an open screen.
    static std::shared_ptr<engine::Button> ReturnOf(const char* screen) {
        auto holder = app::UIManager::Instance().FindOpen(screen);
        if (!engine::Alive(holder)) return nullptr;
        for (const auto& b : holder->GetComponentsInChildren<engine::Button>()) {
            const std::string& name = b->gameObject()->GetName();
            if ((name == "mReturnBtn" || name == "mCloseBtn" || name == "mBackBtn") && b->IsInteractable()) return b;
        }
        return nullptr;
    }

    // Two taps at the button's centre, four frames in all: well within a double tap.
    static void DoubleTap(const engine::Button& button) {
        const auto centre = engine::ScriptedInput::CentreOf(*button.gameObject());
        ASSERT_TRUE(centre) << button.gameObject()->GetName() << " has no place on screen";
        auto top = engine::UIHitTest::Topmost(*centre);
        ASSERT_TRUE(top && top->gameObject()) << "nothing takes a tap on " << button.gameObject()->GetName();
        ASSERT_EQ(engine::UIInput::At(*centre).target.get(), &button) << button.gameObject()->GetName() << " lies under "
                                                                      << top->gameObject()->GetName();
        auto input = client::Tapper::Input();
        input->Tap(0, *centre);
        input->Tap(0, *centre);
        ASSERT_TRUE(RunUntil([&input] { return input->pending() == 0; }));
    }

    // Frames for a second, so that whatever the taps started has happened.
    static void Settle() {
        int frames = 0;
        RunUntil([&frames] { return ++frames > 60; });
    }

    // Signed in on the map with the HUD up, no guide hint over it.
    void ToTheMap() {
        StartRealm("hudunlock");
        Boot();
        ASSERT_TRUE(RunUntil([] {
            auto module = world::WorldMapModule::Current();
            return module && (module->mapStatus & 2) != 0 && Open("UIMain") && ButtonAt("UIMain", kBag);
        })) << "no HUD on the map";
        // A new player's stick hint comes over the map once it has loaded (if it comes, within
        // five seconds of game time); steering ends it.
        int frames = 0;
        RunUntil([&frames] { return Open(features::tasks::UIGuide::kName) || ++frames > 300; });
        if (Open(features::tasks::UIGuide::kName)) {
            ASSERT_TRUE(client::MapRun::PushStickToward(engine::Vector3(1010.0f, 0.0f, 1040.0f)));
            ASSERT_TRUE(RunUntil([] { return !Open(features::tasks::UIGuide::kName); }));
            client::MapRun::ReleaseStick();
        }
        Settle();
    }
};

TEST_F(DoubleTapRoadTest, ADoubleTapOnAHudButtonOpensItsScreenOnce) {
    ToTheMap();
    const std::pair<const char*, const char*> buttons[] = {{kTask, "UIChapterTask"}, {kBag, "UIBagNew"}, {kKingdom, nullptr}};
    for (const auto& [path, screen] : buttons) {
        SCOPED_TRACE(path);
        auto button = ButtonAt("UIMain", path);
        ASSERT_TRUE(button);
        const auto before = app::UIManager::Instance().uiStack().size();
        DoubleTap(*button);
        Settle();
        const auto& stack = app::UIManager::Instance().uiStack();
        // The first tap opened one screen, and the second tap pressed nothing on it.
        ASSERT_EQ(stack.size(), before + 1) << "the double tap opened " << stack.size() - before << " screens";
        const std::string opened = stack.back()->name;
        if (screen) {
            EXPECT_EQ(opened, screen);
        }
        // A double tap on its return closes it and presses nothing beneath.
        auto back = ReturnOf(opened.c_str());
        ASSERT_TRUE(back) << opened << " has no return";
        DoubleTap(*back);
        Settle();
        EXPECT_FALSE(Open(opened.c_str())) << opened << " stayed open";
        EXPECT_EQ(app::UIManager::Instance().uiStack().size(), before) << "the second tap on the return opened "
                                                                       << app::UIManager::Instance().uiStack().back()->name;
    }
}

TEST_F(DoubleTapRoadTest, TapsApartPressEachTime) {
    ToTheMap();
    auto button = ButtonAt("UIMain", kTask);
    ASSERT_TRUE(button);
    auto input = client::Tapper::Input();
    input->Tap(0, *engine::ScriptedInput::CentreOf(*button->gameObject()));
    ASSERT_TRUE(RunUntil([] { return Open("UIChapterTask"); }));
    Settle();
    auto back = ReturnOf("UIChapterTask");
    ASSERT_TRUE(back);
    input->Tap(0, *engine::ScriptedInput::CentreOf(*back->gameObject()));
    EXPECT_TRUE(RunUntil([] { return !Open("UIChapterTask"); })) << "a tap a second after the opening was held back";
}

}  // namespace
