#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <tsl/ordered_map.h>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace google::protobuf {
class Message;
}

namespace features::kingdom {

// The kingdom choice for a player without a kingdom: asks for the server's offer (up to three
// kingdoms, one of them with a join reward), shows them as items with their gift hero, shows the
// chosen kingdom's flag, badge and bonuses, sends the join request on confirm and, once the store
// reports the join, opens the joined screen and closes itself 0.5 s later.
//
// Confirm sends only a kingdom of this screen's offer: before an offer it sends nothing. A second
// offer replaces the first (items, choice and reward). Only the first three kingdoms of an offer are
// shown; an offer without a reward item shows no amount. Main thread.
class UIBirthSelection : public app::UIComponent {
public:
    static constexpr const char* kName = "UIBirthSelection";

    UIBirthSelection() = default;
    UIBirthSelection(const UIBirthSelection&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void InitItem(std::int32_t index, std::int32_t kingdomId);
    void ChooseKingdom(std::int32_t kingdomId);
    void ShowItem(std::int32_t index, bool selected);
    void OnButtonClick_mConfimBtn();
    void OnButtonClick_mReturnBtn();
    void KingdomJoin();
    void ShowData() {}

    // A bonus line: the localised description, " +" and the value (a percentage unless showType 1).
    static std::string BonusLine(const std::string& desc, float value, std::int32_t showType);

    // Item number (1..3) to offered kingdom id, in the offer's order.
    tsl::ordered_map<std::int32_t, std::int32_t> Dic_Birth;
    std::int32_t RewardKingdomId = 0;
    std::optional<std::int64_t> RewardCount;
    std::int32_t ChooseKingdomID = 0;

    std::shared_ptr<engine::Button> mConfimBtn, mReturnBtn;
    std::shared_ptr<engine::Text> mEmpireName, mEmpireText1, mEmpireText2, mTownName, mTownText;
    std::shared_ptr<engine::Image> mFlagImg, mFlagItemBG, mFlagItemImg;
    std::shared_ptr<engine::Text> mItemText[3];
    std::shared_ptr<engine::GameObject> items[3];

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnOffer(const std::shared_ptr<google::protobuf::Message>& message);
    void OnItem1() { ChooseItem(1); }
    void OnItem2() { ChooseItem(2); }
    void OnItem3() { ChooseItem(3); }
    void ChooseItem(std::int32_t number);
    std::shared_ptr<engine::Transform> ItemPart(std::int32_t index, const std::string& path) const;
};

}  // namespace features::kingdom
