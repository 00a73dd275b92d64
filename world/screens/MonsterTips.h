#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/ui/UIComponent.h"

namespace world {

class MonsterTip;

// The HUD's monster markers ("mMonsterTips"): one copy of the template marker per monster in the
// world-object directory, updated every frame while the container is active, and dropped the
// first frame its monster has left. Main thread only.
class MonsterTips : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    void Refresh();

    std::shared_ptr<MonsterTip> mMonsterTip;
    std::unordered_map<std::int64_t, std::shared_ptr<MonsterTip>> DicmMonsterTip;

protected:
    void Update() override { Refresh(); }
    void OnDestroy() override { OnHide(); }

private:
    void BindTemplate();
    std::vector<std::int64_t> gone_;  // reused every frame
};

}  // namespace world
