#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/state/WorldObject.h"
#include "app/ui/UIComponent.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace engine {
class Camera;
class Image;
class Text;
}  // namespace engine

namespace world {

// One edge-of-screen marker of a monster: placed at the monster's projection clamped to the
// screen's edge (scale 0 while the monster is on screen), its level, its distance from the own
// troop and an arrow that points back along the offset from the screen centre. Main thread only.
class MonsterTip : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    // What every marker of one frame shares: the camera, the screen and the own troop's place.
    struct Frame {
        std::shared_ptr<engine::Camera> camera;
        float width = 0, height = 0;
        bool hasOwn = false;
        engine::Vector2 own;
        static Frame Now();
    };

    // Updates the marker from a monster (the container calls it every frame).
    void Show(const app::WorldObject& monster, const Frame& frame);

    std::shared_ptr<engine::Text> mMonsterLevel;
    std::shared_ptr<engine::Text> mMonsterDis;
    std::shared_ptr<engine::Image> mMonsterIcon;
    std::shared_ptr<engine::Image> mMonsterArrow;
    engine::Vector2 Pos1;
    engine::Vector2 Pos2;

private:
    void Bind();
    // The level text of the last config id read (the table is read again only when it changes).
    std::int32_t levelCfgId_ = 0;
    bool levelKnown_ = false;
    std::string levelText_;
    // The distance last written (the text is rewritten only when it changes).
    std::int32_t distance_ = 0;
    bool distanceKnown_ = false;
    // The tip's place the arrow was last turned for, and the turn it was given.
    bool arrowKnown_ = false;
    engine::Vector3 arrowFrom_;
    engine::Quaternion arrowTurn_;
};

}  // namespace world
