#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace features::legion {

class KingdomLegionMemberAllScrollView;
class KingdomLegionMemberScrollView;

// One legion in detail, named by its leader's id: power, head count, its members and the kingdom's
// candidates, cohesion with the raise button and the dissolution estimate, and one action button:
// join (no own legion), dissolve (leader), leave (member) or none (another legion). It asks for the
// legion and draws when the store has it (LegionTroopRefresh). Main thread.
class UICountrySelectMember : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountrySelectMember";
    static constexpr const char* kFull = "tips_legion_cohesion_full";

    // Opens the screen for the legion of that leader.
    static void Open(std::int64_t leaderId);
    // Whole minutes until the legion dissolves: ceil(point / min(c69, c67 + c70 × others)) in single
    // precision; none when that divisor is not positive (or the result is no number).
    static std::optional<std::int32_t> MinutesLeft(float point, float c67, float c69, float c70, std::int64_t others);

    UICountrySelectMember() = default;
    UICountrySelectMember(const UICountrySelectMember&) = default;

    void OnStart() override;
    // The data is the leader's player id (int64).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void LegionTroopRefresh();
    void LegionPointRefresh();
    void OnButtonClick_mBtn();
    void OnButtonClick_mBtn2();
    void OnButtonClick_mReturnBtn() { Close(); }
    void Close();

    bool IsLeader = false;
    bool IsMember = false;
    std::shared_ptr<engine::Text> mAttackText, mPeopleNumText, mBtnText, mBtnCost, mPoint, mLessTime;
    std::shared_ptr<engine::Button> mBtn, mBtn2, mReturnBtn;
    std::shared_ptr<engine::GameObject> mCohesion;
    std::shared_ptr<engine::Slider> mCohesionSlider;
    std::shared_ptr<KingdomLegionMemberScrollView> mKingdomLegionMemberScrollView;
    std::shared_ptr<KingdomLegionMemberAllScrollView> mKingdomLegionMemberAllScrollView;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::legion
