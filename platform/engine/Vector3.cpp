#include "platform/engine/Vector3.h"

#include "platform/runtime/TextForm.h"

namespace engine {

std::string Vector3::ToString() const { return "(" + platform::TextForm::FormatFixed(x, 2) + ", " + platform::TextForm::FormatFixed(y, 2) + ", " + platform::TextForm::FormatFixed(z, 2) + ")"; }

}  // namespace engine
