/*
 * Fills one list entry from a pick-up id, sends the take request on a click and reacts when a
 * pick-up is reported taken. OnShow resolves the id to the world object, copies the display values
 * and renews both the click listener and the event subscription. A click only sends the request
 * and changes the text; the reward tip and the hiding wait for the event, which OnTaken matches by
 * id.
 */
#include "world/screens/MapRandomRewardListNode.h"

#include <charconv>
#include <string>

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIClassRegistry.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/items/HUDRewardTips.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "ui/UIFind.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/WorldObjects.h"
#include "world/screens/MapRandomRewardInstance.h"

namespace world {

namespace {
using ui::UIFind;
// The comma expression runs the registration while the program's statics are initialised, and
// gives the constant its value of true.
const bool kRegistered =
    (app::RegisterUIClassAndComponent<MapRandomRewardListNode>("MapRandomRewardListNode"), true);

void Show(const std::shared_ptr<engine::Transform>& node, bool on) {
    if (auto go = UIFind::Object(node)) go->SetActive(on);
}
}  // namespace

void MapRandomRewardListNode::OnStart() {
    auto root = transform();
    mButton = UIFind::Get<engine::Button>(root, "mButton");
    mName = UIFind::Get<engine::Text>(root, "mButton/mName");
    mDes1 = UIFind::Get<engine::Text>(root, "mButton/mDes1");
    mIcon = UIFind::Get<engine::Image>(root, "mButton/Icon/Mask/mIcon");
    mBG = UIFind::Get<engine::Image>(root, "mButton/Icon/Mask/mBG");
    mNumber = UIFind::Get<engine::Text>(root, "mButton/Icon/mNumber");
    mLevelBG = UIFind::Node(root, "mButton/Icon/mLevelBG");
    mLevel = UIFind::Get<engine::Text>(root, "mButton/Icon/mLevelBG/mLevel");
    mItemStar = UIFind::Node(root, "mButton/Icon/mItemStar");
    for (int i = 0; i < 6; ++i) mStar[i] = UIFind::Node(root, "mButton/Icon/mItemStar/mStar" + std::to_string(i + 1));
}

void MapRandomRewardListNode::OnShow(const core::BoxedValue& data) {
    // Bound again on each showing, so the fields below are set even if OnStart has not run yet on
    // a fresh copy.
    OnStart();
    // The listener holds the entry weakly: a strong pointer would let the button's listener keep
    // its own entry alive.
    std::weak_ptr<MapRandomRewardListNode> weak = std::static_pointer_cast<MapRandomRewardListNode>(shared_from_this());
    if (mButton) {
        mButton->onClick.RemoveAllListeners();
        mButton->onClick.AddListener([weak] {
            if (auto self = weak.lock(); engine::Alive(self)) self->OnButtonClick_mButton();
        });
    }
    transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    const std::string text = data.ToString();
    std::int64_t id = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), id);
    // Reading stops at the first character that is not a digit, so "12x" gives 12. Empty text,
    // text without a leading number or a value beyond 64 bits gives an error and leaves the entry
    // without a pick-up.
    pit = parsed.ec == std::errc() ? WorldObjects::Find<PickUpItem>(id) : nullptr;
    // A copy is needed because the next entry's fill overwrites the shared record, while OnTaken
    // still needs these values later. Without a pick-up the entry shows whatever values it already
    // held.
    if (pit) values = MapRandomRewardInstance::Instance().GetShowData(*pit);
    if (mIcon) mIcon->SetSprite(values.Icon);
    if (mBG) mBG->SetSprite(features::ItemInstance::GetItemBG(values.Quality, 1));
    if (mName) mName->SetText(values.Name);
    if (mDes1) mDes1->SetText(values.Des);
    Show(mLevelBG, false);
    Show(mItemStar, false);
    if (mNumber) {
        if (auto go = UIFind::Object(mNumber->transform())) go->SetActive(true);
        mNumber->SetText(std::to_string(values.Cost));
    }
    auto& bus = core::EventManager::Instance();
    const auto action = core::MyEventAction<std::int64_t>::Bind<&MapRandomRewardListNode::OnTaken>(
        std::static_pointer_cast<MapRandomRewardListNode>(shared_from_this()));
    bus.Unsubscribe(core::GetMapRandomRewarid, action);  // filled again: one subscription
    bus.Subscribe(core::GetMapRandomRewarid, action);
}

void MapRandomRewardListNode::OnHide() {
    if (mButton) mButton->onClick.RemoveAllListeners();
}

void MapRandomRewardListNode::OnButtonClick_mButton() {
    if (!pit) return;  // filled with an id that named no pick-up
    auto req = std::make_shared<msg::map::PickupItemReq>();
    req->set_pickupitemspriteid(pit->id);
    app::MessageSender::Send(msg::MsgCode::Msg_Map_PickupItemReq, req);
    // With the listener gone a second click sends nothing; the next OnShow adds it again.
    if (mButton) mButton->onClick.RemoveAllListeners();
    if (mDes1) mDes1->SetText(app::TableManager::Instance().GetLocalString("ui_map_reward_txt_picking"));
}

void MapRandomRewardListNode::OnTaken(std::int64_t id) {
    // The event carries just an id and reaches each subscribed entry, so an entry ignores the ids
    // of others. The shared pointer keeps the pick-up's id readable even after the world has
    // dropped the object.
    if (!pit || id != pit->id) return;
    auto tips = std::make_shared<features::HUDRewardTips>();
    tips->resFormType = features::GetResFormType::MapReward;
    // The tip gets its own record, so a later refill of this entry does not change a tip still on
    // display.
    tips->rewards.push_back(std::make_shared<features::CommonRewardData>(values));
    core::EventManager::Instance().Publish<std::shared_ptr<features::HUDRewardTips>>(core::HUDRewardTips, tips);
    if (engine::Alive(gameObject())) gameObject()->SetActive(false);
}

}  // namespace world
