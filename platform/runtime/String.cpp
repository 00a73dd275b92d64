/*
 * Makes text objects; every empty value gets the one shared instance, created on first use,
 * instead of a new allocation.
 */
#include "platform/runtime/String.h"

namespace platform {

const std::shared_ptr<String>& String::EmptyText() {
    static const std::shared_ptr<String> empty = std::make_shared<String>();
    return empty;
}

std::shared_ptr<String> String::Make(std::string value) {
    if (value.empty()) return EmptyText();
    return std::make_shared<String>(std::move(value));
}

}  // namespace platform
