#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace features::heroes::ui {

// A page of the hero screen: the screen sets its owner on every show (held weakly, the page lives
// inside the screen). The equipment page of another library is reached as a plain screen part.
class HeroMainPage : public app::UIComponent {
public:
    HeroMainPage() = default;
    HeroMainPage(const HeroMainPage&) = default;

    std::weak_ptr<app::UIComponent> _UIHeroMain;
};

}  // namespace features::heroes::ui
