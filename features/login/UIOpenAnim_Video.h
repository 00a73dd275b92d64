#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class RawImage;
class Text;
}  // namespace engine

namespace features::login {

class OpeningVideoPlayer;

// The opening movie, full screen, streamed from a URL (a setting) into a render target of
// 1920 x 1080 shown by a raw image. The skip button, or 145 s after showing, ends it: the screen
// closes, the stored opening-video flag is cleared and the character login is sent. Either ending
// voids the other. Main thread only.
class UIOpenAnim_Video : public app::UIComponent {
public:
    static constexpr const char* kName = "UIOpenAnim_Video";
    static constexpr float kLengthSeconds = 145.0f;

    UIOpenAnim_Video() = default;
    UIOpenAnim_Video(const UIOpenAnim_Video&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mSkipBtn();

    std::shared_ptr<engine::Button> mSkipBtn;
    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::RawImage> mBG;
    std::shared_ptr<OpeningVideoPlayer> videoPlayer;
    std::int32_t timeID = 0;

protected:
    void OnDestroy() override;

private:
    void EndMovie();
    bool ended_ = false;
};

}  // namespace features::login
