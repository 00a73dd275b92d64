#include "sdk/login/LoginProxy.h"
#include "sdk/login/proxies/AMLoginProxy.h"
#include "sdk/login/proxies/AndroidLoginProxy.h"
#include "sdk/login/proxies/FBLoginProxy.h"
#include "sdk/login/proxies/GooglePlayGamesLogin.h"
#include "sdk/login/proxies/LineLoginProxy.h"
#include "sdk/login/proxies/MailboxLoginProxy.h"
#include "sdk/login/proxies/PhoneLoginProxy.h"
#include "sdk/login/proxies/SDKAuthGoogle.h"
#include "sdk/login/proxies/TwitterLogin.h"

namespace sdk::Login {

// Every proxy class of the SDK, registered before the first lookup.
void Proxy::BootstrapAll() {
    FBLoginProxy::BootstrapInit();
    SDKAuthGoogle::BootstrapInit();
    AMLoginProxy::BootstrapInit();
    PhoneLoginProxy::BootstrapInit();
    MailboxLoginProxy::BootstrapInit();
    LineLoginProxy::BootstrapInit();
    TwitterLogin::BootstrapInit();
    GooglePlayGamesLogin::BootstrapInit();
    AndroidLoginProxy::BootstrapInit();
}

}  // namespace sdk::Login
