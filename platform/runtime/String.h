#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/runtime/Object.h"
#include "platform/runtime/TypeKey.h"

namespace platform {

// The text object: an immutable UTF-8 text that travels as an Object. An object counts as a
// text only when its own type is exactly this one (it is final).
class String final : public Object {
public:
    String() = default;
    explicit String(std::string value) : value_(std::move(value)) {}

    const std::string& Value() const noexcept { return value_; }
    bool Empty() const noexcept { return value_.empty(); }

    std::string ToString() const override { return value_; }
    const void* BoxedTypeKey() const noexcept override { return TypeKey<String>(); }

    // The shared empty text (one object for the whole run).
    static const std::shared_ptr<String>& EmptyText();
    // A text object holding `value`; the empty text is the shared one.
    static std::shared_ptr<String> Make(std::string value);

private:
    std::string value_;
};

// True when `o` is a text object (its own type is exactly String).
inline bool IsText(const Object* o) noexcept {
    return o != nullptr && o->BoxedTypeKey() == TypeKey<String>();
}

}  // namespace platform
