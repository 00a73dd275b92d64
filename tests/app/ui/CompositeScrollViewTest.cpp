/*
 * Checks a scrolling list of foldable groups whose nodes are laid out in rows, where only records
 * in view hold a copy of a template. The tests add groups and nodes as records, call ReLayout to
 * give them positions, then scroll and look at which records hold an object. Adding alone places
 * nothing, so a layout has to come before a position means anything. The later tests use a
 * subclass that records the display operations, to see when items are drawn and what happens when
 * the layout is run again from inside one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/CompositeScrollView.h"
#include "app/ui/UICompositeContainer.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/support/BuiltPack.h"
#include "tests/support/ui/UITestFixture.h"

namespace {

using app::CompositeScrollView;
using Group = CompositeScrollView::CustomLayoutGroup;

// A view with a viewport of the given size, a group header of height 80 and nodes of the given size.
std::string ViewJson(float viewW, float viewH, float nodeW, float nodeH) {
    auto v = [](float f) { return std::to_string(f); };
    // The content starts with height 0, because ReLayout sets its height from the groups. Both
    // templates sit under the content, next to where their copies will go.
    return R"({"name": "mCompositeScrollView", "components": [
        {"type": "ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport"}}],
      "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "fields": {"size": [)" +
           v(viewW) + "," + v(viewH) + R"(]}}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"size": [)" + v(viewW) +
           R"(, 0]}}], "children": [
          {"name": "GroupTemplate", "components": [{"type": "RectTransform", "fields": {"size": [600, 80]}}]},
          {"name": "NodeTemplate", "components": [{"type": "RectTransform", "fields": {"size": [)" + v(nodeW) + "," +
           v(nodeH) + R"(]}}]}]}]}]})";
}

class CompositeScrollViewTest : public uitest::UIFixture {
protected:
    std::shared_ptr<CompositeScrollView> MakeView(float viewW = 600, float viewH = 400, float nodeW = 200,
                                                  float nodeH = 100) {
        auto tmpl = engine::TemplateReader::BuildFromText(ViewJson(viewW, viewH, nodeW, nodeH), "view");
        auto go = engine::GameObject::Instantiate(tmpl, hud->transform());
        auto view = go->AddComponent<CompositeScrollView>();
        // Called by hand, as no binding starts the view here. layout() can be read right after it,
        // before any ReLayout.
        view->OnStart();
        return view;
    }
    static void Scroll(const std::shared_ptr<CompositeScrollView>& view, float y) {
        // A positive y moves the content up, so with a viewport 400 high Scroll(view, 80) shows
        // the band from 80 to 480.
        view->gameObject()->GetComponent<engine::ScrollRect>()->SetContentPosition(engine::Vector2(0, y));
    }
    static core::BoxedValue Data(int i) { return core::BoxedValue::From<std::int32_t>(i); }
};

TEST_F(CompositeScrollViewTest, GroupsAndRowsAreLaidOutTopDown) {
    auto view = MakeView();
    EXPECT_EQ(view->layout().xCount, 3);
    auto seven = view->AddGroupCanvas(Data(1));
    for (int i = 0; i < 7; ++i) view->AddNodeCanvas(Data(i), seven);
    auto folded = view->AddGroupCanvas(Data(2));
    folded->unFold = false;
    view->AddNodeCanvas(Data(9), folded);
    auto empty = view->AddGroupCanvas(Data(3));
    view->ReLayout();

    // Node i goes to column i % 3 and row i / 3, at x = 200 * column and y = -(80 + 100 * row).
    // Node 6 is alone in the third row, at 0 and -280.
    const float xs[] = {0, 200, 400, 0, 200, 400, 0};
    const float ys[] = {-80, -80, -80, -180, -180, -180, -280};
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(seven->nodeList[i]->rect.x, xs[i]) << i;
        EXPECT_FLOAT_EQ(seven->nodeList[i]->rect.y, ys[i]) << i;
    }
    // Seven nodes need three rows, the last only partly filled, so the row count rounds up. The
    // sum, 380, is where the next header starts.
    EXPECT_FLOAT_EQ(seven->AllHeight(), 80 + 3 * 100);
    // The folded group takes its header only; the empty one a header and one row.
    EXPECT_FLOAT_EQ(folded->rect.y, -380);
    EXPECT_FLOAT_EQ(folded->AllHeight(), 80);
    EXPECT_FLOAT_EQ(empty->rect.y, -460);
    EXPECT_FLOAT_EQ(empty->AllHeight(), 80);
    auto content = view->content()->gameObject()->GetComponent<engine::RectTransform>();
    // The empty group starts at 460 and takes 80 plus a reserved row of 100, so the content is 640
    // high. Its AllHeight is only 80: the reserved row counts in the layout but not in that value.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 460 + 80 + 100);
    EXPECT_FLOAT_EQ(content->sizeDelta().x, 600);
    EXPECT_FALSE(folded->nodeList[0]->Visible);

    // Added after the layout: no room, not shown, until the next one.
    auto late = view->AddGroupCanvas(Data(4));
    EXPECT_FLOAT_EQ(late->rect.y, 0);
    EXPECT_FALSE(late->Visible);
    view->ReLayout();
    EXPECT_FLOAT_EQ(late->rect.y, -640);
}

TEST_F(CompositeScrollViewTest, OnlyRecordsOverlappingTheViewHoldObjectsWhichAreReused) {
    auto view = MakeView();  // 400 high
    auto g = view->AddGroupCanvas(Data(1));
    for (int i = 0; i < 12; ++i) view->AddNodeCanvas(Data(i), g);  // rows at 80, 180, 280, 380
    view->ReLayout();
    // Rows start at 80, 180, 280 and 380; the view shows 0 to 400.
    EXPECT_TRUE(g->Visible);
    // Node 9 opens the fourth row, which spans 380 to 480 and has only its top 20 in view; a
    // partial overlap is enough.
    EXPECT_TRUE(g->nodeList[9]->Visible);

    // Scroll so that the header ends exactly at the view's top edge: touching is not overlapping.
    Scroll(view, 80);
    EXPECT_FALSE(g->Visible);
    EXPECT_EQ(g->node, nullptr);
    EXPECT_EQ(view->idleGroups(), 1u);
    auto firstNode = g->nodeList[0]->node;
    ASSERT_NE(firstNode, nullptr);
    // The object sits at its record's own y, still -80 after the scroll, since scrolling moves the
    // content and not the children within it.
    EXPECT_EQ(firstNode->transform()->localPosition(), engine::Vector3(0, -80, 0));

    // Out of view and back: the same parked object returns.
    Scroll(view, 400);
    // The band is now 400 to 800, past the first row, which ends at 180. Its object is switched
    // off and kept, not destroyed.
    EXPECT_FALSE(g->nodeList[0]->Visible);
    EXPECT_FALSE(firstNode->activeSelf());
    Scroll(view, 0);
    EXPECT_TRUE(g->Visible);
    ASSERT_NE(g->nodeList[0]->node, nullptr);
    // Counted after these positions have been shown once, so growth from here on would mean a new
    // copy.
    const std::size_t children = view->content()->childCount();
    Scroll(view, 400);
    Scroll(view, 0);
    EXPECT_EQ(view->content()->childCount(), children);  // nothing copied again

    // The rule the view keeps for its records: Visible is true exactly when the record holds an
    // object.
    for (const auto& n : g->nodeList) EXPECT_EQ(n->Visible, n->node != nullptr);
}

TEST_F(CompositeScrollViewTest, LayoutValuesBelongToEachViewAndRowsHoldAtLeastOneNode) {
    auto wide = MakeView(600, 400, 800, 50);  // a node wider than the viewport
    auto narrow = MakeView(600, 400, 150, 60);
    // 600 / 800 rounds down to 0 and is raised to 1, since a node's row and column cannot be
    // worked out with no columns. 600 / 150 gives 4.
    EXPECT_EQ(wide->layout().xCount, 1);
    EXPECT_EQ(narrow->layout().xCount, 4);
    auto g = wide->AddGroupCanvas(Data(1));
    for (int i = 0; i < 3; ++i) wide->AddNodeCanvas(Data(i), g);
    wide->ReLayout();
    EXPECT_FLOAT_EQ(g->nodeList[2]->rect.y, -80 - 2 * 50);
    EXPECT_FLOAT_EQ(g->AllHeight(), 80 + 3 * 50);
    EXPECT_FLOAT_EQ(wide->layout().nodeHeight, 50);  // not overwritten by the later view
}

TEST_F(CompositeScrollViewTest, TheViewsTemplatesGoWithIt) {
    auto view = MakeView();
    view->AddGroupCanvas(Data(1));
    view->ReLayout();
    auto group = view->customCanvasList()[0]->node;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "GroupTemplate(Clone)");
    EXPECT_EQ(view->content()->Find("GroupTemplate"), nullptr);  // detached from the content
    auto viewObj = view->gameObject();
    engine::EngineObject::Destroy(viewObj);
    // The test's own pointer keeps the component readable after its game object is destroyed.
    EXPECT_TRUE(view->customCanvasList().empty());
    // The templates are no longer children of the content, so they would not go along with it by
    // themselves.
    EXPECT_EQ(engine::GameObject::Find("GroupTemplate"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("NodeTemplate"), nullptr);
}

TEST_F(CompositeScrollViewTest, TheShippedContainerAddsThreeGroupsPerShow) {
    const auto text = testsupport::ReadBuiltPackFile("ui/UICompositeContainer.json");
    ASSERT_TRUE(text);
    AddTemplate("UICompositeContainer", *text);
    UsePack();

    std::shared_ptr<app::UICompositeContainer> container;
    auto show = [&](const std::shared_ptr<engine::GameObject>& go) {
        container = go->GetComponent<app::UICompositeContainer>();
        ASSERT_NE(container, nullptr);
        container->OnShow(app::UIComponent::NoData());
    };
    ui().ShowUIAsync("UICompositeContainer", show);
    Step();
    ui().ShowUIAsync("UICompositeContainer", show);
    Step();
    ASSERT_NE(container->compositeScrollView, nullptr);
    const auto& groups = container->compositeScrollView->customCanvasList();
    // Three groups from each of the two shows: the second adds to the list and does not clear it.
    EXPECT_EQ(groups.size(), 6u);
    // Each group takes 80 for its header and 200 below it, so the sixth starts at -1400.
    EXPECT_FLOAT_EQ(groups[5]->rect.y, -5 * (80 + 200));
    EXPECT_TRUE(groups[0]->Visible);
}

}  // namespace

namespace {

// A list class that records what its display operations were asked to show.
class RecordingView : public app::CompositeScrollView {
public:
    // Entries are in call order: g2 is the header with data 2, n20 the node with data 20.
    std::vector<std::string> shown;
    // Runs inside ShowGroup after the entry is recorded, so whatever it sets off comes later in
    // the list. It may be left empty.
    std::function<void(engine::GameObject&, const core::BoxedValue&)> onGroup;

protected:
    void ShowGroup(engine::GameObject& ga, const core::BoxedValue& data) override {
        shown.push_back("g" + data.ToString());
        if (onGroup) onGroup(ga, data);
    }
    void ShowNode(engine::GameObject&, const core::BoxedValue& data) override { shown.push_back("n" + data.ToString()); }
};

class GroupedListTest : public CompositeScrollViewTest {
protected:
    std::shared_ptr<RecordingView> MakeRecording(const app::CompositeScrollView::Options& options) {
        auto tmpl = engine::TemplateReader::BuildFromText(ViewJson(600, 400, 200, 100), "view");
        auto go = engine::GameObject::Instantiate(tmpl, hud->transform());
        auto view = go->AddComponent<RecordingView>();
        // Set before OnStart, so that the options hold from the view's start onwards.
        view->options = options;
        view->OnStart();
        return view;
    }
};

TEST_F(GroupedListTest, TheSwitchesDecideEmptyGroupRowsAndNodesWithoutTheirHeader) {
    struct Case {
        const char* comment;
        app::CompositeScrollView::Options options;
        float secondHeaderY;
    };
    // The first switch decides whether the empty group keeps a row: 80 + 100 puts the next header
    // at -180, the header alone puts it at -80.
    const Case cases[] = {
        {"empty unfolded group keeps a node row", {true, false}, -180},
        {"empty unfolded group takes its header only", {false, false}, -80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        auto view = MakeRecording(c.options);
        auto empty = view->AddGroupCanvas(Data(1));
        auto next = view->AddGroupCanvas(Data(2));
        view->AddNodeCanvas(Data(20), next);
        view->ReLayout();
        EXPECT_FLOAT_EQ(next->rect.y, c.secondHeaderY);
        EXPECT_EQ(view->shown, (std::vector<std::string>{"g1", "g2", "n20"}));
        EXPECT_EQ(next->objData.GetInteger(), 2);
        // The match is by boxed value and not by identity: Data(2) here is a new box, yet it finds
        // the group.
        EXPECT_EQ(view->FindGroup(Data(2)), next);
        EXPECT_EQ(view->FindGroup(Data(3)), nullptr);
    }

    // Nodes examined only while their header is in view: a long group scrolled past its header.
    for (bool onlyWithHeader : {false, true}) {
        SCOPED_TRACE(onlyWithHeader);
        app::CompositeScrollView::Options options;
        options.nodesOnlyWithHeaderInView = onlyWithHeader;
        auto view = MakeRecording(options);
        auto g = view->AddGroupCanvas(Data(1));
        for (int i = 0; i < 30; ++i) view->AddNodeCanvas(Data(i), g);  // ten rows from 80
        view->ReLayout();
        view->shown.clear();
        // The band is 500 to 900. Node 20 lies in the seventh row, 680 to 780, and node 0 ends at
        // 180. With the switch on, the nodes are passed over once the header is out, so node 0
        // keeps its object and node 20 gets none.
        Scroll(view, 500);  // header gone; rows 5.. in view
        EXPECT_FALSE(g->Visible);
        EXPECT_EQ(g->nodeList[0]->Visible, onlyWithHeader);  // left as it was
        EXPECT_EQ(g->nodeList[20]->Visible, !onlyWithHeader);
        for (const auto& n : g->nodeList) EXPECT_EQ(n->Visible, n->node != nullptr);
    }
}

TEST_F(GroupedListTest, ItemsAreShownOnceWhenTheyComeIntoViewAndAnewAfterReLayout) {
    auto view = MakeRecording({});
    auto g = view->AddGroupCanvas(Data(1));
    for (int i = 0; i < 3; ++i) view->AddNodeCanvas(Data(i), g);
    view->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(view->shown, (std::vector<std::string>{"g1", "n0", "n1", "n2"}));
    Scroll(view, 10);  // still in view: not drawn again
    EXPECT_EQ(view->shown.size(), 4u);
    view->ReLayout();
    // The layout shows the header and its three nodes anew although they never left the view, so
    // four entries become eight.
    EXPECT_EQ(view->shown.size(), 8u);
}

TEST_F(GroupedListTest, AHeaderFoldingItselfAwayFromItsOwnButton) {
    auto view = MakeRecording({});
    auto g = view->AddGroupCanvas(Data(1));
    auto next = view->AddGroupCanvas(Data(2));
    // Nodes go to the group passed in, even when another was added after it. The first group takes
    // 80 + 100, so the second starts at -180 until the fold.
    for (int i = 0; i < 3; ++i) view->AddNodeCanvas(Data(i), g);
    std::shared_ptr<engine::Button> button;
    // Header objects are reused, so one may already carry a Button from an earlier showing. That
    // button is kept and bound again to the group now shown, and the second click must still
    // toggle just once. The outer variable follows whichever object shows group 1, so both clicks
    // reach the right header.
    view->onGroup = [&](engine::GameObject& ga, const core::BoxedValue& data) {
        auto b = ga.GetComponent<engine::Button>();
        if (!b) b = ga.AddComponent<engine::Button>();
        if (data.GetInteger() == 1) button = b;
        view->BindFoldButton(b, view->FindGroup(data));
    };
    view->ReLayout();
    ASSERT_NE(button, nullptr);
    button->Click();  // folds its own group; the header object is parked and taken again
    EXPECT_FALSE(g->unFold);
    EXPECT_FLOAT_EQ(next->rect.y, -80);
    EXPECT_FALSE(g->nodeList[0]->Visible);
    EXPECT_TRUE(g->Visible);
    button->Click();
    EXPECT_TRUE(g->unFold);
    EXPECT_FLOAT_EQ(next->rect.y, -180);
}

// A display operation that lays the view out again in the middle of a pass ends that pass cleanly.
TEST_F(GroupedListTest, ALayoutFromInsideADisplayOperationEndsTheOuterPass) {
    auto view = MakeRecording({});
    auto g = view->AddGroupCanvas(Data(1));
    view->AddNodeCanvas(Data(5), g);
    bool once = true;
    view->onGroup = [&](engine::GameObject&, const core::BoxedValue&) {
        if (!once) return;
        // Cleared before the nested call; otherwise the inner layout would show the header, call
        // back here and lay out again without end.
        once = false;
        g->unFold = false;
        view->ReLayout();
    };
    view->ReLayout();
    // The second g1 comes from the inner layout, with the group folded. No n5 follows, because the
    // outer pass does not go on to the node after the layout has been redone beneath it.
    EXPECT_EQ(view->shown, (std::vector<std::string>{"g1", "g1"}));
    EXPECT_FALSE(g->nodeList[0]->Visible);
}

}  // namespace
