/*
 * Finds the dialog's parts by path once, fills them from the soldier record passed to each show,
 * and turns button presses into a count and a request. OnStart has to run first, because OnShow
 * and OnHide work on the parts it stores. OnShow then sets Info, MaxCount and NowCount, the state
 * the button handlers share. Listeners last from show to hide.
 */
#include "features/troops/UITroopsSoldierUpgrade.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "features/items/ItemInstance.h"
#include "features/troops/SoldierRecord.h"
#include "features/troops/TroopClicks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace features::troops {
namespace {
using ::ui::UIFind;
using platform::TextForm;
}  // namespace

void UITroopsSoldierUpgrade::OnStart() {
    auto root = transform();
    auto btn = [&](const char* p) { return UIFind::Get<engine::Button>(root, p); };
    auto img = [&](const char* p) { return UIFind::Get<engine::Image>(root, p); };
    mUpgradeText = UIFind::Get<engine::Text>(root, "Root/mUpgradeBtn/mUpgradeText");
    mUpgradeBtn = btn("Root/mUpgradeBtn");
    mCancelBtn = btn("Root/mCancelBtn");
    mInputText = UIFind::Get<engine::Text>(root, "Root/ChooseItemNum/InputField/TextArea/mInputText");
    mMaxBtn = btn("Root/ChooseItemNum/mMaxBtn");
    mPlusBtn = btn("Root/ChooseItemNum/mPlusBtn");
    mReduceBtn = btn("Root/ChooseItemNum/mReduceBtn");
    mMinBtn = btn("Root/ChooseItemNum/mMinBtn");
    mItemStar = UIFind::Get<app::UIComponent>(root, "Root/mItem/mItemStar");
    mSoldierName = UIFind::Get<engine::Text>(root, "Root/mItem/mSoldierName");
    mSoldierLevel = UIFind::Get<engine::Text>(root, "Root/mItem/mSoldierLevel");
    mSoldierClassIcon = img("Root/mItem/mSoldierClassIcon");
    mGradeIcon = img("Root/mItem/mGradeIcon");
    mIcon = img("Root/mItem/mIcon");
    mBG = img("Root/mItem/mBG");
    mItem = btn("Root/mItem");
    mCloseBtn = btn("Root/Title/mCloseBtn");
    if (const auto& start = ::ui::UIKitHooks::Current().openUIStart) start(root);
}

// Buttons are bound before the data is examined, so cancel and close are already wired when the
// show data is unusable and the method returns early.
void UITroopsSoldierUpgrade::OnShow(const core::BoxedValue& data) {
    auto root = transform();
    mItemStar = UIFind::Get<app::UIComponent>(root, "Root/mItem/mItemStar");
    using Handler = void (UITroopsSoldierUpgrade::*)();
    const std::pair<std::shared_ptr<engine::Button>, Handler> buttons[] = {
        {mUpgradeBtn, &UITroopsSoldierUpgrade::OnButtonClick_mUpgradeBtn}, {mCancelBtn, &UITroopsSoldierUpgrade::OnButtonClick_mCancelBtn},
        {mMaxBtn, &UITroopsSoldierUpgrade::OnButtonClick_mMaxBtn},         {mPlusBtn, &UITroopsSoldierUpgrade::OnButtonClick_mPlusBtn},
        {mReduceBtn, &UITroopsSoldierUpgrade::OnButtonClick_mReduceBtn},   {mMinBtn, &UITroopsSoldierUpgrade::OnButtonClick_mMinBtn},
        {mItem, &UITroopsSoldierUpgrade::OnButtonClick_mItem},             {mCloseBtn, &UITroopsSoldierUpgrade::OnButtonClick_mCloseBtn}};
    BindClicks(*this, buttons);
    if (const auto& show = ::ui::UIKitHooks::Current().openUIShow) show(root);
    // Show data that is no object, or an object of another type, ends as a null Info, which also
    // makes the upgrade button do nothing.
    auto record = data.IsObject() ? std::dynamic_pointer_cast<SoldierRecord>(data.GetObject()) : nullptr;
    Info = record ? record->soldier : nullptr;
    if (!Info) {
        engine::Debug::LogWarning("soldier upgrade shown without a soldier record");
        return;
    }
    auto& store = heroes::TroopInstance::Instance();
    const std::int32_t cfgId = Info->soldiercfgid();
    if (mIcon) mIcon->SetSprite(store.GetIcon(cfgId));
    if (mSoldierClassIcon) mSoldierClassIcon->SetSprite(store.GetTypeIcon(cfgId));
    // The row may be null. The uses below then fall back to color 0, level 0 and an empty name.
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(cfgId);
    if (mBG) mBG->SetSprite(features::ItemInstance::GetItemBG(row ? row->color() : 0, 3));
    if (mUpgradeText) mUpgradeText->SetText(TextForm::Format(Info->upgradecount()));
    if (mGradeIcon) {
        auto t = mGradeIcon->transform();
        // The bobbing loops forever (-1), so one left from an earlier show has to be killed before
        // the next starts, or two would move the same icon. From y = 20 the icon goes down to 15
        // and back, 0.35 seconds each way.
        engine::TweenEngine::Instance().Kill(*t);
        engine::TweenEngine::LocalMoveY(t, t->localPosition().y - 5.0f, 0.35f)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
    if (mItemStar) mItemStar->OnShow(core::BoxedValue::From<std::int32_t>(row ? row->color() : 0));
    if (mSoldierLevel) mSoldierLevel->SetText("Lv." + TextForm::Format(row ? row->level() : 0));
    if (mSoldierName) mSoldierName->SetText(row ? app::TableManager::Instance().GetLocalString(row->name()) : std::string());
    // The limit comes from the store's entry for this kind, not from the record shown. A missing
    // or null entry gives 0. The count opens at the limit.
    auto held = store.DicTroopSoldier.find(cfgId);
    MaxCount = held != store.DicTroopSoldier.end() && held->second ? held->second->upgradecount() : 0;
    SetCount(MaxCount);
}

// Keeps the number and its text in step, and does no clamping: callers pass a value already
// limited. With MaxCount 5, plus takes 4 to 5 and leaves 5 alone; reduce takes 2 to 1 and leaves 1
// alone.
void UITroopsSoldierUpgrade::SetCount(std::int32_t n) {
    NowCount = n;
    if (mInputText) mInputText->SetText(TextForm::Format(NowCount));
}

// Sends NowCount as it stands, and neither closes the dialog nor changes the count. The troop id
// is read at the press, not at show time.
void UITroopsSoldierUpgrade::OnButtonClick_mUpgradeBtn() {
    if (!Info) return;
    const auto& troop = app::GameInstance::Instance().OwnPlayerTroopData();
    if (!troop) {
        engine::Debug::LogWarning("no own troop on the map: the soldier upgrade is not sent");
        return;
    }
    auto req = std::make_shared<msg::troop::SoldierLevelUpReq>();
    req->set_troopid(troop->id);
    req->set_cfgid(Info->soldiercfgid());
    req->set_count(NowCount);
    app::MessageSender::Send(msg::MsgCode::Msg_Troop_SoldierLevelUpReq, req);
}

// Runs on hide and again on destroy, so it must bear repeating. It clears every listener on these
// buttons, including any added from elsewhere.
void UITroopsSoldierUpgrade::OnHide() {
    for (const auto& b : {mUpgradeBtn, mCancelBtn, mMaxBtn, mPlusBtn, mReduceBtn, mMinBtn, mItem, mCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

void UITroopsSoldierUpgrade::Close() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::troops
