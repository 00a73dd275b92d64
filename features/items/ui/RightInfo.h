#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace google::protobuf {
class Message;
}
namespace msg::structs {
class ItemInfo;
}

namespace features::itemsui {

class BagItemNode;

// The bag's detail and sell panel: the chosen item's cell (with stars), name, property lines or
// description, and for equipment a sell button with its price that sells the piece at once
// (SellItemReq to the revive city) unless a hero wears it (grey, no request). The sale's answer
// becomes a tip while the panel is shown; one subscription however often it is shown. A piece
// without an Item row, or equipment without equipInfo, shows no lines. Main thread only.
class RightInfo : public app::UIComponent {
public:
    RightInfo() = default;
    RightInfo(const RightInfo&) = default;

    void OnStart() override;
    // The data is not read; Show takes the item.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const std::shared_ptr<msg::structs::ItemInfo>& item);
    void OnButtonClick_mSellBtn();
    void OnButtonClick_mBuyBtn() {}

    std::shared_ptr<engine::Text> mSellText, mSellNum, mBuyText, mPriceText, mInfoDetails, mInfoTitleText, mObjName;
    std::shared_ptr<engine::Image> mSellIcon, mSellImg, mSellBg;
    std::shared_ptr<engine::Button> mSellBtn, mBuyBtn;
    std::shared_ptr<BagItemNode> mBagItemNode;
    std::int64_t selectItemUid = 0;
    bool canSell = false;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void ShowSellItemTips(const std::shared_ptr<google::protobuf::Message>& message);
};

}  // namespace features::itemsui
