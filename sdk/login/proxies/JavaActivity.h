#pragma once

#include "platform/android/JavaValue.h"

namespace sdk {

// The current Android activity as a bridge value, read from the engine's player class; Java null
// (after an engine error line) when there is none. Any thread.
class JavaActivity {
public:
    static android::JavaValue Current();
};

}  // namespace sdk
