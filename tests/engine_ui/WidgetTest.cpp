/*
 * Drives the UI widgets through their public calls and checks three things: the state they end in,
 * the listener calls they make, and what lands in the log. Listeners append to local vectors, so
 * one comparison covers the order, the values and the absence of extra calls. Where a failure
 * should be reported rather than thrown, a LogCapture is opened before the action. The later tests
 * build small object trees, from code or from a JSON template, and check that copies refer to
 * their own children.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "platform/runtime/StateRegistry.h"

namespace {

// Widget types are registered per test and the registry state is reset on both sides, so nothing a
// test sets up there carries over to the next one.
class WidgetTest : public ::testing::Test {
protected:
    // The reset comes before the registration, so each test starts with the widget types freshly
    // registered; the template test names them by string, as in "Slider".
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::UIWidgets::RegisterAll();
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    // Only the component is returned. The handle to its new game object is a temporary, so tests
    // reach the object through gameObject().
    template <class T>
    static std::shared_ptr<T> Make(const std::string& name = "w") {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
};

TEST_F(WidgetTest, ButtonsCallTheirListenersOnlyWhenTheyTakeTouches) {
    auto button = Make<engine::Button>();
    std::vector<int> calls;
    int first = button->onClick.AddListener([&] { calls.push_back(1); });
    button->onClick.AddListener([&] { calls.push_back(2); });
    // Listeners run in the order they were added.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // The number AddListener returned is the handle for removal; from here only the second
    // listener is left, so the one successful click below adds a single 2.
    button->onClick.RemoveListener(first);
    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    button->SetInteractable(true);
    // An inactive object and a disabled component are checked separately from the interactable
    // flag: each one alone makes Click return false without calling a listener.
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(button->Click());
    button->gameObject()->SetActive(true);
    button->SetEnabled(false);
    EXPECT_FALSE(button->Click());
    button->SetEnabled(true);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(WidgetTest, ListenersOfGoneOwnersAreDroppedAndFailuresStayInTheLog) {
    auto button = Make<engine::Button>();
    auto owner = engine::GameObject::Create("owner");
    int owned = 0, later = 0;
    // The life token ties the listener to owner, not to the button, so destroying owner is enough
    // to drop it.
    button->onClick.AddListener([&] { ++owned; }, owner->GetLifeToken());
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { ++later; });
    engine::LogCapture log;
    // Click still returns true when a listener throws: the touch was taken, and the exception goes
    // to the log instead of the caller.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(later, 0);  // the failure ends the call, as the input system does
    EXPECT_TRUE(log.Contains("boom"));

    engine::EngineObject::Destroy(owner);
    // Three were added; the owner's is no longer counted even though no click happened since,
    // which leaves the throwing one and the one after it.
    EXPECT_EQ(button->onClick.GetListenerCount(), 2);
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.GetListenerCount(), 0);
    // Invoked from code, a failure reaches the caller.
    button->onClick.AddListener([] { throw std::runtime_error("direct"); });
    EXPECT_THROW(button->onClick.Invoke(), std::runtime_error);
}

TEST_F(WidgetTest, ValueWidgetsNotifyOnChangesFromCodeToo) {
    auto slider = Make<engine::Slider>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Raising the maximum leaves the value at 0, so it adds no entry to values.
    slider->SetMaxValue(10.0f);
    slider->SetValue(4.5f);
    slider->SetValue(4.5f);  // unchanged: no call
    // Out of range is clamped: 99 becomes the maximum, 10.
    slider->SetValue(99.0f);
    // NaN is taken as 0 here, which differs from 10 and so counts as a change.
    slider->SetValue(std::nanf(""));
    slider->SetWholeNumbers(true);
    // With whole numbers on, 2.6 rounds to 3, and listeners hear the rounded value.
    slider->SetValue(2.6f);
    // The silent setter stores 7 but leaves values alone; 7 in the range 0 to 10 gives the
    // normalized 0.7 below.
    slider->SetValueWithoutNotify(7.0f);
    EXPECT_EQ(values, (std::vector<float>{4.5f, 10.0f, 0.0f, 3.0f}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
    // The stored 7 no longer fits, so it drops to 5 and the listeners are told, as with a direct
    // set.
    slider->SetMaxValue(5.0f);  // the range moves the value
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_FLOAT_EQ(values.back(), 5.0f);

    auto toggle = Make<engine::Toggle>();
    std::vector<bool> states;
    toggle->onValueChanged.AddListener([&](bool on) { states.push_back(on); });
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    // A click flips the toggle from on to off, giving the second entry; the repeated set before it
    // and the silent set after it give none.
    EXPECT_TRUE(toggle->Click());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));

    auto dropdown = Make<engine::Dropdown>();
    std::vector<int> chosen;
    dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    dropdown->SetValue(3);  // no options: stays 0
    dropdown->AddOptions(std::vector<std::string>{"a", "b", "c"});
    // Indexes are clamped to the options: 7 of three options becomes 2, and -1 below becomes 0.
    dropdown->SetValue(7);
    EXPECT_TRUE(dropdown->Choose(-1));
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
    EXPECT_EQ(dropdown->captionText(), "a");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->captionText(), "");
}

// The closed box shows the chosen option on its caption, whichever way the choice changed, and a
// copy's caption is its own.
TEST_F(WidgetTest, DropdownsShowTheChosenOptionOnTheirCaption) {
    auto root = engine::GameObject::Create("box");
    root->AddComponent<engine::RectTransform>();
    auto label = engine::GameObject::Create("Label");
    // The label has to be a child before LoadFields runs, since the "caption" field names it by
    // its path under the dropdown's object.
    label->transform()->SetParent(root->transform(), false);
    auto caption = label->AddComponent<engine::Text>();
    auto dropdown = root->AddComponent<engine::Dropdown>();
    dropdown->LoadFields(nlohmann::json{{"caption", "Label"}, {"options", {"<b>one</b>", "two"}}});
    EXPECT_EQ(dropdown->caption(), caption);
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text(), "<b>one</b>");
    EXPECT_FALSE(caption->supportRichText());  // an option's text is never read as markup
    std::string heard;
    dropdown->onValueChanged.AddListener([&](int) { heard = caption->text(); });
    dropdown->SetValue(1);
    EXPECT_EQ(heard, "two");  // shown before the listeners run
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text(), "<b>one</b>");
    ASSERT_TRUE(dropdown->Click());
    auto list = dropdown->list();
    ASSERT_TRUE(list);
    // The opened list names its rows by option index, so "Item 1" is "two". Clicking the row both
    // chooses it and closes the list.
    auto row = list->transform()->Find("Item 1");
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->gameObject()->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(caption->text(), "two");
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->ClearOptions();
    EXPECT_EQ(caption->text(), "");
    // The first option added to an empty list shows at once, with no SetValue call.
    dropdown->AddOptions(std::vector<std::string>{"three"});
    EXPECT_EQ(caption->text(), "three");

    // The copy's caption must point at the copy's own Label; if it still pointed at the original,
    // choosing "four" would overwrite "three" there.
    auto copy = engine::GameObject::Instantiate(root);
    auto copied = copy->GetComponent<engine::Dropdown>();
    auto copiedCaption = copy->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(copiedCaption, caption);
    EXPECT_EQ(copied->caption(), copiedCaption);
    copied->AddOptions(std::vector<std::string>{"four"});
    // The copy brought "three" along as option 0, so "four" is option 1.
    copied->SetValue(1);
    EXPECT_EQ(copiedCaption->text(), "four");
    EXPECT_EQ(caption->text(), "three");

    // A caption given in code, and one that went away.
    auto other = engine::GameObject::Create("other")->AddComponent<engine::Text>();
    // Setting a caption writes the current option to it straight away.
    dropdown->SetCaption(other);
    EXPECT_EQ(other->text(), "three");
    // The dropdown does not keep a destroyed caption: caption() turns empty.
    engine::EngineObject::Destroy(other->gameObject());
    EXPECT_FALSE(dropdown->caption());
    dropdown->SetValue(0);  // nothing to write on
}

TEST_F(WidgetTest, InputFieldsCutToTheirLimitInUtf16Units) {
    auto field = Make<engine::InputField>();
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    field->SetCharacterLimit(3);
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abc");
    // "a" then a character outside the basic plane (two units): the pair is not split.
    EXPECT_TRUE(field->Type("ab\xF0\x9F\x98\x80"));
    // Type replaces the text instead of appending. "ab" is two units and the last character needs
    // two more, four in all; cutting at three would leave half a pair, so it goes entirely.
    EXPECT_EQ(field->text(), "ab");
    // Four letters of two bytes but one UTF-16 unit each: three remain, six bytes, so the limit
    // counts neither bytes nor only ASCII.
    field->SetTextWithoutNotify("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9\xC3\xA9");
    // Listeners get the text after the cut. Only Type ends an edit; SetText reports a change
    // alone.
    EXPECT_EQ(changed, (std::vector<std::string>{"abc", "ab"}));
    EXPECT_EQ(ended, std::vector<std::string>{"ab"});
}

TEST_F(WidgetTest, ScrollAreasReportEveryMoveOfTheirContent) {
    auto root = engine::GameObject::Create("Scroll");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(600, 400));
    auto scroll = root->AddComponent<engine::ScrollRect>();
    auto content = engine::GameObject::Create("Content");
    content->transform()->SetParent(root->transform(), false);
    content->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(600, 1400));
    scroll->SetContent(content->transform());
    std::vector<engine::Vector2> seen;
    scroll->onValueChanged.AddListener([&](engine::Vector2 n) { seen.push_back(n); });

    // 1 is the top and 0 the bottom. The content is 1400 high in a 400 high area, so it can travel
    // 1000: an offset of 500 reads 0.5, and position 0 puts y at 1000.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->SetContentPosition(engine::Vector2(0, 500));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].y, 0.5f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 1000.0f);

    engine::FrameLoop::Instance().Step();  // nothing else moved it
    EXPECT_EQ(seen.size(), 2u);
    // Moving the transform directly bypasses the scroll area, which notices on the next frame
    // step: 1 - 250 / 1000 = 0.75.
    content->transform()->SetLocalPosition(engine::Vector3(0, 250, 0));
    engine::FrameLoop::Instance().Step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[2].y, 0.75f);

    scroll->SetVertical(false);
    // With vertical movement off the drag is still accepted, but y stays at 250.
    EXPECT_TRUE(scroll->Drag(engine::Vector2(0, 100)));
    EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 250.0f);
    scroll->SetVelocity(engine::Vector2(3, 4));
    scroll->StopMovement();
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(WidgetTest, TemplatesCarryWidgetFieldsAndCopiesKeepThemButNotListeners) {
    // Some fields are wrong on purpose: alpha 3 is out of range, the slider's value is a string
    // and constraintCount is 0.
    const char* json = R"({"name": "Panel", "components": [
        {"type": "Canvas", "fields": {"renderMode": 2, "sortingOrder": 4}},
        {"type": "CanvasGroup", "fields": {"alpha": 3}},
        {"type": "RectTransform", "fields": {"size": [600, 800], "pivot": [0, 1]}},
        {"type": "ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport", "horizontal": false}},
        {"type": "VerticalLayoutGroup", "fields": {"spacing": 8, "padding": [1, 2, 3, 4]}}],
      "children": [
        {"name": "Viewport", "children": [{"name": "Content"}]},
        {"name": "mTitle", "components": [{"type": "Text", "fields": {"text": "Hello", "fontSize": 30, "color": [1, 0, 0]}}]},
        {"name": "mIcon", "components": [{"type": "Image", "fields": {"sprite": "icon_gold", "fillAmount": 0.25}}]},
        {"name": "mBad", "components": [{"type": "Slider", "fields": {"maxValue": 5, "value": "high"}},
                                        {"type": "GridLayoutGroup", "fields": {"constraintCount": 0}}]},
        {"name": "mOk", "components": [{"type": "Button", "fields": {"interactable": false}}]}]})";
    engine::LogCapture log;
    auto tmpl = engine::TemplateReader::BuildFromText(json, "Panel");
    ASSERT_NE(tmpl, nullptr);
    // Wrong kinds and ranges are reported; the fields read before them and the rest stay.
    EXPECT_TRUE(log.Contains("value"));
    EXPECT_TRUE(log.Contains("constraintCount"));

    // Put on the template so that the count of 0 on the copy at the end shows listeners were left
    // behind.
    tmpl->transform()->Find("mOk")->gameObject()->GetComponent<engine::Button>()->onClick.AddListener([] {});
    auto copy = engine::GameObject::Instantiate(tmpl);
    EXPECT_EQ(copy->GetComponent<engine::Canvas>()->renderMode(), engine::Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(copy->GetComponent<engine::Canvas>()->sortingOrder(), 4);
    // The 3 from the template was clamped to 1.
    EXPECT_FLOAT_EQ(copy->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    // The rect is relative to the pivot: with pivot (0, 1) and size 600 by 800, x starts at 0 and
    // y at -800.
    EXPECT_EQ(copy->GetComponent<engine::RectTransform>()->rect(), engine::Rect(0, -800, 600, 800));
    auto vertical = copy->GetComponent<engine::VerticalLayoutGroup>();
    EXPECT_FLOAT_EQ(vertical->spacing, 8.0f);
    EXPECT_EQ(vertical->padding.bottom, 4);
    auto scroll = copy->GetComponent<engine::ScrollRect>();
    // Paths in the template resolve inside the copy, not to the template's own children.
    EXPECT_EQ(scroll->content(), copy->transform()->Find("Viewport/Content"));
    EXPECT_EQ(scroll->viewport(), copy->transform()->Find("Viewport"));
    EXPECT_FALSE(scroll->horizontal());

    auto text = copy->transform()->Find("mTitle")->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(text->fontSize(), 30);
    // Three color components are enough; alpha defaults to 1.
    EXPECT_EQ(text->color(), engine::Color(1, 0, 0, 1));
    auto image = copy->transform()->Find("mIcon")->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite(), "icon_gold");
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    auto slider = copy->transform()->Find("mBad")->gameObject()->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    // maxValue was read before the bad value, so it holds.
    EXPECT_FLOAT_EQ(slider->maxValue(), 5.0f);
    auto grid = copy->transform()->Find("mBad")->gameObject()->GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // The rejected 0 leaves the default of 2.
    EXPECT_EQ(grid->constraintCount, 2);
    auto button = copy->transform()->Find("mOk")->gameObject()->GetComponent<engine::Button>();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->onClick.GetListenerCount(), 0);
}

TEST_F(WidgetTest, MaterialDescriptorsNameTheirShader) {
    engine::LogCapture log;
    auto m = engine::Material::FromDescriptor("Mat_Gray", R"({"shader": "UI/Gray"})");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetName(), "Mat_Gray");
    EXPECT_EQ(m->shader(), engine::Shader::Find("UI/Gray"));
    // Broken JSON and a shader of the wrong kind both give null rather than an exception.
    EXPECT_EQ(engine::Material::FromDescriptor("bad", "{"), nullptr);
    EXPECT_EQ(engine::Material::FromDescriptor("bad", R"({"shader": 3})"), nullptr);
    engine::Material copy(*m);
    EXPECT_EQ(copy.shader(), m->shader());
}

}  // namespace
