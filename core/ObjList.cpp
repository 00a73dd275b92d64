/*
 * Defines the process-wide ObjList pool with 16 initial lists and registers its reset with
 * StateRegistry.
 */
#include "core/ObjList.h"

#include "platform/runtime/StateRegistry.h"

namespace core {

constinit ObjListPool ObjList::pool(16);

namespace {
const bool kPoolResetRegistered = [] {
    platform::StateRegistry::Register("core.ObjList.pool", [] { ObjList::pool.Reset(16); });
    return true;
}();
}  // namespace

}  // namespace core
