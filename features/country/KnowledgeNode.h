#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::country {

// One knowledge item of the knowledge grid. Its button gets one listener of this node's alongside
// any others, and loses exactly that one on hide; it has no action yet.
class KnowledgeNode : public app::UIComponent {
public:
    KnowledgeNode() = default;
    KnowledgeNode(const KnowledgeNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mKnowledgeItem() {}

    std::shared_ptr<engine::Button> mKnowledgeItem;

protected:
    void OnDestroy() override { OnHide(); }

private:
    int listener_ = 0;
};

}  // namespace features::country
