#include "platform/engine/Vector2.h"

#include "platform/runtime/TextForm.h"

namespace engine {

std::string Vector2::ToString() const { return "(" + platform::TextForm::FormatFixed(x, 2) + ", " + platform::TextForm::FormatFixed(y, 2) + ")"; }

}  // namespace engine
