/*
 * Loads a mask's settings from named fields straight into its public members, with 0 and 3 as the
 * bounds for downSampling.
 */
#include "platform/engine/ui/SoftMask.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void SoftMask::LoadFields(const nlohmann::json& fields) {
    UIFields::Read(fields, "showMaskGraphic", showMaskGraphic);
    UIFields::Read(fields, "downSampling", downSampling, 0, 3);
    UIFields::Read(fields, "ignoreParent", ignoreParent);
    UIFields::Read(fields, "partOfParent", partOfParent);
}

}  // namespace engine
