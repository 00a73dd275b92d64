/*
 * Builds a small grid screen from a JSON template, fills it with three items and checks the nodes
 * that result. Holder is the screen's class, tied to the template by its registered name, and does
 * nothing itself, so what is seen comes from the grid. The template goes into the pack before the
 * screen is opened, and InitContainer is the call that creates nodes.
 */
#include <gtest/gtest.h>

#include "app/ui/UIClassRegistry.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/GridScrollView.h"
#include "ui/GridTemplateNode.h"

namespace {

class Holder : public app::UIComponent {
public:
    void OnStart() override {}
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
};

class GridScrollViewTest : public uikittest::UIKitFixture {};

TEST_F(GridScrollViewTest, FillOnlyMakesOneNodePerItemOnceAndTheSampleShowsNone) {
    // Must match the ClassName in the template below.
    app::UIClassRegistry::Instance().Register<Holder>("UIGridHolder");
    AddTemplate("UIGridList", R"({"name": "UIGridList", "components": [{"type": "UIPanelBinding", "fields": {"ClassName": "UIGridHolder"}}],
      "children": [{"name": "mGridScrollView", "components": [{"type": "RectTransform", "fields": {"size": [400, 300]}},
          {"type": "ScrollRect", "fields": {"content": "Viewport/Content"}}, {"type": "UIPanelBinding"}],
        "children": [{"name": "Viewport", "components": [{"type": "RectTransform"}],
          "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"size": [400, 0]}},
              {"type": "GridLayoutGroup", "fields": {"cellSize": [100, 80]}}],
            "children": [{"name": "GridTemplateNode", "components": [{"type": "RectTransform", "fields": {"size": [100, 80]}},
                {"type": "UIPanelBinding"}],
              "children": [{"name": "mButton", "components": [{"type": "Button"}]}]}]}]}]}]})");
    UsePack();
    auto go = Open("UIGridList");
    auto list = Part<ui::GridScrollView>(go, "mGridScrollView");
    ASSERT_NE(list, nullptr);
    // Showing the list without data must leave it empty.
    list->OnShow(app::UIComponent::NoData());
    EXPECT_TRUE(list->nodes().empty());
    list->InitContainer({7, 8, 9});
    ASSERT_EQ(list->nodes().size(), 3u);
    // Three rows of 80: the height counts one row per item, although the content is wide enough
    // for four cells of 100.
    EXPECT_EQ(list->content()->sizeDelta().y, 240.0f);
    EXPECT_EQ(list->content()->transform()->childCount(), 3);  // the template is out of the content
    auto node = list->nodes()[0]->GetComponent<ui::GridTemplateNode>();
    ASSERT_NE(node, nullptr);
    // A second listener would run the handler twice per click.
    EXPECT_EQ(std::static_pointer_cast<engine::Button>(node->button())->onClick.GetListenerCount(), 1);
    engine::EngineObject::Destroy(go);
    Step();
}

}  // namespace
