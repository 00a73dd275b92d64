#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Dropdown;
class Slider;
class Text;
}  // namespace engine

namespace ui {

// The settings screen "UISetting": sound volume (live), text language (applied on Save) and a
// developer switch of automatic sign-in that flips on the tenth tap of its button. Main thread.
class UISetting : public app::UIComponent {
public:
    static constexpr const char* kName = "UISetting";

    UISetting() = default;
    UISetting(const UISetting&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void SliderChange(float value);
    void LanguageChange(std::int32_t type) { LanguageType = type; }
    void OnButtonClick_mBtn();
    void OnButtonClick_mSaveBtn();
    void OnButtonClick_mCloseBtn();

    std::int32_t LanguageType = 1;
    std::int32_t index = 0;

    std::shared_ptr<engine::Button> mBtn, mCloseBtn, mSaveBtn;
    std::shared_ptr<engine::Text> mTitle, mSaveText, mSoundTitle, mLanguageTitle;
    std::shared_ptr<engine::Slider> mSlider;
    std::shared_ptr<engine::Dropdown> mDropdown;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace ui
