#include "platform/engine/Color.h"

#include "platform/runtime/TextForm.h"

namespace engine {

std::string Color::ToString() const { return "RGBA(" + platform::TextForm::FormatFixed(r, 3) + ", " + platform::TextForm::FormatFixed(g, 3) + ", " + platform::TextForm::FormatFixed(b, 3) + ", " + platform::TextForm::FormatFixed(a, 3) + ")"; }

}  // namespace engine
