/*
 * Looks a Java class up once, at construction, and sends static calls, field reads and object
 * creation to the back end found then. The back end is kept, so a class installed or removed in
 * JavaBridge later does not change an existing AndroidJavaClass.
 */
#include "platform/android/AndroidJavaClass.h"

#include "platform/android/JavaBridge.h"

namespace android {

// name_ is declared before backend_, so it already holds the moved text when the lookup reads it;
// the field order must stay.
AndroidJavaClass::AndroidJavaClass(std::string name) : name_(std::move(name)), backend_(JavaBridge::FindClass(name_)) {}

JavaValue AndroidJavaClass::CallStatic(const std::string& method, const JavaArgs& args) const {
    if (!backend_) return JavaValue();
    return backend_->CallStatic(method, args);
}

std::shared_ptr<AndroidJavaObject> AndroidJavaClass::NewObject(const JavaArgs& args) const {
    if (!backend_) return nullptr;
    // A constructor result that is not an object becomes a null pointer here.
    return JavaObjectOf(backend_->CallStatic(kConstructor, args));
}

JavaValue AndroidJavaClass::GetStatic(const std::string& field) const {
    if (!backend_) return JavaValue();
    return backend_->GetStatic(field);
}

std::optional<std::string> JavaString(const JavaValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return std::nullopt;
}

std::shared_ptr<AndroidJavaObject> JavaObjectOf(const JavaValue& value) {
    if (const auto* o = std::get_if<std::shared_ptr<AndroidJavaObject>>(&value)) return *o;
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> JavaBytes(const JavaValue& value) {
    if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&value)) return *b;
    return std::nullopt;
}

}  // namespace android
