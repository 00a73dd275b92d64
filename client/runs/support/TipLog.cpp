/*
 * Keeps the last frame in which each text showed at each place. Look walks the active texts under
 * a root and hands them to Note, which refreshes or adds an entry; Seen then searches one place
 * for an entry newer than the mark.
 */
#include "client/runs/support/TipLog.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Text.h"

namespace client {

void TipLog::Look(const std::string& where, const engine::GameObject& root, long long frame) {
    if (!root.activeInHierarchy()) return;
    for (const auto& text : root.GetComponentsInChildren<engine::Text>()) {
        const auto go = text ? text->gameObject() : nullptr;
        if (go && go->activeInHierarchy() && !text->text().empty()) Note(where, text->text(), frame);
    }
}

void TipLog::Note(const std::string& where, const std::string& text, long long frame) {
    auto [it, added] = seen_.try_emplace({where, text}, frame);
    it->second = frame;
    if (!added || seen_.size() <= kMaxTexts) return;
    std::erase_if(seen_, [this](const auto& entry) { return entry.second <= mark_; });
    // All seen since the mark (a flood of texts): only what shows now stays.
    if (seen_.size() > kMaxTexts) std::erase_if(seen_, [frame](const auto& entry) { return entry.second != frame; });
}

bool TipLog::Seen(const std::string& where, const std::function<bool(const std::string& text)>& match) const {
    // The map sorts by place first, so the entries of one place lie side by side and the walk ends
    // at the first other place.
    for (auto it = seen_.lower_bound({where, std::string()}); it != seen_.end() && it->first.first == where; ++it) {
        if (it->second > mark_ && match(it->first.second)) return true;
    }
    return false;
}

}  // namespace client
