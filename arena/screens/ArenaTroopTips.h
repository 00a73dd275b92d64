#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector3.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace arena::screens {

class ArenaTroopTip;
class SoldierTip;

// The in-battle screen's edge-of-screen markers ("Root/mArenaTroopTips"): one marker per arena
// troop whose widget lies off screen, refreshed every second frame, and one arrow per tutorial
// soldier the guide points at. Markers are made lazily per troop and destroyed when the troop
// leaves the module's map. Main thread only. `inst` is a liveness handle to the widget last woken:
// once that widget is destroyed with its screen it reads as none, and AddSoldierTipToOpen does
// nothing.
class ArenaTroopTips : public app::UIComponent {
public:
    static std::shared_ptr<ArenaTroopTips> inst();
    // AddSoldierTip on the open widget; nothing when none is open.
    static void AddSoldierTipToOpen(const std::shared_ptr<engine::GameObject>& target);

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    void AddSoldierTip(const std::shared_ptr<engine::GameObject>& target);
    void Refresh();

    std::shared_ptr<SoldierTip> mSoldierTip;
    std::shared_ptr<ArenaTroopTip> mArenaTroopTip;
    std::shared_ptr<engine::Transform> mNpcTip;
    std::shared_ptr<engine::Text> mNpcTipText;
    std::map<std::int64_t, std::shared_ptr<ArenaTroopTip>> DicmMonsterTip;
    std::vector<std::shared_ptr<SoldierTip>> ListSoldierTip;
    std::int32_t refreshID = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    void FindTemplates();
    // Sets apart, along the screen's edge, markers pinned over one another.
    void SpreadPinned();
    std::vector<std::int64_t> gone_;  // reused every refresh
    std::vector<engine::Vector3> placed_;  // reused every refresh
};

}  // namespace arena::screens
