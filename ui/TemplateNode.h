#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace ui {

// The sample node of ScrollView: UpdateItem(i) shows "Button i" at "mButton/mTEXT"; its buttons
// get click handlers that do nothing.
class TemplateNode : public app::UIComponent {
public:
    TemplateNode() = default;
    TemplateNode(const TemplateNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void UpdateItem(std::int32_t index);

    std::shared_ptr<engine::Text> mTEXT;
    std::shared_ptr<engine::Button> mEquipItem, mKnowledgeItem, mItem, mButton;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace ui
