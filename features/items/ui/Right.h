#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace features::itemsui {

class BagItemNode;

// A small detail panel: the top cell and name, a heading and a buy button whose click does
// nothing. It shows no item and sends nothing; no screen hosts it. Main thread only.
class Right : public app::UIComponent {
public:
    Right() = default;
    Right(const Right&) = default;

    void OnStart() override;
    // The data is not read: the buy button is bound again and the cell looked up again.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mBuyBtn() {}

    std::shared_ptr<engine::Text> mBuyText, mPriceText, mInfoTitleText, mObjName;
    std::shared_ptr<engine::Button> mBuyBtn;
    std::shared_ptr<BagItemNode> mBagItemNode;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui
