#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIComponent.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/kingdom.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/task/Npc.pb.h"
#include "tables/task/Npc_type.pb.h"
#include "ui/UIFind.h"

namespace features::legion {

// What the legion screens share. Every step tolerates a missing element.
namespace parts {

using MemberPtr = std::shared_ptr<msg::kingdom::KingdomMemberInfo>;

template <class T>
std::shared_ptr<T> Get(const std::shared_ptr<engine::Transform>& root, const std::string& path) {
    return ui::UIFind::Get<T>(root, path);
}

inline void SetText(const std::shared_ptr<engine::Text>& text, const std::string& value) {
    if (engine::Alive(text)) text->SetText(value);
}

// Text from the server: shown as received, never read as markup.
inline void SetPlainText(const std::shared_ptr<engine::Text>& text, const std::string& value) {
    if (!engine::Alive(text)) return;
    text->SetSupportRichText(false);
    text->SetText(value);
}

template <class C>
void SetActive(const std::shared_ptr<C>& c, bool on) {
    if (!engine::Alive(c)) return;
    if constexpr (std::is_base_of_v<engine::GameObject, C>) {
        c->SetActive(on);
    } else {
        c->gameObject()->SetActive(on);
    }
}

template <class Owner>
void Bind(const std::shared_ptr<engine::Button>& button, const std::shared_ptr<Owner>& owner, void (Owner::*handler)()) {
    if (!engine::Alive(button)) return;
    button->onClick.RemoveAllListeners();
    std::weak_ptr<Owner> weak = owner;
    button->onClick.AddListener(
        [weak, handler] {
            if (auto o = weak.lock(); o && engine::Alive(o)) ((*o).*handler)();
        },
        owner->GetLifeToken());
}

inline void Unbind(const std::shared_ptr<engine::Button>& button) {
    if (engine::Alive(button)) button->onClick.RemoveAllListeners();
}

// The record carried by a screen's data, or none.
template <class T>
std::shared_ptr<T> Record(const core::BoxedValue& data) {
    const auto* held = platform::MessageObject::HeldBy(data.ObjectVal.get());
    return held ? std::dynamic_pointer_cast<T>(*held) : nullptr;
}

// A member's display name: localised for robots and NPCs only.
inline std::string Name(const msg::kingdom::KingdomMemberInfo& m) {
    return KingdomInstance::DisplayName(m);
}

// A member's kind: the NPC's type name for a negative id, else the player kind. An NPC id outside
// int32, or without its rows, has no label (logged).
inline std::string KindLabel(std::int64_t id) {
    auto& tables = app::TableManager::Instance();
    if (id >= 0) return tables.GetLocalString("player_type_name_1001");
    if (id < -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max())) {
        engine::Debug::LogError("legion: NPC id " + std::to_string(id) + " is outside the NPC table's keys");
        return "";
    }
    const auto* npc = app::TableRows::Find<ExcelToProtobuf::Table_Npc>(static_cast<std::int32_t>(-id));
    const auto* type = npc ? app::TableRows::Find<ExcelToProtobuf::Table_Npc_type>(npc->type()) : nullptr;
    return type ? tables.GetLocalString(type->name()) : "";
}

// A Table_Const row's float value, or none.
inline const ExcelToProtobuf::Const* Const(std::int32_t id) { return app::TableRows::Find<ExcelToProtobuf::Table_Const>(id); }

// Truncation toward zero that saturates at the int32 range (NaN gives 0).
inline std::int32_t Saturate32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace parts
}  // namespace features::legion
