/*
 * Fills the headers and nodes of the territory page's grouped list. A group's key is a city type
 * and a node's key a city id; both are resolved against the tables at each draw, and the owned
 * count is asked for anew. The fold images follow the group's own unFold flag, not the fold map
 * that the territory row list uses.
 */
#include "features/kingdom/ui/KingdomTerritoryComScrollView.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/CompositeFormat.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomCities.h"
#include "features/kingdom/ui/KingdomUiParts.h"
#include "platform/runtime/TextForm.h"
#include "tables/city/City_type.pb.h"

namespace features::kingdom {
namespace {

// Leads from a node's root to its city item; the trailing slash lets the part names be appended
// directly.
constexpr const char* kItem = "mTerritoryNode1/mTerritoryItem_889ba9b5ef5e4240b32410d6c9161451/";

}  // namespace

void KingdomTerritoryComScrollView::ShowGroup(engine::GameObject& ga, const core::BoxedValue& data) {
    auto root = ga.transform();
    const auto type = static_cast<std::int32_t>(data.GetInteger());
    // May be null for a type the table lacks: icon and title are then set to empty strings, while
    // the count below is still shown because it does not depend on this row.
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_City_type>(type);
    auto& tables = app::TableManager::Instance();
    parts::SetSprite(parts::Get<engine::Image>(root, "mTerritoryGrade/mGradeIcon_7a866a7267ef4e46b08fa03e199576cf"),
                     row ? row->icon() : std::string());
    parts::SetText(parts::Get<engine::Text>(root, "mTerritoryGrade/mGradeTitle_17b0345234754e1abb4c07408fab0ab7"),
                   row ? tables.GetLocalString(row->name()) : std::string());
    // Counts for the player's kingdom as the store has it now, so the number can differ from the
    // count of nodes added when the page started.
    const std::int64_t count = KingdomCities::OwnedOfType(KingdomInstance::Instance().PlayerKingdomId, type);
    parts::SetText(parts::Get<engine::Text>(root, "mTerritoryGrade/mGradeText_201352eaa371453fac2bac83711571d9"),
                   app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_country_txt_count"), {std::to_string(count)}));
    auto group = FindGroup(data);
    // As in the member list, a header without a group is drawn as unfolded.
    const bool unfolded = !group || group->unFold;
    parts::SetActive(parts::Object(root, "mTerritoryGrade/mUnfoldBtn/mImg1"), !unfolded);
    parts::SetActive(parts::Object(root, "mTerritoryGrade/mCollapseBtn/mImg2"), unfolded);
    BindFoldButton(parts::Get<engine::Button>(root, "mTerritoryGrade/mCollapseBtn"), group);
}

void KingdomTerritoryComScrollView::ShowNode(engine::GameObject& ga, const core::BoxedValue& data) {
    auto root = ga.transform();
    const auto* city = KingdomCities::Row(static_cast<std::int32_t>(data.GetInteger()));
    const std::string item = kItem;
    auto name = parts::Get<engine::Text>(root, item + "mTerritoryName_c4e55d48bc0d4cc6ae7a8fbf71a1cae5");
    auto coordinate = parts::Get<engine::Text>(root, item + "mTerritoryCoordinateText_70bbd1f1cd324bf3bc4a65bd13ea55e7");
    // Both texts are emptied, so an object that showed another city before does not keep its name
    // or position.
    if (!city) {
        parts::SetText(name, "");
        parts::SetText(coordinate, "");
        return;
    }
    parts::SetText(name, app::TableManager::Instance().GetLocalString(city->name()));
    // The second value is the city's z, shown under the label Y: a city with x 12 and z 40 puts 12
    // after X: and 40 after Y:.
    parts::SetText(coordinate, app::CompositeFormat::Format(
                                   "X:{0} Y:{1}", {platform::TextForm::Format(city->x()), platform::TextForm::Format(city->z())}));
}

}  // namespace features::kingdom
