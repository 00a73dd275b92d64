/*
 * Captions the Text on its own object: loading stores the key, and each enable looks it up again
 * and writes the result.
 */
#include "ui/UILocalText.h"

#include "app/tables/TableManager.h"
#include "nlohmann/json.hpp"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIFields.h"

namespace ui {

void UILocalText::LoadFields(const nlohmann::json& fields) {
    engine::Component::LoadFields(fields);
    engine::UIFields::Read(fields, "key", key_);
}

void UILocalText::OnEnable() {
    auto go = gameObject();
    auto text = go ? go->GetComponent<engine::Text>() : nullptr;
    // An empty key leaves the text as it stands.
    if (!text || key_.empty()) return;
    text->SetText(app::TableManager::Instance().GetLocalString(key_));
}

}  // namespace ui
