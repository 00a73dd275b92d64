/*
 * Puts small markers on buttons and takes them away again as conditions in the game state change.
 * Two bus events start a pass over the rows supplied by the hooks; each row's Type selects a
 * condition, and its Button_path leads to the button that gets the marker. DicRedPoint remembers
 * the marker under the row's id, so a later pass can update or destroy it without searching for
 * the button. A number of 0 means a marker that shows the plain mark instead of a count, and this
 * convention runs from the condition check down to the drawing helpers.
 */
#include "app/state/RedPointInstance.h"

#include <algorithm>
#include <limits>

#include "app/resources/ResourceManager.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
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
#include "tables/task/Guide_button_path.pb.h"
#include "tables/task/Guide_red_point.pb.h"

namespace app {
namespace {

constexpr const char* kNumberPath = "Img1/Number";
constexpr const char* kMarkPath = "Img1/Img2";
constexpr const char* kMarkKey = "ui_red_point_txt_mark";  // a marker without a count

// The rows in stored order; none while the table cannot be loaded (logged once).
std::vector<RedPointInstance::Row> RedPointRows() {
    std::vector<RedPointInstance::Row> rows;
    const auto table = TableRows::TryGet<ExcelToProtobuf::Table_Guide_red_point>();
    if (!table) return rows;
    rows.reserve(table.Count());
    for (const ExcelToProtobuf::Guide_red_point& row : table.Rows()) {
        rows.push_back(RedPointInstance::Row{row.id(), row.type(), row.button_path()});
    }
    return rows;
}

// The Path of the Guide_button_path row a marker names; none without the row (logged once per id).
std::optional<std::string> ButtonPath(std::int32_t id) {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Guide_button_path>(id);
    if (row == nullptr) return std::nullopt;
    return row->path();
}

// Returns null both for a dead object and for a path that leads nowhere, so the setters below
// quietly do nothing on a marker without that child.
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

// Scale 0 hides the mark and 1 shows it; callers pair this with SetNumberText so that a count and
// the mark are not shown together.
void SetMarkScale(const std::shared_ptr<engine::GameObject>& marker, float scale) {
    if (auto mark = ChildAt(marker, kMarkPath)) mark->transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
}

bool IsLargeButton(const std::string& name) {
    return name == "mTeamBtn" || name == "mCompanionBtn" || name == "mArenaBtn" || name == "mHeroBtn";
}

}  // namespace

// The first two defaults read the tables; the other four report nothing to show, so rows of type 2
// and 3 stay unmet until those hooks are replaced.
RedPointInstance::Hooks::Hooks()
    : rows(&RedPointRows),
      buttonPath(&ButtonPath),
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
    // This event carries a screen name and starts a pass only for the panels listed above, while
    // RefreshRedPoint below starts one unconditionally.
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

// Works out whether the row's condition holds and with what count, then either removes the row's
// marker or hands the button to ShowBtnRedPoint. If the condition holds but the button can't be
// found, it returns early and DicRedPoint keeps what it had.
void RedPointInstance::CheckRow(const Row& row) {
    bool met = false;
    std::int32_t number = 0;
    switch (row.Type) {
        case 1: {
            const auto& player = PlayerInfoInstance::Instance();
            // A level of 0 means no player notice has arrived yet, so nothing is shown. Level 12
            // with rewards received up to 9 gives a marker counting 3.
            met = player.FamilyLevel > 0 && player.FamilyLevelRewardGeted < player.FamilyLevel;
            if (met) {
                // Subtracting in 64 bits keeps a negative received level from overflowing; the
                // clamp then brings the result back into the 32-bit range.
                number = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(static_cast<std::int64_t>(player.FamilyLevel) - player.FamilyLevelRewardGeted,
                                             0, std::numeric_limits<std::int32_t>::max()));
            }
            break;
        }
        case 2: {
            const std::int64_t n = hooks_.soldierUpgradeCount();
            met = n >= 1;
            // Caps a huge count at the 32-bit maximum before narrowing. The value is used only
            // when n is at least 1.
            number = static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
            break;
        }
        case 3: {
            // Both walks over the heroes are made.
            const bool newHero = hooks_.hasNewHero();
            const bool starUp = hooks_.anyHeroCanStarUp();
            const bool betterEquip = hooks_.anyHeroEquipBetter();
            // The number stays 0 here, so the marker shows the mark without a count.
            met = newHero || starUp || betterEquip;
            break;
        }
        case 4:
        // Leaves the function rather than the switch: falling through to the unmet branch would
        // destroy a marker already held for this row.
        case 5: return;  // left as it is
        // An unknown type counts as unmet, so a marker held for it is removed.
        default: break;
    }

    if (!met) {
        if (auto found = DicRedPoint.find(row.Id); found != DicRedPoint.end()) {
            // The marker may already be gone, for instance with its button, so only a live one is
            // destroyed; the entry is erased either way.
            if (engine::Alive(found->second)) engine::EngineObject::Destroy(found->second);
            DicRedPoint.erase(found);
        }
        return;
    }
    const auto path = hooks_.buttonPath(row.Button_path);
    if (!path) return;
    auto btn = engine::GameObject::Find(*path);
    // The path must lead to an object with a Button component, otherwise no marker is placed.
    if (!btn || !btn->GetComponent<engine::Button>()) return;
    ShowBtnRedPoint(row.Id, btn, number);
}

// Updates the row's live marker in place, without looking at btn. A dead one is forgotten and a
// new marker is requested for btn.
void RedPointInstance::ShowBtnRedPoint(std::int32_t red_id, const std::shared_ptr<engine::GameObject>& btn,
                                       std::int32_t number) {
    if (auto found = DicRedPoint.find(red_id); found != DicRedPoint.end()) {
        if (engine::Alive(found->second)) {
            SetNumberText(found->second, number == 0 ? TableManager::Instance().GetLocalString(kMarkKey) : std::to_string(number));
            SetMarkScale(found->second, number == 0 ? 1.0f : 0.0f);
            return;
        }
        DicRedPoint.erase(found);
    }
    // AddRedPoint can return null, for example when the asset is missing, and that null is stored
    // under the id too.
    DicRedPoint[red_id] = AddRedPoint(btn, true, number);
}

// With show false it removes the button's marker and returns null. Otherwise it returns the marker
// already there, or builds one from the prefab.
std::shared_ptr<engine::GameObject> RedPointInstance::AddRedPoint(const std::shared_ptr<engine::GameObject>& btn,
                                                                  bool show, std::int32_t number) {
    if (!engine::Alive(btn)) return nullptr;
    auto existing = ChildAt(btn, kMarkerName);
    if (existing && existing->transform()->parent() != btn->transform()) existing = nullptr;  // direct child only
    if (!show) {
        if (existing) engine::EngineObject::Destroy(existing);
        return nullptr;
    }
    // Keeps a button to one marker of this name; the existing one is returned as it stands,
    // without applying number.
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
        // The four large buttons get the marker moved further in from the corner: 20 left and 27
        // down instead of 5 and 10.
        rect->SetAnchoredPosition(IsLargeButton(btn->GetName()) ? engine::Vector2(-20.0f, -27.0f)
                                                                : engine::Vector2(-5.0f, -10.0f));
    }
    marker->transform()->SetLocalScale(engine::Vector3(1.5f, 1.5f, 0.0f));
    // A number of 4 gives the text "4" with the mark scaled to 0; a number of 0 gives empty text
    // with the mark at full scale.
    SetNumberText(marker, number == 0 ? std::string() : std::to_string(number));
    SetMarkScale(marker, number == 0 ? 1.0f : 0.0f);
    return marker;
}

}  // namespace app
