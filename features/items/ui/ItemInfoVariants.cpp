/*
 * Fills three smaller item panels. The equipment and item panels share Common for the icon,
 * function text and type icon and Stars for the star row; the knowledge panel only finds its star
 * node. OnStart has to run before Show, because parts not yet found are null and are skipped. Only
 * the equipment panel goes on to list properties, one per text line.
 */
#include "features/items/ui/ItemInfoVariants.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Equip_attacher.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_function.pb.h"
#include "tables/item/Item_type.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

// Cuts the fraction off and clamps, because converting an out-of-range float to an integer is
// undefined. The upper test uses 2^31, which a float holds exactly while INT32_MAX does not. So
// 12.9 gives 12, 3e9 gives INT32_MAX and NaN gives 0.
std::int32_t Trunc32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// Icon, function text and type icon, shared by the equipment and item panels. Null without a row.
const ExcelToProtobuf::Item* Common(const msg::structs::ItemInfo& item, const std::shared_ptr<engine::Image>& icon,
                                    const std::shared_ptr<engine::Text>& name, const std::shared_ptr<engine::Image>& typeIcon) {
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item.cfgid());
    // The null result tells both Show methods to stop, so the panel keeps its earlier content.
    if (row == nullptr) return nullptr;
    if (icon) icon->SetSprite(row->icon());
    if (const auto* fn = app::TableRows::Find<ExcelToProtobuf::Table_Item_function>(row->function()); fn && name) name->SetText(Local(fn->desc()));
    if (const auto* type = app::TableRows::Find<ExcelToProtobuf::Table_Item_type>(row->type()); type && typeIcon) typeIcon->SetSprite(type->icon());
    return row;
}

void Stars(const std::shared_ptr<engine::GameObject>& root, bool show, std::int32_t n) {
    if (!root) return;
    root->SetActive(show);
    // A hidden star row is not given a new count; it gets one the next time it is shown.
    if (!show) return;
    if (auto part = root->GetComponent<app::UIComponent>()) part->OnShow(core::BoxedValue::From<std::int32_t>(n));
}

}  // namespace

void ItemInfo_TypeEquip::OnStart() {
    auto root = transform();
    for (int i = 0; i < 4; ++i) mInfoText[i] = ui::UIFind::Get<engine::Text>(root, "Info/mInfoText" + std::to_string(i + 1));
    mStarRoot = ui::UIFind::Object(ui::UIFind::Node(root, "Top/mStarRoot"));
    mHp = ui::UIFind::Get<engine::Text>(root, "Top/mHp");
    mName = ui::UIFind::Get<engine::Text>(root, "Top/mName");
    mEquipIcon = ui::UIFind::Get<engine::Image>(root, "Top/mEquipIcon");
    mIcon = ui::UIFind::Get<engine::Image>(root, "Top/mIcon");
}

void ItemInfo_TypeEquip::Show(const msg::structs::ItemInfo& item) {
    mStarRoot = ui::UIFind::Object(ui::UIFind::Node(transform(), "Top/mStarRoot"));
    const auto* row = Common(item, mIcon, mName, mEquipIcon);
    if (row == nullptr) return;
    const auto& e = item.equipinfo();
    // Keeps the low 32 bits of the power: 2^32 + 5 reads 5, and 2^31 reads -2147483648.
    if (mHp) mHp->SetText(std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(e.power())))));
    Stars(mStarRoot, row->star_show() == 1, e.quality());
    // Protobuf maps have no fixed iteration order, so the copy into a sorted map gives each
    // property the same line on every show, lowest id first. Properties past the fourth are not
    // shown.
    const std::map<std::int32_t, float> props(e.props().begin(), e.props().end());
    auto it = props.begin();
    for (int i = 0; i < 4; ++i) {
        // A missing text still uses up its property, so the later lines keep theirs. With ids 1, 3
        // and 7 and no second text, the first line shows 1 and the third shows 7.
        if (!mInfoText[i]) {
            if (it != props.end()) ++it;
            continue;
        }
        const bool has = it != props.end();
        // Set both ways, so a line hidden for an item with few properties comes back for one with
        // more.
        mInfoText[i]->gameObject()->SetActive(has);
        if (!has) continue;
        const auto* attacher = app::TableRows::Find<ExcelToProtobuf::Table_Equip_attacher>(it->first);
        // A property without an Equip_attacher row still shows its value, as in "+12" with no name
        // before it.
        mInfoText[i]->SetText((attacher ? Local(attacher->name()) : std::string()) + "+" + std::to_string(Trunc32(it->second)));
        ++it;
    }
}

void ItemInfo_TypeItem::OnStart() {
    auto root = transform();
    mStarRoot = ui::UIFind::Object(ui::UIFind::Node(root, "Top/mStarRoot"));
    mName = ui::UIFind::Get<engine::Text>(root, "Top/mName");
    mEquipIcon = ui::UIFind::Get<engine::Image>(root, "Top/mEquipIcon");
    mIcon = ui::UIFind::Get<engine::Image>(root, "Top/mIcon");
}

void ItemInfo_TypeItem::Show(const msg::structs::ItemInfo& item) {
    mStarRoot = ui::UIFind::Object(ui::UIFind::Node(transform(), "Top/mStarRoot"));
    const auto* row = Common(item, mIcon, mName, mEquipIcon);
    if (row == nullptr) return;
    // Takes the star count from the table row's color, where the equipment panel uses the item's
    // own quality.
    Stars(mStarRoot, row->star_show() == 1, row->color());
}

void ItemInfo_TypeKnowledge::OnStart() { mStarRoot = ui::UIFind::Object(ui::UIFind::Node(transform(), "Top/mStarRoot")); }

// Finds the star node again on each show and does not read the data passed in.
void ItemInfo_TypeKnowledge::OnShow(const core::BoxedValue&) { OnStart(); }

}  // namespace features::itemsui
