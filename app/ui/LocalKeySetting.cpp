/*
 * Fills localKey from the authored JSON field of the same name.
 */
#include "app/ui/LocalKeySetting.h"

#include "platform/engine/ui/UIFields.h"

namespace app {

void LocalKeySetting::LoadFields(const nlohmann::json& fields) { engine::UIFields::Read(fields, "localKey", localKey); }

}  // namespace app
