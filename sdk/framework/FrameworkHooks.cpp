#include "sdk/framework/FrameworkHooks.h"

#include "sdk/framework/SDKAnalytics.h"
#include "sdk/framework/SDKDebug.h"
#include "sdk/framework/SDKHelper.h"
#include "sdk/framework/SDKShare.h"

namespace kmw {

void FrameworkHooks::RunStartupHooks() {
    SDKAnalytics::Bootstrap();
    SDKShare::Bootstrap();
    SDKHelper::Bootstrap();
    SDKDebug::Bootstrap();
}

}  // namespace kmw
