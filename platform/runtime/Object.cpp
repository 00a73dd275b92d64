/*
 * Names an object by its dynamic type, demangled through the C++ ABI.
 */
#include "platform/runtime/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace platform {

std::string Object::ToString() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The buffer comes from malloc and is already copied into name; free accepts null.
    std::free(demangled);
    return name;
}

}  // namespace platform
