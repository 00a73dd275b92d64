#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace world {

// A list of map pick-ups ("MapRandomRewardListScrollView"): one entry copied from the template
// per id, all rebuilt on every showing, then scrolled to the top once the layout has settled
// (0.15 s of real time). Opened by no screen yet. Main thread only.
class MapRandomRewardListScrollView : public app::UIComponent {
public:
    void OnStart() override;
    // `data`: an ArrayList of 64-bit pick-up ids; anything else shows an empty list.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void InitContainer(const std::vector<std::int64_t>& ids);

    std::shared_ptr<engine::RectTransform> mScrollViewRectTransform, mContentRectTransform, mTemplateNodeRectTransform;
    std::shared_ptr<engine::ScrollRect> mScrollRect;
    std::shared_ptr<engine::GridLayoutGroup> mGridLayoutLayoutGroup;  // bound, unused
    std::vector<std::int64_t> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> cacheObjs;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void ShowFirst();
};

}  // namespace world
