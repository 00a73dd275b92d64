/*
 * Defines the shared list pool and registers its reset.
 */
#include "core/BoxedValueList.h"

#include "platform/runtime/StateRegistry.h"

namespace core {

// Constant-initialized, so it is ready before any dynamic initializer runs.
constinit BoxedValueListPool BoxedValueList::pool(16);

namespace {
const bool kPoolResetRegistered = [] {
    platform::StateRegistry::Register("core.BoxedValueList.pool", [] { BoxedValueList::pool.Reset(16); });
    return true;
}();
}  // namespace

}  // namespace core
