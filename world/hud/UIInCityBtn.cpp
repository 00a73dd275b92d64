/*
 * Drives one building button, from its template field to the click. Start hooks the click and
 * hides the button by scale, and a delayed call then writes the label and shows it at full size.
 * The label and the click both go by inCityBtnType, so a new type needs an enumerator, a label key
 * at the same index and a case in BtnClick.
 */
#include "world/hud/UIInCityBtn.h"

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIFields.h"
#include "ui/UIFind.h"
#include "world/hud/OpenScreen.h"

namespace world::hud {
namespace {

// The label key of each type, by its value.
constexpr const char* kLabels[] = {"city_function_15", "city_function_08", "city_function_06", "city_function_12",
                                   "city_function_04", "city_function_14", "city_function_13"};

}  // namespace

void UIInCityBtn::LoadFields(const nlohmann::json& fields) {
    engine::UIFields::Read(fields, "inCityBtnType", inCityBtnType);
}

void UIInCityBtn::Start() {
    // Both callbacks hold the button weakly, so neither keeps it alive; each checks that it still
    // exists before using it.
    std::weak_ptr<UIInCityBtn> self = std::static_pointer_cast<UIInCityBtn>(shared_from_this());
    if (auto button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick.AddListener([self] {
            if (auto s = self.lock(); engine::Alive(s)) s->BtnClick();
        }, GetLifeToken());
    }
    // Alpha 0 makes the background image invisible without removing it.
    if (auto bg = ui::UIFind::Get<engine::Image>(transform(), "BG")) bg->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    engine::TweenEngine::DelayedCall(kShowDelay, [self] {
        auto s = self.lock();
        if (!engine::Alive(s)) return;
        s->ShowBtnName();
        s->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    })->SetLink(*this);
}

void UIInCityBtn::ShowBtnName() {
    auto label = ui::UIFind::Get<engine::Text>(transform(), "BtnTipBG/BtnTip");
    if (!label) return;
    // The array has seven keys, so 0 to 6 are valid: 6 picks the last one, while -1 and 7 give an
    // empty label and no read outside the array.
    const bool known = inCityBtnType >= 0 && inCityBtnType < static_cast<std::int32_t>(std::size(kLabels));
    label->SetText(known ? app::TableManager::Instance().GetLocalString(kLabels[inCityBtnType]) : std::string());
}

void UIInCityBtn::BtnClick() {
    // The cast is valid for a number without an enumerator too, because the enumeration has a
    // fixed underlying type; such a value ends in the default case.
    switch (static_cast<InCityBtnType>(inCityBtnType)) {
        case InCityBtnType::MainCity:
        case InCityBtnType::Task: app::GameInstance::Instance().ShowTipByLocal("tips_function_lock"); break;
        // Without the revive-city choice: the recruit screen serves the visited city.
        case InCityBtnType::Hero: OpenScreen("UIRecruit"); break;
        case InCityBtnType::Soldier: OpenScreen("UIRecruitSoldier"); break;
        case InCityBtnType::Shop: OpenScreen("UIShop"); break;
        case InCityBtnType::Blacksmith: OpenScreen("UIBlacksmithShop"); break;
        case InCityBtnType::Arena:
            OpenScreen("UIArenaMain", [](const std::shared_ptr<engine::GameObject>&) {
                core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
                auto& guide = features::GuideInstance::Instance();
                // The order matters: DoNewPlayerGuide is called just when IsHandMove holds, and
                // HandMove just when both return true.
                if (guide.IsHandMove() && guide.DoNewPlayerGuide()) guide.HandMove();
            });
            break;
        default: break;
    }
}

}  // namespace world::hud
