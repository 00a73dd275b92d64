/*
 * Supplies "mButtonCC" as the button path for its SampleButtonPart base.
 */
#pragma once

#include "ui/SampleButtonPart.h"

namespace ui {

class Panel : public SampleButtonPart {
protected:
    const char* ButtonPath() const override { return "mButtonCC"; }
};

}  // namespace ui
