#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "features/items/HUDRewardTips.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::itemsui {

// The world HUD's gain tips: a banner over a column of at most five tips (icon on its quality
// background, name as given, amount), the top one leaving 3 s after it came and the others moving
// up while waiting rewards fill the bottom slot. A batch of another source replaces what shows; one
// of the same source joins. Every delayed step is linked to the tip or banner it acts on, so a
// destroyed one moves nothing. Main thread only; the subscription is made at start and every
// subscriber of HUDRewardTips is removed on destroy.
class GetResTip : public app::UIComponent {
public:
    using RewardPtr = std::shared_ptr<CommonRewardData>;

    GetResTip() = default;
    GetResTip(const GetResTip&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
    void GetRes(GetResFormType getResForm, const std::vector<RewardPtr>& list);
    void ShowResTitle(GetResFormType getResForm);
    void ShowResTip(const RewardPtr& reward, std::int32_t index);
    void RemoveTipOnce(const std::shared_ptr<engine::GameObject>& remove);
    void HideResTitle();
    // Adds a gain to the waiting ones: merged into a waiting gain of the same kind, else at the end,
    // the oldest leaving past kMaxWaiting.
    void Wait(const RewardPtr& reward);

    // Gains waiting at most: four columns, about 17 s of tips at the pace they leave.
    static constexpr std::size_t kMaxWaiting = 20;

    std::shared_ptr<engine::GameObject> mGetResTipItem, mGetResForm;
    std::int32_t ShowCount_Once = 5;
    GetResFormType NowGetResFormType = GetResFormType::Standby;
    std::deque<RewardPtr> ListWait;
    float empty = 60.0f;
    std::vector<std::weak_ptr<engine::GameObject>> ListAll;
    std::vector<std::shared_ptr<engine::GameObject>> ListTip;
    std::shared_ptr<engine::GameObject> GetResForm;

protected:
    void OnDestroy() override;

private:
    void OnTips(std::shared_ptr<HUDRewardTips> tips);
    void Leave(const std::shared_ptr<engine::GameObject>& tip);
};

}  // namespace features::itemsui
