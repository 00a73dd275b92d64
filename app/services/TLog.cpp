/*
 * Puts a category name in front of a message and hands the line to the engine's log. Log and
 * LogError build the same line and differ only in the engine call that receives it.
 */
#include "app/services/TLog.h"

#include <string>

#include "platform/engine/Debug.h"

namespace app {

namespace {

// The message "full" with the category Bag gives "Bag - full".
std::string Line(std::string_view msg, TLog::TLOG_TYPE lt) {
    std::string line(TLog::Name(lt));
    line += " - ";
    line += msg;
    return line;
}

}  // namespace

// The switch has no default label, so compilers that warn about unhandled enumerators can point
// out a new category without a name. The views refer to string literals and stay valid for the
// whole run.
std::string_view TLog::Name(TLOG_TYPE lt) {
    switch (lt) {
        case TLOG_TYPE::GameBoot: return "GameBoot";
        case TLOG_TYPE::Download: return "Download";
        case TLOG_TYPE::Login_Module: return "Login_Module";
        case TLOG_TYPE::WorldMapModule: return "WorldMapModule";
        case TLOG_TYPE::ArenaModule: return "ArenaModule";
        case TLOG_TYPE::ResourceManager: return "ResourceManager";
        case TLOG_TYPE::ShowTip: return "ShowTip";
        case TLOG_TYPE::Bag: return "Bag";
        case TLOG_TYPE::Storage: return "Storage";
        case TLOG_TYPE::Battle: return "Battle";
        case TLOG_TYPE::Renderer: return "Renderer";
        case TLOG_TYPE::CameraManager: return "CameraManager";
        case TLOG_TYPE::EventSystem: return "EventSystem";
        case TLOG_TYPE::NetWork: return "NetWork";
        case TLOG_TYPE::EditorTool: return "EditorTool";
        case TLOG_TYPE::BuildAssetBundlePackageTool: return "BuildAssetBundlePackageTool";
        case TLOG_TYPE::Audio: return "Audio";
        case TLOG_TYPE::TestCrush: return "TestCrush";
        case TLOG_TYPE::Other: return "Other";
    }
    return "Other";  // a value outside the enumeration
}

void TLog::Log(std::string_view msg, TLOG_TYPE lt) { engine::Debug::Log(Line(msg, lt)); }

void TLog::LogError(std::string_view msg, TLOG_TYPE lt) { engine::Debug::LogError(Line(msg, lt)); }

}  // namespace app
