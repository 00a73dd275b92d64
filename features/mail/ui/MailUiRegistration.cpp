#include "features/mail/ui/MailUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/mail/ui/MailInfoNode.h"
#include "features/mail/ui/MailItemNode.h"
#include "features/mail/ui/MailScrollView.h"
#include "features/mail/ui/UIMail.h"
#include "platform/engine/ComponentRegistry.h"

namespace features::mail {
namespace {

template <class T>
void Both(const char* name) {
    app::UIClassRegistry::Instance().Register<T>(name);
    engine::ComponentRegistry::Instance().Register<T>(name);
}

}  // namespace

void MailUiRegistration::RegisterAll() {
    Both<UIMail>(UIMail::kName);
    Both<MailScrollView>("MailScrollView");
    Both<MailItemNode>("MailItemNode");
    Both<MailInfoNode>("MailInfoNode");
}

}  // namespace features::mail
