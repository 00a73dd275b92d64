#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "protocol/public_structs.pb.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace features::country {

// A hero cell of the member screen's hero grid: avatar, level and names; it pops in after a delay
// set by its place.
class KingdomMemberIconNode : public app::UIComponent {
public:
    KingdomMemberIconNode() = default;
    KingdomMemberIconNode(const KingdomMemberIconNode&) = default;

    void OnStart() override;
    // The data is the HeroInfo.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Show(const std::shared_ptr<msg::structs::HeroInfo>& hero);
    void Creat(std::int32_t index);
    void OnButtonClick_mItemBtn() {}

    std::shared_ptr<msg::structs::HeroInfo> heroInfo;
    std::shared_ptr<engine::Image> mImg;
    std::shared_ptr<engine::Text> mItemCount, mItemText1, mItemText2;
    std::shared_ptr<engine::Button> mItemBtn;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country
