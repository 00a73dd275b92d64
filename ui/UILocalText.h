#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ui {

// A template's fixed caption in the player's language: each time its object is shown, the text
// beside it reads its key's text in the current language (a screen shown again after the language
// changed reads the new one). Template field: "key".
class UILocalText : public engine::Component {
public:
    UILocalText() = default;
    UILocalText(const UILocalText&) = default;

    const std::string& key() const { return key_; }
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override;

private:
    std::string key_;
};

}  // namespace ui
