#pragma once

// What the tour's steps are built from: finding the controls of open screens and asking whether
// they are shown and still. Shared by the tour's parts, each of which builds the steps of one side
// of the game.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "client/runs/support/ScreenEntrance.h"
#include "client/runs/support/Tapper.h"
#include "client/runs/support/TipLog.h"
#include "features/items/ui/GetResTip.h"
#include "features/troops/UITroopsNew.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/UITipRoot.h"
#include "world/map/WorldMapModule.h"

namespace client::tourkit {

inline constexpr int kFramesPerSecond = 60;
// How long a step may wait for what it needs before the tour notes a failure and goes on.
inline constexpr long long kPressWait = 10 * kFramesPerSecond;
inline constexpr long long kOpenWait = 10 * kFramesPerSecond;
inline constexpr long long kSignInWait = 60 * kFramesPerSecond;
inline constexpr long long kFightWait = 60 * kFramesPerSecond;
// A duel runs up to four minutes of play; the lobby, the count-in and the result come on top.
inline constexpr long long kArenaWait = 300 * kFramesPerSecond;
inline constexpr long long kCloseWait = 2 * kFramesPerSecond;
inline constexpr long long kEntranceMax = ScreenEntrance::kMaxFrames;
// How long a press waits for the answers to the requests sent before it; past that a request is
// given up (a server that never answers it must not hold every later press up).
inline constexpr long long kAnswerWait = 5 * kFramesPerSecond;
// How long a tap waits for nothing to lie on its button (a notice passing over it), and then taps.
inline constexpr long long kReachWait = 3 * kFramesPerSecond;

// The first component of the kind that `accept` takes on an active object of the name below
// `root`, depth first in child order.
template <class T, class Accept>
inline std::shared_ptr<T> FindIn(const engine::GameObject& root, const std::string& name, const Accept& accept) {
    if (!root.activeInHierarchy()) return nullptr;
    if (root.GetName() == name) {
        if (auto found = root.GetComponent<T>(); found && accept(*found)) return found;
    }
    const auto& t = root.transform();
    if (!t) return nullptr;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        if (!child || !child->gameObject()) continue;
        if (auto found = FindIn<T>(*child->gameObject(), name, accept)) return found;
    }
    return nullptr;
}

// The first active, interactable button of the name below `root`.
inline std::shared_ptr<engine::Button> FindButton(const engine::GameObject& root, const std::string& name) {
    return FindIn<engine::Button>(root, name, [](const engine::Button& b) { return b.IsInteractable(); });
}

// The first active input field of the name below `root`.
inline std::shared_ptr<engine::InputField> FindField(const engine::GameObject& root, const std::string& name) {
    return FindIn<engine::InputField>(root, name, [](const engine::InputField&) { return true; });
}

inline bool IsOpen(const char* screen) { return app::UIManager::Instance().FindOpen(screen) != nullptr; }

// A button named by a path ("Root/Page/mUpBtn") below the screen, where its name alone is not unique;
// otherwise the first of the name.
inline std::shared_ptr<engine::Button> FindButtonAt(const engine::GameObject& root, const std::string& name) {
    if (name.find('/') == std::string::npos) return FindButton(root, name);
    const auto& t = root.transform();
    auto found = t ? t->Find(name) : nullptr;
    auto go = found ? found->gameObject() : nullptr;
    if (!go || !go->activeInHierarchy()) return nullptr;
    auto button = go->GetComponent<engine::Button>();
    return button && button->IsInteractable() ? button : nullptr;
}

inline bool Moving(const engine::GameObject& go) { return ScreenEntrance::Moving(go); }

inline bool WorldMapLoaded() {
    auto module = world::WorldMapModule::Current();
    return module && (module->mapStatus & 2) != 0 && app::UIManager::Instance().FindOpen("UIMain");
}

// A control at rest on its screen: no tween that ends moves it or an element above it there.
inline bool AtRest(const engine::Component& control, const engine::GameObject& screen) { return Tapper::AtRest(control, &screen); }

// A button of an open screen that a player can see: active, at its full size and still.
inline bool ShownWhole(const std::string& screen, const std::string& name) {
    auto holder = app::UIManager::Instance().FindOpen(screen);
    auto button = engine::Alive(holder) ? FindButtonAt(*holder, name) : nullptr;
    if (!button) return false;
    const auto& go = button->gameObject();
    return go && go->transform()->localScale().x >= 0.999f && !Moving(*go) && AtRest(*button, *holder);
}

// A component of an open screen (on its object or below it).
template <class C>
inline std::shared_ptr<C> OnScreen(const char* screen) {
    auto go = app::UIManager::Instance().FindOpen(screen);
    return engine::Alive(go) ? go->GetComponentInChildren<C>() : nullptr;
}

inline features::troops::UITroopsNew::UITroopNew_Page TroopPage() {
    auto screen = OnScreen<features::troops::UITroopsNew>(features::troops::UITroopsNew::kName);
    return screen ? screen->TroopNew_Page() : features::troops::UITroopsNew::UITroopNew_Page::NoPage;
}

inline std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}


// The text of a key in the language shown.
inline std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

// The places the tour looks for passing tips (TipLog): the tip layer's toasts, each a copy of its
// tip under mTipRoot shown while it rises; the whole tip layer (its toasts, broadcast banner and
// power panel); the power panel alone; the HUD's gain tips.
inline const std::string kToasts = "toasts";
inline const std::string kTipLayer = "tip layer";
inline const std::string kPowerPanel = "power panel";
inline const std::string kGainTips = "gain tips";

// Notes what each place shows in `frame`.
inline void LookAtTips(TipLog& log, long long frame) {
    if (auto root = ui::UITipRoot::instance()) {
        if (root->gameObject()) log.Look(kTipLayer, *root->gameObject(), frame);
        if (root->mTipRoot && root->mTipRoot->gameObject()) log.Look(kToasts, *root->mTipRoot->gameObject(), frame);
        if (engine::Alive(root->Ga_PowerUp)) log.Look(kPowerPanel, *root->Ga_PowerUp, frame);
    }
    if (auto gains = OnScreen<features::itemsui::GetResTip>("UIMain")) {
        for (const auto& tip : gains->ListTip) {
            if (engine::Alive(tip)) log.Look(kGainTips, *tip, frame);
        }
    }
}

// Whether a tip at `where` whose text `match` takes showed since the tour asked for what brings it
// (the last press: the tour's TipLog), whether or not it still shows: a tip comes and goes by
// itself, while an earlier wait may still be counting. Without a tour, what shows now.
inline bool TipSeen(const std::string& where, const std::function<bool(const std::string& text)>& match) {
    if (auto* log = TipLog::Current()) return log->Seen(where, match);
    TipLog now;
    LookAtTips(now, 0);
    return now.Seen(where, match);
}

// A toast whose text is `text` (or holds it, with `part`) showed since the last press.
inline bool TipShown(const std::string& text, bool part = false) {
    return TipSeen(kToasts, [&](const std::string& shown) { return part ? shown.find(text) != std::string::npos : shown == text; });
}

// A text of the tip layer holding every one of `parts` showed since the last press.
inline bool TipShows(std::initializer_list<std::string> parts) {
    return TipSeen(kTipLayer, [&](const std::string& shown) {
        return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return shown.find(p) != std::string::npos; });
    });
}

}  // namespace client::tourkit
