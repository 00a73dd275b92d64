/*
 * Supplies "mButton" as the button path for its SampleButtonPart base.
 */
#pragma once

#include "ui/SampleButtonPart.h"

namespace ui {

class GridTemplateNode : public SampleButtonPart {
protected:
    const char* ButtonPath() const override { return "mButton"; }
};

}  // namespace ui
