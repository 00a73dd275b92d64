#pragma once

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/IDelegation.h"

namespace core {

// Caches the parameter descriptions of the wrapped callback; the subclasses hold the callback.
class AbstractDelegation : public IDelegation {
public:
    const std::vector<std::string>* Parameters() override;

protected:
    // The readable names of the callback's declared parameter types.
    virtual std::vector<std::string> DescribeParameters() const = 0;

    // A readable name of a type, for parameter descriptions.
    static std::string TypeName(const std::type_info& type);

private:
    std::optional<std::vector<std::string>> m_Parameters;
};

}  // namespace core
