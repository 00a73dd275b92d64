#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class Image;
class RawImage;
}  // namespace engine

namespace ui {

// A band of light over an item icon: its own texture image ("beam_yellow" of the texture holder)
// follows the icon's alpha (0.55 on a background frame, 0.75 below colour grade 5, else whole)
// and scrolls with the item store's shared phase, so all lights move in step.
class UISweepLight : public engine::Component {
public:
    UISweepLight() = default;
    UISweepLight(const UISweepLight&) = default;

    bool BG = false;
    std::int32_t Color = 0;

    void Init(const std::shared_ptr<engine::Image>& icon, std::int32_t color, bool bg);

protected:
    void Update() override { Step(); }

private:
    void Step();
    std::weak_ptr<engine::Image> image_;
    std::shared_ptr<engine::RawImage> lightImage_;
};

}  // namespace ui
