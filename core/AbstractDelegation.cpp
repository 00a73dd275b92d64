/*
 * Describes the callback's parameters on first request and keeps the result for later calls.
 */
#include "core/AbstractDelegation.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

const std::vector<std::string>* AbstractDelegation::Parameters() {
    if (m_Parameters) return &*m_Parameters;
    // Nothing is cached without a callback, so a later call tries again.
    if (Action() == nullptr) return nullptr;
    m_Parameters = DescribeParameters();
    return &*m_Parameters;
}

std::string AbstractDelegation::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
    if (status == 0 && readable) return readable.get();
    return type.name();
}

}  // namespace core
