/*
 * Checks how binding components give a named object its registered screen class. Most tests copy a
 * JSON template under the interface root, call Step to let the bindings run, and look at the
 * components, start counts, events and log left behind. The kinds follow different rules: a panel
 * binding reuses a matching component, keeps quiet on failure and removes itself, while a grid
 * binding attaches a new component even beside an existing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/ui/GetOrAddComponent.h"
#include "app/ui/UIGridContainerBinding.h"
#include "app/ui/UIPanelBinding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TemplateReader.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/ui/UITestFixture.h"

namespace {

using app::UIPanelBinding;
using uitest::Events;
using uitest::RecordingScreen;

// A part that the screen looks up in its own OnStart.
class PartScreen : public RecordingScreen {};

class OwnerScreen : public RecordingScreen {
public:
    bool sawPart = false;
    // The lookup runs once, at start, so sawPart turns true only if the part was already bound by
    // then. A part bound later in the same frame would leave it false.
    void OnStart() override {
        RecordingScreen::OnStart();
        auto part = transform()->Find("Body/mPartScreen");
        sawPart = part && part->gameObject()->GetComponent<PartScreen>() != nullptr;
    }
};

class NotAScreen : public engine::Component {};

class BindingTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Bindings find classes by these names, so a class has to be registered before the Step
        // that binds it.
        app::UIClassRegistry::Instance().Register<OwnerScreen>("OwnerScreen");
        app::UIClassRegistry::Instance().Register<PartScreen>("PartScreen");
        app::UIClassRegistry::Instance().Register<NotAScreen>("NotAScreen");
        RegisterScreens({"Named", "Failing", "Ain"});
    }

    // A template from JSON text, copied under the interface root.
    std::shared_ptr<engine::GameObject> Copy(const std::string& json) {
        auto tmpl = engine::GameObject::CreateTemplate("t");
        auto built = engine::TemplateReader::BuildFromText(json, "test");
        // Instantiate adds (Clone) to the root's name while children keep theirs, so a class name
        // taken from the root depends on that suffix being stripped.
        return engine::GameObject::Instantiate(built, hud->transform());
    }
};

TEST_F(BindingTest, ClassNamesFollowTheObjectName) {
    // mItem Cell(Clone) shows the steps together: the suffix goes, the leading m goes and the
    // space becomes an underscore, giving Item_Cell. A name with nothing left after stripping
    // gives an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mBagGridScrollView", "BagGridScrollView"},
        {"UIShop(Clone)", "UIShop"},
        {"main", "Ain"},  // a leading m goes even when it is not a prefix
        {"mItem Cell(Clone)", "Item_Cell"},
        {"lowerCase", "LowerCase"},
        {"m", ""},
        {"", ""},
        {"(Clone)", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UIPanelBinding::GetClassName(in), out) << in;
}

TEST_F(BindingTest, APanelBindingStartsTheClassOnceAndRemovesItself) {
    auto go = Copy(R"({"name": "Named", "components": [{"type": "UIPanelBinding"}]})");
    EXPECT_EQ(Screen(go), nullptr);  // bound later in the frame
    Step();
    auto screen = Screen(go);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->starts, 1);
    EXPECT_EQ(go->GetComponent("UIPanelBinding"), nullptr);
    // With the binding gone, switching the object off and on leaves nothing to bind again, so
    // starts and components both stay at one.
    go->SetActive(false);
    go->SetActive(true);
    Step();
    EXPECT_EQ(screen->starts, 1);
    EXPECT_EQ(go->GetComponents<RecordingScreen>().size(), 1u);
}

TEST_F(BindingTest, AnExplicitClassNameWinsAndAnExistingComponentIsReused) {
    auto go = Copy(R"({"name": "Whatever", "components": [{"type": "UIPanelBinding", "fields": {"ClassName": "Named"}}]})");
    // Added before the Step, so it is in place when the binding runs. A second component would
    // mean the binding had attached one without looking.
    auto existing = go->AddComponent<RecordingScreen>();
    Step();
    EXPECT_EQ(existing->starts, 1);
    EXPECT_EQ(go->GetComponents<RecordingScreen>().size(), 1u);
}

TEST_F(BindingTest, PanelBindingFailuresAreSwallowedAndTheBindingGoes) {
    engine::LogCapture log;
    auto unknown = Copy(R"({"name": "Unknown", "components": [{"type": "UIPanelBinding"}]})");
    auto plain = Copy(R"({"name": "NotAScreen", "components": [{"type": "UIContainerBinding"}]})");
    Step();
    EXPECT_EQ(unknown->GetComponent("UIPanelBinding"), nullptr);
    EXPECT_EQ(plain->GetComponent("UIContainerBinding"), nullptr);
    EXPECT_NE(plain->GetComponent<NotAScreen>(), nullptr);  // attached, but not a screen: nothing started
    EXPECT_TRUE(log.Entries().empty());

    // A failing OnStart stays attached, started only as far as it got.
    app::UIClassRegistry::Instance().Register<RecordingScreen>("Failing");
    auto failing = Copy(R"({"name": "Failing", "components": [{"type": "UIPanelBinding"}]})");
    // The component is added by the test so that failStart is set before the binding finds it and
    // starts it. The count still reaches 1, so the start is counted before it fails.
    failing->AddComponent<RecordingScreen>()->failStart = true;
    Step();
    EXPECT_EQ(Screen(failing)->starts, 1);
    EXPECT_EQ(failing->GetComponent("UIPanelBinding"), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    // No registry at all: every lookup fails quietly.
    UIPanelBinding::SetGameExecuteAssembly(nullptr);
    auto none = Copy(R"({"name": "Named", "components": [{"type": "UIPanelBinding"}]})");
    Step();
    EXPECT_EQ(Screen(none), nullptr);
}

TEST_F(BindingTest, GridBindingsAlwaysAttachAndReportTheirErrors) {
    auto go = Copy(R"({"name": "mNamed", "components": [{"type": "UIGridContainerBinding"}]})");
    auto existing = go->AddComponent<RecordingScreen>();
    Step();
    auto all = go->GetComponents<RecordingScreen>();
    ASSERT_EQ(all.size(), 2u);  // no lookup for an existing one
    EXPECT_EQ(existing->starts, 0);
    EXPECT_EQ(all[1]->starts, 1);

    // The capture begins after the first binding has run, so its entries come from the failing one
    // alone.
    engine::LogCapture log;
    auto bad = Copy(R"({"name": "mMissing", "components": [{"type": "UIHorizontalContainerBinding"}]})");
    Step();
    EXPECT_TRUE(log.Contains("Missing"));
    EXPECT_NE(bad->GetComponent("UIHorizontalContainerBinding"), nullptr);  // stays after an error
    Step();
    EXPECT_EQ(log.Entries().size(), 1u);  // and does not try again
}

TEST_F(BindingTest, PartsAreBoundBeforeTheScreenThatLooksThemUp) {
    auto go = Copy(R"({"name": "Owner", "components": [{"type": "UIPanelBinding", "fields": {"ClassName": "OwnerScreen"}}],
                      "children": [{"name": "Body", "children": [
                          {"name": "mPartScreen", "components": [{"type": "UIGridContainerBinding"}]}]},
                          {"name": "mHidden", "active": false, "components": [{"type": "UIPanelBinding",
                              "fields": {"ClassName": "PartScreen"}}]}]})");
    Step();
    auto owner = go->GetComponent<OwnerScreen>();
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->sawPart);
    // Exactly two events also prove that the inactive mHidden was not started in this Step.
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0], "mPartScreen:OnStart");
    EXPECT_EQ(Events()[1], "Owner(Clone):OnStart");

    // A part that was never active is bound when it first becomes active.
    auto hidden = go->transform()->Find("mHidden")->gameObject();
    EXPECT_EQ(hidden->GetComponent<PartScreen>(), nullptr);
    hidden->SetActive(true);
    Step();
    EXPECT_NE(hidden->GetComponent<PartScreen>(), nullptr);
}

TEST_F(BindingTest, GetOrAddComponentReusesOrAttaches) {
    auto go = engine::GameObject::Create("Node");
    // Adding through the transform and asking again through the object gives the same instance, so
    // both overloads work on the same object's components.
    auto first = app::GetOrAddComponent<RecordingScreen>(go->transform());
    EXPECT_EQ(app::GetOrAddComponent<RecordingScreen>(go), first);
    EXPECT_EQ(go->GetComponents<RecordingScreen>().size(), 1u);
    EXPECT_THROW(app::GetOrAddComponent<RecordingScreen>(std::shared_ptr<engine::Transform>()),
                 platform::NullReferenceException);
}

}  // namespace
