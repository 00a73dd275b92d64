#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/runtime/DateTime.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace google::protobuf {
class Message;
}

namespace features::shop {

class ShopItemScrollView;
class ShopRightInfo;
class ShopTabScrollView;

// The market of the visited city (GameInstance::curShowCityCfgID at each request): asks for the
// stock on show, switches between buying from it and selling from the bag, filters by item-type
// tab and buys or sells one unit of the chosen entry with one action button. A countdown runs to
// the next local midnight after the last stock arrival, and asks for the stock again once when it
// reaches zero. The state lives in ShopInstance; the screen adds the requests, their answers, the
// chosen entry's price and count and the waiting state of the action button.
//
// Main thread only. OnHide (also run first by OnShow and by the destroy) drops the screen's
// listeners, answer handlers, timer and every subscriber of the market's own events; other
// subscribers of SellItemAck stay. The action button sends only while the chosen entry exists
// (the stock entry of ShopBuyChooseIndex, or the bag item of ShopSelfItemUid); a request that the
// connection dropped, a lost connection and 10 s without an answer end the waiting state.
class UIShop : public app::UIComponent {
public:
    static constexpr const char* kName = "UIShop";
    static constexpr float kAnswerTimeout = 10.0f;

    // The open market screen (the last one created); the goods grid re-registers its handler.
    static std::weak_ptr<UIShop>& inst();

    UIShop() = default;
    UIShop(const UIShop&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void Subscribe();
    void ShowData();
    void ShowBuyOrSeld();
    void ShopEmpty(bool show);
    void RefreshTime();

    void OnButtonClick_mTab1();
    void OnButtonClick_mTab2();
    void OnButtonClick_mBuyBtn();
    void OnButtonClick_mReturnBtn();

    std::int64_t ChooseItemCount = 0;
    std::int32_t refreshUITimerId = -1;
    platform::DateTime NextRefreshTime;
    bool BtnClick_Waiting = false;

    std::shared_ptr<ShopRightInfo> mShopRightInfo;
    std::shared_ptr<engine::Text> mInfoTitleText;
    std::shared_ptr<ShopItemScrollView> mShopItemScrollView;
    std::shared_ptr<ShopTabScrollView> mShopTabScrollView;
    std::shared_ptr<engine::GameObject> mTopResource;
    std::shared_ptr<engine::Button> mTab1, mTab2, mBuyBtn, mReturnBtn;
    std::shared_ptr<engine::Transform> mTab1Active, mTab2Active;
    std::shared_ptr<engine::Text> mBuyText, mBuyCost, mRefreshTitle, mRefreshTime, mTitle;
    std::shared_ptr<engine::Image> mBuyIcon;
    std::shared_ptr<engine::GameObject> mNothingTip, mItemInfo;

protected:
    void OnDestroy() override;

private:
    void OnShopList(const std::shared_ptr<google::protobuf::Message>& message);
    void OnShopBuy(const std::shared_ptr<google::protobuf::Message>& message);
    void OnSellItemAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnIsBuy();
    void OnChooseTab(std::int32_t tab);
    void OnChooseItem();
    void OnConnectionLost();
    void FindParts();
    void SendStockRequest();
    void StartWaiting();
    void EndWaiting();

    bool shown_ = false;
    bool stockAsked_ = false;  // the countdown's one request at zero went out
    std::int32_t waitTimerId_ = -1;
};

}  // namespace features::shop
