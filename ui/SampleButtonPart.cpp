/*
 * Finds one button at the path a subclass names and gives it an empty click handler while shown.
 */
#include "ui/SampleButtonPart.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "ui/TabItemBtn.h"
#include "ui/UIFind.h"

namespace ui {

void SampleButtonPart::OnStart() {
    auto go = UIFind::Object(UIFind::Node(transform(), ButtonPath()));
    button_ = go ? go->GetComponent<engine::Button>() : nullptr;
}

void SampleButtonPart::OnShow(const core::BoxedValue&) {
    // The static cast holds because only OnStart sets button_, from a Button lookup.
    if (auto b = std::static_pointer_cast<engine::Button>(button_)) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] {}, GetLifeToken());
    }
}

void SampleButtonPart::OnHide() {
    if (auto b = std::static_pointer_cast<engine::Button>(button_)) b->onClick.RemoveAllListeners();
}

// The base start must run too: it finds the button.
void TabItemBtn::OnStart() {
    SampleButtonPart::OnStart();
    mSelect = UIFind::Get<engine::Image>(transform(), "mSelect");
}

}  // namespace ui
