/*
 * Dispatches calls from Java by method name through the bound table, and reads their arguments
 * leniently.
 */
#include "platform/android/AndroidJavaProxy.h"

#include "platform/android/JavaException.h"

namespace android {

JavaValue AndroidJavaProxy::Invoke(const std::string& method, const JavaArgs& args) {
    auto found = methods_.find(method);
    if (found == methods_.end()) throw JavaException("AbstractMethodError: " + javaInterface_ + "." + method);
    return found->second(args);
}

std::string ArgText(const JavaArgs& args, std::size_t i) {
    if (i >= args.size()) return std::string();
    // Only the string alternative matches, with no conversion: an int 5 gives the empty text, not
    // "5".
    if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    return std::string();
}

bool ArgBool(const JavaArgs& args, std::size_t i) {
    if (i >= args.size()) return false;
    // No conversion here either: an int 1 reads as false.
    if (const auto* b = std::get_if<bool>(&args[i])) return *b;
    return false;
}

}  // namespace android
