#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/AbstractDelegation.h"
#include "core/BoxedValue.h"
#include "core/BoxedValueList.h"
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
    // A failure of a read or of the callback reaches the caller; nothing is called when a
    // read before the call failed.
    void Execute(const BoxedValueList* list) override {
        if (!m_Action) return;
        if constexpr (sizeof...(Ts) == 0) {
            (void)list;
            m_Action.Invoke();
        } else if constexpr ((BoxedValueType<Ts> && ...)) {
            if (list == nullptr || list->Count() < static_cast<std::int32_t>(sizeof...(Ts))) return;
            ReadAndInvoke(*list, std::index_sequence_for<Ts...>{});
        } else {
            (void)list;  // types no variant value carries: reached by exact publishers only
        }
    }

protected:
    template <std::size_t... I>
    void ReadAndInvoke(const BoxedValueList& list, std::index_sequence<I...>) const {
        // Braced initialisation reads the values in argument order.
        std::tuple<Ts...> values{list[static_cast<std::int32_t>(I)].template Get<Ts>()...};
        std::apply([this](const Ts&... v) { m_Action.Invoke(v...); }, values);
    }

    std::vector<std::string> DescribeParameters() const override { return {TypeName(typeid(Ts))...}; }

private:
    MyEventAction<Ts...> m_Action;
};

}  // namespace core
