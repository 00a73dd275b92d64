#include "platform/engine/input/ScriptedInput.h"

namespace engine {

void ScriptedInput::Collect(std::vector<InputEvent>& out) {
    out.insert(out.end(), events_.begin(), events_.end());
    events_.clear();
}

}  // namespace engine
