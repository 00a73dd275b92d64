/*
 * A tab button that adds a selection image to SampleButtonPart, which handles the click binding
 * through ButtonPath.
 */
#pragma once

#include <memory>

#include "ui/SampleButtonPart.h"

namespace engine {
class Image;
}

namespace ui {

class TabItemBtn : public SampleButtonPart {
public:
    void OnStart() override;
    std::shared_ptr<engine::Image> mSelect;

protected:
    const char* ButtonPath() const override { return "mButton"; }
};

}  // namespace ui
