#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace msg::troop {
class TroopDetailInfoNtf;
}

namespace features::troops {

// What the troop screen asks of its hero tab page: the page derives from this and is found as the
// screen part at "Root/mHeroTroopPage". The screen sets `owner` on every show (held weakly).
class TroopHeroTab : public app::UIComponent {
public:
    TroopHeroTab() = default;
    TroopHeroTab(const TroopHeroTab&) = default;

    // Drops the pending choice of heroes.
    virtual void Clear() = 0;
    // Redraws the shown troop's heroes.
    virtual void ShowHeroList() = 0;
    // The chooser slid in (true) or out (false).
    virtual void GetBtnUp(bool heroList) = 0;
    // Shows the shown troop's details as they arrive (the page's show with the message).
    virtual void ShowDetails(const std::shared_ptr<msg::troop::TroopDetailInfoNtf>& message) = 0;

    std::weak_ptr<app::UIComponent> owner;
};

}  // namespace features::troops
