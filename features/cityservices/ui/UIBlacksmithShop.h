#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <tsl/ordered_map.h>

#include "app/ui/UIComponent.h"
#include "platform/runtime/Object.h"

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

namespace features::cityservices {

class ForgeEquiptem;

// The forge of the visited city: nine order slots (only the centre one, 1005, is shown and can be
// filled), a preview of the selected slot's goods with their coin price, and the forge button,
// which checks the price against the coins, sends ForgeEquipReq (1734) and covers the screen. A
// success answer (code 0) plays three phases that end in the reward pop-up; any other code lifts
// the cover with its tip, and so do 10 s without an answer or a lost connection. The order records
// and the selection are class-wide (Shared()), made anew by each screen's OnStart and dropped with
// the process state. Main thread only; OnHide (also run by the destroy) drops the listeners,
// every subscriber of 31015 and 31051, the 1735 handlers and its own 31050 subscription.
class UIBlacksmithShop : public app::UIComponent {
public:
    static constexpr const char* kName = "UIBlacksmithShop";
    static constexpr std::int32_t kFirstSlot = 1001;
    static constexpr std::int32_t kSlots = 9;
    static constexpr std::int32_t kCentreSlot = 1005;
    static constexpr float kCoverTimeout = 10.0f;

    // One forge order: the slot, the chosen part (-1: none) and level, the cell's resting scale,
    // whether the slot can be chosen and the cell that shows it.
    struct OrderDef : platform::Object {
        std::int32_t orderPart = 0;
        std::int32_t equipPart = -1;
        std::int32_t level = 1;
        float sca = 1.0f;
        bool canSel = false;
        std::weak_ptr<ForgeEquiptem> forgeEquiptem;
    };
    using OrderPtr = std::shared_ptr<OrderDef>;

    struct ForgeState {
        tsl::ordered_map<std::int32_t, OrderPtr> orderDics;
        tsl::ordered_map<std::int32_t, std::shared_ptr<engine::Transform>> DicPoint;
        std::int32_t curSelOrderPart = kFirstSlot;
        std::int32_t curSelEquipPart = 1;
        std::int32_t curLevel = 1;
        std::int32_t maxCount = 100;
        std::int32_t minCount = 1;
        std::int32_t limitCount = 0;
    };
    static ForgeState& Shared();

    UIBlacksmithShop() = default;
    UIBlacksmithShop(const UIBlacksmithShop&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Update() override;

    void OnButtonClick_mReturnBtn();
    void OnButtonClick_mForgeBtn();
    void ShowItem(bool show);
    void ShowRight();
    void BGRotate();
    void CalcEquipPrice();

    // Whether the cover is up (a forge sent and not answered).
    bool Covered() const { return covered_; }

    float fade1 = 1.0f;
    float fade2 = 1.0f;
    std::int32_t AllCost = 0;

    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mReturnBtn;
    std::shared_ptr<engine::Button> mForgeBtn;
    std::shared_ptr<engine::Text> mHideCost;
    std::shared_ptr<engine::GameObject> mNothingTip;
    std::shared_ptr<engine::Text> mNothingTipText;
    std::shared_ptr<engine::GameObject> mRight2;
    std::shared_ptr<engine::Text> mNormalTitle, mNormalText1, mNormalText2;
    std::shared_ptr<engine::Text> mBaseTitle, mBaseAttack;
    std::shared_ptr<engine::Text> mAttachTitle, mAttachText;
    std::array<std::shared_ptr<ForgeEquiptem>, kSlots> cells;
    std::shared_ptr<engine::Image> BG0, BG01, BG1, BG2;
    std::shared_ptr<engine::Image> White;
    std::shared_ptr<app::UIComponent> mTopResource;
    std::shared_ptr<engine::Text> mText, mLeftTitle;
    std::shared_ptr<engine::Text> mInputText;
    std::array<std::shared_ptr<engine::Button>, 6> inertButtons;  // check, max, plus, reduce, min and none
    std::shared_ptr<engine::GameObject> mBagSlider;

protected:
    void OnDestroy() override { OnHide(); }

private:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    void OnForgeEquipAck(const MessagePtr& message);
    void OnDisconnect();
    void Find();
    void BuildPivots();
    void Cover(bool on);
    void PhaseOne(bool orange);
    void PhaseTwo(bool orange);
    void PhaseThree(const MessagePtr& ack);
    std::shared_ptr<engine::Transform> Node(const char* path) const;
    bool shown_ = false;
    bool covered_ = false;
    std::int32_t coverTimer_ = -1;
    std::uint64_t forgeSerial_ = 0;
};

}  // namespace features::cityservices
