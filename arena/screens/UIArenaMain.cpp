/*
 * Runs the arena lobby and decides which of its two pages is on view. OnStart records the lobby
 * for inst() and finds its nodes; OnShow binds the back button, subscribes to the reward event and
 * opens the requested page. The game page asks for the reward page through that event, so it needs
 * no link to the lobby. selectNum remembers the page on view and decides what the back button
 * does. Presses are also reported to the new-player guide, which may then move its hand or talk.
 */
#include "arena/screens/UIArenaMain.h"
#include "arena/battle/ArenaNames.h"

#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "arena/screens/ArenaScreenGuide.h"
#include "arena/screens/ArenaScreenParts.h"
#include "arena/screens/GameArenaPage.h"
#include "arena/screens/GiftArenaPage.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace arena::screens {

namespace names = arena::names;
namespace {

struct Inst {
    std::weak_ptr<UIArenaMain> lobby;
};
Inst& Shared() { return platform::DroppedOnReset<Inst>::Instance("arena.screens.UIArenaMain"); }

using Action = core::MyEventAction<>;

}  // namespace

std::shared_ptr<UIArenaMain> UIArenaMain::inst() {
    auto lobby = Shared().lobby.lock();
    // The weak handle alone is not enough: someone may still hold the object after it was
    // destroyed on screen, so IsAlive is asked as well.
    return lobby && lobby->IsAlive() ? lobby : nullptr;
}

void UIArenaMain::FindPages() {
    auto root = transform();
    mGiftArenaPage = ui::UIFind::Get<GiftArenaPage>(root, "Root/mGiftArenaPage");
    mGameArenaPage = ui::UIFind::Get<GameArenaPage>(root, "Root/mGameArenaPage");
}

void UIArenaMain::OnStart() {
    Shared().lobby = std::static_pointer_cast<UIArenaMain>(shared_from_this());
    auto root = transform();
    FindPages();
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    mReturnText = ui::UIFind::Get<engine::Text>(root, "Root/mReturnBtn/mReturnText");
    mask_Image = ui::UIFind::Get<engine::Image>(root, "Root/BG/mask_Image");
}

void UIArenaMain::OnShow(const core::BoxedValue& data) {
    if (ArenaScreenGuide::Current().hasStep()) ArenaScreenGuide::TalkStep();
    FindPages();
    BindButton(*this, mReturnBtn, &UIArenaMain::OnButtonClick_mReturnBtn);
    if (mReturnText) mReturnText->SetText(app::TableManager::Instance().GetLocalString(std::string(names::kLobbyTitle)));
    // Must be paired with the Unsubscribe in OnHide, which builds the same binding from the same
    // method and object.
    core::EventManager::Instance().Subscribe(
        core::ArenaShowReward_UI, Action::Bind<&UIArenaMain::OnClickGiftButton>(std::static_pointer_cast<UIArenaMain>(shared_from_this())));
    std::int32_t page = 0;
    // Data that is no integer, or whose read throws, opens the game page instead of failing the
    // show.
    try {
        page = data.IsInteger() ? data.Get<std::int32_t>() : 0;
    } catch (const std::exception&) {
        page = 0;
    }
    selectNum = page;
    if (selectNum == 0) {
        ShowPage(0);
    } else if (mGiftArenaPage) {
        SetShown(mGiftArenaPage, true);
    }
    if (mReturnBtn) SetScale(mReturnBtn, 1.0f);
}

// Page 0 is the game page and any other number the reward page. The casts give both branches one
// type, as the two page classes share only their base. The other page is hidden first, and the
// shown one gets its OnShow again, so its contents are refreshed on every switch.
void UIArenaMain::ShowPage(std::int32_t page) {
    SetShown(page == 0 ? std::static_pointer_cast<app::UIComponent>(mGiftArenaPage)
                       : std::static_pointer_cast<app::UIComponent>(mGameArenaPage),
             false);
    auto shown = page == 0 ? std::static_pointer_cast<app::UIComponent>(mGameArenaPage)
                           : std::static_pointer_cast<app::UIComponent>(mGiftArenaPage);
    SetShown(shown, true);
    if (shown) shown->OnShow(NoData());
}

void UIArenaMain::OnClickGiftButton() {
    core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
    auto& guide = ArenaScreenGuide::Current();
    if (guide.isHandMove() && guide.doNewPlayerGuide()) guide.handMove();
    // The event and the guide run foreign code that may have closed the lobby, so its state is
    // touched only if it is still alive.
    if (!IsAlive()) return;
    selectNum = 1;
    ShowPage(1);
    SetScale(mReturnBtn, 1.0f);
}

void UIArenaMain::OnButtonClick_mReturnBtn() {
    // Depends on selectNum being set wherever the page changes: 1 goes back to the game page,
    // anything else closes the lobby.
    if (selectNum == 1) {
        selectNum = 0;
        ShowPage(0);
        SetScale(mReturnBtn, 1.0f);
    } else {
        app::UIManager::Instance().CloseUI(kName);
        ui::UIKitHooks::Current().nextCheckBtnState();
    }
    // From here the lobby may be gone: only the guide is asked.
    core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
    auto& guide = ArenaScreenGuide::Current();
    if (!guide.hasStep()) return;
    if (guide.isHandMove()) {
        if (guide.doNewPlayerGuide()) guide.handMove();
    } else {
        ArenaScreenGuide::TalkStep();
    }
}

// OnDestroy calls this too, so it can run a second time after a normal hide.
void UIArenaMain::OnHide() {
    Unbind(mReturnBtn);
    core::EventManager::Instance().Unsubscribe(
        core::ArenaShowReward_UI, Action::Bind<&UIArenaMain::OnClickGiftButton>(std::static_pointer_cast<UIArenaMain>(shared_from_this())));
}

}  // namespace arena::screens
