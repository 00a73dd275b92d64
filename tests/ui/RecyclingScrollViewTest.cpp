/*
 * Checks a scroll list that shows many items on a small pool of nodes, in vertical, grid and
 * horizontal layouts. ListScreen writes the screen as JSON, and MakeList opens it, fills dataList
 * with the numbers from 0 up and calls OnShow, which builds the nodes. The tests then move the
 * content through the ScrollRect and compare Bound, the indices the nodes show, with Expected. The
 * counts follow from the view and node sizes in the JSON, so changing a size there changes the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ui/UIClassRegistry.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/TipNode.h"
#include "ui/TipScrollView.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using ui::RecyclingScrollView;

// The same list in the other two layouts, for the tests.
class GridTipScrollView : public ui::TipScrollView {
protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
};
class RowTipScrollView : public ui::TipScrollView {
protected:
    ContainerType Layout() const override { return ContainerType::Horizontal; }
};

// A screen with one list: a view of 600 x 500 over nodes of 600 x 120 (grid: cells of 150 x 120;
// row: nodes 120 wide in a view 500 wide).
std::string ListScreen(const std::string& listClass, const std::string& layout, const std::string& nodeSize) {
    // The grid layout carries its own cell size, which has to agree with the node size that
    // MakeList passes for it. The other two layouts get no fields.
    const std::string layoutFields = layout == "GridLayoutGroup" ? R"({"cellSize": [150, 120]})" : "{}";
    return R"({"name": "UIListTest", "components": [{"type": "RectTransform", "fields": {"size": [1920, 1080]}},
      {"type": "UIPanelBinding", "fields": {"ClassName": "UIListHolder"}}],
      "children": [{"name": "mList", "components": [
        {"type": "RectTransform", "fields": {"size": [600, 500], "pivot": [0, 1]}},
        {"type": "ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport"}},
        {"type": "UIPanelBinding", "fields": {"ClassName": ")" + listClass + R"("}}],
        "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "fields": {"size": [600, 500], "pivot": [0, 1]}}],
          "children": [{"name": "Content", "components": [
              {"type": "RectTransform", "fields": {"size": [600, 0], "pivot": [0, 1]}},
              {"type": ")" + layout + R"(", "fields": )" + layoutFields + R"(}],
            "children": [{"name": "mTipNode", "components": [
                {"type": "RectTransform", "fields": {"size": )" + nodeSize + R"(, "pivot": [0, 1]}},
                {"type": "UIPanelBinding"}],
              "children": [{"name": "mTipText", "components": [{"type": "Text"}]}]}]}]}]}]})";
}

// An empty component for the root of the screen, so that the list is the part of it that does any
// work.
class Holder : public app::UIComponent {
public:
    void OnStart() override {}
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
};

class RecyclingScrollViewTest : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        auto& classes = app::UIClassRegistry::Instance();
        // These names are the ones ListScreen writes into ClassName, so they must be registered
        // before a screen is opened.
        classes.Register<Holder>("UIListHolder");
        classes.Register<GridTipScrollView>("GridTipScrollView");
        classes.Register<RowTipScrollView>("RowTipScrollView");
    }

    template <class T = ui::TipScrollView>
    std::shared_ptr<T> MakeList(const std::string& listClass = "TipScrollView",
                                const std::string& layout = "VerticalLayoutGroup", int items = 100) {
        const char* node = layout == "VerticalLayoutGroup" ? "[600, 120]" : (layout == "GridLayoutGroup" ? "[150, 120]" : "[120, 120]");
        AddTemplate("UIListTest", ListScreen(listClass, layout, node));
        UsePack();
        auto go = Open("UIListTest");
        auto list = Part<T>(go, "mList");
        // EXPECT rather than ASSERT, because the fatal gtest macros work only in functions that
        // return void.
        EXPECT_NE(list, nullptr);
        // The data has to be there before OnShow, which sizes the pool and the content from it.
        // Item i has the value i, so a node's text tells which index it is bound to.
        for (int i = 0; i < items; ++i) list->dataList.push_back(i);
        list->OnShow(app::UIComponent::NoData());
        return list;
    }
    // The index each node shows, in child order.
    static std::vector<std::string> Bound(const RecyclingScrollView& list) {
        std::vector<std::string> out;
        auto content = list.content()->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            auto node = content->GetChild(i)->gameObject();
            // A hidden node gives "-", so text left over from an earlier binding is not taken for
            // a visible item.
            out.push_back(node->activeSelf() ? node->GetComponent<ui::TipNode>()->mTipText->text() : "-");
        }
        return out;
    }
    // The run of indices a correctly bound pool shows: Expected(10, 6) is "10" to "15".
    static std::vector<std::string> Expected(int from, int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(std::to_string(from + i));
        return out;
    }
};

TEST_F(RecyclingScrollViewTest, AHundredEntriesScrolledFrameByFrameStayBoundInOrderOnSixNodes) {
    auto list = MakeList();
    // 500 / 120 is a little over 4 and rounds up to 5. The pool has one node more, which covers
    // the item that is partly in view while scrolling. The content is as high as all the items:
    // 100 * 120 = 12000.
    EXPECT_EQ(list->visibleCount, 5);
    ASSERT_EQ(list->nodeList.size(), 6u);
    EXPECT_EQ(Bound(*list), Expected(0, 6));
    EXPECT_FALSE(list->nodeTemplate()->activeSelf());
    EXPECT_EQ(list->content()->sizeDelta(), Vector2(600, 12000));
    // Remembers which objects were built first, to show at the end that scrolling moved these and
    // created no others.
    std::set<engine::GameObject*> nodes;
    for (const auto& n : list->nodeList) nodes.insert(n->gameObject().get());

    auto scroll = list->scrollRect();
    auto layout = list->content()->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
    ASSERT_TRUE(scroll->BeginDrag());
    // 400 frames of 37 add up to 14800, more than the 12000 of the whole content, so the last
    // frames test the end of the list.
    for (int frame = 0; frame < 400; ++frame) {
        scroll->Drag(Vector2(0, 37));  // about a third of a node per frame, past the end at last
        Step();
        const int y = static_cast<int>(list->content()->transform()->localPosition().y);
        // Whole nodes above the top of the view. It stops at 94, since 100 items less 6 nodes is
        // the last start that fills the pool. At y = 250, for example, two nodes are hidden and
        // items 2 to 7 are bound.
        const int hidden = std::max(0, std::min(94, y / 120));
        ASSERT_EQ(list->lastHideCount, hidden) << "frame " << frame;
        ASSERT_EQ(list->beginIndexByTemplatePool, hidden);
        ASSERT_EQ(Bound(*list), Expected(hidden, 6)) << "frame " << frame;
        // The top padding takes the place of the hidden items. Without it the layout would put the
        // first node at the top of the content instead of at its item's position.
        ASSERT_EQ(layout->padding.top, hidden * 120);
        // The first node sits where its item belongs.
        auto first = list->content()->transform()->GetChild(0);
        ASSERT_EQ(first->localPosition().y, -120.0f * static_cast<float>(hidden));
    }
    scroll->EndDrag();
    EXPECT_EQ(list->lastHideCount, 94);
    EXPECT_EQ(Bound(*list).back(), "99");
    for (const auto& n : list->nodeList) EXPECT_TRUE(nodes.count(n->gameObject().get()));
    EXPECT_EQ(list->content()->transform()->childCount(), 6);

    // Back up past the top: hidden 0, never below.
    scroll->SetContentPosition(Vector2(0, -300));
    EXPECT_EQ(list->lastHideCount, 0);
    EXPECT_EQ(Bound(*list), Expected(0, 6));
}

TEST_F(RecyclingScrollViewTest, AFlingPastTenItemsMovesTenNodesInOneNotificationAndARefillStartsOver) {
    auto list = MakeList();
    auto scroll = list->scrollRect();
    // An offset of 1205 hides 1205 / 120 = 10 items, more than the pool of six, so a node may have
    // to be moved more than once in a single notification.
    scroll->SetContentPosition(Vector2(0, 10 * 120 + 5));
    EXPECT_EQ(list->lastHideCount, 10);
    EXPECT_EQ(Bound(*list), Expected(10, 6));

    list->OnShow(app::UIComponent::NoData());  // refill while scrolled down
    EXPECT_EQ(list->lastHideCount, 0);
    EXPECT_EQ(Bound(*list), Expected(0, 6));
    EXPECT_EQ(list->content()->gameObject()->GetComponent<engine::VerticalLayoutGroup>()->padding.top, 0);
    // The refill set the count back to 0, and 1206 / 120 gives 10 again, so the list covers all
    // ten steps at once.
    scroll->SetContentPosition(Vector2(0, 10 * 120 + 6));  // the next notification catches up
    EXPECT_EQ(Bound(*list), Expected(10, 6));

    list->dataList.clear();
    list->OnShow(app::UIComponent::NoData());
    EXPECT_TRUE(list->nodeList.empty());
    // Content is empty although the template still exists: the list keeps the template outside it,
    // so it never counts as a row.
    EXPECT_EQ(list->content()->transform()->childCount(), 0);
    EXPECT_FALSE(list->nodeTemplate()->activeSelf());
    scroll->SetContentPosition(Vector2(0, 900));  // changes nothing
    EXPECT_EQ(list->content()->transform()->childCount(), 0);
}

TEST_F(RecyclingScrollViewTest, FewerItemsThanTheViewHoldsGetOneNodeEachAndNeverMove) {
    auto list = MakeList<ui::TipScrollView>("TipScrollView", "VerticalLayoutGroup", 3);
    EXPECT_EQ(list->nodeList.size(), 3u);
    // 400 / 120 would hide three items, but there are as many nodes as items, so there is nothing
    // to rebind and the count stays 0.
    list->scrollRect()->SetContentPosition(Vector2(0, 400));
    EXPECT_EQ(list->lastHideCount, 0);
    EXPECT_EQ(Bound(*list), Expected(0, 3));
}

TEST_F(RecyclingScrollViewTest, AGridHidesTheSlotsPastTheEndInItsLastRow) {
    auto list = MakeList<GridTipScrollView>("GridTipScrollView", "GridLayoutGroup", 10);
    // 600 / 150 gives four columns. Ten items need three rows, and the full pool would be 4 * 6 =
    // 24 nodes.
    EXPECT_EQ(list->xVisibleCount, 4);
    EXPECT_EQ(list->yVisibleCount, 6);  // 500 / 120 rounded up, and one more
    EXPECT_EQ(list->rowCount, 3);
    EXPECT_EQ(list->nodeList.size(), 10u);  // the pool of 24 cut to the items

    // A long grid: 102 items in 26 rows, scrolled down three rows at once.
    app::UIManager::Instance().CloseUI("UIListTest");
    auto big = MakeList<GridTipScrollView>("GridTipScrollView", "GridLayoutGroup", 102);
    ASSERT_EQ(big->nodeList.size(), 24u);
    big->scrollRect()->SetContentPosition(Vector2(0, 3 * 120 + 1));
    EXPECT_EQ(big->currRow, 3);
    // 361 / 120 hides three rows of four, so the first bound index is 12.
    EXPECT_EQ(Bound(*big), Expected(12, 24));
    // To the end: the last row holds 100 and 101 and two hidden slots.
    big->scrollRect()->SetContentPosition(Vector2(0, 100000));
    // The pool spans 6 of the 26 rows, so the last start is row 20, index 80. Its 24 nodes reach
    // up to index 103, but the last item is 101, which leaves two slots to hide.
    EXPECT_EQ(big->currRow, 26 - 6);
    auto bound = Bound(*big);
    EXPECT_EQ(std::vector<std::string>(bound.end() - 4, bound.end()),
              (std::vector<std::string>{"100", "101", "-", "-"}));
    big->scrollRect()->SetContentPosition(Vector2(0, 0));
    EXPECT_EQ(Bound(*big), Expected(0, 24));
}

TEST_F(RecyclingScrollViewTest, ARowScrollsLeftByItsNegativeOffset) {
    auto list = MakeList<RowTipScrollView>("RowTipScrollView", "HorizontalLayoutGroup", 20);
    EXPECT_EQ(list->visibleCount, 5);  // 500 / 120 rounded up
    EXPECT_EQ(list->content()->sizeDelta(), Vector2(120 * 20 - 600, 120));
    // Scrolling to the right moves the content left, so x is negative. The list counts by its
    // size: 250 / 120 hides two nodes.
    list->scrollRect()->SetContentPosition(Vector2(-250, 0));
    EXPECT_EQ(list->lastHideCount, 2);
    EXPECT_EQ(Bound(*list), Expected(2, 6));
}

TEST_F(RecyclingScrollViewTest, ANodeWithoutASizeShowsNothingAndTheTemplateGoesWithTheList) {
    // Built by hand because MakeList chooses a node size that fits the layout. A height of 0 gives
    // no usable number of visible nodes, so the list must build none.
    AddTemplate("UIListTest", ListScreen("TipScrollView", "VerticalLayoutGroup", "[600, 0]"));
    UsePack();
    auto go = Open("UIListTest");
    auto list = Part<ui::TipScrollView>(go, "mList");
    list->dataList = {1, 2, 3};
    list->OnShow(app::UIComponent::NoData());
    EXPECT_TRUE(list->nodeList.empty());
    // With no nodes built, a scroll notification must still pass without an error.
    list->scrollRect()->SetContentPosition(Vector2(0, 50));
    // Fetched before the destroy. The pointer keeps the C++ object in memory, so Alive is what
    // tells whether the engine object is gone.
    auto tmpl = list->nodeTemplate();
    engine::EngineObject::Destroy(go);
    EXPECT_FALSE(engine::Alive(tmpl));
}

}  // namespace
