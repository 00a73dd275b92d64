#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "platform/runtime/TextForm.h"

namespace features::troops {

// The tip of a locked vice-hero place: the level that opens it, or, where no player level does
// (need 0), that it is not open, rather than a level 0.
inline std::string ViceLockedTip(std::int32_t need) {
    auto& tables = app::TableManager::Instance();
    if (need <= 0) return tables.GetLocalString("tips_function_lock");
    const std::string level = platform::TextForm::Format(need);
    return app::CompositeFormat::Format(tables.GetLocalString("tips_troop_deputy_unlock"), {std::string_view(level)});
}

}  // namespace features::troops
