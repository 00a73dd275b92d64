#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace ui {

// Sample parts with buttons that do nothing: the node of GridScrollView ("mButton"), a panel
// ("mButtonCC") and a tab button ("mButton", with its selection image "mSelect").
class SampleButtonPart : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    std::shared_ptr<engine::Component> button() const { return button_; }

protected:
    virtual const char* ButtonPath() const = 0;
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<engine::Component> button_;
};

}  // namespace ui
