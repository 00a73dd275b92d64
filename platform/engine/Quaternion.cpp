#include "platform/engine/Quaternion.h"

#include "platform/runtime/TextForm.h"

namespace engine {

std::string Quaternion::ToString() const { return "(" + platform::TextForm::FormatFixed(x, 5) + ", " + platform::TextForm::FormatFixed(y, 5) + ", " + platform::TextForm::FormatFixed(z, 5) + ", " + platform::TextForm::FormatFixed(w, 5) + ")"; }

}  // namespace engine
