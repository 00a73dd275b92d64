#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// The application as the platform sees it: frame-rate target, background running, the user's data
// folder, pause and quit. Tests and the run command drive pause and quit through it.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool v);
    static std::string version();
    static void SetVersion(std::string v);

    // The user's data folder (stored settings, local files); empty until set.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path p);
    // `name` inside the data folder; empty (and one logged error per name) while no folder is
    // set, so a file is never resolved against "" and written to the working or root folder.
    static std::filesystem::path DataFile(const std::string& name);

    // Asked before quitting; any query answering false refuses the quit.
    static int AddWantsToQuit(std::function<bool()> query);
    // Run when a quit goes ahead. Stored settings are not saved by quitting; callers Save.
    static int AddQuitting(std::function<void()> handler);
    // Run with true when the app goes to the background, false when it returns.
    static int AddPauseHandler(std::function<void(bool)> handler);
    static void RemoveHandler(int id);

    // Requests a quit; true when it was granted (the quitting handlers ran).
    static bool Quit();
    static bool isQuitting();
    static void SetPaused(bool paused);
    static bool isPaused();

    // Points the asset pack delivery and the built-in resources at the data that sits next to the
    // program: the nearest of its folder and the folders above it that holds asset_base/ (with
    // builtin/ beside it). False when none is found.
    static bool LocateDataNextTo(const std::filesystem::path& programPath);

    static void Reset();
};

}  // namespace engine
