/*
 * Turns a mangled type name into readable text through the C++ ABI library, returning the mangled
 * name when that fails.
 */
#include "platform/runtime/Type.h"

#include <cxxabi.h>

#include <cstdlib>

namespace platform::detail {

std::string DemangledName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates the buffer with malloc; freeing null after a failure does nothing.
    std::free(demangled);
    return name;
}

}  // namespace platform::detail
