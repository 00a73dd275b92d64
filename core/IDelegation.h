#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace core {

class BoxedValueList;
class MyEventActionBase;

// A subscriber as the bus keeps it: the typed callback, callable directly by a publisher of
// exactly its types, or from a list of variant values read back in its own types.
class IDelegation {
public:
    virtual ~IDelegation() = default;

    // The declared parameter types of the callback, in order; null when there is no callback.
    virtual const std::vector<std::string>* Parameters() = 0;
    // The callback, untyped, for comparing callbacks of any type; null when absent.
    virtual const MyEventActionBase* Action() const = 0;
    // Invokes the callback with arguments read from `list` (which may be null).
    virtual void Execute(const BoxedValueList* list) = 0;

    // The key of the callback's argument types when a callback is present, else null: a
    // publisher of exactly these types calls the callback without conversion.
    const void* ExactTypeKey() const { return exact_type_key_; }

    // Taken off the bus: a delivery under way passes it over.
    bool Removed() const { return removed_; }

protected:
    const void* exact_type_key_ = nullptr;

private:
    friend class EventManager;
    bool removed_ = false;
    std::size_t position_ = 0;  // in its id's list, kept by the bus
};

}  // namespace core
