#include "sdk/framework/SDKSettings.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/runtime/StateRegistry.h"

namespace kmw {
namespace {

struct State {
    std::shared_ptr<SDKSettings> instance;
    std::vector<SDKSettings::ChangeCallback> callbacks;
    bool notifyPending = false;
};

State& S() {
    static State* state = [] {
        auto* s = new State();
        platform::StateRegistry::Register("kmw.SDKSettings", [] { S() = State(); });
        return s;
    }();
    return *state;
}

}  // namespace

std::shared_ptr<SDKSettings> SDKSettings::NullableInstance() {
    auto& s = S();
    if (!s.instance) s.instance = engine::Resources::Load<SDKSettings>(SettingsAssetName);
    return s.instance;
}

std::shared_ptr<SDKSettings> SDKSettings::Instance() {
    auto settings = NullableInstance();
    if (!settings) {
        settings = std::make_shared<SDKSettings>();
        S().instance = settings;
        engine::Debug::Log("SDKSettings Instance instance == null.");
    }
    return settings;
}

bool SDKSettings::ApplyMacroAfterChange() { return Instance()->mApplyMacroAfterChange; }

void SDKSettings::SetApplyMacroAfterChange(bool value) {
    auto settings = Instance();
    if (settings->mApplyMacroAfterChange == value) return;
    settings->mApplyMacroAfterChange = value;
    SettingsChanged();
}

SDKSettings::MacroList SDKSettings::MacroNodeList() { return Instance()->mMacroNodeList; }

void SDKSettings::SetMacroNodeList(MacroList list) {
    auto settings = Instance();
    if (settings->mMacroNodeList == list) return;
    settings->mMacroNodeList = std::move(list);
    SettingsChanged();
}

void SDKSettings::RegisterChangeEventCallback(ChangeCallback callback) { S().callbacks.push_back(std::move(callback)); }

void SDKSettings::UnregisterChangeEventCallback(const ChangeCallback& callback) {
    auto& callbacks = S().callbacks;
    auto found = std::find(callbacks.begin(), callbacks.end(), callback);
    if (found != callbacks.end()) callbacks.erase(found);
}

void SDKSettings::ClearAllEventCallback() { S().callbacks.clear(); }
bool SDKSettings::NotifyPending() { return S().notifyPending; }

void SDKSettings::SettingsChanged() {
    auto& s = S();
    if (s.notifyPending) return;
    s.notifyPending = true;
    struct Clear {
        ~Clear() { S().notifyPending = false; }
    } clear;
    // A copy: a listener may register or unregister others.
    const auto callbacks = s.callbacks;
    for (const auto& callback : callbacks) {
        if (callback && *callback) (*callback)();
    }
}

}  // namespace kmw
