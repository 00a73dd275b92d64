#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/IRecycle.h"
#include "core/ObjListPool.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"

namespace core {

// A recyclable list of object references; it travels as an Object.
class ObjList : public platform::List<platform::ObjectPtr>, public IRecycle {
public:
    ObjList() = default;
    explicit ObjList(std::int32_t capacity) : List(capacity) {}
    ObjList(std::initializer_list<platform::ObjectPtr> coll) : List(coll) {}
    explicit ObjList(const std::vector<platform::ObjectPtr>& coll) : List(coll.begin(), coll.end()) {}

    // Count 0, the references released, capacity unchanged.
    void OnRecycle() override { Clear(); }

    static ObjListPool pool;
};

}  // namespace core
