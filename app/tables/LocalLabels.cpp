#include "app/tables/LocalLabels.h"

#include <algorithm>
#include <vector>

#include "app/tables/TableManager.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/StateRegistry.h"

namespace app {
namespace {

struct Kept {
    std::weak_ptr<engine::Text> label;
    std::string key;
    std::string shown;  // what Set or the last Relabel wrote
};

struct Store {
    std::vector<Kept> labels;
    std::size_t pruneAt = 64;  // the count at which labels whose text is gone are dropped
};

Store& State() {
    static Store* store = [] {
        auto* created = new Store();
        platform::StateRegistry::Register("app::LocalLabels", [created] { *created = Store(); });
        return created;
    }();
    return *store;
}

void Prune(Store& s) {
    s.labels.erase(std::remove_if(s.labels.begin(), s.labels.end(), [](const Kept& k) { return k.label.expired(); }),
                   s.labels.end());
    s.pruneAt = std::max<std::size_t>(64, 2 * s.labels.size());
}

}  // namespace

void LocalLabels::Set(const std::shared_ptr<engine::Text>& label, std::string_view key) {
    if (!label) return;
    auto& s = State();
    std::string text = TableManager::Instance().GetLocalString(key);
    label->SetText(text);
    for (auto& k : s.labels) {
        if (k.label.lock() == label) {
            k.key = std::string(key);
            k.shown = std::move(text);
            return;
        }
    }
    // Screens come and go: the labels of closed ones are dropped as the list doubles.
    if (s.labels.size() >= s.pruneAt) Prune(s);
    s.labels.push_back({label, std::string(key), std::move(text)});
}

void LocalLabels::Relabel() {
    auto& s = State();
    auto& tables = TableManager::Instance();
    for (auto& k : s.labels) {
        auto label = k.label.lock();
        if (!label || label->text() != k.shown) continue;
        k.shown = tables.GetLocalString(k.key);
        label->SetText(k.shown);
    }
    Prune(s);
}

std::size_t LocalLabels::Kept() { return State().labels.size(); }

}  // namespace app
