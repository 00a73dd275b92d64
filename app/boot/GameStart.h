#pragma once

#include <memory>
#include <string>

#include "app/ui/UIManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace app {

// The start object of the first scene: it puts the scene switcher and then the boot object on
// its own scene object when it starts.
class GameStart : public engine::Component {
public:
    static constexpr const char* kStartScene = "GameStartScene";

    GameStart();

    // The start object, set when it is created.
    static std::shared_ptr<GameStart> inst();

    // Set on the object in the first scene and read by the login screen; the code never writes it.
    bool AutoLogin = false;

    // Loads the first scene unless it is the active one.
    static void Initialize();

    // Waiting routines that copy a screen from the built-in resources (not the pack), attach its
    // class and start it, remove its panel binding and hand the copy to the callback at the end of
    // the frame: the first-run download screen (UIDownload) and the composite container
    // (UICompositeContainer). The start-up uses neither.
    static engine::Routine WaitLoadUIResource(std::string uiAsset, UIManager::Callback callBack);
    static engine::Routine WaitLoadUIResource_CC(std::string uiAsset, UIManager::Callback callBack);

    // Fields: { "AutoLogin": bool }
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace app
