#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/tasks/ui/ChapterTaskRewardItemData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace features::tasks {

// One reward cell: pops in after its entrance delay and is drawn by the item store's cell filler.
class ChapterTaskRewardItemNode : public app::UIComponent {
public:
    ChapterTaskRewardItemNode() = default;
    ChapterTaskRewardItemNode(const ChapterTaskRewardItemNode&) = default;

    static bool& geted();
    static void Geted(bool get) { geted() = get; }

    void OnStart() override;
    // Scale 0, then to (1, 1, 0) over 0.15 s after (index + 1) x 0.05 s, plus 0.25 s + Index x 0.15 s
    // when Index is not 0.
    void Create(std::int32_t index, std::int32_t Index);
    void OnShow(const core::BoxedValue&) override {}
    void Show(const ChapterTaskRewardItemData& data);
    void OnHide() override {}

    std::shared_ptr<engine::Text> mLevel;
    std::shared_ptr<engine::Text> mNum;
    std::shared_ptr<engine::Image> mIcon;
    std::shared_ptr<engine::Image> mBG;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::tasks
