/*
 * Makes the UI classes available by name and connects the command catalogue to the console.
 * RegisterAll first runs the app layer's own registration, then enters each class through Both,
 * and last installs the hook that turns incoming command groups into GMCommand's table.
 */
#include "ui/UIKitRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "app/state/GameInstance.h"
#include "ui/CMD_ScrollView_Node.h"
#include "ui/GMCommand.h"
#include "ui/GM_CMD_ScrollView.h"
#include "ui/GM_Group_ScrollView.h"
#include "ui/RightTopBtns.h"
#include "ui/GridScrollView.h"
#include "ui/GridTemplateNode.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"
#include "ui/TabItemBtn.h"
#include "ui/TemplateNode.h"
#include "ui/TextNumberChange.h"
#include "ui/UIGM.h"
#include "ui/UIMain.h"
#include "ui/UIRename.h"
#include "ui/UISetting.h"
#include "ui/TipList.h"
#include "ui/TipNode.h"
#include "ui/TipScrollView.h"
#include "ui/UIGetTexture.h"
#include "ui/UILocalText.h"
#include "ui/UIMessagePop.h"
#include "ui/UISweepLight.h"
#include "ui/UITextFadeIn.h"
#include "ui/UITipRoot.h"
#include "ui/UIVague.h"

namespace ui {
namespace {

// Enters one class under the same name in the UI class registry and the engine's component
// registry, so the two cannot drift apart.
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
    Both<UIMain>("UIMain");
    Both<ScrollView>("ScrollView");
    Both<TemplateNode>("TemplateNode");
    Both<GridScrollView>("GridScrollView");
    Both<GridTemplateNode>("GridTemplateNode");
    Both<Panel>("Panel");
    Both<TabItemBtn>("TabItemBtn");
    Both<RightTopBtns>("RightTopBtns");
    // This key is the same text as UIGM::kName, which the console passes to CloseUI; change them
    // together.
    Both<UIGM>("UIGM");
    Both<CMD_ScrollView_Node>("CMD_ScrollView_Node");
    Both<GM_CMD_ScrollView>("GM_CMD_ScrollView");
    Both<GM_Group_ScrollView>("GM_Group_ScrollView");
    Both<UISetting>("UISetting");
    Both<UIRename>("UIRename");
    // Entered in the component registry alone, unlike the classes above.
    engine::ComponentRegistry::Instance().Register<UILocalText>("UILocalText");
    // The GM catalogue of the server's notice becomes the console's command table.
    app::GameInstance::Instance().hooks().gmCommands = [](app::GameInstance::GmCommandGroups groups) {
        // Flattens the groups into one list in which each command carries its group's name: two
        // commands in one group and one in another give three entries. A group without commands
        // adds none, so its name does not reach Rebuild.
        std::vector<GMCommand::Info> infos;
        for (const auto& [group, commands] : groups) {
            for (const auto& c : commands) infos.push_back({group, c.name, c.title, c.comment});
        }
        GMCommand::Rebuild(infos);
    };
}

}  // namespace ui
