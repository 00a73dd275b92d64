#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/Color.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::country {

// A kingdom's row in the kingdom list: name, banner, language, influence, members and the join
// rule; touching it chooses the kingdom.
class KingdomListNode : public app::UIComponent {
public:
    static constexpr const char* kJoinRule = "ui_country_list_txt_auto_join";

    KingdomListNode() = default;
    KingdomListNode(const KingdomListNode&) = default;

    void OnStart() override;
    // The data is the KingdomViewInfo.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Show(const std::shared_ptr<msg::kingdom::KingdomViewInfo>& info);
    void ShowChoose();
    void OnButtonClick_mButton();

    std::shared_ptr<msg::kingdom::KingdomViewInfo> Info;
    engine::Color TextColor;
    std::shared_ptr<engine::Text> mCountryName, mPermissionsText, mFroceText, mPopulaionText, mLanguageText;
    std::shared_ptr<engine::Image> mCountryIcon;
    std::shared_ptr<engine::GameObject> mSelectImg;
    std::shared_ptr<engine::Button> mButton;

protected:
    void OnDestroy() override { OnHide(); }

private:
    bool colourTaken_ = false;
};

}  // namespace features::country
