#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/runtime/DateTime.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace google::protobuf {
class Message;
}
namespace features::itemsui {
class TopResource;
}

namespace features::heroes::ui {

// The recruitment screen of a city tavern: one or ten draws for recruit tickets (1745), the draw
// animation, then the reward pop-up with the drawn heroes first. It shows the luck points, the
// limited heroes of the city's kingdom and the ticket and diamond counts. Requests name the revival
// city when useReviveCityId is set (the world map's openers), else the city on show.
//
// Main thread only. OnShow installs the answer handlers of 1754, 1746 and 1748 and a one-second
// timer; OnHide (also run by the destroy, and by a second OnShow first) removes every handler of
// 1754, 1746, 1748 and 1744, the timer and the subscription. A draw refused by the server, and any
// refresh answer, leave the screen usable at once.
class UIRecruit : public app::UIComponent {
public:
    static constexpr const char* kName = "UIRecruit";
    static constexpr std::int32_t kTicketItem = 1043001;
    static constexpr const char* kRefreshDoneTip = "tips_recruit_refresh_done";

    UIRecruit() = default;
    UIRecruit(const UIRecruit&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mBtnRecruit_1() { SendRecruit(1); }
    void OnButtonClick_mBtnRecruit_10() { SendRecruit(10); }
    void OnButtonClick_mRefreshBtn1();
    void OnButtonClick_mRefreshBtn2() {}
    void OnButtonClick_mItemTipBtn() {}
    void OnButtonClick_mAddBtn() {}
    void OnButtonClick_mReturnBtn();

    void SendRecruit(std::int32_t number);
    // Plays the draw and then opens the reward pop-up with `rewards`.
    void StartRecrult(bool orange, std::vector<std::shared_ptr<google::protobuf::Message>> rewards);
    void StartCircle();
    void ShowLuckPoint();
    void RefreshTime();
    void CheckNextRefreshTime(std::int64_t timeMs);
    // Draws the offer entry `index` (1-based); an index outside the offer sends nothing.
    void Recrult(std::int32_t index);
    // The city every request of the screen names.
    std::int32_t RequestCity() const;

    bool useReviveCityId = false;
    std::int32_t refreshUITimerId = -1;
    platform::DateTime LastRefreshTime = platform::DateTime::MinValue();
    platform::DateTime NextRefreshTime = platform::DateTime::MinValue();
    bool Waiting = false;

    std::shared_ptr<engine::Image> mWhite, mBook, mCircle1, mCircle2, mLight1, mLight2, mBG0;
    std::shared_ptr<engine::Text> mLuckyPointText, mTxtRecruit_1, mTxtRecruit_10, mRefreshTime, mRefreshTitle,
        mItemTitle, mLimitedHeroTitle, mButtomTipText, mTitle;
    std::shared_ptr<engine::Button> mBtnRecruit_1, mBtnRecruit_10, mRefreshBtn1, mRefreshBtn2, mItemTipBtn, mReturnBtn;
    std::shared_ptr<features::itemsui::TopResource> mTopResource;
    // The copies made for the limited-hero row by the last show.
    std::vector<std::shared_ptr<engine::GameObject>> limitedHeroes;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnPanelAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnGachaAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnRefreshAck(const std::shared_ptr<google::protobuf::Message>& message);
    void FillLimitedHeroes();
    void SetBlock(bool on);
    std::shared_ptr<engine::CanvasGroup> rootGroup_;
    bool shown_ = false;
};

}  // namespace features::heroes::ui
