#pragma once

#include <string>
#include <string_view>

namespace app {

// Engine log lines tagged with a category: "<category> - <message>".
class TLog {
public:
    enum class TLOG_TYPE {
        GameBoot,
        Download,
        Login_Module,
        WorldMapModule,
        ArenaModule,
        ResourceManager,
        ShowTip,
        Bag,
        Storage,
        Battle,
        Renderer,
        CameraManager,
        EventSystem,
        NetWork,
        EditorTool,
        BuildAssetBundlePackageTool,
        Audio,
        TestCrush,
        Other,
    };

    static void Log(std::string_view msg, TLOG_TYPE lt);
    static void LogError(std::string_view msg, TLOG_TYPE lt);
    // The category's name, as it appears in the line.
    static std::string_view Name(TLOG_TYPE lt);
};

}  // namespace app
