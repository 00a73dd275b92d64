#include "platform/engine/Vector4.h"

#include "platform/runtime/TextForm.h"

namespace engine {

std::string Vector4::ToString() const { return "(" + platform::TextForm::FormatFixed(x, 2) + ", " + platform::TextForm::FormatFixed(y, 2) + ", " + platform::TextForm::FormatFixed(z, 2) + ", " + platform::TextForm::FormatFixed(w, 2) + ")"; }

}  // namespace engine
