#pragma once

// The shipped HUD root with the map HUD's parts installed: ShowHud opens "UIMain" and shows it, as
// the world map does, which binds and shows the parts.

#include <memory>

#include "tests/ui/UIKitFixture.h"
#include "ui/UIMain.h"
#include "world/hud/HudInstall.h"

namespace hudtest {

class HudFixture : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        world::hud::InstallHud();
    }
    // After the test's screens and rows: the pack with the shipped HUD.
    void UseHud() { UseShipped({"UIMain"}); }
    std::shared_ptr<ui::UIMain> ShowHud() {
        hud = Open("UIMain")->GetComponent<ui::UIMain>();
        hud->OnShow(app::UIComponent::NoData());
        return hud;
    }

    std::shared_ptr<ui::UIMain> hud;
};

}  // namespace hudtest
