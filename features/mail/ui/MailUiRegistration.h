#pragma once

namespace features::mail {

// Registers the mail screen's classes (UIMail, MailScrollView, MailItemNode, MailInfoNode) with the
// screen and component registries, so that their templates bind them by name.
class MailUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::mail
