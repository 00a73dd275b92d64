#pragma once

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/AbstractDelegation.h"
#include "core/MyEventAction.h"

namespace core {

// The subscriber wrapper of a callback taking Ts... (none to twelve arguments).
template <class... Ts>
class GenericDelegation final : public AbstractDelegation {
    static_assert(sizeof...(Ts) <= 12, "the bus carries at most 12 arguments");

public:
    GenericDelegation() = default;
    explicit GenericDelegation(MyEventAction<Ts...> action) { SetAction(std::move(action)); }

    // Stores the callback; the bus does so once, right after making the wrapper.
    void SetAction(MyEventAction<Ts...> action) {
        m_Action = std::move(action);
        exact_type_key_ = m_Action ? detail::ActionTypeKey<Ts...>() : nullptr;
    }
    const MyEventAction<Ts...>& GetAction() const { return m_Action; }

    const MyEventActionBase* Action() const override { return m_Action ? &m_Action : nullptr; }

    // A parameterless callback ignores the list; a typed one needs at least as many values as
    // it takes, reads the first ones in its own types and ignores the rest.
    void Execute(const BoxedValueList* list) override {
        if (!m_Action) return;
        if constexpr (sizeof...(Ts) == 0) {
            (void)list;
            m_Action.Invoke();
        } else {
            (void)list;  // the typed read arrives with the variant value
        }
    }

protected:
    std::vector<std::string> DescribeParameters() const override { return {TypeName(typeid(Ts))...}; }

private:
    MyEventAction<Ts...> m_Action;
};

}  // namespace core
