#include "ui/UIKitRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "ui/TextNumberChange.h"
#include "ui/TipList.h"
#include "ui/TipNode.h"
#include "ui/TipScrollView.h"
#include "ui/UIGetTexture.h"
#include "ui/UIMessagePop.h"
#include "ui/UISweepLight.h"
#include "ui/UITextFadeIn.h"
#include "ui/UITipRoot.h"
#include "ui/UIVague.h"

namespace ui {
namespace {

template <class T>
void Both(const char* name) {
    app::UIClassRegistry::Instance().Register<T>(name);
    engine::ComponentRegistry::Instance().Register<T>(name);
}

}  // namespace

void UIKitRegistration::RegisterAll() {
    app::UIRegistration::RegisterAll();
    Both<UITipRoot>("UITipRoot");
    Both<UIMessagePop>("UIMessagePop");
    Both<TextNumberChange>("TextNumberChange");
    Both<UITextFadeIn>("UITextFadeIn");
    Both<UISweepLight>("UISweepLight");
    Both<UIVague>("UIVague");
    Both<UIGetTexture>("UIGetTexture");
    Both<TipScrollView>("TipScrollView");
    Both<TipNode>("TipNode");
    Both<TipList>("TipList");
}

}  // namespace ui
