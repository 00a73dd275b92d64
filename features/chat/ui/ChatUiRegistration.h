#pragma once

namespace features::chat {

// Registers the chat screen's classes with the screen and component registries, so that their
// templates bind them by name.
class ChatUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::chat
