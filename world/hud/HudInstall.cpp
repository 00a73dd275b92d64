#include "world/hud/HudInstall.h"

#include "app/ui/UIClassRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"
#include "ui/UIMain.h"
#include "world/hud/OuterCityBtnList.h"

namespace world::hud {
namespace {

// The list's node in the HUD root; its template carries no binding, so that the UI kit's own
// screens load without this library.
constexpr const char* kBtnListPath = "Root/mOuterCity/mOuterCityBtnList";

std::shared_ptr<OuterCityBtnList> BindBtnList(const std::shared_ptr<engine::GameObject>& go) {
    if (auto list = go->GetComponent<OuterCityBtnList>()) return list;
    auto list = go->AddComponent<OuterCityBtnList>();
    list->OnStart();
    return list;
}

}  // namespace

void InstallHud() {
    app::RegisterUIClassAndComponent<OuterCityBtnList>("OuterCityBtnList");
    auto& hooks = ui::UIKitHooks::Current();
    hooks.nextCheckBtnState = [] {
        if (auto list = OuterCityBtnList::inst()) list->NextCheckBtnState();
    };
    hooks.setOuterCity = [](const std::shared_ptr<engine::Component>&) {
        auto hud = ui::UIMain::Instance();
        if (!hud) return;
        auto go = ui::UIFind::Object(ui::UIFind::Node(hud->transform(), kBtnListPath));
        if (!engine::Alive(go)) return;
        BindBtnList(go)->OnShow(app::UIComponent::NoData());
    };
}

}  // namespace world::hud
