#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace app {

// The start object of the first scene: it puts the scene switcher and then the boot object on
// its own scene object when it starts.
class GameStart : public engine::Component {
public:
    static constexpr const char* kStartScene = "GameStartScene";

    // The start object, set when it is created.
    static std::shared_ptr<GameStart> inst();

    // Set on the object in the first scene and read by the login screen; the code never writes it.
    bool AutoLogin = false;

    // Loads the first scene unless it is the active one.
    static void Initialize();

    // Fields: { "AutoLogin": bool }
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace app
