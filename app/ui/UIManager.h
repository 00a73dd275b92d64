#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "tsl/ordered_map.h"

namespace engine {
class Image;
class RawImage;
class Shader;
}  // namespace engine

namespace app {

// Opens, stacks, hides, reactivates and closes the screens, and keeps the world-space screens that
// float over objects of the map. A screen is a copy of the template asset named after its class;
// the row of Table_Ui with that name decides its layer (0 full screen, 1 overlay, 2 tip layer;
// no row or another value: overlay) and whether the normal stack is closed first. Main thread only.
// A screen may close itself from its own code (a button listener, OnStart, OnShow): the close is
// immediate, and the engine keeps the screen's memory until the end of the frame.
class UIManager {
public:
    // Receives the screen's scene object.
    using Callback = std::function<void(const std::shared_ptr<engine::GameObject>&)>;
    // The camera that draws the current map (world-space canvases render with it), or none.
    using CameraProvider = std::function<std::shared_ptr<engine::Component>()>;

    // One open screen. `name` is the key under which its layer's map holds it.
    struct UIObj {
        std::shared_ptr<engine::GameObject> ui;
        std::string name;
    };
    // One world-space screen.
    struct UI3DObj {
        std::shared_ptr<engine::Transform> parent;  // the node it follows, or none
        engine::Vector3 position;                   // world position, or the offset above the parent
        std::shared_ptr<engine::GameObject> ui3d;
        bool useOffset = false;  // true when it follows a parent
    };

    static UIManager& Instance();

    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Stores the roots and empties the collections, and installs the one-tap-one-press guard on the
    // input (ScreenTapGuard); called once by the boot object.
    void InitManager(const std::shared_ptr<engine::GameObject>& hudRoot,
                     const std::shared_ptr<engine::GameObject>& hud3DRoot);
    const std::shared_ptr<engine::GameObject>& HUDRoot() const { return hudRoot_; }
    const std::shared_ptr<engine::GameObject>& HUD3DRoot() const { return hud3DRoot_; }

    // Opens or raises the screen at once (ShowUI inside the call); at the end of the frame its
    // bindings have run, the callback gets its object, and CheckRedPoint (31057) is published with
    // the name. A failure to open ends it there: no callback, no event (written to the log).
    void ShowUIAsync(const std::string& name, Callback callback);
    // Opens or raises the screen at once and returns its object; throws when the template is missing.
    std::shared_ptr<engine::GameObject> ShowUI(const std::string& name);
    // Closes a screen of either layer, then publishes CheckRedPoint with the name (also when it was
    // not open) and frees unreferenced assets.
    void CloseUI(const std::string& name);
    // Destroys the whole normal stack; the tip layer and the world-space screens stay.
    void CloseAllUI();

    // World-space screens, keyed by name and id: nothing happens when the key is shown already
    // (the callback is never called). The callback gets the object at the end of the frame.
    void Show3DUIAsyn(const std::string& name, const engine::Vector3& position, std::int64_t id,
                      const std::shared_ptr<engine::Transform>& camera, Callback callback, std::int32_t offsetUp);
    void Show3DUIAsyn(const std::string& name, const std::shared_ptr<engine::Transform>& parent, std::int64_t id,
                      const std::shared_ptr<engine::Transform>& camera, Callback callback);
    std::shared_ptr<engine::GameObject> Show3DUI(const std::string& name, const engine::Vector3& position,
                                                 std::int64_t id, const std::shared_ptr<engine::Transform>& camera,
                                                 std::int32_t offsetUp);
    std::shared_ptr<engine::GameObject> Show3DUI(const std::string& name,
                                                 const std::shared_ptr<engine::Transform>& parent, std::int64_t id,
                                                 const std::shared_ptr<engine::Transform>& camera);
    // Re-places and turns the world-space screens (all, or only those that follow a parent).
    void Update3dUI(const std::shared_ptr<engine::Transform>& camera, bool updateAll);
    // Hides the screen (OnHide) and parks its object in the pool of its name.
    void Close3DUI(const std::string& name, std::int64_t id);
    // The key of a world-space screen: the name followed by the id in decimal.
    static std::string Key3D(const std::string& name, std::int64_t id);

    // Grey and normal rendering: a new material with the shader of "Mat_Gray" / "Mat_Default".
    void SetImgGray(const std::shared_ptr<engine::Image>& image);
    void SetImgGray(const std::shared_ptr<engine::RawImage>& image);
    void SetImgNormal(const std::shared_ptr<engine::Image>& image);
    void SetImgNormal(const std::shared_ptr<engine::RawImage>& image);
    // The shader of a material asset (one more reference per call); none when the asset is missing.
    std::shared_ptr<engine::Shader> GetShader(const std::string& materialName);

    // The waiting routines behind the asynchronous openings. They run on the routine host; the
    // scene switcher forwards its members of the same names to them.
    static engine::Routine WaitLoadUIResource(std::string name, Callback callback);
    static engine::Routine WaitLoad3DUIResource(std::string name, std::shared_ptr<engine::Transform> parent,
                                                std::int64_t id, std::shared_ptr<engine::Transform> camera,
                                                Callback callback);
    static engine::Routine WaitLoad3DUIResource(std::string name, engine::Vector3 position, std::int64_t id,
                                                std::shared_ptr<engine::Transform> camera, Callback callback,
                                                std::int32_t offsetUp);

    // The component the routines run on (the scene switcher sets itself); without a live host they
    // run unowned. Returns the routine's id, 0 when it ended within the call.
    void SetRoutineHost(const std::shared_ptr<engine::Component>& host);
    std::shared_ptr<engine::Component> RoutineHost() const;
    int StartRoutine(engine::Routine routine);

    // Told of each screen of either layer as it opens as a new copy, before its bindings run; a
    // screen that closes again within the frame is told too. One listener (the run's tour); none by
    // default, and a reset drops it.
    using OpenListener = std::function<void(const std::string& name, const std::shared_ptr<engine::GameObject>& go)>;
    void SetOpenListener(OpenListener listener) { openListener_ = std::move(listener); }

    // Screens the game cannot go on without (the login screens, the HUD, the map's widgets): when an
    // asynchronous opening of one cannot make it, `onFailure` hears the name and why, before the
    // opening's own failure goes on to the routine's log. A later call replaces both; a reset drops
    // them.
    static constexpr const char* kScreenTable = "Table_Ui";
    using RequiredScreenFailure = std::function<void(const std::string& name, const std::string& why)>;
    void RequireScreens(std::vector<std::string> names, RequiredScreenFailure onFailure);
    // Called by the openings: tells the listener when `name` is a required screen.
    void NoteScreenNotMade(const std::string& name, const std::string& why) const;

    // Where world-space canvases get their camera; the world map installs it. Default: none.
    void SetMainCameraProvider(CameraProvider provider) { cameraProvider_ = std::move(provider); }
    std::shared_ptr<engine::Component> MainCamera() const;

    // The collections, for the screens that look at them and for tests.
    const std::vector<std::shared_ptr<UIObj>>& uiStack() const { return uiStack_; }
    const std::unordered_map<std::string, std::shared_ptr<UIObj>>& uiMap() const { return uiMap_; }
    const std::vector<std::shared_ptr<UIObj>>& uiTipStack() const { return uiTipStack_; }
    const std::unordered_map<std::string, std::shared_ptr<UIObj>>& uiTipMap() const { return uiTipMap_; }
    const tsl::ordered_map<std::string, UI3DObj>& ui3DDics() const { return ui3DDics_; }
    // The open screen of the name on either layer, or none.
    std::shared_ptr<engine::GameObject> FindOpen(const std::string& name) const;
    // Changes whenever a screen of either layer opens or closes (never goes back to an earlier
    // value, also across a reset), so that a caller may keep what it found by name until then.
    std::uint64_t OpenScreensVersion() const { return openVersion_; }

private:
    UIManager();
    void Reset();

    struct ScreenRow {
        std::int32_t screenType = 1;
        bool clearStack = false;
    };
    // The name's Table_Ui row, or none.
    static std::optional<ScreenRow> FindRow(const std::string& name);
    std::shared_ptr<engine::GameObject> MakeCopy(const std::string& name);
    std::shared_ptr<engine::GameObject> ShowTip(const std::string& name);
    using UIRecords = std::vector<std::shared_ptr<UIObj>>;
    using UIIndex = std::unordered_map<std::string, std::shared_ptr<UIObj>>;
    void RemoveFrom(UIRecords& stack, const std::shared_ptr<UIObj>& rec);
    // The layer's open record of the name, moved to the top of the layer and shown; none when the
    // name is not open there.
    std::shared_ptr<UIObj> RaiseOpen(UIIndex& index, UIRecords& stack, const std::string& name);
    // A new copy of the name's template, on top of the layer.
    std::shared_ptr<engine::GameObject> OpenNew(UIIndex& index, UIRecords& stack, const std::string& name);
    std::shared_ptr<engine::GameObject> CopyTemplate3D(const std::string& name,
                                                       const std::shared_ptr<engine::Transform>& parent);
    void SetCanvasCamera(engine::GameObject& go, bool enable);

    std::vector<std::shared_ptr<UIObj>> uiStack_;
    std::unordered_map<std::string, std::shared_ptr<UIObj>> uiMap_;
    std::vector<std::shared_ptr<UIObj>> uiTipStack_;
    std::unordered_map<std::string, std::shared_ptr<UIObj>> uiTipMap_;
    tsl::ordered_map<std::string, UI3DObj> ui3DDics_;
    std::shared_ptr<engine::GameObject> hudRoot_;
    std::shared_ptr<engine::GameObject> hud3DRoot_;
    std::weak_ptr<engine::Component> routineHost_;
    CameraProvider cameraProvider_;
    OpenListener openListener_;
    std::vector<std::string> requiredScreens_;
    RequiredScreenFailure onRequiredFailure_;
    std::uint64_t openVersion_ = 1;
};

}  // namespace app
