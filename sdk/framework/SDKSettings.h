#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineObject.h"
#include "sdk/framework/SDKMacroSettingNode.h"

namespace kmw {

// The framework's settings asset "SDKSettings": whether macros are applied after each change, and
// the macro tree per module. Listeners hear of every change that sets a new value; a change made
// from inside a notification is stored without a second one. Main thread only.
class SDKSettings : public engine::EngineObject {
public:
    static constexpr const char* SettingsAssetName = "SDKSettings";
    static constexpr const char* SettingsPath = "Framework/SDKConfig/Resources";
    static constexpr const char* SettingsAssetExtension = ".asset";

    using MacroList = std::shared_ptr<std::vector<SDKMacroSettingNode>>;
    // A listener; the same pointer registered twice is called twice, and unregistering removes
    // its first registration.
    using ChangeCallback = std::shared_ptr<const std::function<void()>>;

    SDKSettings() : EngineObject(SettingsAssetName) {}

    // The loaded settings, or none when no resource "SDKSettings" of this kind exists.
    static std::shared_ptr<SDKSettings> NullableInstance();
    // The loaded settings, or new ones made in memory (once, with a log line).
    static std::shared_ptr<SDKSettings> Instance();

    static bool ApplyMacroAfterChange();
    static void SetApplyMacroAfterChange(bool value);
    static MacroList MacroNodeList();
    static void SetMacroNodeList(MacroList list);

    static void RegisterChangeEventCallback(ChangeCallback callback);
    static void UnregisterChangeEventCallback(const ChangeCallback& callback);
    static void ClearAllEventCallback();
    static bool NotifyPending();

    bool mApplyMacroAfterChange = false;
    MacroList mMacroNodeList = std::make_shared<std::vector<SDKMacroSettingNode>>();

private:
    static void SettingsChanged();
};

}  // namespace kmw
