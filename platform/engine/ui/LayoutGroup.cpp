#include "platform/engine/ui/LayoutGroup.h"

#include <cmath>

#include "platform/engine/ui/UIFields.h"
#include "platform/runtime/Exceptions.h"

namespace engine {
namespace {

std::int32_t Whole(float v) {
    if (!(std::fabs(v) <= 1.0e6f) || v != std::floor(v)) throw platform::FormatException("padding is not whole numbers");
    return static_cast<std::int32_t>(v);
}

}  // namespace

void LayoutGroup::LoadFields(const nlohmann::json& fields) {
    Vector4 pad(static_cast<float>(padding.left), static_cast<float>(padding.right), static_cast<float>(padding.top),
                static_cast<float>(padding.bottom));
    UIFields::Read(fields, "padding", pad);
    padding = RectOffset{Whole(pad.x), Whole(pad.y), Whole(pad.z), Whole(pad.w)};
    UIFields::Read(fields, "childAlignment", childAlignment, 0, 8);
}

}  // namespace engine
