#pragma once

namespace features::tasks {

// Registers the task and guide screens' classes with the screen and component registries, so that
// their templates bind them by name, and fills the guide store's and the UI kit's guide hooks with
// the overlay, the dialogue and the button guide.
class TasksUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::tasks
