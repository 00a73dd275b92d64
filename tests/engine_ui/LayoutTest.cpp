#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::UIWidgets::RegisterAll();
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    static std::shared_ptr<engine::RectTransform> Rect(const std::string& name, Vector2 size,
                                                       const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        auto go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto r = go->AddComponent<engine::RectTransform>();
        r->SetSizeDelta(size);
        return r;
    }
};

TEST_F(LayoutTest, AnchorsStretchWithTheParentAndPlaceTheAnchoredPosition) {
    auto parent = Rect("parent", Vector2(400, 200));
    auto child = Rect("child", Vector2(-20, 10), parent->gameObject());
    child->SetAnchorMin(Vector2(0, 0));
    child->SetAnchorMax(Vector2(1, 0));
    EXPECT_EQ(child->size(), Vector2(380, 10));
    child->SetPivot(Vector2(0.5f, 0.0f));
    child->SetAnchoredPosition(Vector2(0, 5));
    // The anchor point is the middle of the parent's bottom edge.
    EXPECT_EQ(child->transform()->localPosition(), Vector3(0, -95, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(0, 5));
    // Centred anchors under a centred parent: the anchored position is the local position.
    auto centred = Rect("centred", Vector2(10, 10), parent->gameObject());
    centred->SetAnchoredPosition(Vector2(7, -3));
    EXPECT_EQ(centred->transform()->localPosition(), Vector3(7, -3, 0));
}

TEST_F(LayoutTest, ColumnsRowsAndGridsPlaceActiveChildrenInOrderWithPaddingAndSpacing) {
    auto column = Rect("column", Vector2(100, 300));
    column->SetPivot(Vector2(0, 1));
    auto v = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    v->padding = {5, 0, 10, 0};
    v->spacing = 4;
    std::vector<std::shared_ptr<engine::RectTransform>> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Rect("k" + std::to_string(i), Vector2(50, 20), column->gameObject()));
    kids[1]->gameObject()->SetActive(false);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // Pivot of each child in the middle; the column's pivot at its upper left corner.
    EXPECT_EQ(kids[0]->transform()->localPosition(), Vector3(30, -20, 0));
    EXPECT_EQ(kids[2]->transform()->localPosition(), Vector3(30, -44, 0));
    EXPECT_EQ(v->PreferredSize(), Vector2(55, 54));

    auto row = Rect("row", Vector2(300, 40));
    auto h = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childAlignment = 4;  // middle centre
    auto a = Rect("a", Vector2(40, 20), row->gameObject());
    auto b = Rect("b", Vector2(60, 20), row->gameObject());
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
    EXPECT_EQ(cells[4]->transform()->localPosition(), Vector3(110 + 50, -(55 + 25), 0));
    EXPECT_EQ(cells[4]->sizeDelta(), Vector2(100, 50));
    EXPECT_EQ(g->PreferredSize(), Vector2(320, 105));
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
    EXPECT_EQ(content->sizeDelta(), Vector2(200, 126));

    auto label = Rect("label", Vector2(0, 0));
    auto text = label->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(20);
    text->SetText("<color=#FF0000>ab</color>\xE4\xB8\xAD\ncd");  // two narrow glyphs and one wide, then a line
    auto f = label->gameObject()->AddComponent<engine::ContentSizeFitter>();
    f->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    f->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_EQ(label->sizeDelta(), Vector2(40, 40));
    EXPECT_EQ(engine::Text::StripRichText("<b>x</b><colour>"), "x<colour>");
}

TEST_F(LayoutTest, ScrollAreasGlideAfterAFlingSlowDownAndStayInRange) {
    auto view = Rect("view", Vector2(100, 100));
    auto content = Rect("content", Vector2(100, 1000), view->gameObject());
    auto scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content->transform());
    scroll->SetHorizontal(false);
    std::vector<float> heard;
    scroll->onValueChanged.AddListener([&](Vector2 n) { heard.push_back(n.y); });
    auto& loop = engine::FrameLoop::Instance();
    loop.Step(0.1f);
    ASSERT_TRUE(scroll->BeginDrag());
    scroll->Drag(Vector2(0, 50));  // 500 units per second
    scroll->EndDrag();
    EXPECT_EQ(scroll->velocity().y, 500.0f);
    loop.Step(0.1f);
    const float after = content->transform()->localPosition().y;
    EXPECT_GT(after, 50.0f);
    EXPECT_LT(scroll->velocity().y, 500.0f);
    loop.StepFrames(200, 0.1f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->transform()->localPosition().y, 900.0f);
    EXPECT_GE(heard.size(), 3u);

    // A content resize is heard as well.
    heard.clear();
    content->SetSizeDelta(Vector2(100, 2000));
    loop.Step(0.1f);
    EXPECT_EQ(heard.size(), 1u);

    // Clamped: a drag never leaves the range; no inertia: the release stops it.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetInertia(false);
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
    auto column = Rect("column", Vector2(100, 300));
    column->SetPivot(Vector2(0, 1));
    auto group = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    group->spacing = 4;
    group->childAlignment = 1;  // upper centre
    std::vector<std::shared_ptr<engine::RectTransform>> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Rect("k" + std::to_string(i), Vector2(50, 20), column->gameObject()));
    auto positions = [&] {
        std::vector<Vector3> out;
        for (const auto& k : kids) out.push_back(k->transform()->localPosition());
        return out;
    };
    loop.StepFrames(2);
    const auto laidOut = group->LayoutCount();
    ASSERT_GE(laidOut, 1);
    loop.StepFrames(10);
    EXPECT_EQ(group->LayoutCount(), laidOut) << "idle frames lay nothing out";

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
        {"the spacing", [&] { group->spacing = 9; }},
        {"the padding", [&] { group->padding.top = 7; }},
        {"the alignment", [&] { group->childAlignment = 2; }},
        {"the group's own size", [&] { column->SetSizeDelta(Vector2(160, 300)); }},
        {"a fitter added", [&] { column->gameObject()->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
                                     engine::ContentSizeFitter::FitMode::PreferredSize; }},
        {"the fitter's mode", [&] { column->gameObject()->GetComponent<engine::ContentSizeFitter>()->verticalFit =
                                        engine::ContentSizeFitter::FitMode::PreferredSize; }},
    };
    for (const auto& c : changes) {
        const auto before = group->LayoutCount();
        c.change();
        loop.Step();
        EXPECT_GT(group->LayoutCount(), before) << c.what;
        const auto framed = positions();
        const auto size = column->sizeDelta();
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
        EXPECT_EQ(positions(), framed) << c.what << ": the frame's layout is the rebuild's";
        EXPECT_EQ(column->sizeDelta(), size) << c.what;
        const auto settled = group->LayoutCount();
        loop.StepFrames(3);
        EXPECT_EQ(group->LayoutCount(), settled) << c.what << ": and then nothing again";
    }
}

// A scroll area finds its content by path once, and again after that content is gone.
TEST_F(LayoutTest, AScrollAreaFindsItsContentByPathAgainOnceItIsReplaced) {
    auto area = Rect("area", Vector2(100, 100));
    auto scroll = area->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->LoadFields(nlohmann::json{{"content", "Content"}});
    auto first = Rect("Content", Vector2(100, 400), area->gameObject());
    EXPECT_EQ(scroll->content(), first->transform());
    engine::EngineObject::Destroy(first->gameObject());
    EXPECT_EQ(scroll->content(), nullptr);
    auto second = Rect("Content", Vector2(100, 400), area->gameObject());
    EXPECT_EQ(scroll->content(), second->transform());
}

}  // namespace
