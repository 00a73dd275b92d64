#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace ui {

class TipNode;

// The HUD's scrolling log of broadcasts: takes one text per 0.1 s from the tip store's queue,
// keeps the newest nine entries and scrolls so that the newest is in view. Texts wait in the queue
// while no tip list exists. Main thread only.
class TipList : public app::UIComponent {
public:
    static constexpr std::size_t kMaxEntries = 9;

    TipList() = default;
    TipList(const TipList&) = default;

    // The tip list created last; none once it is gone.
    static std::shared_ptr<TipList> instance();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    void ShowTip(const std::string& text);
    // A layout pass of every screen and of the content.
    void CanvasUpdate();
    // Turns the content's arrangement off, waits for the end of the frame, lays out, turns it on and
    // scrolls to the bottom over 1 s.
    engine::Routine ShowLast();

    std::shared_ptr<TipNode> mTipNode;
    std::shared_ptr<engine::RectTransform> mContent;
    std::shared_ptr<engine::Image> mTipScrollView;
    std::vector<std::shared_ptr<engine::GameObject>> list_ga;
    float time = 0.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    engine::Routine ScrollToNewest();
    void Relayout();
    void SetFitting(bool on);
};

}  // namespace ui
