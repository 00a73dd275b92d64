/*
 * Builds small trees of UI rectangles, lets the layout code arrange them and compares the
 * resulting positions and sizes with numbers worked out by hand or with a second layout of the
 * same tree. Layouts are started in three ways: a forced rebuild from a root, a step of the shared
 * frame loop, or a direct call of the group's SetLayout. PlaceAppended is the shortcut under test
 * beside these: it places one new last child and must either agree with a whole layout or refuse.
 * The groups' LayoutCount shows whether a frame did work or stayed idle. Both fixtures reset the
 * state registry and register the widgets before a test, then reset again after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/EngineObject.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Fixture for the tests that build their own trees. Its helpers are static and keep nothing, so a
// test holds the rectangles it needs in local variables.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the registration, so the widgets are registered into freshly
        // reset state, not into what an earlier test left.
        platform::StateRegistry::ResetAll();
        engine::UIWidgets::RegisterAll();
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    // Makes a game object with a rectangle, at the top level when no parent is given. The object
    // joins its parent before the rectangle is added. The new rectangle keeps its default centred
    // point anchors, so the size delta given here is also its size until a test spreads the
    // anchors.
    static std::shared_ptr<engine::RectTransform> Rect(const std::string& name, Vector2 size,
                                                       const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        auto go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto r = go->AddComponent<engine::RectTransform>();
        r->SetSizeDelta(size);
        return r;
    }
    // A row or column with uneven padding and a fractional spacing, on an off-centre pivot.
    static std::shared_ptr<engine::HorizontalOrVerticalLayoutGroup> PaddedGroup(engine::RectTransform& own, bool vertical) {
        // With this pivot a group's edges lie at unequal distances from its origin, and with four
        // different paddings a mix-up of sides or axes shows in the numbers. A group 300 by 200
        // reaches from -90 to 210 in x and from -120 to 80 in y.
        own.SetPivot(Vector2(0.3f, 0.6f));
        std::shared_ptr<engine::HorizontalOrVerticalLayoutGroup> g;
        if (vertical) {
            g = own.gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        } else {
            g = own.gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        }
        // The order is left, right, top, bottom.
        g->padding = {5, 7, 11, 3};
        g->spacing = 4.5f;
        return g;
    }
};

TEST_F(LayoutTest, AnchorsStretchWithTheParentAndPlaceTheAnchoredPosition) {
    auto parent = Rect("parent", Vector2(400, 200));
    auto child = Rect("child", Vector2(-20, 10), parent->gameObject());
    // Anchors 0 to 1 in x span the parent's width, and the size delta is added to that span: 400 -
    // 20 = 380. In y both anchors are 0, so the span is empty and the height is the delta alone,
    // 10.
    child->SetAnchorMin(Vector2(0, 0));
    child->SetAnchorMax(Vector2(1, 0));
    EXPECT_EQ(child->size(), Vector2(380, 10));
    child->SetPivot(Vector2(0.5f, 0.0f));
    // The parent is 200 high around a centred pivot, so its bottom edge is at -100. An anchored y
    // of 5 puts the child's bottom pivot at -95.
    child->SetAnchoredPosition(Vector2(0, 5));
    // The anchor point is the middle of the parent's bottom edge.
    EXPECT_EQ(child->transform()->localPosition(), Vector3(0, -95, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(0, 5));
    // Centred anchors under a centred parent: the anchored position is the local position.
    auto centred = Rect("centred", Vector2(10, 10), parent->gameObject());
    centred->SetAnchoredPosition(Vector2(7, -3));
    EXPECT_EQ(centred->transform()->localPosition(), Vector3(7, -3, 0));

    // A size read once follows every later change of what it is made of.
    auto grand = Rect("grand", Vector2(0, 0), child->gameObject());
    grand->SetAnchorMin(Vector2(0, 0));
    // Half of the child's 380 is 190, and the full height is 10; the size delta adds nothing.
    grand->SetAnchorMax(Vector2(0.5f, 1));
    EXPECT_EQ(grand->size(), Vector2(190, 10));
    // The change has to pass through two levels: the child becomes 200 - 20 = 180 wide, and half
    // of that is 90. A size remembered from the read above would still say 190.
    parent->SetSizeDelta(Vector2(200, 200));
    EXPECT_EQ(grand->size(), Vector2(90, 10)) << "the grandparent resized";
    auto other = Rect("other", Vector2(60, 40));
    // The same anchors now span half of 60 and all of 40.
    grand->transform()->SetParent(other->transform(), false);
    EXPECT_EQ(grand->size(), Vector2(30, 40)) << "moved under another parent";
    // The copy has no parent rectangle for its anchors to span, so only its size delta of zero is
    // left.
    auto copy = engine::GameObject::Instantiate(grand->gameObject());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<engine::RectTransform>()->size(), Vector2(0, 0)) << "a copy at the top level";
    // This destroys the rectangle component, not its game object. The grandchild still has a
    // parent transform, but one without a rectangle to measure against.
    engine::EngineObject::Destroy(other);
    EXPECT_EQ(grand->size(), Vector2(0, 0)) << "the parent's rectangle destroyed";
}

TEST_F(LayoutTest, ColumnsRowsAndGridsPlaceActiveChildrenInOrderWithPaddingAndSpacing) {
    auto column = Rect("column", Vector2(100, 300));
    // With the pivot at the upper left corner, child positions read directly as distances from the
    // left and top edges, with y negative downwards.
    column->SetPivot(Vector2(0, 1));
    auto v = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    v->padding = {5, 0, 10, 0};
    v->spacing = 4;
    std::vector<std::shared_ptr<engine::RectTransform>> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Rect("k" + std::to_string(i), Vector2(50, 20), column->gameObject()));
    // The hidden middle child must take neither room nor a spacing. The first child's centre is at
    // 5 + 25 = 30 and 10 + 10 = 20 down; the third follows at 10 + 20 + 4 + 10 = 44 down.
    kids[1]->gameObject()->SetActive(false);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // Pivot of each child in the middle; the column's pivot at its upper left corner.
    EXPECT_EQ(kids[0]->transform()->localPosition(), Vector3(30, -20, 0));
    EXPECT_EQ(kids[2]->transform()->localPosition(), Vector3(30, -44, 0));
    // Padding counts towards the preferred size: 5 + 50 wide, and 10 + 20 + 4 + 20 = 54 high for
    // the two active children.
    EXPECT_EQ(v->PreferredSize(), Vector2(55, 54));

    auto row = Rect("row", Vector2(300, 40));
    auto h = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childAlignment = 4;  // middle centre
    auto a = Rect("a", Vector2(40, 20), row->gameObject());
    auto b = Rect("b", Vector2(60, 20), row->gameObject());
    // No rebuild is requested for the row; the step has to find and arrange it by itself.
    engine::FrameLoop::Instance().Step();  // the frame's layout pass
    // 110 wide in 300: 95 of room on the left of a centred row.
    EXPECT_EQ(a->transform()->localPosition(), Vector3(-150 + 95 + 20, 0, 0));
    EXPECT_EQ(b->transform()->localPosition(), Vector3(-150 + 95 + 50 + 30, 0, 0));

    auto grid = Rect("grid", Vector2(320, 400));
    grid->SetPivot(Vector2(0, 1));
    auto g = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    g->cellSize = Vector2(100, 50);
    g->spacing = Vector2(10, 5);
    std::vector<std::shared_ptr<engine::RectTransform>> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Rect("c", Vector2(1, 1), grid->gameObject()));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_EQ(g->ColumnCount(), 3);  // three cells and two spacings fill the 320 exactly
    // The fifth cell is in the second column and second row. One cell and one spacing come before
    // it on each axis, 110 and 55, and half a cell leads to its centre.
    EXPECT_EQ(cells[4]->transform()->localPosition(), Vector3(110 + 50, -(55 + 25), 0));
    // The grid overrides the children's own size of 1 by 1 with its cell size.
    EXPECT_EQ(cells[4]->sizeDelta(), Vector2(100, 50));
    // Five cells in three columns make two rows: 50 + 5 + 50 = 105.
    EXPECT_EQ(g->PreferredSize(), Vector2(320, 105));
    // One unit less no longer holds three columns. A column needs 100 + 10, with the last spacing
    // left out, so 319 + 10 = 329 falls just short of 330.
    grid->SetSizeDelta(Vector2(319, 400));
    EXPECT_EQ(g->ColumnCount(), 2);
}

TEST_F(LayoutTest, FittersTakeThePreferredSizeOfTheirLayoutOrText) {
    auto content = Rect("content", Vector2(200, 0));
    content->gameObject()->AddComponent<engine::VerticalLayoutGroup>()->spacing = 2;
    auto fitter = content->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Rect("n", Vector2(200, 30), content->gameObject());
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // Four children of 30 and three spacings of 2 make 126. Only the vertical fit was set, so the
    // width keeps the 200 it was given.
    EXPECT_EQ(content->sizeDelta(), Vector2(200, 126));

    auto label = Rect("label", Vector2(0, 0));
    auto text = label->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(20);
    // The colour tag must add no width, and the three escaped bytes are one character in UTF-8,
    // not three. At font size 20 a narrow glyph takes 10 and a wide one 20, so the first line is
    // 10 + 10 + 20 = 40 wide. The second line is narrower, and two lines of 20 give the height of
    // 40.
    text->SetText("<color=#FF0000>ab</color>\xE4\xB8\xAD\ncd");  // two narrow glyphs and one wide, then a line
    auto f = label->gameObject()->AddComponent<engine::ContentSizeFitter>();
    f->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    f->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_EQ(label->sizeDelta(), Vector2(40, 40));
    // Only tags that the text knows are removed; an unknown one stays as ordinary characters.
    EXPECT_EQ(engine::Text::StripRichText("<b>x</b><colour>"), "x<colour>");
}

TEST_F(LayoutTest, ScrollAreasGlideAfterAFlingSlowDownAndStayInRange) {
    auto view = Rect("view", Vector2(100, 100));
    auto content = Rect("content", Vector2(100, 1000), view->gameObject());
    auto scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    // The content is 1000 high in a view of 100, which leaves a scroll range of 900.
    scroll->SetContent(content->transform());
    scroll->SetHorizontal(false);
    std::vector<float> heard;
    scroll->onValueChanged.AddListener([&](Vector2 n) { heard.push_back(n.y); });
    auto& loop = engine::FrameLoop::Instance();
    // A frame of known length has to pass before the drag, because the drag's velocity is its
    // distance over the frame time: 50 / 0.1 = 500.
    loop.Step(0.1f);
    ASSERT_TRUE(scroll->BeginDrag());
    scroll->Drag(Vector2(0, 50));  // 500 units per second
    scroll->EndDrag();
    EXPECT_EQ(scroll->velocity().y, 500.0f);
    // The first frame after the release must both move the content past the 50 it was dragged and
    // reduce the velocity.
    loop.Step(0.1f);
    const float after = content->transform()->localPosition().y;
    EXPECT_GT(after, 50.0f);
    EXPECT_LT(scroll->velocity().y, 500.0f);
    // Twenty seconds of frames are enough for the velocity to reach exactly zero, not just a small
    // remainder.
    loop.StepFrames(200, 0.1f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->transform()->localPosition().y, 900.0f);
    // The lower bound leaves the number of calls open, since it depends on how many frames the
    // glide takes.
    EXPECT_GE(heard.size(), 3u);

    // A content resize is heard as well.
    heard.clear();
    content->SetSizeDelta(Vector2(100, 2000));
    loop.Step(0.1f);
    EXPECT_EQ(heard.size(), 1u);

    // Clamped: a drag never leaves the range; no inertia: the release stops it.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetInertia(false);
    // The distance is far larger than the whole range, so the position must end exactly on the
    // lower limit.
    scroll->Drag(Vector2(0, -5000));
    EXPECT_EQ(content->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

}  // namespace

namespace {

// The frame's layout pass arranges a group again only when something it reads has changed; each
// kind of change still lays it out within the frame, as a forced rebuild would.
TEST_F(LayoutTest, AGroupIsLaidOutAgainByTheFrameOnlyWhenSomethingItReadsChanged) {
    auto& loop = engine::FrameLoop::Instance();
    // The column stretches across its frame: the frame's size reaches it through its anchors.
    auto frame = Rect("frame", Vector2(200, 300));
    // The size delta of -100 makes the column 200 - 100 = 100 wide, and the anchors set next give
    // it the frame's full height of 300.
    auto column = Rect("column", Vector2(-100, 0), frame->gameObject());
    column->SetAnchorMin(Vector2(0, 0));
    column->SetAnchorMax(Vector2(1, 1));
    column->SetPivot(Vector2(0, 1));
    auto group = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    group->spacing = 4;
    group->childAlignment = 1;  // upper centre
    std::vector<std::shared_ptr<engine::RectTransform>> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Rect("k" + std::to_string(i), Vector2(50, 20), column->gameObject()));
    // Holds the list of children by reference, so it also follows the children that the cases
    // below add and remove.
    auto positions = [&] {
        std::vector<Vector3> out;
        for (const auto& k : kids) out.push_back(k->transform()->localPosition());
        return out;
    };
    // The first frames may lay the new tree out; the count is taken after them as the baseline for
    // the idle frames.
    loop.StepFrames(2);
    const auto laidOut = group->LayoutCount();
    ASSERT_GE(laidOut, 1);
    loop.StepFrames(10);
    EXPECT_EQ(group->LayoutCount(), laidOut) << "idle frames lay nothing out";
    // Moves that no layout of the column reads: a grandchild's, the frame's, an object elsewhere.
    auto grandchild = Rect("g", Vector2(5, 5), kids[0]->gameObject());
    auto elsewhere = Rect("elsewhere", Vector2(5, 5));
    loop.Step();
    // Adding the grandchild may itself cause a layout, so the baseline is read again once a frame
    // has taken it in.
    const auto withGrandchild = group->LayoutCount();
    for (int i = 0; i < 5; ++i) {
        grandchild->transform()->SetLocalPosition(Vector3(static_cast<float>(i), 0, 0));
        frame->transform()->SetLocalPosition(Vector3(0, static_cast<float>(i), 0));
        elsewhere->transform()->SetLocalPosition(Vector3(0, 0, static_cast<float>(i)));
        // Writing an unchanged value must not count as a change.
        kids[1]->SetSizeDelta(kids[1]->sizeDelta());  // the same size again
        loop.Step();
    }
    EXPECT_EQ(group->LayoutCount(), withGrandchild) << "moves that the layout does not read lay nothing out";

    // The cases run in order on one tree, and several need what an earlier one left. The fourth
    // child exists only after the case that adds it, and the last two cases look up the fitter
    // that the one before them adds. Moving or removing a case can therefore break later ones.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a child's size", [&] { kids[0]->SetSizeDelta(Vector2(50, 40)); }},
        {"a child's pivot", [&] { kids[1]->SetPivot(Vector2(0, 1)); }},
        {"a child hidden", [&] { kids[1]->gameObject()->SetActive(false); }},
        {"a child shown", [&] { kids[1]->gameObject()->SetActive(true); }},
        {"the order", [&] { kids[2]->transform()->SetAsFirstSibling(); }},
        {"a child added", [&] { kids.push_back(Rect("k3", Vector2(30, 30), column->gameObject())); }},
        {"a child moved elsewhere", [&] { kids[0]->transform()->SetLocalPosition(Vector3(500, 500, 0)); }},
        {"a child's anchors",
         [&] {
             kids[2]->SetAnchorMin(Vector2(0.5f, 1));
             kids[2]->SetAnchorMax(Vector2(0.5f, 1));
         }},
        {"a child's rectangle destroyed",
         [&] {
             // Only the rectangle goes; its game object stays under the column. It is dropped from
             // the list as well, so that positions are compared only for children the group can
             // still arrange.
             engine::EngineObject::Destroy(kids[3]);
             kids.pop_back();
         }},
        {"a child destroyed",
         [&] {
             engine::EngineObject::Destroy(kids[2]->gameObject());
             kids.pop_back();
         }},
        {"the frame's size", [&] { frame->SetSizeDelta(Vector2(260, 300)); }},
        {"the spacing", [&] { group->spacing = 9; }},
        {"the padding", [&] { group->padding.top = 7; }},
        {"the alignment", [&] { group->childAlignment = 2; }},
        {"the group's own size", [&] { column->SetSizeDelta(Vector2(160, 300)); }},
        {"a fitter added", [&] { column->gameObject()->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
                                     engine::ContentSizeFitter::FitMode::PreferredSize; }},
        {"the fitter's mode", [&] { column->gameObject()->GetComponent<engine::ContentSizeFitter>()->verticalFit =
                                        engine::ContentSizeFitter::FitMode::PreferredSize; }},
        {"the fitter turned off", [&] { column->gameObject()->GetComponent<engine::ContentSizeFitter>()->SetEnabled(false); }},
    };
    // Each change is checked in three steps: the next frame lays the group out, a forced rebuild
    // then moves and resizes nothing, and three more frames leave the count alone.
    for (const auto& c : changes) {
        const auto before = group->LayoutCount();
        c.change();
        loop.Step();
        EXPECT_GT(group->LayoutCount(), before) << c.what;
        // Taken before the forced rebuild, which would otherwise hide a frame layout that came out
        // wrong.
        const auto framed = positions();
        const auto size = column->sizeDelta();
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
        EXPECT_EQ(positions(), framed) << c.what << ": the frame's layout is the rebuild's";
        EXPECT_EQ(column->sizeDelta(), size) << c.what;
        // Read after the forced rebuild, because that may raise the count too.
        const auto settled = group->LayoutCount();
        loop.StepFrames(3);
        EXPECT_EQ(group->LayoutCount(), settled) << c.what << ": and then nothing again";
    }
}

// A scroll area finds its content by path once, and again after that content is gone.
TEST_F(LayoutTest, AScrollAreaFindsItsContentByPathAgainOnceItIsReplaced) {
    auto area = Rect("area", Vector2(100, 100));
    auto scroll = area->gameObject()->AddComponent<engine::ScrollRect>();
    // The path is loaded before an object of that name exists, so the search has to wait until the
    // content is asked for.
    scroll->LoadFields(nlohmann::json{{"content", "Content"}});
    auto first = Rect("Content", Vector2(100, 400), area->gameObject());
    EXPECT_EQ(scroll->content(), first->transform());
    engine::EngineObject::Destroy(first->gameObject());
    // The destroyed content must not be returned from memory. The null answer must not be
    // remembered either, or the replacement below would not be found.
    EXPECT_EQ(scroll->content(), nullptr);
    auto second = Rect("Content", Vector2(100, 400), area->gameObject());
    EXPECT_EQ(scroll->content(), second->transform());
}

}  // namespace

namespace {

// A column or row of `n` children of alternating sizes laid out at once, then one more child;
// returns the new child.
struct AppendCase {
    // Becomes part of the generated test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool vertical;
    // Counts through a grid of three by three, row by row from the upper left: the remainder by 3
    // picks left, centre or right and the quotient picks upper, middle or lower. So 7 is 2 * 3 +
    // 1, lower centre.
    int alignment;
    // Passed to the group as child control of both width and height.
    bool stretch;
    bool appended;  // placed alone (else refused: the caller lays all out)
};

// Runs the append test once for each AppendCase. Its group is laid out once before the test body
// starts, which an append needs as its starting point.
class AppendTest : public ::testing::TestWithParam<AppendCase> {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::UIWidgets::RegisterAll();
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    // Like the other fixture's helper, but with one name for every object, since these tests find
    // children by index.
    static std::shared_ptr<engine::RectTransform> Rect(Vector2 size, const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        auto go = engine::GameObject::Create("r");
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto r = go->AddComponent<engine::RectTransform>();
        r->SetSizeDelta(size);
        return r;
    }
    // The group with its children, laid out.
    static std::shared_ptr<engine::HorizontalOrVerticalLayoutGroup> Group(const AppendCase& c,
                                                                          std::shared_ptr<engine::RectTransform>& own) {
        own = Rect(Vector2(400, 300));
        own->SetPivot(Vector2(0.3f, 0.6f));
        std::shared_ptr<engine::HorizontalOrVerticalLayoutGroup> g;
        if (c.vertical) {
            g = own->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        } else {
            g = own->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        }
        g->padding = {5, 7, 11, 3};
        g->spacing = 4.5f;
        g->childAlignment = c.alignment;
        g->childControlWidth = g->childControlHeight = c.stretch;
        // Widths alternate between 30 and 40 and heights rise from 20 to 35, so a wrong neighbour
        // or a wrong axis gives a different position.
        for (int i = 0; i < 4; ++i) Rect(Vector2(30.0f + 10.0f * (i % 2), 20.0f + 5.0f * i), own->gameObject());
        // An inactive child in between is skipped by both.
        Rect(Vector2(50, 50), own->gameObject())->gameObject()->SetActive(false);
        // PlaceAppended continues from the last whole layout, so there has to be one.
        g->SetLayout();
        return g;
    }
};

TEST_P(AppendTest, AChildAddedAtTheEndIsPlacedAsAWholeLayoutPlacesIt) {
    const auto& c = GetParam();
    std::shared_ptr<engine::RectTransform> own;
    auto g = Group(c, own);
    std::vector<Vector3> before;
    // The inactive child is recorded too, which keeps the indices here equal to the child indices
    // compared below.
    for (int i = 0; i < own->transform()->childCount(); ++i) before.push_back(own->transform()->GetChild(i)->localPosition());
    for (int k = 0; k < 3; ++k) {
        auto added = Rect(Vector2(25.0f + 3.0f * k, 15.0f + 2.0f * k), own->gameObject());
        // A position that no layout here produces, so a placement shows, and so does a refusal
        // that moved the child anyway.
        const Vector3 at(-999, -999, 0);
        added->transform()->SetLocalPosition(at);
        ASSERT_EQ(g->PlaceAppended(), c.appended) << "child " << k;
        if (!c.appended) {
            EXPECT_EQ(added->transform()->localPosition(), at) << "a refused child stays where it was";
            // One refusal settles the case; the caller would now lay out the whole group.
            return;
        }
        before.push_back(added->transform()->localPosition());
        // Under child control the append must already have given the child its final size, so the
        // whole layout may not alter it.
        const Vector2 addedSize = added->sizeDelta();
        // The whole layout leaves everything where the append put it.
        g->SetLayout();
        for (int i = 0; i < own->transform()->childCount(); ++i) {
            EXPECT_EQ(own->transform()->GetChild(i)->localPosition(), before[static_cast<std::size_t>(i)]) << "child " << i;
        }
        EXPECT_EQ(added->sizeDelta(), addedSize);
    }
}

// An append is accepted where the run begins at its fixed edge: the upper alignments of a column
// and the left ones of a row. With a centred or lower run, one more child shifts the earlier ones,
// so placing only the new one would be wrong. The alignment across the run does not matter, as the
// upper right column and the lower left row show.
INSTANTIATE_TEST_SUITE_P(
    Groups, AppendTest,
    ::testing::Values(AppendCase{"ColumnUpperLeft", true, 0, false, true}, AppendCase{"ColumnUpperRight", true, 2, false, true},
                      AppendCase{"ColumnUpperCentreStretched", true, 1, true, true},
                      AppendCase{"ColumnMiddle", true, 4, false, false}, AppendCase{"ColumnLower", true, 7, false, false},
                      AppendCase{"RowUpperLeft", false, 0, false, true}, AppendCase{"RowLowerLeft", false, 6, false, true},
                      AppendCase{"RowMiddleLeftStretched", false, 3, true, true},
                      AppendCase{"RowCentre", false, 1, false, false}),
    [](const ::testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, AnAppendIsRefusedWhenTheLayoutBeforeItMayHaveMoved) {
    struct Change {
        const char* what;
        bool appended;
        std::function<void(engine::VerticalLayoutGroup&, engine::RectTransform& own, engine::RectTransform& last)> change;
    };
    // The column is aligned to its top with its pivot there, so more height leaves the earlier
    // children where they are and the append stands. The other changes touch what the last layout
    // relied on: the last child, the group's width, its top edge, a fitter or its enabled state.
    // The lambdas take their arguments as auto, which is why AddComponent needs the template
    // keyword.
    const std::vector<Change> changes = {
        {"nothing changed", true, [](auto&, auto&, auto&) {}},
        {"the group grew along its run", true, [](auto&, auto& own, auto&) { own.SetSizeDelta(Vector2(100, 900)); }},
        {"the last child moved", false, [](auto&, auto&, auto& last) { last.transform()->SetLocalPosition(Vector3(0, -500, 0)); }},
        {"the last child grew", false, [](auto&, auto&, auto& last) { last.SetSizeDelta(Vector2(50, 99)); }},
        {"the group got narrower", false, [](auto&, auto& own, auto&) { own.SetSizeDelta(Vector2(90, 300)); }},
        {"the group's top moved", false, [](auto&, auto& own, auto&) { own.SetPivot(Vector2(0, 0.5f)); }},
        {"a fitter", false, [](auto& g, auto&, auto&) { g.gameObject()->template AddComponent<engine::ContentSizeFitter>(); }},
        {"the group disabled", false, [](auto& g, auto&, auto&) { g.SetEnabled(false); }},
        {"the last child hidden", false, [](auto&, auto&, auto& last) { last.gameObject()->SetActive(false); }},
    };
    for (const auto& [what, appended, change] : changes) {
        SCOPED_TRACE(what);
        auto own = Rect("column", Vector2(100, 300));
        own->SetPivot(Vector2(0, 1));
        auto g = own->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        g->spacing = 2;
        // Ends up as the third child, the one whose edge an append continues from.
        std::shared_ptr<engine::RectTransform> last;
        for (int i = 0; i < 3; ++i) last = Rect("k", Vector2(50, 20), own->gameObject());
        g->SetLayout();
        // The change comes after the layout and before the new child, so PlaceAppended has to
        // detect it by itself.
        change(*g, *own, *last);
        Rect("added", Vector2(50, 20), own->gameObject());
        EXPECT_EQ(g->PlaceAppended(), appended);
        engine::EngineObject::Destroy(own->gameObject());
    }
    // Never laid out: nothing to append to.
    auto fresh = Rect("fresh", Vector2(100, 300));
    fresh->SetPivot(Vector2(0, 1));
    auto g = fresh->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    g->padding = {3, 0, 6, 0};
    auto first = Rect("first", Vector2(50, 20), fresh->gameObject());
    first->gameObject()->SetActive(false);
    // There is neither an earlier layout nor an active child to place.
    EXPECT_FALSE(g->PlaceAppended());
    // Laid out with no active child: the first one shown starts the run.
    g->SetLayout();
    first->gameObject()->SetActive(true);
    ASSERT_TRUE(g->PlaceAppended());
    EXPECT_EQ(first->transform()->localPosition(), Vector3(28, -16, 0));
}

}  // namespace

namespace {

// Every number a layout leaves in a tree (placements, sizes, anchors, pivots), as bits.
void CollectBits(const engine::Transform& t, std::vector<std::uint32_t>& out) {
    // Comparing bits is stricter than comparing floats: 0 and -0 differ, and the smallest drift in
    // the last digit shows.
    const auto put = [&out](float v) { out.push_back(std::bit_cast<std::uint32_t>(v)); };
    const Vector3 p = t.localPosition();
    put(p.x);
    put(p.y);
    put(p.z);
    // An object without a rectangle adds its three position values only; one with a rectangle adds
    // ten more.
    if (auto r = t.gameObject()->GetComponent<engine::RectTransform>()) {
        for (const Vector2& v : {r->sizeDelta(), r->size(), r->pivot(), r->anchorMin(), r->anchorMax()}) {
            put(v.x);
            put(v.y);
        }
    }
    // Parents come before their children and siblings stay in order, so two lists from an
    // unchanged tree match entry by entry.
    for (int i = 0; i < t.childCount(); ++i) CollectBits(*t.GetChild(i), out);
}
// The root's own numbers are included, so a fitter that keeps resizing the group is caught as
// well.
std::vector<std::uint32_t> Bits(const engine::RectTransform& root) {
    std::vector<std::uint32_t> out;
    CollectBits(*root.transform(), out);
    return out;
}

}  // namespace

// A second layout of a tree the first one settled changes nothing, bit for bit: whatever the
// children's anchors were, the first layout measures them as it leaves them.
TEST_F(LayoutTest, ALayoutOfASettledTreeChangesNothing) {
    // Across and along are relative to the run of the group, not to x and y.
    enum class Anchors { Point, StretchedBoth, StretchedAcross, StretchedAlong };
    for (bool vertical : {false, true}) {
        // These three put the children at the start, the centre and the end of both axes at once.
        for (int alignment : {0, 4, 8}) {
            for (bool stretch : {false, true}) {
                for (bool fitter : {false, true}) {
                    for (Anchors anchors : {Anchors::Point, Anchors::StretchedBoth, Anchors::StretchedAcross,
                                            Anchors::StretchedAlong}) {
                        SCOPED_TRACE(testing::Message() << (vertical ? "column" : "row") << ", alignment " << alignment
                                                        << (stretch ? ", stretched" : "") << (fitter ? ", fitted" : "")
                                                        << ", anchors " << static_cast<int>(anchors));
                        auto own = Rect("group", Vector2(300, 200));
                        auto g = PaddedGroup(*own, vertical);
                        g->childAlignment = alignment;
                        g->childControlWidth = g->childControlHeight = stretch;
                        if (fitter) {
                            auto f = own->gameObject()->AddComponent<engine::ContentSizeFitter>();
                            f->horizontalFit = f->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
                        }
                        for (int i = 0; i < 3; ++i) {
                            // With stretched anchors this is only what is added to the parent's
                            // span: the first child of an unfitted column, stretched across,
                            // starts 300 + 30 = 330 wide. A layout that measured that width but
                            // left different anchors behind would get another result the second
                            // time.
                            auto kid = Rect("k", Vector2(30.0f + 10.0f * i, 20.0f - 3.0f * i), own->gameObject());
                            const bool across = anchors == Anchors::StretchedBoth || anchors == Anchors::StretchedAcross;
                            const bool along = anchors == Anchors::StretchedBoth || anchors == Anchors::StretchedAlong;
                            // A column runs along y and a row along x, so the two flags swap axes
                            // between them.
                            const bool x = vertical ? across : along;
                            const bool y = vertical ? along : across;
                            kid->SetAnchorMin(Vector2(x ? 0.0f : 0.5f, y ? 0.0f : 0.5f));
                            kid->SetAnchorMax(Vector2(x ? 1.0f : 0.5f, y ? 1.0f : 0.5f));
                            // An arbitrary start off the layout's places, so the first rebuild has
                            // real work to do.
                            kid->transform()->SetLocalPosition(Vector3(-20.5f, 15.5f, 0));
                        }
                        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(own);
                        // The first layout may change anything; from here on, a forced rebuild,
                        // the group alone and a frame step must each leave the same bits.
                        const auto first = Bits(*own);
                        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(own);
                        EXPECT_EQ(Bits(*own), first) << "a second rebuild";
                        g->SetLayout();
                        EXPECT_EQ(Bits(*own), first) << "the group alone again";
                        engine::FrameLoop::Instance().Step();
                        EXPECT_EQ(Bits(*own), first) << "the frame's layout pass";
                        // Each tree is removed before the next one is built, so later frame steps
                        // do not go on arranging old trees.
                        engine::EngineObject::Destroy(own->gameObject());
                    }
                }
            }
        }
    }
}

// An append is accepted only where a whole layout would place the new child alike: a change of
// the group's own fields since the last layout refuses it.
TEST_F(LayoutTest, AnAppendAfterAChangeOfTheGroupsFieldsIsRefused) {
    struct Change {
        const char* what;
        bool appended;
        std::function<void(engine::HorizontalOrVerticalLayoutGroup&)> change;
    };
    // Each case changes one field and leaves the children alone. The refusal is expected in both
    // directions, so it does not depend on whether that field would have moved this particular
    // child.
    const std::vector<Change> changes = {
        {"nothing", true, [](auto&) {}},
        {"the spacing", false, [](auto& g) { g.spacing += 3.0f; }},
        {"the left padding", false, [](auto& g) { g.padding.left += 2; }},
        {"the right padding", false, [](auto& g) { g.padding.right += 2; }},
        {"the top padding", false, [](auto& g) { g.padding.top += 2; }},
        {"the bottom padding", false, [](auto& g) { g.padding.bottom += 2; }},
        {"the alignment across the run", false, [](auto& g) { g.childAlignment = 0; }},
        {"child control of the width", false, [](auto& g) { g.childControlWidth = !g.childControlWidth; }},
        {"child control of the height", false, [](auto& g) { g.childControlHeight = !g.childControlHeight; }},
        {"forced expansion of the width", false, [](auto& g) { g.childForceExpandWidth = !g.childForceExpandWidth; }},
        {"forced expansion of the height", false, [](auto& g) { g.childForceExpandHeight = !g.childForceExpandHeight; }},
    };
    for (bool vertical : {true, false}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(testing::Message() << (vertical ? "column: " : "row: ") << c.what);
            auto own = Rect("group", Vector2(200, 300));
            auto g = PaddedGroup(*own, vertical);
            // Both values keep the run at its fixed start, so the unchanged group accepts an
            // append. Changing either to 0 keeps that start but moves the children from the centre
            // to the edge across the run, so the refusal there comes from the change itself.
            g->childAlignment = vertical ? 1 : 3;  // centred across the run, at its start along it
            g->childControlWidth = g->childControlHeight = true;
            for (int i = 0; i < 3; ++i) Rect("k", Vector2(30.0f + 10.0f * i, 20.0f + 5.0f * i), own->gameObject());
            g->SetLayout();
            c.change(*g);
            auto added = Rect("added", Vector2(25, 15), own->gameObject());
            const bool appended = g->PlaceAppended();
            EXPECT_EQ(appended, c.appended);
            // Covers the whole tree, so the comparison also catches an append that disturbed an
            // earlier child. It is only made after an accepted append, because a refused child has
            // not been placed yet.
            const auto placed = Bits(*own);
            g->SetLayout();
            if (appended) {
                EXPECT_EQ(Bits(*own), placed) << "the append placed the child as the whole layout does";
            }
            engine::EngineObject::Destroy(own->gameObject());
        }
    }
}
