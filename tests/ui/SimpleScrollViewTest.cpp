/*
 * Checks the simple scroll list, which keeps a spacer as the first child of its content and a few
 * reused nodes after it. The screen comes from a JSON text whose sizes, a view of 300 over nodes
 * of 100, give the expected counts. Scrolling makes the spacer higher in place of the items above
 * the pool, and Bound reads the spacer and the button texts back in child order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/UIClassRegistry.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/ScrollView.h"
#include "ui/TemplateNode.h"

namespace {

using engine::Vector2;

// Does nothing itself. It gives the root of the screen a class, under the name written in the
// JSON.
class Holder : public app::UIComponent {
public:
    void OnStart() override {}
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
};

// A view 300 high over nodes 100 high: three fit.
const char* kScreen = R"({"name": "UISimpleList", "components": [{"type": "RectTransform"},
  {"type": "UIPanelBinding", "fields": {"ClassName": "UISimpleHolder"}}],
  "children": [{"name": "mScrollView", "components": [
    {"type": "RectTransform", "fields": {"size": [400, 300], "pivot": [0, 1]}},
    {"type": "ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport", "movementType": 0}},
    {"type": "UIPanelBinding"}],
    "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "fields": {"size": [400, 300], "pivot": [0, 1]}}],
      "children": [{"name": "Content", "components": [
          {"type": "RectTransform", "fields": {"size": [400, 0], "pivot": [0, 1]}}, {"type": "VerticalLayoutGroup"}],
        "children": [
          {"name": "TakeSpace", "components": [{"type": "RectTransform", "fields": {"size": [400, 0], "pivot": [0, 1]}}]},
          {"name": "TemplateNode", "components": [{"type": "RectTransform", "fields": {"size": [400, 100], "pivot": [0, 1]}},
            {"type": "UIPanelBinding"}],
           "children": [{"name": "mButton", "components": [{"type": "Button"}],
             "children": [{"name": "mTEXT", "components": [{"type": "Text"}]}]}]}]}]}]}]})";

class SimpleScrollViewTest : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        app::UIClassRegistry::Instance().Register<Holder>("UISimpleHolder");
        AddTemplate("UISimpleList", kScreen);
        UsePack();
        auto go = Open("UISimpleList");
        list = Part<ui::ScrollView>(go, "mScrollView");
        ASSERT_NE(list, nullptr);
    }
    std::vector<std::string> Bound() const {
        std::vector<std::string> out;
        auto content = list->content()->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            // The spacer has no TemplateNode and so yields null here. Keeping it in the result
            // lets the tests check that it stays first.
            auto node = content->GetChild(i)->gameObject()->GetComponent<ui::TemplateNode>();
            out.push_back(node ? node->mTEXT->text() : "spacer");
        }
        return out;
    }
    std::shared_ptr<ui::ScrollView> list;
};

TEST_F(SimpleScrollViewTest, FiveItemsGetOneNodeEachAndTheSpacerStaysEmpty) {
    list->InitContainer({0, 1, 2, 3, 4});
    EXPECT_EQ(list->templatePoolSize, 5);
    // One and a half rows down, yet nothing moves: the five nodes already cover all five items,
    // and one node is kept above the visible top, so the spacer has no row to replace.
    list->scrollRect()->SetContentPosition(Vector2(0, 150));
    EXPECT_EQ(list->spacer()->sizeDelta().y, 0.0f);
    EXPECT_EQ(Bound(), (std::vector<std::string>{"spacer", "Button 0", "Button 1", "Button 2", "Button 3", "Button 4"}));
}

TEST_F(SimpleScrollViewTest, TheSampleFillsSeventeenAndKeepsOneNodeAboveTheVisibleTop) {
    // OnShow fills the list with its own sample data, so the test supplies none.
    list->OnShow(app::UIComponent::NoData());
    ASSERT_EQ(list->dataList.size(), 17u);
    EXPECT_EQ(list->templatePoolSize, 5);  // three in view and two more
    list->scrollRect()->SetContentPosition(Vector2(0, 450));  // four and a half rows down
    EXPECT_EQ(list->lastHideCount, 4);
    // Four rows are hidden, but one of them keeps its node above the view. The spacer therefore
    // stands for three rows, 3 * 100 = 300, and the first node shows item 3.
    EXPECT_EQ(list->spacer()->sizeDelta(), Vector2(400, 300));
    EXPECT_EQ(Bound(), (std::vector<std::string>{"spacer", "Button 3", "Button 4", "Button 5", "Button 6", "Button 7"}));
    list->scrollRect()->SetContentPosition(Vector2(0, 100000));
    // 17 items, less three in view and one more, stop the count at 13. The first node is then item
    // 12, and the five nodes end exactly at item 16.
    EXPECT_EQ(list->lastHideCount, 17 - 3 - 1);
    EXPECT_EQ(Bound().back(), "Button 16");
    // An offset above the top must not give a negative count or a negative spacer height.
    list->scrollRect()->SetContentPosition(Vector2(0, -50));
    EXPECT_EQ(list->lastHideCount, 0);
    EXPECT_EQ(list->spacer()->sizeDelta().y, 0.0f);
    // A jump straight back to the top shows the first items again.
    EXPECT_EQ(Bound(), (std::vector<std::string>{"spacer", "Button 0", "Button 1", "Button 2", "Button 3", "Button 4"}));
}

}  // namespace
