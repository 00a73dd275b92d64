/*
 * Fills one soldier cell and keeps its selection mark in step with the troop store. OnStart looks
 * up the widgets, ShowInfo binds a soldier to them, and both the tap handler and the select-change
 * handler work from the curSoldierInfo that ShowInfo stored. A tap writes that record into
 * TroopInstance and publishes Troop_Soldier_Select_Change; the subscribed cell then compares the
 * store's choice with its own soldier. OnHide undoes the listener and the subscription, and
 * OnDestroy runs it too.
 */
#include "features/troops/SoldierItem.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {
using ::ui::UIFind;
using heroes::TroopInstance;
using Action = core::MyEventAction<>;
using platform::TextForm;
}  // namespace

void SoldierItem::OnStart() {
    auto root = transform();
    mSoldierImg = UIFind::Get<engine::Image>(root, "mSoldierImg");
    mName = UIFind::Get<engine::Text>(root, "mName");
    mSoldierLevel = UIFind::Get<engine::Text>(root, "SoldierLevel/mSoldierLevel");
    mSolldierNum = UIFind::Get<engine::Text>(root, "mSolldierNum");
    mReadyUpgrade = UIFind::Get<engine::Text>(root, "mReadyUpgrade");
    mPowerNumber = UIFind::Get<engine::Text>(root, "Power/mPowerNumber");
    mSoldierButton = UIFind::Get<engine::Button>(root, "mSoldierButton");
    mSelected = UIFind::Get<engine::Image>(root, "BG/mSelected");
    mUnSelected = UIFind::Get<engine::Image>(root, "BG/mUnSelected");
}

void SoldierItem::ShowInfo(const TroopInstance::SoldierPtr& soldier) {
    // ShowInfo may run again on the same cell, so earlier listeners go first; otherwise one tap
    // would run the handler several times. The lambda holds the cell weakly because the button
    // belongs to the cell, and a strong capture would make a cycle.
    if (mSoldierButton) {
        mSoldierButton->onClick.RemoveAllListeners();
        std::weak_ptr<SoldierItem> weak = std::static_pointer_cast<SoldierItem>(shared_from_this());
        mSoldierButton->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mSoldierButton();
        }, GetLifeToken());
    }
    core::EventManager::Instance().Subscribe(
        core::Troop_Soldier_Select_Change,
        Action::Bind<&SoldierItem::TroopSoldierSelectChange>(std::static_pointer_cast<SoldierItem>(shared_from_this())));
    // Stored before the null check, so binding null also clears the old soldier: taps and
    // selection changes then return early, while texts and picture stay as they were.
    curSoldierInfo = soldier;
    if (!soldier) return;
    auto& tables = app::TableManager::Instance();
    // The row can be missing for an unknown config id. Name and picture then get an empty string
    // and the level reads 0, while count and power still come from the record.
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(soldier->soldiercfgid());
    if (mName) mName->SetText(row ? tables.GetLocalString(row->name()) : std::string());
    if (mReadyUpgrade) {
        // SetActive is called for both outcomes, so a cell bound again to a soldier with no
        // upgrade loses the notice of the one before.
        mReadyUpgrade->gameObject()->SetActive(soldier->upgradecount() >= 1);
        if (soldier->upgradecount() >= 1) mReadyUpgrade->SetText(tables.GetLocalString("ui_troop_soldier_info_03"));
    }
    if (mSolldierNum) {
        const std::string count = TextForm::Format(soldier->count());
        const std::string label = tables.GetLocalString("ui_troop_soldier_info_01");
        // With 120 soldiers and 0 injured the text is the label and 120; with 30 injured, a
        // coloured bracket holding the second label and 30 follows.
        if (soldier->injuredcount() < 1) {
            mSolldierNum->SetText(app::CompositeFormat::Format("{0}{1} ", {std::string_view(label), std::string_view(count)}));
        } else {
            const std::string injured = TextForm::Format(soldier->injuredcount());
            const std::string injuredLabel = tables.GetLocalString("ui_troop_soldier_info_02");
            mSolldierNum->SetText(app::CompositeFormat::Format(
                "{0}{1} (<color=#FCB559>{2}{3}</color>)",
                {std::string_view(label), std::string_view(count), std::string_view(injuredLabel), std::string_view(injured)}));
        }
    }
    if (mPowerNumber) mPowerNumber->SetText(TextForm::Format(soldier->totalpower()));
    if (mSoldierImg) mSoldierImg->SetSprite(row ? row->card() : std::string());
    if (mSoldierLevel) {
        const std::string level = TextForm::Format(row ? row->level() : 0);
        mSoldierLevel->SetText(app::CompositeFormat::Format(tables.GetLocalString("ui_level_txt_01"), {std::string_view(level)}));
    }
}

void SoldierItem::TroopSoldierSelectChange() {
    if (!curSoldierInfo || !mSelected) return;
    const auto& selected = TroopInstance::Instance().curSelectSoldierInfo;
    // Compares config ids, not pointers, so another record of the same soldier type still counts
    // as selected. With nothing selected the mark is turned off.
    mSelected->gameObject()->SetActive(selected && selected->soldiercfgid() == curSoldierInfo->soldiercfgid());
}

void SoldierItem::OnButtonClick_mSoldierButton() {
    if (!curSoldierInfo) return;
    // The store is written before the event goes out, because TroopSoldierSelectChange reads the
    // selection from there and would otherwise see the previous one.
    TroopInstance::Instance().curSelectSoldierInfo = curSoldierInfo;
    // Holds the cell until Publish returns, in case a subscriber drops the last other reference to
    // it.
    auto keep = shared_from_this();
    core::EventManager::Instance().Publish(core::Troop_Soldier_Select_Change);
}

void SoldierItem::OnHide() {
    if (mSoldierButton) mSoldierButton->onClick.RemoveAllListeners();
    // Binds the same method and object as ShowInfo did, so that the action names the same
    // subscription.
    core::EventManager::Instance().Unsubscribe(
        core::Troop_Soldier_Select_Change,
        Action::Bind<&SoldierItem::TroopSoldierSelectChange>(std::static_pointer_cast<SoldierItem>(shared_from_this())));
}

}  // namespace features::troops
