#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector2.h"
#include "tables/Table.h"
#include "tables/task/Choice.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Dialog_type.pb.h"
#include "tables/task/Npc_task.pb.h"

namespace app {
class WorldTroop;
}
namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace features::tasks {

// The conversation screen: the lines of one Dialog group one after the other, each uncovered by a
// left-to-right sweep over up to four text lines, with the speaker's portrait and name, and at the
// group's end the choices of its last line, filtered by the player's delegation tasks.
//
// NPC mode (OnShow with the NPC's world troop) hides the main HUD and the map widgets, formats the
// lines with dialogue parameters and listens to the three delegation-task events; guide mode
// (OnShow_Less) plays a group and runs its completion action when the group ends on a line without
// choices. The screen always closes itself by its class name; "close and finish" also sends
// FinishNpcDialogReq. A group without a line of Order 1, or a missing row that a line or choice
// names (Dialog, Choice, a line's Npc) or the NPC's task row, closes and finishes (guide mode runs
// its completion first); an NPC troop without its Npc or Hero row shows its own name, no portrait.
//
// Main thread only. Its tweens and routines are tied to its own elements and end with it; OnHide
// (also run by the destroy) drops the button bindings and the subscriptions and gives the HUD and
// the widgets back.
class UIGuide_Dialogue : public app::UIComponent {
public:
    static constexpr const char* kName = "UIGuide_Dialogue";
    static constexpr float kStartValue = 1100.0f;
    static constexpr float kEndValue = -200.0f;
    static constexpr float kClipLeft = -378.0f;
    static constexpr float kWidgetScale = 0.005f;

    UIGuide_Dialogue() = default;
    UIGuide_Dialogue(const UIGuide_Dialogue&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnShow_Less(std::int32_t group_id, std::function<void()> callback);

    // The first row, in table order, of that group and order; none when there is none.
    const ExcelToProtobuf::Dialog* GetDialogByGroup(std::int32_t group, std::int32_t index) const;
    void ShowDialogue();
    void ShowDialogueAll(const std::string& desc);
    void ShowName();
    void ShowDescFinish();
    void OnButtonClick_mButton();
    void OnButtonClick_mBtn() {}
    void ShowChoiseList(const std::vector<std::int32_t>& list);
    void BtnClick_Choise(const std::shared_ptr<engine::GameObject>& ga);
    void SendFinishNpcDialog();

    void ReceiveDelegationTask();
    void TraceDelegationTask();
    void FinishDelegationTask();

    // Reveal value v(k) and target t(k) of text line k (1 to 4), as its carrier holds them.
    float RevealValue(std::int32_t k) const;
    float RevealTarget(std::int32_t k) const;
    // The clipping rectangle's corner offsets from its anchors (lower left, upper right).
    static engine::Vector2 OffsetMin(const engine::RectTransform& r);
    static engine::Vector2 OffsetMax(const engine::RectTransform& r);

    std::shared_ptr<engine::Text> mBtnText;
    std::shared_ptr<engine::Button> mBtn;
    std::shared_ptr<engine::RectTransform> mChooseNode;
    std::shared_ptr<engine::RectTransform> mChooseList;
    std::shared_ptr<engine::Image> mChoose;
    std::array<std::shared_ptr<engine::Image>, 4> mLine;
    std::array<std::shared_ptr<engine::Text>, 4> mTextLine;
    std::array<std::shared_ptr<engine::RectTransform>, 4> mGa;
    std::shared_ptr<engine::Image> mArrow;
    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::Image> mButton_1;
    std::shared_ptr<engine::Image> mTalk;
    std::shared_ptr<engine::Text> mName;
    std::shared_ptr<engine::Image> mNameBG;
    std::shared_ptr<engine::Image> mRoleImg1;
    std::shared_ptr<engine::Image> mRoleImg2;
    std::shared_ptr<engine::Button> mButton;

    std::int64_t SpriteID = 0;
    std::shared_ptr<app::WorldTroop> OtherPlayerTroopData;
    std::int32_t TaskID = 0;
    tables::Table<ExcelToProtobuf::Table_Dialog> table_dialog;
    tables::Table<ExcelToProtobuf::Table_Dialog_type> table_dialog_type;
    tables::Table<ExcelToProtobuf::Table_Choice> table_choice;
    tables::Table<ExcelToProtobuf::Table_Npc_task> table_npc_task;
    // Points into table_dialog, which the screen holds.
    const ExcelToProtobuf::Dialog* NowDialog = nullptr;
    std::function<void()> CallBackLess;
    std::int32_t DescLineCount = 1;
    bool IsShowDescFinish = false;
    std::shared_ptr<engine::RectTransform> TargetGaLine;
    std::vector<std::shared_ptr<engine::GameObject>> ListChoise;
    std::int32_t PlayerChoiseID = 0;
    bool TaskIsRuning = false;
    bool TaskIsFinsh = false;

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<UIGuide_Dialogue> Self();
    void Wire();
    void TakeTables();
    // The choice ids of the current line that the filter lets through; none when a Choice row is missing.
    std::optional<std::vector<std::int32_t>> FilterChoices() const;
    bool Listed(const ExcelToProtobuf::Choice& row) const;
    void ShowGroup(std::int32_t group);
    void Measure();
    void SetRightEdge(std::int32_t k);
    // The context objects of the dialogue parameters: the NPC's offer, its task row and the troop.
    std::vector<platform::ObjectPtr> ParamObjects() const;
    std::string Formatted(const std::string& key, const google::protobuf::RepeatedField<std::int32_t>& params) const;
    const ExcelToProtobuf::Npc_task* TaskRow() const;
    void CloseAndFinish();
    // A missing row: guide mode runs its completion, then the screen closes and finishes.
    void CloseForMissingRow();
    void Close();
    void Subscribe(bool on);

    std::shared_ptr<engine::Canvas> canvas_;
    bool measured_ = false;  // the first line of this opening has been measured
    bool subscribed_ = false;
    bool closed_ = false;
    // Counts the lines shown and the steps on, so that a tap learns whether finishing the reveal
    // already went on.
    std::uint64_t advances_ = 0;
};

}  // namespace features::tasks
