/*
 * Loads the flag that IsInteractable combines with the component's active state.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void Selectable::LoadFields(const nlohmann::json& fields) { UIFields::Read(fields, "interactable", interactable_); }

}  // namespace engine
