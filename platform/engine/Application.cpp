/*
 * Holds the process-wide application state and runs the quit and pause handlers. Quitting first
 * asks the queries, any of which can refuse, and only then tells the quit handlers; pausing tells
 * its handlers on a change only. Handlers are called from a walk that tolerates changes to their
 * list, and their standard exceptions are logged instead of passed on. The state itself has no
 * lock.
 */
#include "platform/engine/Application.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <set>
#include <vector>

#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

struct AppState {
    int fps = -1;
    bool background = false;
    std::string version = "1.0.0";
    std::filesystem::path dataPath;
    bool quitting = false;
    bool paused = false;
    // One counter serves all three lists, so an id names one handler in one list; 0 is never given
    // out.
    int nextId = 1;
    std::vector<std::pair<int, std::function<bool()>>> wantsToQuit;
    std::vector<std::pair<int, std::function<void()>>> quitting_handlers;
    std::vector<std::pair<int, std::function<void(bool)>>> pause;
};

// Created on first use, which also registers the reset, and never freed. Reset assigns into the
// same object, so references to it stay valid.
AppState& A() {
    static AppState* a = [] {
        auto* s = new AppState();
        platform::StateRegistry::Register("engine.Application", [] { Application::Reset(); });
        return s;
    }();
    return *a;
}

// Keeps one failing handler from stopping the rest. Only exceptions derived from std::exception
// are caught; others pass through.
template <class F>
void Guard(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(std::string(what) + ": " + e.what());
    }
}

// Calls the handlers present when the walk starts, in order, skipping any removed by an earlier
// one; a handler may add or remove handlers (itself included) while it runs. `call` returns
// false to stop the walk.
template <class Fn, class Call>
void CallEach(std::vector<std::pair<int, Fn>>& list, Call&& call) {
    // Ids are copied because a handler that adds or removes entries can invalidate iterators. With
    // handlers 1, 2 and 3, if 1 removes 2 and adds 4, this walk calls 1 and 3.
    std::vector<int> ids;
    ids.reserve(list.size());
    for (const auto& entry : list) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; });
        if (it == list.end()) continue;
        // The copy keeps the callable alive even when the handler removes its own entry.
        const Fn handler = it->second;  // the list may change while it runs
        if (!call(handler)) return;
    }
}

}  // namespace

int Application::targetFrameRate() { return A().fps; }
void Application::SetTargetFrameRate(int fps) { A().fps = fps; }
bool Application::runInBackground() { return A().background; }
void Application::SetRunInBackground(bool v) { A().background = v; }
std::string Application::version() { return A().version; }
void Application::SetVersion(std::string v) { A().version = std::move(v); }
const std::filesystem::path& Application::persistentDataPath() { return A().dataPath; }
void Application::SetPersistentDataPath(std::filesystem::path p) { A().dataPath = std::move(p); }

std::filesystem::path Application::DataFile(const std::string& name) {
    const auto& folder = A().dataPath;
    if (!folder.empty()) return folder / name;
    // This set is outside AppState, so a reset does not clear it: each name is reported once per
    // process.
    static std::mutex lock;
    static std::set<std::string> told;
    bool first = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        first = told.insert(name).second;
    }
    if (first) Debug::LogError("Application: no data folder is set; " + name + " is neither read nor written");
    // The empty path tells the caller that there is no file to use.
    return {};
}

int Application::AddWantsToQuit(std::function<bool()> query) {
    int id = A().nextId++;
    A().wantsToQuit.emplace_back(id, std::move(query));
    return id;
}

int Application::AddQuitting(std::function<void()> handler) {
    int id = A().nextId++;
    A().quitting_handlers.emplace_back(id, std::move(handler));
    return id;
}

int Application::AddPauseHandler(std::function<void(bool)> handler) {
    int id = A().nextId++;
    A().pause.emplace_back(id, std::move(handler));
    return id;
}

// Searches all three lists, since the id does not tell which one holds it; an unknown id changes
// nothing.
void Application::RemoveHandler(int id) {
    auto& a = A();
    std::erase_if(a.wantsToQuit, [id](const auto& p) { return p.first == id; });
    std::erase_if(a.quitting_handlers, [id](const auto& p) { return p.first == id; });
    std::erase_if(a.pause, [id](const auto& p) { return p.first == id; });
}

bool Application::Quit() {
    auto& a = A();
    if (a.quitting) return true;
    bool ok = true;
    CallEach(a.wantsToQuit, [&](const std::function<bool()>& q) {
        // A query that throws leaves ok at true and so counts as consent; an empty one consents
        // too. The first false ends the walk.
        Guard("quit query", [&] { ok = !q || q(); });
        return ok;
    });
    if (!ok) return false;
    // Set before the handlers run, so a handler that calls Quit gets true at once and does not
    // start a second round.
    a.quitting = true;
    CallEach(a.quitting_handlers, [](const std::function<void()>& h) {
        if (h) Guard("quit handler", h);
        return true;
    });
    return true;
}

bool Application::isQuitting() { return A().quitting; }

void Application::SetPaused(bool paused) {
    auto& a = A();
    if (a.paused == paused) return;
    // Stored before the walk, so a handler that reads isPaused sees the new value.
    a.paused = paused;
    CallEach(a.pause, [paused](const std::function<void(bool)>& h) {
        if (h) Guard("pause handler", [&] { h(paused); });
        return true;
    });
}

bool Application::isPaused() { return A().paused; }

bool Application::LocateDataNextTo(const std::filesystem::path& programPath) {
    // A bare program name has no parent path, so "game" searches from "." while "bin/game"
    // searches from "bin".
    auto start = programPath.has_parent_path() ? programPath.parent_path() : std::filesystem::path(".");
    auto root = AssetPackDelivery::FindRootNear(start, "asset_base");
    if (!root) {
        Debug::LogError("no asset pack asset_base next to " + programPath.string());
        return false;
    }
    AssetPackDelivery::Instance().SetRoot(*root);
    // The pack root is already set at this point and stays set even if this step returns false.
    return Resources::SetRoot(*root / Resources::kFolder);
}

// Drops every handler without calling it and restarts ids at 1, so an id kept from before may name
// a newer handler.
void Application::Reset() { A() = AppState(); }

}  // namespace engine
