/*
 * Shows the content of one pick-up on a card and animates its opening. Fill writes the shared
 * display values into the bound parts and chooses which of them are visible; Open pops the card up
 * and then runs the caller's step; Clear hides it again. The card and the slider take turns:
 * opening scales the slider to zero and clearing brings it back to full size. Open, Clear and
 * OnDestroy all kill the card's tweens, so that no earlier opening carries on.
 */
#include "world/screens/MapRandomRewardPanel.h"

#include <cmath>
#include <string>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIClassRegistry.h"
#include "app/util/ColorInstance.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "ui/UIFind.h"
#include "world/objects/PickUpItem.h"
#include "world/screens/MapRandomRewardInstance.h"

namespace world {

namespace {
using engine::TweenEngine;
using ui::UIFind;
const bool kRegistered = (app::RegisterUIClassAndComponent<MapRandomRewardPanel>("MapRandomRewardPanel"), true);

void Show(const std::shared_ptr<engine::Transform>& node, bool on) {
    if (auto go = UIFind::Object(node)) go->SetActive(on);
}
// Takes a component instead of a node and passes its transform on; a part that was not found is
// skipped.
template <class C>
void Show(const std::shared_ptr<C>& part, bool on) {
    if (part) Show(part->transform(), on);
}

// A power truncated toward zero; beyond 64 bits (or not a number) it reads as 0.
std::int64_t Whole(double v) {
    // Truncation comes first, so 249.9 gives 249 and -3.7 gives -3. The conversion then receives a
    // whole number and has nothing left to round.
    std::int64_t out = 0;
    const double t = std::trunc(v);
    return platform::Numeric::TryRoundToInteger(t, out) ? out : 0;
}
}  // namespace

void MapRandomRewardPanel::OnStart() {
    auto root = transform();
    mMapRandomRewardSlider = UIFind::Node(root, "mMapRandomRewardSlider");
    mMapRandomRewardDes = UIFind::Get<engine::Text>(root, "mMapRandomRewardSlider/mMapRandomRewardDes");
    mMapRandomReward = UIFind::Node(root, "mMapRandomReward");
    const std::string bg = "mMapRandomReward/mButton/BG/";
    mMapRandomRewardItem = UIFind::Get<engine::Image>(root, bg + "mMapRandomRewardItem");
    mMapRandomRewardLevelBG = UIFind::Node(root, bg + "mMapRandomRewardLevelBG");
    mMapRandomRewardLevel = UIFind::Get<engine::Text>(root, bg + "mMapRandomRewardLevelBG/mMapRandomRewardLevel");
    mMapRandomRewardTitle = UIFind::Get<engine::Text>(root, bg + "mMapRandomRewardTitle");
    mMapRandomRewardPhysicalTitle =
        UIFind::Get<engine::Text>(root, bg + "mMapRandomRewardTitle/mMapRandomRewardPhysicalTitle");
    mPhysicalIcon = UIFind::Node(root, bg + "mMapRandomRewardTitle/PhysicalIcon");
    mMapRandomRewardPhysicalNumber =
        UIFind::Get<engine::Text>(root, bg + "mMapRandomRewardTitle/mMapRandomRewardPhysicalNumber");
    mMapRandomRewardPower = UIFind::Get<engine::Text>(root, bg + "mMapRandomRewardPower");
    if (mMapRandomRewardPhysicalTitle) {
        mMapRandomRewardPhysicalTitle->SetText(app::TableManager::Instance().GetLocalString("ui_pick_bar_txt_01"));
    }
}

const features::CommonRewardData& MapRandomRewardPanel::Fill(const PickUpItem& item) {
    // A reference to the shared record, also returned to the caller: it has to be read before
    // anything else asks for show data.
    const auto& d = MapRandomRewardInstance::Instance().GetShowData(item);
    if (mMapRandomRewardItem) mMapRandomRewardItem->SetSprite(d.Icon);
    if (mMapRandomRewardPhysicalNumber) mMapRandomRewardPhysicalNumber->SetText(std::to_string(d.Cost));
    if (mMapRandomRewardTitle) mMapRandomRewardTitle->SetText(d.Name);
    // The switch only governs whether the energy cost is visible; its number is written either
    // way.
    const bool energy = app::GameInstance::Instance().GetSwitch("player_collect_cost_energy");
    Show(mMapRandomRewardPhysicalTitle, energy);
    Show(mPhysicalIcon, energy);
    Show(mMapRandomRewardPhysicalNumber, energy);
    const bool equip = d.Type == features::CommonRewardType::Equip;
    Show(mMapRandomRewardPower, equip);
    Show(mMapRandomRewardLevelBG, equip);
    if (equip) {
        if (mMapRandomRewardPower) {
            const double worn = features::heroes::TroopInstance::Instance().GetHeroEquipPowerByPosition(d.Position);
            // The gain over the worn piece decides the text: power 1200 against 950.5 differs by
            // 249.5, so gain is 249 and the card reads "1200(+249)", with the bracket coloured. A
            // gain of zero or less, or one below 1 such as 0.5, empties the text, so the card then
            // shows no power at all.
            const std::int64_t gain = Whole(static_cast<double>(d.Power) - worn);
            if (gain > 0) {
                mMapRandomRewardPower->SetText(
                    std::to_string(Whole(d.Power)) +
                    app::ColorInstance::Instance().NameAddColorKey("(+" + std::to_string(gain) + ")", "number_up"));
            } else {
                mMapRandomRewardPower->SetText("");
            }
        }
        if (mMapRandomRewardLevel) mMapRandomRewardLevel->SetText("Lv." + std::to_string(d.Level));
    }
    return d;
}

void MapRandomRewardPanel::Open(std::function<void()> afterOpen) {
    // Without a card nothing opens and the after-open step does not run.
    if (!mMapRandomReward) return;
    Show(mMapRandomReward, true);
    // Tweens of an earlier opening are stopped before the scale is reset; otherwise they would go
    // on writing the scale, and their own after-open step could still run.
    TweenEngine::Instance().Kill(*mMapRandomReward);
    mMapRandomReward->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    if (mMapRandomRewardSlider) mMapRandomRewardSlider->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    // Both steps are tweens of the card: a clear or a destroy kills them, and the step with them.
    auto card = mMapRandomReward;
    // OutBack overshoots full size a little before settling at 1. The callbacks capture the card
    // and the step, not the panel, so they do not depend on the panel's members.
    TweenEngine::Scale(card, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack)->OnComplete([card, afterOpen] {
        // This tween serves only as a timer: its setter ignores the value. The step thus runs
        // about 0.25 + 0.15 = 0.4 s after Open.
        auto hold = TweenEngine::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.15f);
        hold->SetLink(*card);
        hold->OnComplete([afterOpen] {
            if (afterOpen) afterOpen();
        });
    });
}

void MapRandomRewardPanel::Clear() {
    // Killed before hiding, so a card cleared halfway through its opening does not run the
    // after-open step. Its scale may stay partway, which does no harm because Open starts again
    // from zero.
    if (mMapRandomReward) TweenEngine::Instance().Kill(*mMapRandomReward);
    Show(mMapRandomReward, false);
    if (mMapRandomRewardSlider) mMapRandomRewardSlider->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

void MapRandomRewardPanel::OnDestroy() {
    // Ends the pop or the wait that may still be running, and with it the caller's pending step.
    if (mMapRandomReward) TweenEngine::Instance().Kill(*mMapRandomReward);
}

}  // namespace world
