// The item cell operations of the item store: quality frames, sweep lights and the outline queue,
// and the filling of a cell from a reward row, a bag stack, a tavern hero or a cost.
#include <cmath>
#include <limits>
#include <string>

#include "app/state/GameInstance.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SoftMask.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "platform/runtime/Numeric.h"
#include "protocol/city.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/item/Equip_position.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_function.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Npc_task.pb.h"
#include "tables/task/Task.pb.h"
#include "ui/UIFind.h"
#include "ui/UISweepLight.h"

namespace features {
namespace {

using msg::structs::ItemInfo;
using ui::UIFind;

constexpr std::int32_t kSweepQuality = 5;
constexpr std::int32_t kEquipmentType = 2;
// Seconds between two outline glows; it becomes the delay of the tween that Wait_AddOutLight uses
// as its timer.
constexpr float kOutlineStep = 0.01f;
constexpr const char* kOutlineMaterial = "Mat_OutLight";
// Both strings are only the opening tag; SetCostData appends the closing one after the numbers.
constexpr const char* kShort = "<color=#FF0000FF>";   // (1, 0, 0, 1)
constexpr const char* kEnough = "<color=#FFEB04FF>";  // (1, 235/255, 4/255, 1)

template <class T>
std::shared_ptr<T> Part(const std::shared_ptr<engine::GameObject>& cell, const char* path) {
    // The liveness test comes first because the cell is dereferenced for its transform. A null
    // result means the cell or the part is missing, and callers must test for it.
    return engine::Alive(cell) ? UIFind::Get<T>(cell->transform(), path) : nullptr;
}

std::shared_ptr<engine::GameObject> PartObject(const std::shared_ptr<engine::GameObject>& cell, const char* path) {
    return engine::Alive(cell) ? UIFind::Object(UIFind::Node(cell->transform(), path)) : nullptr;
}

void SetActive(const std::shared_ptr<engine::GameObject>& cell, const char* path, bool active) {
    if (auto go = PartObject(cell, path)) go->SetActive(active);
}

void SetText(const std::shared_ptr<engine::GameObject>& cell, const char* path, const std::string& text) {
    if (auto label = Part<engine::Text>(cell, path)) label->SetText(text);
}

void SetSprite(const std::shared_ptr<engine::GameObject>& cell, const char* path, const std::string& sprite) {
    if (auto image = Part<engine::Image>(cell, path)) image->SetSprite(sprite);
}

// The star row is a screen part above this store: it is driven through its screen interface.
void ShowStars(const std::shared_ptr<engine::GameObject>& cell, std::int32_t n) {
    auto row = PartObject(cell, "mItemStar");
    if (!row) return;
    row->SetActive(true);
    // The count reaches the star component boxed as a 32-bit integer. A row without such a
    // component is still switched on, only its stars are left as they were.
    if (auto stars = row->GetComponent<app::UIComponent>()) stars->OnShow(core::BoxedValue::From<std::int32_t>(n));
}

// The id and count of a reward row, by its kind; any other record is item 0 with count 0.
std::pair<std::int32_t, std::int64_t> RewardOf(const google::protobuf::Message* reward) {
    // A dynamic_cast of a null pointer gives null, so a null reward falls through all five tests
    // to the last return. A new reward record type needs its own line here, or its cells draw as
    // item 0.
    if (const auto* r = dynamic_cast<const ExcelToProtobuf::JSON_Task_Reward*>(reward)) return {r->id(), r->count()};
    if (const auto* r = dynamic_cast<const ExcelToProtobuf::JSON_Player_level_Reward*>(reward)) return {r->id(), r->count()};
    if (const auto* r = dynamic_cast<const ExcelToProtobuf::JSON_Npc_task_Reward*>(reward)) return {r->id(), r->count()};
    if (const auto* r = dynamic_cast<const ExcelToProtobuf::JSON_Chapter_task_Reward*>(reward)) return {r->id(), r->count()};
    if (const auto* r = dynamic_cast<const msg::structs::ItemSimpleInfo*>(reward)) return {r->itemcfgid(), r->count()};
    return {0, 0};
}

const ExcelToProtobuf::Equip_position* PositionRow(std::int32_t position) {
    // Positions 1 to 10 become 21 to 30, while 11 and above are looked up unchanged: 3 searches
    // for 23, 10 for 30 and 11 for 11. The search compares the item_function column and takes the
    // first match.
    if (position < 11) position += 20;
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Equip_position>();
    if (!table) return nullptr;
    return table.FindFirst([position](const ExcelToProtobuf::Equip_position& r) { return r.item_function() == position; });
}

const ExcelToProtobuf::Item_function* FunctionRow(std::int32_t cfgId) {
    // Two lookups in a row: the item's row gives the function id, and that id gives the function
    // row. A miss in either one ends as null, which the callers turn into an empty text.
    const auto* item = app::ItemRows::Find(cfgId);
    return item ? app::TableRows::Find<ExcelToProtobuf::Table_Item_function>(item->function()) : nullptr;
}

}  // namespace

const ExcelToProtobuf::Item* ItemInstance::CellRow(std::int32_t cfgId) {
    const auto* row = app::ItemRows::Find(cfgId);
    // The miss is only reported. Callers go on with a null row, so each of them has to supply its
    // own fallback for colour, icon and name.
    if (row == nullptr) engine::Debug::LogWarning("item cell: item " + std::to_string(cfgId) + " has no row; drawn without icon");
    return row;
}

std::string ItemInstance::GetItemBG(std::int32_t quality, std::int32_t type) {
    static constexpr const char* kPatterns[] = {"UI_Item_BG1_0{0}", "UI_Item_BG2_0{0}", "UI_Frm_Info_BG_0{0}",
                                                "UI_Img_Title_BG_0{0}", "UI_Item_BG3_0{0}"};
    // This guard keeps the index type - 1 inside the five patterns.
    if (type < 1 || type > 5) return std::string();
    // The 0 before the placeholder is literal text: quality 3 in style 1 gives UI_Item_BG1_03.
    // Quality is not range-checked, so a cell whose item has no row asks for UI_Item_BG1_00.
    return app::CompositeFormat::Format(kPatterns[type - 1], {std::to_string(quality)});
}

// Every call first strips what an earlier one left (light child, material, queued outline) and
// only then decides whether to add anything. Cells are reused, so it must also be called for low
// qualities: an icon that showed quality 6 and now shows 3 loses its glow this way.
void ItemInstance::AddSweepLight(const std::shared_ptr<engine::Image>& Icon, std::int32_t color, bool bg,
                                 bool no_outlight) {
    if (!engine::Alive(Icon)) return;
    const auto node = Icon->transform();
    // The old light is found by its object name, so this text must stay equal to the name given to
    // the new object below.
    if (auto old = UIFind::Object(node->Find("SweepLight"))) engine::EngineObject::Destroy(old);
    // Takes off the outline material that Wait_AddOutLight may have set on this image.
    Icon->SetMaterial(nullptr);
    // A recycled cell drawn anew must not get the outline queued for what it showed before.
    std::erase_if(Wait_OutLight, [&Icon](const std::weak_ptr<engine::Image>& i) { return i.lock() == Icon; });
    // Must stay below the clean-up; returning earlier would leave the previous item's effects on a
    // reused cell.
    if (color < kSweepQuality) return;
    if (!bg && !no_outlight) AddOutLight(Icon);

    auto owner = Icon->gameObject();
    // The mask is not part of the clean-up and stays on the image between calls, hence the test
    // before adding one.
    if (!owner->GetComponent<engine::SoftMask>()) {
        auto mask = owner->AddComponent<engine::SoftMask>();
        mask->showMaskGraphic = true;
        mask->downSampling = 2;
    }
    auto light = engine::GameObject::Create("SweepLight");
    light->AddComponent<engine::CanvasRenderer>()->cullTransparentMesh = true;
    auto rect = light->AddComponent<engine::RectTransform>();
    // The light covers the whole image, so it must not take pointer input meant for the cell.
    light->AddComponent<engine::RawImage>()->SetRaycastTarget(false);
    light->SetLayer(5);
    light->transform()->SetParent(node, false);
    // As first sibling it is drawn before the image's other children, which therefore stay on top
    // of it.
    light->transform()->SetAsFirstSibling();
    light->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    // The light is turned by 45 degrees, and a square turned that way must grow by about 1.414 to
    // still cover the corners of an equal upright square. The factor 1.5 is enough for that on a
    // square image.
    light->transform()->SetLocalScale(engine::Vector3(1.5f, 1.5f, 1.5f));
    light->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, 45.0f));
    rect->SetAnchorMin(engine::Vector2(0, 0));
    rect->SetAnchorMax(engine::Vector2(1, 1));
    rect->SetPivot(engine::Vector2(0.5f, 0.5f));
    rect->SetSizeDelta(engine::Vector2(0, 0));  // both offsets zero: the parent's rectangle
    rect->SetAnchoredPosition(engine::Vector2(0, 0));
    light->AddComponent<ui::UISweepLight>()->Init(Icon, color, bg);
}

// The queue holds weak pointers, so waiting here does not keep an image alive. While a step is
// scheduled the push alone is enough, because that step goes on with the queue.
void ItemInstance::AddOutLight(const std::shared_ptr<engine::Image>& Icon) {
    Wait_OutLight.push_back(Icon);
    if (!waiting) Wait_AddOutLight();
}

// Gives the glow to the oldest live image at once, then schedules itself for the next. With three
// images queued, the first changes immediately, the second after about 0.01 s and the third after
// about 0.02 s. The flag `waiting` is true from here until the timer fires, which keeps a second
// chain from starting.
void ItemInstance::Wait_AddOutLight() {
    while (true) {
        if (waiting) return;
        // Images destroyed while waiting are dropped here, so they do not use up a step.
        std::erase_if(Wait_OutLight, [](const std::weak_ptr<engine::Image>& i) { return !engine::Alive(i.lock()); });
        if (Wait_OutLight.empty()) return;
        waiting = true;
        auto first = Wait_OutLight.front().lock();
        if (!engine::Alive(first)) {
            waiting = false;
            continue;
        }
        auto material = std::make_shared<engine::Material>(app::UIManager::Instance().GetShader(kOutlineMaterial));
        material->SetRenderQueue(3000);
        first->SetMaterial(material);
        // This object exists only to carry the tween: a move to 0 lasting 0 seconds does nothing
        // but fire its completion after the delay.
        auto timer = engine::GameObject::Create("执行");
        // The entry leaves the queue before the timer fires, so the next step starts with the
        // following image.
        Wait_OutLight.pop_front();
        // The callback holds a weak token instead of the store. If the store is dropped during the
        // delay the token expires, and the callback then leaves the flag and queue of any later
        // store alone.
        const std::weak_ptr<int> alive = life_;
        const std::weak_ptr<engine::GameObject> step = timer;
        engine::TweenEngine::LocalMoveX(timer->transform(), 0.0f, 0.0f)->SetDelay(kOutlineStep)->OnComplete([alive, step] {
            // Runs before the token test so that the timer object is removed even when the store
            // is gone.
            if (auto go = step.lock(); engine::Alive(go)) engine::EngineObject::Destroy(go);
            if (alive.expired()) return;  // the store was dropped meanwhile
            auto& store = Instance();
            // Must be cleared before the next call, which returns at once while the flag is set.
            store.waiting = false;
            store.Wait_AddOutLight();
        });
        return;
    }
}

std::shared_ptr<platform::Object> ItemInstance::GetSpriteTexture(const std::shared_ptr<engine::Image>& img) const {
    // The hook can be replaced from outside, and calling an empty std::function throws, so it is
    // tested first.
    return hooks_.spriteTexture ? hooks_.spriteTexture(img) : nullptr;
}

ItemInstance::PixelRect ItemInstance::SpriteTextureRect(float x, float y, float width, float height) {
    // Falls back when rounding to 32 bits fails: 3e9 gives 2147483647 and -3e9 gives -2147483648.
    // NaN needs its own test before the sign test, since NaN < 0 is false and it would otherwise
    // become the maximum.
    auto whole = [](float v) {
        std::int32_t out = 0;
        if (platform::Numeric::TryRoundToInteger(static_cast<double>(v), out)) return out;
        if (std::isnan(v)) return 0;
        return v < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    };
    return {whole(x), whole(y), whole(width), whole(height)};
}

void ItemInstance::ShowRewardItem(const std::shared_ptr<engine::GameObject>& ga, const google::protobuf::Message* reward,
                                  bool show_name) {
    const auto [id, count] = RewardOf(reward);
    const auto* row = CellRow(id);
    const std::int32_t color = row ? row->color() : 0;
    // An empty sprite name is passed when there is no row, so that a reused cell does not keep its
    // former icon.
    SetSprite(ga, "mIcon", row ? row->icon() : std::string());
    SetSprite(ga, "mBG", GetItemBG(color, 1));
    // Neither image is queued for the outline here: the icon by its last argument, the frame
    // because it is passed as a background.
    AddSweepLight(Part<engine::Image>(ga, "mIcon"), color, false, true);
    AddSweepLight(Part<engine::Image>(ga, "mBG"), color, true, true);
    // The text is written even when no name is wanted; the empty string clears the name a reused
    // cell showed before.
    SetText(ga, "mName", show_name && row ? app::TableManager::Instance().GetLocalString(row->name()) : std::string());
    SetText(ga, "NumBG/mNum", std::to_string(count));
    SetActive(ga, "mLevelBG", false);
    SetActive(ga, "mItemStar", false);
}

void ItemInstance::ShowItemData(const std::shared_ptr<engine::GameObject>& ga, const google::protobuf::Message* info,
                                bool heroChange) {
    // These three parts start hidden for any record, and the branches below switch on the ones
    // they need.
    SetActive(ga, "mLevelBG", false);
    SetActive(ga, "mItemStar", false);
    SetActive(ga, "mCircleLight", false);
    std::string name;
    const auto& colours = app::ColorInstance::Instance();

    if (const auto* item = dynamic_cast<const ItemInfo*>(info)) {
        const auto* row = CellRow(item->cfgid());
        std::int32_t c = row ? row->color() : 0;
        // A piece of equipment carries its own quality, which replaces the row's colour from 1
        // upwards. With a row colour of 3, a piece of quality 5 gets frame, light and stars for 5,
        // while quality 0 keeps 3.
        if (item->has_equipinfo() && item->equipinfo().quality() >= 1) c = item->equipinfo().quality();
        SetSprite(ga, "mIcon", row ? row->icon() : std::string());
        SetText(ga, "NumBG/mNum", std::to_string(item->count()));
        name = GetItemName(item->cfgid());
        const bool equipment = row && row->type() == kEquipmentType;
        // Equipment shows stars in place of a count, and other items a count in place of stars.
        SetActive(ga, "NumBG", !equipment);
        // Only an equipment icon can get the outline. For the frame on the next line the last
        // argument has no effect, because a background is never queued.
        AddSweepLight(Part<engine::Image>(ga, "mIcon"), c, false, !equipment);
        AddSweepLight(Part<engine::Image>(ga, "mBG"), c, true, false);
        if (equipment) ShowStars(ga, c);
        SetSprite(ga, "mBG", GetItemBG(c, 1));
        SetActive(ga, "mBG", true);
        if (auto light = Part<engine::Image>(ga, "mLight")) light->SetColor(colours.GetColorByQuality(c, false));
    } else if (const auto* gacha = dynamic_cast<const msg::city::TavernGachaInfo*>(info)) {
        const auto& troop = heroes::TroopInstance::Instance();
        const auto* hero = troop.GetHeroData(gacha->heroinfo());
        // Without hero data the quality is 0, which gives the icon no sweep light.
        const std::int32_t q = hero ? hero->quality() : 0;
        SetActive(ga, "NumBG", false);
        SetActive(ga, "mLevelBG", false);
        SetSprite(ga, "mIcon", troop.GetHeroIcon(gacha->heroinfo()));
        name = troop.GetHeroName(gacha->heroinfo());
        SetActive(ga, "mCircleLight", true);
        if (auto circle = Part<engine::Image>(ga, "mCircleLight")) circle->SetColor(colours.GetColorByQuality(q, true));
        SetActive(ga, "mBG", false);
        // The hero icon is passed as a background, so it gets the sweep light but no outline,
        // although the last argument would allow one.
        AddSweepLight(Part<engine::Image>(ga, "mIcon"), q, true, false);
        SetActive(ga, "mLight", false);
        if (gacha->herotransinfo_size() > 0 && engine::Alive(ga)) {
            // The finished hero cell is cloned under itself and the clone is filled with the first
            // conversion entry through this same method. The `true` passed there leaves the
            // clone's name empty.
            auto copy = engine::GameObject::Instantiate(ga, ga->transform(), false);
            ShowItemData(copy, &gacha->herotransinfo(0), true);
            if (auto rect = copy->GetComponent<engine::RectTransform>()) {
                rect->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
                rect->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
                rect->SetPivot(engine::Vector2(0.5f, 0.5f));
                rect->SetAnchoredPosition(engine::Vector2(0, -15));
            }
            // At scale zero the clone is active but not visible. It is named so that it can be
            // found under the cell by path.
            copy->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
            copy->SetName("HeroChange");
        }
    }
    SetText(ga, "mName", heroChange ? std::string() : name);
}

// The record's count is the amount needed here, not an owned stack; the owned amount comes from
// GetItemCount.
bool ItemInstance::SetCostData(const std::shared_ptr<engine::GameObject>& ga, const google::protobuf::Message* info) {
    const auto* item = dynamic_cast<const ItemInfo*>(info);
    if (item == nullptr) return false;
    const auto* row = CellRow(item->cfgid());
    const std::int32_t color = row ? row->color() : 0;
    SetSprite(ga, "mIcon", row ? row->icon() : std::string());
    const std::int64_t have = GetItemCount(item->cfgid());
    const std::int64_t need = item->count();
    // Owning 3 of 5 gives a red 3/5 and the result false; owning 5 of 5 gives yellow and true. The
    // colour and the return value rest on the same comparison and must be changed together.
    SetText(ga, "NumBG/mNum",
            std::string(have < need ? kShort : kEnough) + std::to_string(have) + "/" + std::to_string(need) + "</color>");
    SetSprite(ga, "mBG", GetItemBG(color, 1));
    AddSweepLight(Part<engine::Image>(ga, "mIcon"), color, false, true);
    AddSweepLight(Part<engine::Image>(ga, "mBG"), color, true, false);
    SetActive(ga, "mLevelBG", false);
    SetActive(ga, "mItemStar", false);
    SetActive(ga, "mName", false);
    return have >= need;
}

std::string ItemInstance::GetEquipPositionIcon(std::int32_t position) const {
    const auto* row = PositionRow(position);
    return row ? row->icon() : std::string();
}

std::string ItemInstance::GetEquipPositionName(std::int32_t position) const {
    const auto* row = PositionRow(position);
    return row ? app::TableManager::Instance().GetLocalString(row->name()) : std::string();
}

std::string ItemInstance::GetItemFunctionIcon(std::int32_t cfg_id) const {
    const auto* row = FunctionRow(cfg_id);
    return row ? row->icon() : std::string();
}

std::string ItemInstance::GetItemFunctionName(std::int32_t cfg_id) const {
    const auto* row = FunctionRow(cfg_id);
    return row ? app::TableManager::Instance().GetLocalString(row->desc()) : std::string();
}

void ItemInstance::ShowItemNotEnough(std::int32_t cfg_id, std::int64_t count) const {
    const auto* row = app::ItemRows::Find(cfg_id);
    if (row != nullptr && row->dimond() > 0.0f) {
        // The callback may run after this method has returned, so it copies the id and the count
        // and does not capture the store.
        app::UIManager::Instance().ShowUIAsync("UIMessagePop", [cfg_id, count](const std::shared_ptr<engine::GameObject>& go) {
            // The screen object can arrive as null, and it may lack the component; in both cases
            // nothing is filled in.
            auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr;
            if (!screen) return;
            auto info = std::make_shared<msg::structs::ItemSimpleInfo>();
            info->set_itemcfgid(cfg_id);
            info->set_count(count);
            screen->OnShow(core::BoxedValue::FromObject(platform::MessageObject::Wrap(info)));
        });
        return;
    }
    // Also reached when the item has no row. The tip is given the item only, not the missing
    // amount.
    app::GameInstance::Instance().ShowTip_ItemNotEnough(cfg_id);
}

}  // namespace features
