#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace ui {

// One entry of the HUD's tip list (and the node of TipScrollView): shows the text form of the
// value it is given.
class TipNode : public app::UIComponent {
public:
    TipNode() = default;
    TipNode(const TipNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::shared_ptr<engine::Text> mTipText;
    std::shared_ptr<engine::Text> mTipTypeText;
    std::shared_ptr<engine::Image> mTipTypeBG;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace ui
