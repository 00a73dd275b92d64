#pragma once

#include <string>

#include "app/ui/UIBindingBase.h"

namespace app {

class UIClassRegistry;

// The binding on the root of a screen template (and of parts with behaviour of their own): when
// the copy first becomes active it attaches the class named ClassName (or derived from the object's
// name), reusing a component of that class already on the object, calls its OnStart and removes
// itself. Nothing it meets escapes: a class that is unknown, not a UIComponent or fails in OnStart
// leaves the object as it is.
class UIPanelBinding : public UIBindingBase {
public:
    // The class to attach; empty: derived from the object's name.
    std::string ClassName;
    // Authoring data kept with the template; not read at run time.
    std::string csPath;
    bool Exportable = false;

    // The registry in which class names are looked up. The boot object hands it the game's own
    // registry; until then (and after a reset) it is that registry too. None makes every lookup fail.
    static UIClassRegistry* gameExecuteAssembly();
    static void SetGameExecuteAssembly(UIClassRegistry* registry);

    // The class name bound for an object name: a leading "m" goes, the first character is
    // upper-cased, a trailing "(Clone)" goes and spaces become "_" (mBagGridScrollView ->
    // BagGridScrollView, UIShop(Clone) -> UIShop, main -> Ain).
    static std::string GetClassName(const std::string& objectName);

    // Whether StartClass takes a component of the class already on the object.
    enum class Reuse { ExistingComponent, NewComponent };
    // Looks `className` up in gameExecuteAssembly, takes its component on `go` (the one already
    // there or a new one, as `reuse` says; one more attach when that yields nothing) and calls its
    // OnStart. Throws KeyNotFoundException for an unknown class and InvalidCastException for a
    // class that is not a UIComponent.
    static void StartClass(engine::GameObject& go, const std::string& className, Reuse reuse);

    void LoadFields(const nlohmann::json& fields) override;

protected:
    void RunBinding(engine::GameObject& go) override;
    bool SwallowsErrors() const override { return true; }
};

}  // namespace app
