/*
 * Draws one cell of the soldier grid from the record the store holds for the id it is shown with.
 * OnShow looks the record up, finds the child widgets again, fills them and starts the looping
 * tweens. The choice itself lives in TroopInstance, not in the cell: a tap writes it there and
 * publishes an event, and each subscribed cell answers by comparing the stored id with its own.
 * OnHide takes the tap listener and the subscription away again.
 */
#include "features/troops/TroopSoldierNode.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/StringInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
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
using engine::TweenEngine;
using heroes::TroopInstance;
using Action = core::MyEventAction<>;
using platform::TextForm;

// Switches the label's whole object on or off; a label that was not found is skipped, so callers
// need no check.
void Show(const std::shared_ptr<engine::Text>& t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
}  // namespace

// Runs again from each OnShow, so it may only look things up and set fixed values; anything that
// adds up per call does not belong here.
void TroopSoldierNode::OnStart() {
    auto root = transform();
    mItem = UIFind::Get<engine::Button>(root, "mItem");
    mSelectImg = UIFind::Get<engine::Image>(root, "mItem/mSelectImg");
    mIcon = UIFind::Get<engine::Image>(root, "mItem/mIcon_e6de294217e248f284e9b82d8c29af08");
    mSoldierClassIcon = UIFind::Get<engine::Image>(root, "mItem/mSoldierClassIcon_d9a677e08a584c41817cdc5ad79c2020");
    mBG = UIFind::Get<engine::Image>(root, "mItem/mBG");
    mLevel = UIFind::Get<engine::Text>(root, "mItem/mLevel");
    mMemberText = UIFind::Get<engine::Text>(root, "mItem/Normal/ButtomRoot/mMemberText");
    mUpgradeText = UIFind::Get<engine::Text>(root, kUpgradeText);
    mHealthText = UIFind::Get<engine::Text>(root, "mItem/Normal/ButtomRoot/mHealthText");
    mGradeIcon = UIFind::Get<engine::Image>(root, "mItem/mGradeIcon");
    mItemStar = UIFind::Object(UIFind::Node(root, "mItem/mItemStar"));
    root->SetLocalScale(engine::Vector3(1, 1, 1));
}

void TroopSoldierNode::OnShow(const core::BoxedValue& data) {
    const std::int64_t id = data.IsInteger() ? data.ToLong() : 0;
    auto& store = TroopInstance::Instance();
    // The map is keyed by 32-bit ids, so the range is checked before the cast. Without it
    // 4294967297 would be cut to 1 and show another kind's record.
    auto found = id >= INT32_MIN && id <= INT32_MAX ? store.DicTroopSoldier.find(static_cast<std::int32_t>(id)) : store.DicTroopSoldier.end();
    Info = found == store.DicTroopSoldier.end() ? nullptr : found->second;
    OnStart();
    if (mItem) {
        // A recycled cell still carries the listener of its last show; clearing first keeps one
        // tap from running the handler twice.
        mItem->onClick.RemoveAllListeners();
        // The button belongs to this cell, so a strong pointer in its listener would form a cycle
        // and keep both alive.
        std::weak_ptr<TroopSoldierNode> weak = std::static_pointer_cast<TroopSoldierNode>(shared_from_this());
        mItem->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItem();
        }, GetLifeToken());
    }
    // A kind that left the store's map has nothing to show.
    if (!Info) {
        gameObject()->SetActive(false);
        return;
    }
    const std::int32_t cfgId = Info->soldiercfgid();
    if (mIcon) mIcon->SetSprite(store.GetIcon(cfgId));
    if (mSoldierClassIcon) mSoldierClassIcon->SetSprite(store.GetTypeIcon(cfgId));
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(cfgId);
    // A kind without a table row still gets a frame, the one for colour 0.
    if (mBG) mBG->SetSprite(features::ItemInstance::GetItemBG(row ? row->color() : 0, 3));
    if (mMemberText) mMemberText->SetText(TextForm::Format(Info->count()));
    if (mHealthText) mHealthText->SetText(TextForm::Format(Info->injuredcount()));
    if (mUpgradeText) mUpgradeText->SetText(TextForm::Format(Info->upgradecount()));
    // All three labels go off first, because the cell may still show the state of the kind it held
    // before.
    Show(mMemberText, false);
    Show(mUpgradeText, false);
    Show(mHealthText, false);
    // Count and upgrade count exclude each other: with 40 held and 0 to upgrade the 40 shows, with
    // 3 to upgrade only the 3 does.
    Show(Info->upgradecount() < 1 ? mMemberText : mUpgradeText, true);
    if (Info->injuredcount() > 0) Show(mHealthText, true);
    if (mItemStar) mItemStar->SetActive(false);
    if (mGradeIcon) mGradeIcon->gameObject()->SetActive(false);
    if (mLevel) {
        // The name and the level label read as two words ("Militia Lv.I"), not one.
        mLevel->SetText((row ? app::TableManager::Instance().GetLocalString(row->name()) : std::string()) + " " +
                        app::StringInstance::Instance().NumToRoman(row ? row->level() : 0));
    }
    core::EventManager::Instance().Subscribe(
        core::TroopSoldierChoose, Action::Bind<&TroopSoldierNode::TroopSoldierChoose>(std::static_pointer_cast<TroopSoldierNode>(shared_from_this())));
    // A cell is shown again on every scroll step: its two loops start over instead of piling up.
    auto& tweens = TweenEngine::Instance();
    if (mSelectImg) {
        tweens.Kill(*mSelectImg);
        TweenEngine::Fade(mSelectImg, 0.5f, 0.5f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
    if (auto icon = UIFind::Node(transform(), std::string(kUpgradeText) + "/UpgradeIcon")) {
        tweens.Kill(*icon);
        TweenEngine::Scale(icon, 1.05f, 0.25f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
    // The event only tells of later changes, so the mark is set once by hand for the choice that
    // already stands.
    TroopSoldierChoose();
}

void TroopSoldierNode::TroopSoldierChoose() {
    if (!Info || !mSelectImg) return;
    mSelectImg->gameObject()->SetActive(TroopInstance::Instance().TroopSoldierChoose == Info->soldiercfgid());
}

// Stores the choice before publishing, since the handlers read it from the store. Tapping the kind
// already chosen publishes nothing.
void TroopSoldierNode::OnButtonClick_mItem() {
    if (!Info) return;
    auto& store = TroopInstance::Instance();
    if (store.TroopSoldierChoose == Info->soldiercfgid()) return;
    store.TroopSoldierChoose = Info->soldiercfgid();
    // A handler may drop the last outside reference to this cell; this one holds it until the call
    // returns.
    auto keep = shared_from_this();
    core::EventManager::Instance().Publish(core::TroopSoldierChoose);
}

void TroopSoldierNode::OnHide() {
    if (mItem) mItem->onClick.RemoveAllListeners();
    core::EventManager::Instance().Unsubscribe(
        core::TroopSoldierChoose, Action::Bind<&TroopSoldierNode::TroopSoldierChoose>(std::static_pointer_cast<TroopSoldierNode>(shared_from_this())));
}

}  // namespace features::troops
