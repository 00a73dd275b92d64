#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/mail/MailManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::mail {

// One row of the mail list: title, text and time of a mail, its unread dot, the gift icon of
// waiting (1) or claimed (2) items and the highlight of the open mail. Its first background opens
// the mail and marks an unread one read; the other two only open it. Main thread only.
class MailItemNode : public app::UIComponent {
public:
    MailItemNode() = default;
    MailItemNode(const MailItemNode&) = default;

    void OnStart() override;
    // The data is the mail's id (any integer kind).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // Tints the first background when the row's mail has the id, else white.
    void onSelectItem(std::int64_t mailId);
    void OnButtonClick_mBG1();
    void OnButtonClick_mBG2();
    void OnButtonClick_mBG3();

    MailManager::MailPtr mailInfo;
    std::int32_t tabType = 0;
    std::shared_ptr<engine::Button> mBG1;
    std::shared_ptr<engine::Button> mBG2;
    std::shared_ptr<engine::Button> mBG3;
    std::shared_ptr<engine::Text> mMailTitle;
    std::shared_ptr<engine::Text> mMailText;
    std::shared_ptr<engine::Text> mMailTime;
    std::shared_ptr<engine::Image> mMailIcon;
    std::shared_ptr<engine::Image> mGiftIcon1;
    std::shared_ptr<engine::Image> mGiftIcon2;
    std::shared_ptr<engine::Image> mRedDot;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void Open(bool markRead);
};

}  // namespace features::mail
