#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine

namespace features::tasks {

// The banner that announces a newly reached chapter: its number and name slide in over 1.7 s, after
// which a tap closes it; 1.5 s later it closes by itself. Closing fades it out over 0.5 s, closes
// the screen, lets the HUD's feature buttons re-check their unlocks and publishes CheckTip (31043):
// "UIBirthSelection" for chapter 2 without a kingdom, nothing for chapter 2 with one, the empty
// text otherwise. Its tweens run on its own elements, so they end with the screen. Main thread only.
class UIChapterTip : public app::UIComponent {
public:
    static constexpr const char* kName = "UIChapterTip";

    UIChapterTip() = default;
    UIChapterTip(const UIChapterTip&) = default;

    void OnStart() override;
    // The data is the chapter number (any integer kind; anything else reads as chapter 0).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mCloseBtn();

    // The chapter's numeral: "ui_txt_number_<n>" below 10, else "ui_txt_number_10" followed by
    // "ui_txt_number_<n mod 10>" (no tens digit is built), each localised.
    static std::string ChapterNumeral(std::int32_t chapter);

    std::shared_ptr<engine::Button> mCloseBtn;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Text> mTitle2;
    std::shared_ptr<engine::Text> mTitle1;
    bool CanClose = false;
    std::int32_t Chapter = 0;

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<engine::CanvasGroup> rootGroup_;
};

}  // namespace features::tasks
