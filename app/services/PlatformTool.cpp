/*
 * Passes two small requests on to the engine: the persistent data path as a string, and a font's
 * spacing offset, converted to float after a null check.
 */
#include "app/services/PlatformTool.h"

#include "platform/engine/Application.h"
#include "platform/engine/Font.h"
#include "platform/runtime/Exceptions.h"

namespace app {

std::string PlatformTool::GetPlatformWritableDirectory() { return engine::Application::persistentDataPath().string(); }

void PlatformTool::SetNormalFontSpaceOffset(const std::shared_ptr<engine::Font>& fontAsset, std::int32_t charSpace) {
    if (fontAsset == nullptr) throw platform::NullReferenceException();
    fontAsset->SetNormalSpacingOffset(static_cast<float>(charSpace));
}

}  // namespace app
