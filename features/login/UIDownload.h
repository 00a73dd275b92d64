#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace app {
class GameStart;
class HttpDownloader;
}  // namespace app

namespace features::login {

enum class DownLoadStep : std::int32_t { None = 0, DownDepending = 1, Downloading = 2, CheckOK = 3, Error = 4 };

// The first-run download: fetches the bundle list "abs", then every listed bundle missing here
// and the manifest "ABDepend.bytes", shows the progress in megabytes and then continues the
// start-up (GameBoot::StartGameBoot). A malformed list or any download failure shows the error
// state with a retry button, which starts again from the list. Main thread only.
class UIDownload : public app::UIComponent {
public:
    static constexpr const char* kName = "UIDownload";
    static constexpr const char* kListName = "abs";
    static constexpr const char* kManifestName = "ABDepend.bytes";

    UIDownload() = default;
    UIDownload(const UIDownload&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    void AddSingleDownload(const std::string& fileName, bool delOldFile, std::int32_t fileSize = 0);
    // "Please wait ... ({0}M/{1}M)" with both sizes in MiB rounded to one decimal, ties to even.
    static std::string ProgressText(std::int64_t done, std::int64_t total);

    std::shared_ptr<engine::Slider> mSlider;
    std::shared_ptr<engine::Text> TXT_Progress;
    std::shared_ptr<engine::Button> mRetryBtn;
    std::string platformName = "Android/";
    std::shared_ptr<app::HttpDownloader> downloader;  // set with the scene
    std::shared_ptr<app::GameStart> gameStart;         // set with the scene
    std::int32_t abMaxCount = 0;
    DownLoadStep loadStep = DownLoadStep::None;
    std::filesystem::path saveFilePath;

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    void Begin();
    void QueueBundles();
    void ShowError();
};

}  // namespace features::login
