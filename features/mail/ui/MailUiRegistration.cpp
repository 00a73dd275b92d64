/*
 * Fills the registries in one call, which must come before a template asks for one of these names;
 * the screen registers under UIMail::kName, the constant its return button closes it by.
 */
#include "features/mail/ui/MailUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/mail/ui/MailInfoNode.h"
#include "features/mail/ui/MailItemNode.h"
#include "features/mail/ui/MailScrollView.h"
#include "features/mail/ui/UIMail.h"

namespace features::mail {

void MailUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIMail>(UIMail::kName);
    app::RegisterUIClassAndComponent<MailScrollView>("MailScrollView");
    app::RegisterUIClassAndComponent<MailItemNode>("MailItemNode");
    app::RegisterUIClassAndComponent<MailInfoNode>("MailInfoNode");
}

}  // namespace features::mail
