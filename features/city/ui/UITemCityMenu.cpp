/*
 * Runs a city menu's two buttons: the start finds them, each show binds them afresh, and a touch
 * on the task button loads the order screen and then shows it without data.
 */
#include "features/city/ui/UITemCityMenu.h"

#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "ui/UIFind.h"

namespace features {

APP_REGISTER_UI_CLASS(UITemCityMenu);

void UITemCityMenu::OnStart() {
    mBtnTask = ui::UIFind::Get<engine::Button>(transform(), "Root/mBtnTask");
    mBtnPlant = ui::UIFind::Get<engine::Button>(transform(), "Root/mBtnPlant");
}

void UITemCityMenu::OnShow(const core::BoxedValue&) {
    // Clears the listeners of an earlier show; two shows without a hide between them would
    // otherwise open the screen twice per touch.
    OnHide();
    if (mBtnTask) {
        mBtnTask->onClick.AddListener([] {
            app::UIManager::Instance().ShowUIAsync(kTaskOrderScreen, [](const std::shared_ptr<engine::GameObject>& go) {
                // Runs once loading ends, when the object may be absent or already destroyed.
                if (!engine::Alive(go)) return;
                if (auto screen = go->GetComponent<app::UIComponent>()) screen->OnShow(NoData());
            });
        }, GetLifeToken());
    }
    if (mBtnPlant) mBtnPlant->onClick.AddListener([] {}, GetLifeToken());
}

void UITemCityMenu::OnHide() {
    if (mBtnTask) mBtnTask->onClick.RemoveAllListeners();
    if (mBtnPlant) mBtnPlant->onClick.RemoveAllListeners();
}

}  // namespace features
