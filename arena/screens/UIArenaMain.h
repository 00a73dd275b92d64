#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace arena::screens {

class GameArenaPage;
class GiftArenaPage;

// The arena lobby, a full screen with two pages: the game page (0) and the reward page (1). The
// back button returns from the reward page and closes the lobby from the game page. The guide
// reaches the open lobby through inst(), a liveness handle: none once the lobby is closed.
// Main thread only.
class UIArenaMain : public app::UIComponent {
public:
    static constexpr const char* kName = "UIArenaMain";

    UIArenaMain() = default;
    UIArenaMain(const UIArenaMain&) = default;

    static std::shared_ptr<UIArenaMain> inst();

    void OnStart() override;
    // The data is the page number (0 from every opener).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnClickGiftButton();
    void OnButtonClick_mReturnBtn();

    std::shared_ptr<GameArenaPage> GetGameArenaPage() const { return mGameArenaPage; }

    std::shared_ptr<GiftArenaPage> mGiftArenaPage;
    std::shared_ptr<GameArenaPage> mGameArenaPage;
    std::shared_ptr<engine::Button> mReturnBtn;
    std::shared_ptr<engine::Text> mReturnText;
    std::shared_ptr<engine::Image> mask_Image;
    std::int32_t selectNum = 0;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FindPages();
    void ShowPage(std::int32_t page);
};

}  // namespace arena::screens
