/*
 * Holds one process-wide editor flag, false at first and after a reset, which the facades test
 * before they look up a provider.
 */
#include "sdk/framework/SDKPlatform.h"

#include "platform/runtime/StateRegistry.h"

namespace kmw {
namespace {

bool& Editor() {
    static bool* editor = [] {
        auto* e = new bool(false);
        platform::StateRegistry::Register("kmw.SDKPlatform", [] { Editor() = false; });
        return e;
    }();
    return *editor;
}

}  // namespace

bool SDKPlatform::IsEditor() { return Editor(); }
void SDKPlatform::SetEditor(bool inEditor) { Editor() = inEditor; }

}  // namespace kmw
