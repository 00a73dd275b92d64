#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/BoxedValue.h"
#include "core/BoxedValueListPool.h"
#include "core/IRecycle.h"
#include "platform/runtime/List.h"

namespace core {

// An ordered, recyclable list of variant values (held by value). The event bus takes one from
// `pool` per converting delivery, appends one BoxedValue per argument and gives it back.
class BoxedValueList : public platform::List<BoxedValue>, public IRecycle {
public:
    BoxedValueList() = default;
    explicit BoxedValueList(std::int32_t capacity) : List(capacity) {}
    BoxedValueList(std::initializer_list<BoxedValue> coll) : List(coll) {}
    explicit BoxedValueList(const std::vector<BoxedValue>& coll) : List(coll.begin(), coll.end()) {}

    // Count 0; the records that were held are reset (their references dropped); capacity stays.
    void OnRecycle() override { Clear(); }

    void AddBool(bool v) { Add(BoxedValue::From(v)); }
    // A double, also for a whole number.
    void AddNumber(double v) { Add(BoxedValue::From(v)); }
    void AddString(const std::string& v) { Add(BoxedValue::From(v)); }
    void AddString(const std::shared_ptr<platform::String>& v) { Add(BoxedValue::From(v)); }
    void AddString(std::nullptr_t) { Add(BoxedValue::FromString(nullptr)); }
    // The kind is chosen by the object's own type (a boxed int gives kind int).
    void AddObject(const platform::ObjectPtr& v) { Add(BoxedValue::From(v)); }

    // The program's one pool of lists; starts with 16 idle lists.
    static BoxedValueListPool pool;
};

}  // namespace core
