/*
 * Drives the map HUD's panel as a small state machine around one context button. A touch event
 * stores the touched object in GameInstance::curHitObjData and its id in curHitID, picks a
 * RightBtnType and moves the selection ring. A press then reads that stored state and sends the
 * matching request, or has the troop approach first. OnStart looks up nodes and subscribes the
 * lasting events, and must run before the first OnShow, which binds the hosted parts and the
 * callbacks that OnHide takes off again.
 */
#include "world/hud/OuterCity.h"

#include <string>

#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ui/BottomResource.h"
#include "features/items/ui/TopResource.h"
#include "features/items/ui/GetResTip.h"
#include "features/equipment/ui/EquipPop.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/GotoInstance.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "tables/system/Const.pb.h"
#include "ui/UIFind.h"
#include "ui/UITipRoot.h"
#include "world/hud/HUDGoto.h"
#include "world/hud/HudPart.h"
#include "world/hud/OuterCityBtnList.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"
#include "world/screens/MapRandomRewardPanel.h"
#include "world/screens/MonsterTip.h"
#include "world/screens/MonsterTips.h"
#include "world/screens/Stronghold.h"
#include "world/ui/UICityLife.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/CampJudgment.h"
#include "world/objects/PickUpItem.h"
#include "platform/engine/tween/TweenEngine.h"
#include "app/ui/UIManager.h"
#include "app/network/NetworkManager.h"
#include "tables/map/Target_priority.pb.h"

namespace world::hud {
namespace {

using Code = msg::MsgCode;
using Touch = core::MyEventAction<msg::enums::SpriteType, std::int64_t, std::int32_t>;
using Plain = core::MyEventAction<>;

// Compared with the type in a city's table row; a press on such a city ends in a tip instead of an
// attack.
constexpr std::int32_t kCapitalType = 5;
// Compared with monsterType; a monster with another value is not attacked when the stick is
// released.
constexpr std::int32_t kWalkingMonster = 2;
// A walking monster this close when the stick is released is fought at once.
constexpr float kStopFightDistance = 5.0f;

// Set in OnStart and held weakly, so the slot does not keep the panel alive.
std::weak_ptr<OuterCity>& Slot() {
    static std::weak_ptr<OuterCity> slot;
    return slot;
}

void Send(std::int32_t code, std::shared_ptr<const google::protobuf::Message> message) {
    app::MessageSender::Send(code, std::move(message));
}

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

// Takes the first row with the key; a table that is not loaded or a key that is not found gives 0.
// With 0 as the minimum level, the level tests of the press pass for levels of 0 and above.
std::int32_t ConstInt(std::string_view key) {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Const>();
    if (!table) return 0;
    for (const auto& row : table.Rows()) {
        if (row.key() == key) return platform::Numeric::TruncateToInt32(row.float_value());
    }
    return 0;
}

// Null when there is no own troop, when its scene object is gone or when it carries no movement
// part, so callers need one test for all three cases.
std::shared_ptr<CharacterMovement> OwnMovement() {
    auto own = WorldObjects::Own();
    if (!own || !engine::Alive(own->gameObject)) return nullptr;
    return own->gameObject->GetComponent<CharacterMovement>();
}

}  // namespace

// The three fight types share one icon. None falls to the empty name too, but SetNowRightBtnType
// returns before it asks for that one.
const char* RightBtnSprite(RightBtnType type) {
    switch (type) {
        case RightBtnType::PickUp: return "UI_HUD_Rocker_PickUp";
        case RightBtnType::Fight_Monster:
        case RightBtnType::Fight_Troop:
        case RightBtnType::Fight_Captive: return "UI_HUD_Rocker_Attack";
        case RightBtnType::Fight_City: return "UI_HUD_Rocker_AttackCity";
        case RightBtnType::Interact: return "UI_HUD_Rocker_EnterCity";
        case RightBtnType::Talk: return "UI_HUD_Rocker_Chat";
        case RightBtnType::Leave: return "UI_HUD_Btn_01";
        default: return "";
    }
}

// A pointer that locks may still refer to a destroyed object, so Alive has the last word.
std::shared_ptr<OuterCity> OuterCity::Instance() {
    auto p = Slot().lock();
    return engine::Alive(p) ? p : nullptr;
}

void OuterCity::OnStart() {
    Slot() = std::static_pointer_cast<OuterCity>(shared_from_this());
    using ui::UIFind;
    auto root = transform();
    mFightBtn = UIFind::Get<engine::Button>(root, "mRightBtn/mFightBtn");
    mFightText = UIFind::Get<engine::Text>(root, "mRightBtn/mFightBtn/mFightText");
    mFightBtnIcon = UIFind::Get<engine::Image>(root, "mRightBtn/mFightBtn/mFightBtnIcon");
    if (mFightText) mFightText->SetText(Local(""));
    FindActionParts();
    FindOtherParts();
    // Without the table the fill is skipped and the distances stay at their current values.
    if (const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Const>()) MapDistances::Current().FillFromConst(table);
    auto me = std::static_pointer_cast<OuterCity>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // These three subscriptions are not removed in OnHide, unlike the touch and pick-up callbacks
    // that OnShow makes.
    bus.Subscribe(core::Joystick_Move_Stop, Plain::Bind<&OuterCity::OnJoystickStop>(me));
    bus.Subscribe(core::HUD_EnterCity, Plain::Bind<&OuterCity::OnEnterCity>(me));
    bus.Subscribe(core::HUD_LeaveCity, Plain::Bind<&OuterCity::OnLeaveCity>(me));
    StartMiniMap();
    // Comes after the lookups because it fades the button icon found above.
    ClearAllInteractive();
}

void OuterCity::OnShow(const core::BoxedValue&) {
    // The screens that leave for another scene (the arena's result among them) cover it with the
    // clouds; the map opens them again as it shows its HUD.
    if (auto tips = ui::UITipRoot::instance()) tips->HideCloud();
    auto root = transform();
    // A later show gets the same parts back, since BindPart adds and starts a part only when its
    // node has none. A missing node leaves the pointer null, which is why the parts are tested
    // before use below.
    mOuterCityBtnList = BindPart<OuterCityBtnList>(root, "mOuterCityBtnList");
    mGotoRoot = BindPart<HUDGoto>(root, "HUDGoto");
    mTopResource = BindPart<features::itemsui::TopResource>(root, "mTopResource");
    mBottomResource = BindPart<features::itemsui::BottomResource>(root, "mBottomResource");
    // The markers' template needs its part before the container binds it.
    BindPart<MonsterTip>(root, "mMonsterTips/mMonsterTip");
    mMonsterTips = BindPart<MonsterTips>(root, "mMonsterTips");
    mStronghold = BindPart<UIStronghold>(root, "mStronghold");
    mEquipCurrent = BindPart<features::equipment::EquipCurrent>(root, "mEquipCurrent");
    mEquipPop = BindPart<features::equipment::EquipPop>(root, "mEquipPop");
    mHUDChapterTask = BindPart<features::tasks::HUDChapterTask>(root, "mHUDChapterTask");
    std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
    if (mFightBtn) {
        // Cleared first so that a second show leaves one listener and one press runs the action
        // once.
        mFightBtn->onClick.RemoveAllListeners();
        mFightBtn->onClick.AddListener([self] {
            if (auto s = self.lock(); engine::Alive(s)) s->OnButtonClick_mFightBtn();
        }, GetLifeToken());
    }
    BindActionButtons();
    // The goto panel's button is labelled by the panel that hosts it.
    if (auto goTo = ui::UIFind::Get<engine::Text>(root, "HUDGoto/mGotoBtn/mGotoText")) app::LocalLabels::Set(goTo, "ui_hud_btn_01");
    if (mFightText) mFightText->SetText("");
    gameObject()->SetActive(true);
    // Forgets the object touched before this show; OnJoystickStop ignores an id of 0.
    curHitID = 0;
    // Only the panel's own touch callback comes and goes with the show; others' stay.
    auto me = std::static_pointer_cast<OuterCity>(shared_from_this());
    touch_ = std::make_shared<Touch>(Touch::Bind<&OuterCity::OnApproachingTarget>(me));
    core::EventManager::Instance().Subscribe(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup, *touch_);
    // The pick-up answer likewise: a panel shown again after a trip to the arena still hears it.
    if (pickupAck_) core::EventManager::Instance().Unsubscribe(Code::Msg_Map_PickupItemAck, *pickupAck_);
    pickupAck_ = std::make_shared<core::MyEventAction<MessagePtr>>(
        core::MyEventAction<MessagePtr>::Bind<&OuterCity::OnPickupItemAck>(me));
    core::EventManager::Instance().Subscribe(Code::Msg_Map_PickupItemAck, *pickupAck_);
    if (mTopResource) mTopResource->OnShow(core::BoxedValue::From<std::int32_t>(1));
    if (mOuterCityBtnList) mOuterCityBtnList->OnShow(app::UIComponent::NoData());
    ShowMiniMap();
}

// May run twice, on a hide and again on the destroy. The two actions are reset once they are
// unsubscribed, so the second run skips them.
void OuterCity::OnHide() {
    if (mFightBtn) mFightBtn->onClick.RemoveAllListeners();
    // Kept from the show, so that the destroy (which runs this) needs no reference to the panel.
    if (touch_) core::EventManager::Instance().Unsubscribe(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup, *touch_);
    touch_.reset();
    HideMiniMap();
    if (pickupAck_) core::EventManager::Instance().Unsubscribe(Code::Msg_Map_PickupItemAck, *pickupAck_);
    pickupAck_.reset();
    for (const auto& b : {mInteractBtn, mLeaveBtn, mMassBtn, mPrioritySoldierBtn, mPriorityTowerBtn, mButton, mEnterBtn,
                          mAutoBtn, mBootyBtn, mItemBtn[0], mItemBtn[1], mItemBtn[2], mItemBtn[3], mItemBtn[4],
                          mItemBtn[5]}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

// Called once from OnStart. A label whose node was not found is null and is skipped by the loop
// below.
void OuterCity::FindOtherParts() {
    using ui::UIFind;
    auto root = transform();
    mPhysicalType2 = UIFind::Object(UIFind::Node(root, "PhysicalRoot/mPhysicalType2"));
    mPhysicalType2Text = UIFind::Get<engine::Text>(root, "PhysicalRoot/mPhysicalType2/mPhysicalType2Text");
    mHUDVillagerLetter = UIFind::Object(UIFind::Node(root, "mHUDVillagerLetter"));
    mHeadTip = UIFind::Object(UIFind::Node(root, "mHUDVillagerLetter/mHeadTip"));
    mHeadIcon = UIFind::Get<engine::Image>(root, "mHUDVillagerLetter/mHeadTip/mHeadIcon");
    mText = UIFind::Get<engine::Text>(root, "mHUDVillagerLetter/mHeadTip/mText");
    mMailTip = UIFind::Object(UIFind::Node(root, "mHUDVillagerLetter/mMailTip"));
    mMailTimeTip = UIFind::Object(UIFind::Node(root, "mHUDVillagerLetter/mMailTip/mMailTimeTip"));
    mTime = UIFind::Get<engine::Text>(root, "mHUDVillagerLetter/mMailTip/mMailTimeTip/mTime");
    for (const auto& label : {mPhysicalType2Text, mText, mTime}) {
        if (label) label->SetText(Local(""));
    }
    // The gain tips hear their event from their own start on; nothing here calls them.
    mGetResTip = BindPart<features::itemsui::GetResTip>(root, "GetResTip");
}

// A null key empties the label directly; a real key is bound through LocalLabels, as the target
// descriptions are, so that the text can follow a language switch.
void OuterCity::SetFightText(const char* key) {
    if (key) {
        app::LocalLabels::Set(mFightText, key);
    } else if (mFightText) {
        mFightText->SetText("");
    }
}

// Changes the type together with everything that depends on it. The city page is closed first (id
// 0), so it does not stay open for a target that has been replaced. None then clears the card and
// fades the button; other types set their icon and fade it in.
void OuterCity::SetNowRightBtnType(RightBtnType value) {
    nowRightBtnType = value;
    ShowCityBtnList(0);
    if (value == RightBtnType::None) {
        ClearAllInteractive();
        return;
    }
    // The card needs both the type and a matching target: PickUp with another kind of object in
    // curHitObjData shows the button without a card.
    if (value == RightBtnType::PickUp && std::dynamic_pointer_cast<PickUpItem>(app::GameInstance::Instance().curHitObjData)) {
        OpenCard();
    }
    if (mFightBtnIcon) {
        mFightBtnIcon->SetSprite(RightBtnSprite(value));
        mFightBtnIcon->gameObject()->SetActive(true);
    }
    FadeButton(1.0f, 0.8f);
}

// A fade still running on an image is killed first, or two tweens would write the same alpha. If a
// target is lost and another is touched within the 0.25 s, the fade to 0 stops and the icon goes
// to 1 and the circles to 0.8.
void OuterCity::FadeButton(float iconAlpha, float circleAlpha) {
    auto& tweens = engine::TweenEngine::Instance();
    for (const auto& [image, alpha] : {std::pair{mFightBtnIcon, iconAlpha}, {mFightBtnCircle1, circleAlpha},
                                       {mFightBtnCircle2, circleAlpha}}) {
        if (!image) continue;
        tweens.Kill(*image);
        engine::TweenEngine::Fade(image, alpha, 0.25f);
    }
}

// Works on the card and the images only. The stored type, curHitID and curHitObjData stay as they
// are; the noSprite case resets those itself.
void OuterCity::ClearAllInteractive() {
    if (mMapRandomRewardPanel) mMapRandomRewardPanel->Clear();
    FadeButton(0.0f, 0.0f);
}

// The callback holds the panel weakly, as the panel may be gone by the time the card has opened.
// It reads the goto state at that moment, so a goto dropped in the meantime takes nothing.
void OuterCity::OpenCard() {
    if (!mMapRandomRewardPanel) return;
    std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
    // Once the card stands, a goto that walks to the pick-up takes it by itself.
    mMapRandomRewardPanel->Open([self] {
        auto s = self.lock();
        if (!engine::Alive(s)) return;
        const auto& go = features::GotoInstance::Instance();
        if (go.AutoInteractive && go.TargetSpriteId != 0) s->OnButtonClick_mButton();
    });
}

// Moves the map's one selection ring to the object. The x and z scale is the diameter, so a radius
// of 1.5 gives (3, 1, 3). Scale and position are written after the parent is set, because local
// values count against the new parent.
void OuterCity::PlaceRing(const std::shared_ptr<app::WorldObject>& object, float radius, std::int32_t colour) {
    auto module = WorldMapModule::Current();
    auto ring = module ? module->selCycle : nullptr;
    if (!engine::Alive(ring)) return;
    if (auto paint = ring->gameObject()->GetComponent<CampJudgment>()) paint->JudgmentColor(colour);
    ring->gameObject()->SetActive(true);
    const engine::Vector3 scale(2.0f * radius, 1.0f, 2.0f * radius);
    if (auto city = std::dynamic_pointer_cast<CityData>(object)) {
        // A city's scene object is not its own: the ring stands in the world at the city.
        if (app::MapManager::Exists()) ring->SetParent(app::MapManager::Instance().transform(), true);
        ring->SetLocalScale(scale);
        ring->SetPosition(city->pos + engine::Vector3(0.0f, 0.1f, 0.0f));
        return;
    }
    // Other objects carry the ring as a child of their own transform, so it goes along when they
    // move, 0.1 above their origin.
    auto* side = MapSide(object);
    auto parent = side ? side->tran() : nullptr;
    if (!parent) return;
    ring->SetParent(parent, false);
    ring->SetLocalScale(scale);
    ring->SetLocalPosition(engine::Vector3(0.0f, 0.1f, 0.0f));
}

// The plate arrives asynchronously, so the city is held weakly and a plate that comes after its
// city is gone is left unfilled. curShowCityID is the plate's key and must be set before this
// call; the noSprite case closes the plate by the same key.
void OuterCity::OpenCityLife(const std::shared_ptr<CityData>& city) {
    auto camera = engine::Camera::main();
    if (!camera) return;
    std::weak_ptr<CityData> weak = city;
    app::UIManager::Instance().Show3DUIAsyn(
        "UICityLife", city->pos, app::GameInstance::Instance().curShowCityID, camera->transform(),
        [weak](const std::shared_ptr<engine::GameObject>& plate) {
            auto shown = weak.lock();
            if (!shown || !engine::Alive(plate)) return;
            if (auto life = plate->GetComponent<UICityLife>()) {
                life->OnShow(core::BoxedValue::From<platform::ObjectPtr>(shown));
            }
        },
        4);
}

namespace {
// The target's description, kept to follow a language switch.
void ShowTargetDesc(const std::shared_ptr<engine::Text>& label, std::int32_t row) {
    // An unknown row empties the label, so the previous target's description does not stay on the
    // card.
    const auto* r = app::TableRows::Find<ExcelToProtobuf::Table_Target_priority>(row);
    if (r) {
        app::LocalLabels::Set(label, r->desc());
    } else {
        label->SetText(std::string());
    }
}
}  // namespace

void OuterCity::OnApproachingTarget(msg::enums::SpriteType type, std::int64_t id, std::int32_t doActionType) {
    const auto target = features::GotoInstance::Instance().TargetSpriteId;
    // While a goto has a target, events for other objects are dropped before any state changes,
    // noSprite events included: with target 42, an event for id 7 does nothing. A target of 0 lets
    // every id through.
    if (target != 0 && id != target) return;
    auto& game = app::GameInstance::Instance();
    const auto& reach = MapDistances::Current();
    auto setDesc = [this](std::int32_t row) {
        if (mMapRandomRewardPanel && mMapRandomRewardPanel->mMapRandomRewardDes) {
            ShowTargetDesc(mMapRandomRewardPanel->mMapRandomRewardDes, row);
        }
    };
    switch (type) {
        // Undoes what the other cases set up. curHitObjData is cleared only after the monster it
        // names has been released from its pause, and curShowCityID still names the plate to
        // close.
        case msg::enums::noSprite: {
            app::UIManager::Instance().Close3DUI("UICityLife", game.curShowCityID);
            if (auto monster = std::dynamic_pointer_cast<MonsterData>(game.curHitObjData);
                monster && engine::Alive(monster->gameObject)) {
                if (auto move = monster->gameObject->GetComponent<CharacterMovement>()) move->DoMonsterPause(false);
            }
            if (auto module = WorldMapModule::Current(); module && engine::Alive(module->selCycle)) {
                auto ring = module->selCycle;
                if (auto paint = ring->gameObject()->GetComponent<CampJudgment>()) paint->JudgmentColor(1);
                // The ring is taken off the object before it is hidden. The map shares this one
                // ring between targets, and as a child it would go when the object is destroyed.
                ring->SetParent(nullptr, true);
                ring->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
                ring->gameObject()->SetActive(false);
            }
            curHitID = 0;
            game.curHitObjData = nullptr;
            SetNowRightBtnType(RightBtnType::None);
            SetFightText(nullptr);
            return;
        }
        case msg::enums::playerTroop:
        case msg::enums::pickup:
        case msg::enums::monster: {
            // Row 2 describes a pick-up, 3 a monster and, further down, 4 a city. A troop touch
            // leaves the description alone.
            if (type != msg::enums::playerTroop) setDesc(type == msg::enums::pickup ? 2 : 3);
            curHitID = id;
            auto object = WorldObjects::Get(id);
            // An object gone from the map leaves the ring, the card and the button as they were.
            if (!object) return;
            // Must be stored before SetNowRightBtnType, which looks at it to decide whether to
            // open the pick-up card.
            game.curHitObjData = object;
            if (type == msg::enums::playerTroop) {
                PlaceRing(object, reach.cMoveableTargetRadius, 3);
                SetNowRightBtnType(RightBtnType::Talk);
                SetFightText("ui_hud_act_btn_06");
            } else if (type == msg::enums::pickup) {
                PlaceRing(object, reach.cMoveableTargetRadius, 1);
                SetNowRightBtnType(RightBtnType::PickUp);
                SetFightText("ui_hud_act_btn_02");
                auto pit = std::dynamic_pointer_cast<PickUpItem>(object);
                if (pit && mMapRandomRewardPanel) mMapRandomRewardPanel->Fill(*pit);
            } else {
                auto monster = std::dynamic_pointer_cast<MonsterData>(object);
                // A monster of type 1 gets the city radius, other monsters the one for moveable
                // targets.
                const bool fixed = monster && monster->monsterType == 1;
                PlaceRing(object, fixed ? reach.cCityTargetRadius : reach.cMoveableTargetRadius, 3);
                // With a non-zero action the ring still moves to the monster, but the button keeps
                // its earlier type and label.
                if (doActionType == 0) {
                    SetNowRightBtnType(RightBtnType::Fight_Monster);
                    SetFightText("ui_hud_act_btn_03");
                }
            }
            return;
        }
        case msg::enums::citySprite: {
            setDesc(4);
            curHitID = id;
            // Id 0 has already reset curHitID and the description by now; the ring, the button and
            // the plate stay untouched.
            if (id == 0) return;
            game.SetCurShowCityCfgID(0);
            game.curShowCityID = id;
            auto city = WorldObjects::Find<CityData>(id);
            if (!city) return;
            const auto mine = features::KingdomInstance::Instance().PlayerKingdomId;
            // A player without a kingdom may enter any city, others only those of their own. With
            // kingdom 3, a city of 3 gives Interact, while a city of 5 or of no kingdom (0) gives
            // Fight_City.
            if (mine == 0 || (city->KingdomId != 0 && city->KingdomId == mine)) {
                SetNowRightBtnType(RightBtnType::Interact);
                SetFightText("ui_hud_act_btn_01");
            } else {
                SetNowRightBtnType(RightBtnType::Fight_City);
                SetFightText("ui_hud_act_btn_05");
            }
            game.curHitObjData = city;
            // City types from 2 up get a ring 3 wider in radius: a radius of 4 becomes 7, which
            // PlaceRing turns into a scale of 14.
            PlaceRing(city, reach.cCityTargetRadius + (city->cityType >= 2 ? 3.0f : 0.0f), 0);
            OpenCityLife(city);
            return;
        }
        default: return;
    }
}

// The order of the tests matters. Leave works without a target and so comes before the target
// check. Interact, PickUp and Talk act at once, without asking for contact. What remains is a
// fight, which needs the own troop's movement part, contact with the target and the protection
// checks before a request is sent.
void OuterCity::OnButtonClick_mFightBtn() {
    auto& game = app::GameInstance::Instance();
    if (nowRightBtnType == RightBtnType::Leave) {
        Send(Code::Msg_City_LeaveCityReq, std::make_shared<msg::city::LeaveCityReq>());
        app::MapManager::Instance().ReleaseCacheBeforeChangeCity();
        return;
    }
    auto target = game.curHitObjData;
    if (!target) return;
    if (nowRightBtnType == RightBtnType::Interact) {
        auto req = std::make_shared<msg::city::EnterCityReq>();
        // The request carries the shown city's config id, not the id of the touched map object.
        req->set_cityid(game.curShowCityCfgID());
        Send(Code::Msg_City_EnterCityReq, req);
        return;
    }
    if (nowRightBtnType == RightBtnType::PickUp) {
        OnButtonClick_mButton();
        return;
    }
    if (nowRightBtnType == RightBtnType::Talk) {
        auto req = std::make_shared<msg::map::StartNpcDialogReq>();
        req->set_npcspriteid(target->id);
        Send(Code::Msg_Map_StartNpcDialogReq, req);
        // There is no answer: the dialogue opens for the touched troop right away.
        features::GuideInstance::Instance().ShowGuide_Dialogue(target);
        return;
    }
    auto move = OwnMovement();
    if (!move) return;
    // Without contact the press only starts the approach and returns, so no attack is sent from
    // here until the Colliding flag is set.
    if ((move->charState & CharacterState::Colliding) == 0) {
        move->DoApproachingTarget();
        return;
    }
    if (auto troop = std::dynamic_pointer_cast<app::WorldTroop>(target);
        troop && troop->type == msg::enums::playerTroop && nowRightBtnType == RightBtnType::Fight_Troop) {
        const std::int32_t minLevel = ConstInt("player_protect_level");
        const auto mine = features::KingdomInstance::Instance().PlayerKingdomId;
        const char* tip = nullptr;
        std::string text;
        // The first rule that fits picks the tip. With a minimum of 10, an own level of 8 gives
        // the text with the number 10 in it; at own level 12, having no kingdom gives 03, a target
        // of level 9 gives 02, a target without a kingdom 04 and one of the own kingdom 05. If
        // none fits, the text stays empty and the attack goes on.
        if (app::PlayerInfoInstance::Instance().FamilyLevel < minLevel) {
            text = app::CompositeFormat::Format(Local("tips_battle_forbid_01"), {std::to_string(minLevel)});
        } else if (mine == 0) {
            tip = "tips_battle_forbid_03";
        } else if (troop->level < minLevel) {
            tip = "tips_battle_forbid_02";
        } else if (troop->kingdom_id == 0) {
            tip = "tips_battle_forbid_04";
        } else if (troop->kingdom_id == mine) {
            tip = "tips_battle_forbid_05";
        }
        if (tip) text = Local(tip);
        if (!text.empty()) {
            game.ShowTipNoLocal(text);
            return;
        }
    }
    if (auto city = std::dynamic_pointer_cast<CityData>(target)) {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_City>(city->cityCfgId);
        // A city without a table row is not treated as a capital and goes on to the time check.
        if (row && row->type() == kCapitalType) {
            game.ShowTipNoLocal(Local("tips_city_capital_in_protect"));
            return;
        }
        const std::int64_t now = app::TimeInstance::DateTimeToLong(app::TimeInstance::GetTimeNow()) / 1000;
        // Both sides are divided by 1000 first, so fractions drop out: with an end time of 5900, a
        // clock of 5200 compares 5 with 5 and protection is over, while 4900 still shows the tip.
        if (now < city->protectEndTime / 1000) {
            game.ShowTipNoLocal(Local("tips_city_in_protect"));
            return;
        }
    }
    auto own = WorldObjects::Own();
    // A troop with no power left sends nothing, and no tip is shown.
    if (!own || own->nowPower <= 0) return;
    move->SendMovePB(false);
    auto req = std::make_shared<msg::battle::PlayerTroopAttackReq>();
    req->set_targetid(target->id);
    Send(Code::Msg_Battle_PlayerTroopAttackReq, req);
}

// IsMoving is cleared at every stop, whatever the target. The monster is looked up again by id,
// since it may have left the map after the touch. At a distance of exactly 5 it is still fought,
// at 5.1 nothing happens.
void OuterCity::OnJoystickStop() {
    features::GotoInstance::Instance().IsMoving = false;
    if (nowRightBtnType != RightBtnType::Fight_Monster || curHitID <= 0) return;
    auto monster = WorldObjects::Find<MonsterData>(curHitID);
    if (!monster || monster->type != msg::enums::monster || monster->monsterType != kWalkingMonster) return;
    auto move = OwnMovement();
    if (!move || !engine::Alive(monster->gameObject)) return;
    const float d = engine::Vector3::Distance(move->Position(), monster->gameObject->transform()->position());
    if (d > kStopFightDistance) return;
    // Set by hand because the press would otherwise take its no-contact branch and approach
    // instead of attacking.
    move->charState |= CharacterState::Colliding;
    // The press takes its target from curHitObjData, which the monster touch stored along with
    // curHitID.
    OnButtonClick_mFightBtn();
}

// InCity changes first, so the calls after it already see the new state. Setting None also closes
// the city page and clears the card, but curHitID and curHitObjData are kept.
void OuterCity::OnEnterCity() {
    InCity = true;
    SetNowRightBtnType(RightBtnType::None);
    CheckAirdropData();
}

void OuterCity::OnLeaveCity() {
    InCity = false;
    SetNowRightBtnType(RightBtnType::None);
    CheckAirdropData();
}

// Space runs the same press as the button, ahead of the frame's other work. The frame time is read
// once, so the countdown and the teleport bar advance by the same step.
void OuterCity::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) OnButtonClick_mFightBtn();
    UpdateMiniMap();
    const float dt = engine::Time::deltaTime();
    UpdateCountDown(dt);
    UpdateFlying(dt);
    UpdateJoystickTip();
}

}  // namespace world::hud
