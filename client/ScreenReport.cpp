#include "client/ScreenReport.h"

#include <algorithm>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"

namespace client {

void ScreenReport::Install() {
    core::EventManager::Instance().Subscribe(
        core::CheckRedPoint,
        core::MyEventAction<std::string>::FromClosure([this](const std::string& name) { OnRedPoint(name); }, this));
}

void ScreenReport::OnRedPoint(const std::string& name) {
    if (!app::UIManager::Instance().FindOpen(name)) {
        shown_.erase(name);
    } else if (shown_.insert(name).second) {
        std::fprintf(out_, "screen opened: %s\n", name.c_str());
    }
}

void ScreenReport::AfterFrame() {
    const auto& ui = app::UIManager::Instance();
    // The shown names match the open screens after every look, and the red-point answer keeps
    // them so: with no screen opened or closed since, there is nothing to compare.
    if (ui.OpenScreensVersion() == seenVersion_) return;
    seenVersion_ = ui.OpenScreensVersion();
    const auto& screens = ui.uiMap();
    const auto& tips = ui.uiTipMap();
    fresh_.clear();
    std::size_t open = screens.size();  // the open names, counted once each
    for (const auto& [name, rec] : screens) {
        if (!shown_.contains(name)) fresh_.push_back(&name);
    }
    for (const auto& [name, rec] : tips) {
        if (screens.contains(name)) continue;
        ++open;
        if (!shown_.contains(name)) fresh_.push_back(&name);
    }
    if (!fresh_.empty()) {
        std::sort(fresh_.begin(), fresh_.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
        for (const std::string* name : fresh_) {
            if (shown_.insert(*name).second) std::fprintf(out_, "screen opened: %s\n", name->c_str());
        }
    }
    // Every open screen is among the shown ones now: as many of both means none of them closed.
    if (shown_.size() == open) return;
    std::erase_if(shown_, [&screens, &tips](const std::string& name) {
        return !screens.contains(name) && !tips.contains(name);
    });
}

}  // namespace client
