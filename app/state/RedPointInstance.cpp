#include "app/state/RedPointInstance.h"

#include <algorithm>
#include <limits>
#include <set>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "app/resources/ResourceManager.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"

namespace app {
namespace {

constexpr const char* kNumberPath = "Img1/Number";
constexpr const char* kMarkPath = "Img1/Img2";
constexpr const char* kFullWidthExclamation = "\xEF\xBC\x81";  // ！

// The red-point tables, read by name (their schemas come with the task tables). A table that
// cannot be read counts as empty; that is written to the log once per table.
class TablesByName {
public:
    std::shared_ptr<const tables::TableData> Get(const std::string& name) {
        if (missing_.count(name)) return nullptr;
        try {
            return TableManager::Instance().GetTableData(name);
        } catch (const std::exception& e) {
            missing_.insert(name);
            engine::Debug::LogWarning(std::string("red points: ") + e.what());
            return nullptr;
        }
    }

private:
    std::set<std::string> missing_;
};

bool ReadInt32(const google::protobuf::Message& row, const char* field, std::int32_t& out) {
    const auto* f = row.GetDescriptor()->FindFieldByName(field);
    if (f == nullptr || f->is_repeated() || f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_INT32) return false;
    out = row.GetReflection()->GetInt32(row, f);
    return true;
}

std::vector<RedPointInstance::Row> RowsByName(TablesByName& tables) {
    std::vector<RedPointInstance::Row> rows;
    const auto table = tables.Get("Table_Guide_red_point");
    if (!table) return rows;
    for (std::size_t i = 0; i < table->Count(); ++i) {
        const auto& message = table->RowAt(i);
        RedPointInstance::Row row;
        if (ReadInt32(message, "Id", row.Id) && ReadInt32(message, "Type", row.Type) &&
            ReadInt32(message, "Button_path", row.Button_path)) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::optional<std::string> ButtonPathByName(TablesByName& tables, std::int32_t id) {
    const auto table = tables.Get("Table_Guide_button_path");
    if (!table || table->HasStringKeys()) return std::nullopt;
    const auto* row = table->Find(id);
    if (row == nullptr) return std::nullopt;
    const auto* f = row->GetDescriptor()->FindFieldByName("Path");
    if (f == nullptr || f->is_repeated() || f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_STRING) {
        return std::nullopt;
    }
    return row->GetReflection()->GetString(*row, f);
}

std::shared_ptr<engine::GameObject> ChildAt(const std::shared_ptr<engine::GameObject>& go, const char* path) {
    if (!engine::Alive(go)) return nullptr;
    auto t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void SetNumberText(const std::shared_ptr<engine::GameObject>& marker, const std::string& text) {
    if (auto number = ChildAt(marker, kNumberPath)) {
        if (auto label = number->GetComponent<engine::Text>()) label->SetText(text);
    }
}

void SetMarkScale(const std::shared_ptr<engine::GameObject>& marker, float scale) {
    if (auto mark = ChildAt(marker, kMarkPath)) mark->transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
}

bool IsLargeButton(const std::string& name) {
    return name == "mTeamBtn" || name == "mCompanionBtn" || name == "mArenaBtn" || name == "mHeroBtn";
}

}  // namespace

RedPointInstance::Hooks::Hooks()
    : rows([tables = std::make_shared<TablesByName>()] { return RowsByName(*tables); }),
      buttonPath([tables = std::make_shared<TablesByName>()](std::int32_t id) { return ButtonPathByName(*tables, id); }),
      soldierUpgradeCount([] { return std::int64_t{0}; }),
      hasNewHero([] { return false; }),
      anyHeroCanStarUp([] { return false; }),
      anyHeroEquipBetter([] { return false; }) {}

RedPointInstance& RedPointInstance::Instance() {
    return platform::DroppedOnReset<RedPointInstance>::Instance(
        "app.RedPointInstance", [] { return std::unique_ptr<RedPointInstance>(new RedPointInstance()); });
}

void RedPointInstance::Init() {
    for (const char* name : {"UIMain", "UIClanInfo", "UIRecruit", "UIHeroMain", "UITroopsDetail"}) {
        list_check_panel.emplace_back(name);
    }
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::CheckRedPoint, core::MyEventAction<std::string>::Bind<&RedPointInstance::OnCheckRedPoint>(this));
    bus.Subscribe(core::RefreshRedPoint, core::MyEventAction<>::Bind<&RedPointInstance::CheckRedPoint>(this));
}

void RedPointInstance::OnCheckRedPoint(const std::string& screenName) {
    if (std::find(list_check_panel.begin(), list_check_panel.end(), screenName) != list_check_panel.end()) {
        CheckRedPoint();
    }
}

void RedPointInstance::CheckRedPoint() {
    for (const Row& row : hooks_.rows()) CheckRow(row);
}

void RedPointInstance::CheckRow(const Row& row) {
    bool met = false;
    std::int32_t number = 0;
    switch (row.Type) {
        case 1: {
            const auto& player = PlayerInfoInstance::Instance();
            met = player.FamilyLevel > 0 && player.FamilyLevelRewardGeted < player.FamilyLevel;
            if (met) {
                number = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(static_cast<std::int64_t>(player.FamilyLevel) - player.FamilyLevelRewardGeted,
                                             0, std::numeric_limits<std::int32_t>::max()));
            }
            break;
        }
        case 2: {
            const std::int64_t n = hooks_.soldierUpgradeCount();
            met = n >= 1;
            number = static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
            break;
        }
        case 3: {
            // Both walks over the heroes are made.
            const bool newHero = hooks_.hasNewHero();
            const bool starUp = hooks_.anyHeroCanStarUp();
            const bool betterEquip = hooks_.anyHeroEquipBetter();
            met = newHero || starUp || betterEquip;
            break;
        }
        case 4:
        case 5: return;  // left as it is
        default: break;
    }

    if (!met) {
        if (auto found = DicRedPoint.find(row.Id); found != DicRedPoint.end()) {
            if (engine::Alive(found->second)) engine::EngineObject::Destroy(found->second);
            DicRedPoint.erase(found);
        }
        return;
    }
    const auto path = hooks_.buttonPath(row.Button_path);
    if (!path) return;
    auto btn = engine::GameObject::Find(*path);
    if (!btn || !btn->GetComponent<engine::Button>()) return;
    ShowBtnRedPoint(row.Id, btn, number);
}

void RedPointInstance::ShowBtnRedPoint(std::int32_t red_id, const std::shared_ptr<engine::GameObject>& btn,
                                       std::int32_t number) {
    if (auto found = DicRedPoint.find(red_id); found != DicRedPoint.end()) {
        if (engine::Alive(found->second)) {
            SetNumberText(found->second, number == 0 ? std::string(kFullWidthExclamation) : std::to_string(number));
            SetMarkScale(found->second, number == 0 ? 1.0f : 0.0f);
            return;
        }
        DicRedPoint.erase(found);
    }
    DicRedPoint[red_id] = AddRedPoint(btn, true, number);
}

std::shared_ptr<engine::GameObject> RedPointInstance::AddRedPoint(const std::shared_ptr<engine::GameObject>& btn,
                                                                  bool show, std::int32_t number) {
    if (!engine::Alive(btn)) return nullptr;
    auto existing = ChildAt(btn, kMarkerName);
    if (existing && existing->transform()->parent() != btn->transform()) existing = nullptr;  // direct child only
    if (!show) {
        if (existing) engine::EngineObject::Destroy(existing);
        return nullptr;
    }
    if (existing) return existing;

    auto prefab = ResourceManager::Instance().LoadAsset<engine::GameObject>(kMarkerAsset);
    if (!prefab) {
        engine::Debug::LogError(std::string("red points: the asset ") + kMarkerAsset + " is missing");
        return nullptr;
    }
    auto marker = engine::GameObject::Instantiate(prefab, btn->transform());
    marker->SetName(kMarkerName);
    marker->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    marker->transform()->SetAsLastSibling();
    // Near the button's top-right corner (the widget stand-in has no anchors; its anchored
    // position is taken from the corner the marker template's pivot sits at).
    if (auto rect = marker->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(IsLargeButton(btn->GetName()) ? engine::Vector2(-20.0f, -27.0f)
                                                                : engine::Vector2(-5.0f, -10.0f));
    }
    marker->transform()->SetLocalScale(engine::Vector3(1.5f, 1.5f, 0.0f));
    SetNumberText(marker, number == 0 ? std::string() : std::to_string(number));
    SetMarkScale(marker, number == 0 ? 1.0f : 0.0f);
    return marker;
}

}  // namespace app
