#include "sdk/core/OrnSdk.h"

#include "sdk/services/LogUtil.h"

namespace sdk {

void OrnSdk::Init() {
    if (auto* log = LogUtil::I()) log->Log("OrnSdk.Init: no channel SDK in this build");
}

}  // namespace sdk
