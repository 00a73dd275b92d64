#pragma once

#include "app/scene/MapModule.h"

namespace app {

// The module of "InCityScene": opens the city-visit screen. No code travels there.
class InCityModule : public MapModule {
public:
    void OnEnter() override;
    void OnExit() override {}
    void Update() override {}
};

}  // namespace app
