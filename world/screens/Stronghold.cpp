/*
 * Binds the elements of the city card and of its HUD copy by their paths in the layout, and keeps
 * the city the card is opened with. OnStart does the binding and OnShow only takes the payload, so
 * no text or image is written here.
 */
#include "world/screens/Stronghold.h"

#include "app/tables/TableRows.h"
#include "app/ui/UIClassRegistry.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "tables/city/City.pb.h"
#include "ui/UIFind.h"
#include "world/objects/CityData.h"

namespace world {

namespace {
// The comma operator runs both registrations in order and leaves true as the value, so they happen
// during static initialisation.
const bool kRegistered = (app::RegisterUIClassAndComponent<Stronghold>("Stronghold"),
                          app::RegisterUIClassAndComponent<UIStronghold>("UIStronghold"), true);
}  // namespace

void Stronghold::OnStart() {
    auto root = transform();
    using ui::UIFind;
    mAttackPowerText = UIFind::Get<engine::Text>(root, "Att/mAttackPower/mAttackPowerText");
    mAttackPower = UIFind::Node(root, "Att/mAttackPower");
    mStorageText = UIFind::Get<engine::Text>(root, "Att/mStorage/mStorageText");
    mStorage = UIFind::Node(root, "Att/mStorage");
    mCrownText = UIFind::Get<engine::Text>(root, "Att/mCrown/mCrownText");
    mCrown = UIFind::Node(root, "Att/mCrown");
    mStrongholdWeatherIcon = UIFind::Get<engine::Image>(root, "Top/mStrongholdWeatherIcon");
    // The icon, text and title hang under the slider's node, so moving or renaming it in the
    // layout breaks four lookups here.
    mIcon = UIFind::Get<engine::Image>(root, "Top/mFavorabilitySlider/mIcon");
    mFavorabilityText = UIFind::Get<engine::Text>(root, "Top/mFavorabilitySlider/mFavorabilityText");
    mTitle = UIFind::Get<engine::Text>(root, "Top/mFavorabilitySlider/mTitle");
    mFavorabilitySlider = UIFind::Get<engine::Slider>(root, "Top/mFavorabilitySlider");
    mStrongholdLevel = UIFind::Get<engine::Text>(root, "Top/NameRoot/Level/mStrongholdLevel");
    mStrongholdName = UIFind::Get<engine::Text>(root, "Top/NameRoot/mStrongholdName");
    mStrongholdIcon = UIFind::Get<engine::Image>(root, "Top/mStrongholdIcon");
    mContentText = UIFind::Get<engine::Text>(root, "Content/mContentText");
}

void Stronghold::OnShow(const core::BoxedValue& data) {
    // Assigned on every opening, so a payload that is not a city also clears the one kept from
    // before.
    city = std::dynamic_pointer_cast<CityData>(data.ToObject());
    // The table is made ready for the card; what the card shows of it is not settled.
    (void)app::TableRows::TryGet<ExcelToProtobuf::Table_City>();
}

void UIStronghold::OnStart() { mName = ui::UIFind::Get<engine::Text>(transform(), "mName"); }

}  // namespace world
