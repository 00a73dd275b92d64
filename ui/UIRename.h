#pragma once

#include <memory>
#include <string>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace ui {

// The rename screen "UIRename": the input keeps only Latin letters and digits; confirm asks the
// server for a name of at least three of them (when it differs from the current one) and closes.
// Cancel and close both close the screen without sending. Main thread only.
class UIRename : public app::UIComponent {
public:
    static constexpr const char* kName = "UIRename";
    static constexpr std::size_t kMinLength = 3;

    UIRename() = default;
    UIRename(const UIRename&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void CheckName(const std::string& text);
    void OnButtonClick_mConfimBtn();
    void OnButtonClick_mCancelBtn();
    void OnButtonClick_mCloseBtn();

    std::shared_ptr<engine::Text> mTitle, mConfimText, mCancelText, mPlaceholder;
    std::shared_ptr<engine::Button> mCloseBtn, mConfimBtn, mCancelBtn;
    std::shared_ptr<engine::InputField> mInputField;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void Listen();
};

}  // namespace ui
