/*
 * Fills the panel's two texts from one Plant row: the shown data is parsed to an id, the id finds
 * the row, and its name and harvest time are written.
 */
#include "features/cityservices/ui/ChooseMassif_NoSlider.h"

#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextParser.h"
#include "tables/city/Plant.pb.h"
#include "ui/UIFind.h"

namespace features::cityservices {

void ChooseMassif_NoSlider::OnStart() {
    mTimeText = ui::UIFind::Get<engine::Text>(transform(), "TimeRoot/mTimeText");
    mTitleText = ui::UIFind::Get<engine::Text>(transform(), "mTitleText");
}

void ChooseMassif_NoSlider::OnShow(const core::BoxedValue& data) {
    // Looked up again on each show, so the texts are bound even if the panel is shown before its
    // start.
    OnStart();
    std::int64_t plantId = 0;
    // The range is checked before the cast: 4294967297 would otherwise narrow to 1 and show
    // another plant.
    if (!platform::TextParser::TryParseInt64(data.ToString(), plantId) || !platform::Numeric::InRange<std::int32_t>(plantId)) return;
    const auto* plant = app::TableRows::Find<ExcelToProtobuf::Table_Plant>(static_cast<std::int32_t>(plantId));
    if (!plant) return;
    CityUiParts::SetText(mTitleText, CityUiParts::Local(plant->name()));
    CityUiParts::SetText(mTimeText, app::TimeInstance::SecondToShowTime(plant->harvest_time()));
}

}  // namespace features::cityservices
