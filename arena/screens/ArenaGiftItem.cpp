/*
 * Fills one list entry from an arena row and keeps its marks in step with the shared arena store.
 * ShowRow binds the buttons, subscribes to the redraw event and writes the row's rewards, name and
 * medal; ArenaRewardLevelShow then compares Index with the store and sets the marks. A click on
 * the entry writes the selection to the store and publishes it for the list to scroll to. The
 * claim button sends a request only while CanGeted is true, and OnHide takes the bindings and the
 * subscription back.
 */
#include "arena/screens/ArenaGiftItem.h"
#include "arena/battle/ArenaNames.h"

#include <algorithm>
#include <string>

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "arena/screens/ArenaScreenGuide.h"
#include "arena/screens/ArenaScreenParts.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/arena/ArenaInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/combat/ArenaRows.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace arena::screens {

namespace names = arena::names;
namespace {

using Action = core::MyEventAction<>;
using tables::ArenaRows;

// Looks in the store's list of arena config ids, so it takes the row's id and not its Order.
bool Claimed(std::int32_t id) {
    const auto& ids = features::ArenaInstance::Instance().arenaCfgIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void ArenaGiftItem::OnStart() {
    using ui::UIFind;
    auto node = UIFind::Node(transform(), "mArenaLevelItemNode");
    mArenaLevelItemNode = UIFind::Get<engine::Button>(node, "");
    mBtnGet = UIFind::Get<engine::Button>(node, "mBtnGet");
    mSelectedBG = UIFind::Node(node, "mSelectedBG");
    mCurrentLevelInfo = UIFind::Node(node, "mCurrentLevelInfo");
    mSelectedTitle1 = UIFind::Get<engine::Text>(node, "mCurrentLevelInfo/mSelectedTitle1");
    mArenaLevel = UIFind::Node(node, "mArenaLevel");
    mLevelName = UIFind::Get<engine::Text>(node, "mArenaLevel/mLevelName");
    mMedal = UIFind::Get<engine::Image>(node, "mArenaLevel/LevelMedal/mMedal");
    // Node names count from 1 and the array from 0: k = 2 reads GiftGroup/mGift2 and fills
    // mGift[1].
    for (int k = 1; k <= 2; ++k) {
        const std::string n = std::to_string(k);
        const std::string gift = "GiftGroup/mGift" + n;
        const std::string item = gift + "/RewardItem" + n;
        auto& g = mGift[static_cast<std::size_t>(k - 1)];
        g.root = UIFind::Node(node, gift);
        g.icon = UIFind::Get<engine::Image>(node, item + "/mIcon" + n);
        g.bg = UIFind::Get<engine::Image>(node, item + "/mBG" + n);
        g.name = UIFind::Get<engine::Text>(node, item + "/mName" + n);
        g.num = UIFind::Get<engine::Text>(node, item + "/NumBG" + n + "/mNum" + n);
        g.checkIcon = UIFind::Node(node, gift + "/mCheckIcon" + n);
        g.readyFx = UIFind::Node(node, item + "/item_ready_fx0" + n);
    }
}

// A default row has id 0, so this takes the placeholder path of ShowRow.
void ArenaGiftItem::OnShow(const core::BoxedValue&) { ShowRow(ExcelToProtobuf::Arena()); }

void ArenaGiftItem::ShowRow(const ExcelToProtobuf::Arena& row) {
    BindButton(*this, mBtnGet, &ArenaGiftItem::OnButtonClick_mBtnGet);
    BindButton(*this, mArenaLevelItemNode, &ArenaGiftItem::OnButtonClick_mArenaLevelItemNode);
    core::EventManager::Instance().Subscribe(
        core::ArenaRewardLevelShow,
        Action::Bind<&ArenaGiftItem::ArenaRewardLevelShow>(std::static_pointer_cast<ArenaGiftItem>(shared_from_this())));
    // The node may have shown a placeholder before, so its scale, selection mark and Index are
    // reset before the new row is read.
    SetScale(transform(), 1.0f);
    SetShown(mSelectedBG, false);
    Index = 0;
    _arena = row;
    auto go = gameObject();
    if (row.id() == 0) {
        // ArenaGiftScrollView reads the node name back as an Order and skips 0, so a placeholder
        // can never become the centre row. Scale 0 hides it while the node itself stays active in
        // the list.
        go->SetName("0");
        SetScale(transform(), 0.0f);
        return;
    }
    Index = row.order();
    // CentreOrder in ArenaGiftScrollView parses this name, so it must stay the plain decimal Order
    // with nothing added.
    go->SetName(std::to_string(row.order()));

    const int c = row.rankstar_reward_size();
    if (c == 0) SetShown(mGift[0].root, false);
    if (c >= 2) SetShown(mGift[0].root, true);
    SetShown(mGift[1].root, c >= 2);
    auto& tables = app::TableManager::Instance();
    const auto items = app::TableRows::TryGet<ExcelToProtobuf::Table_Item>();
    // The entry has two gift slots, so rewards after the second are not drawn.
    for (int k = 0; k < 2 && k < c; ++k) {
        const auto& reward = row.rankstar_reward(k);
        const ExcelToProtobuf::Item* item = items ? items.Find(reward.id()) : nullptr;
        if (item == nullptr) continue;
        const auto& g = mGift[static_cast<std::size_t>(k)];
        if (g.icon) g.icon->SetSprite(item->icon());
        if (g.bg) g.bg->SetSprite(features::ItemInstance::GetItemBG(item->color(), 1));
        if (g.name) g.name->SetText(tables.GetLocalString(item->name()));
        if (g.num) g.num->SetText(std::to_string(reward.count()));
    }
    if (mMedal) mMedal->SetSprite(row.level_icon());
    if (mLevelName) mLevelName->SetText(features::ArenaInstance::GetArenaName(row));
    // Runs last because the marks depend on Index and _arena, both set above.
    ArenaRewardLevelShow();
}

void ArenaGiftItem::ArenaRewardLevelShow() {
    auto& store = features::ArenaInstance::Instance();
    SetShown(mSelectedBG, false);
    SetShown(mCurrentLevelInfo, false);
    // A placeholder has Index 0 and can match a stored selection of 0, but its zero scale keeps
    // the mark out of sight.
    if (Index == store.ArenaRewardLevelShow) SetShown(mSelectedBG, true);
    const auto held = store.findCurrentArena();
    // A player with no current arena counts as holding Order 1, the same fallback that the list
    // uses to choose its first row.
    if (Index == (held ? held->order() : 1)) {
        SetShown(mCurrentLevelInfo, true);
        if (mSelectedTitle1) mSelectedTitle1->SetText(app::TableManager::Instance().GetLocalString(std::string(names::kLobbyRankHeld)));
    }
    const bool claimed = Claimed(_arena.id());
    for (const auto& g : mGift) SetShown(g.checkIcon, claimed);
    ShowGetReward();
}

void ArenaGiftItem::ShowGetReward() {
    // The answer is kept in CanGeted for the claim button, so a press acts on the state of the
    // last redraw.
    CanGeted = features::ArenaInstance::Instance().CheckRewardCanGet(Index);
    for (const auto& g : mGift) SetScale(g.readyFx, CanGeted ? 1.0f : 0.0f);
}

void ArenaGiftItem::OnButtonClick_mArenaLevelItemNode() {
    // The store is written before the event goes out, so subscribers already find the new
    // selection there.
    features::ArenaInstance::Instance().ArenaRewardLevelShow = Index;
    core::EventManager::Instance().Publish<std::int32_t>(core::ArenaRewardLevelShowClick, Index);
}

void ArenaGiftItem::receiveReward() {
    // The row's own Order: the selection may stand on another row.
    const std::int32_t order = Index;
    // Placeholders have Index 0 and end here without a table lookup.
    if (order < 1) return;
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    const ArenaRows::Row* row = table ? ArenaRows::WithOrder(table, order) : nullptr;
    // CanGeted may be older than the store's claimed list, so the claim is checked again just
    // before sending.
    if (row == nullptr || Claimed(row->id())) return;
    auto req = std::make_shared<msg::city::ArenaRewardGetReq>();
    req->set_arenacfgid(row->id());
    app::MessageSender::Send(msg::MsgCode::Msg_City_ArenaRewardGetReq, req);
}

void ArenaGiftItem::OnButtonClick_mBtnGet() {
    if (CanGeted) receiveReward();
    // The guide event and the dialogue step follow every press, also when there was nothing to
    // claim.
    core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
    ArenaScreenGuide::TalkStep();
}

void ArenaGiftItem::OnHide() {
    Unbind(mBtnGet);
    Unbind(mArenaLevelItemNode);
    core::EventManager::Instance().Unsubscribe(
        core::ArenaRewardLevelShow,
        Action::Bind<&ArenaGiftItem::ArenaRewardLevelShow>(std::static_pointer_cast<ArenaGiftItem>(shared_from_this())));
}

}  // namespace arena::screens
