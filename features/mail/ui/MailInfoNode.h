#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Text;
}

namespace features::mail {

// The mail view: the open mail's title, time and full text. An id the store does not hold changes
// nothing. Main thread only.
class MailInfoNode : public app::UIComponent {
public:
    MailInfoNode() = default;
    MailInfoNode(const MailInfoNode&) = default;

    void OnStart() override;
    // The data is the mail's id (any integer kind).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::shared_ptr<engine::Text> mMailInfoTitle;
    std::shared_ptr<engine::Text> mMailInfoTime;
    std::shared_ptr<engine::Text> mMailInfoDesc;
    std::shared_ptr<engine::Text> mMailInfoText;
};

}  // namespace features::mail
