#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/UIComponent.h"
#include "ui/GMCommand.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace ui {

class GM_CMD_ScrollView;
class GM_Group_ScrollView;

// The GM console "UIGM": lists the server's command groups and the commands of the chosen group,
// offers up to four parameter slots, previews the command line and sends it as GmReq. With no
// catalogue (or an empty one) it shows empty lists and Send stays off. Main thread only.
class UIGM : public app::UIComponent {
public:
    static constexpr const char* kName = "UIGM";

    UIGM() = default;
    UIGM(const UIGM&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowGroups();

    void OnButtonClick_mSendBtn();
    void OnButtonClick_mCloseBtn();
    void OnButtonClick_mGroupButton();
    void OnButtonClick_mCMDButton();
    void OnButtonClick_mBtnCreateHandUI();
    void OnButtonClick_mBtnCloseHandUI();
    void OnButtonClick_mBtnCloseGuide();
    void OnButtonClick_mBtnDisconnect();
    void OnParame1Change(const std::string& text);
    void OnParame2Change(const std::string& text);
    void OnParame3Change(const std::string& text);
    void OnParame4Change(const std::string& text);
    void OnCommandSelect(std::int32_t index);
    void OnGroupSelect(std::int32_t index);

    // The command being composed; none without a catalogue.
    std::optional<GMCommand> curCommand;
    std::string param1, param2, param3, param4;

    // Shared by every console.
    static std::optional<std::string>& GMCurrGroup();
    static std::shared_ptr<std::vector<std::string>>& GMGroupList();
    static std::int32_t& showListType();
    // The current group's commands; none when the group is unknown or there is no catalogue.
    static const std::vector<GMCommand>* CurrentGroupCommands();

    std::shared_ptr<GM_Group_ScrollView> mGM_Group_ScrollView;
    std::shared_ptr<GM_CMD_ScrollView> mGM_CMD_ScrollView;
    std::shared_ptr<engine::Button> mGroupButton, mCMDButton, mSendBtn, mCloseBtn;
    std::shared_ptr<engine::Button> mBtnCreateHandUI, mBtnCloseHandUI, mBtnCloseGuide, mBtnDisconnect;
    std::shared_ptr<engine::InputField> mParameter[4];
    std::shared_ptr<engine::Text> mParameterTitle[4];
    std::shared_ptr<engine::Text> mPlaceholder[4];
    std::shared_ptr<engine::Text> mCmdText;
    std::shared_ptr<engine::InputField> mHandX, mHandY;

protected:
    void OnDestroy() override;

private:
    std::string Line(int upTo) const;
    void SetParam(int slot, const std::string& text);
    void FindLists();
};

}  // namespace ui
