/*
 * Runs the forge screen: it ties the order cells to shared order records, shows the selected
 * order's values and cost, sends the forge request and plays the result. OnStart creates fresh
 * orders; OnShow links them to cells, builds the pivots that move the cells, draws everything and
 * subscribes. While a request is pending a clear cover lies over the screen, until an answer, a
 * disconnect or a timeout ends the wait. A successful answer leads through three timed phases to
 * the reward display, and the GetRewardClose event brings the cells back through BGRotate.
 */
#include "features/cityservices/ui/UIBlacksmithShop.h"

#include <tuple>

#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/ForgeRules.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "features/cityservices/ui/ForgeEquiptem.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/item/Forge_queue.pb.h"
#include "ui/UIFind.h"

namespace features::cityservices {
namespace {

using Parts = CityUiParts;
using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;
using engine::TweenEngine;

const engine::Color kClearWhite(1.0f, 1.0f, 1.0f, 0.0f);
const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color kYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
const engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
// One item of this quality or higher in the answer selects the longer result with the yellow
// flash.
constexpr std::int32_t kHighQuality = 5;

std::string Whole(float v) { return std::to_string(platform::Numeric::TruncateToInt64(static_cast<double>(v))); }

// Fades and colour changes run on the image, while scaling and turning run on its transform, so
// both targets must be ended to stop an image completely.
void KillOn(const std::shared_ptr<engine::Image>& image) {
    if (!image) return;
    TweenEngine::Instance().Kill(*image);
    TweenEngine::Instance().Kill(*image->transform());
}

void SetScale(const std::shared_ptr<engine::Image>& image, float s) {
    if (image) image->transform()->SetLocalScale(engine::Vector3(s, s, s));
}

// Endless turns of the image about z: +360° (or −360°) every `seconds`.
void Turn(const std::shared_ptr<engine::Image>& image, float seconds, bool forward, std::int32_t loops = -1) {
    if (!image) return;
    auto node = image->transform();
    // The end angle is counted from the present one: from 30° a forward turn runs to 390°. Each
    // repeat jumps back to 30°, which looks the same, and the linear ease keeps the speed even, so
    // no seam shows.
    const float z = node->localEulerAngles().z;
    TweenEngine::LocalRotate(node, engine::Vector3(0.0f, 0.0f, z + (forward ? 360.0f : -360.0f)), seconds,
                             TweenEngine::RotateMode::FastBeyond360)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(loops, engine::Tween::LoopType::Restart);
}

}  // namespace

// Orders, pivots, the selection and the limits live here and not in the screen object, so the
// handlers below fetch them through this call each time.
UIBlacksmithShop::ForgeState& UIBlacksmithShop::Shared() {
    return platform::DroppedOnReset<ForgeState>::Instance("features.cityservices.UIBlacksmithShop",
                                                          [] { return std::make_unique<ForgeState>(); });
}

std::shared_ptr<engine::Transform> UIBlacksmithShop::Node(const char* path) const { return ui::UIFind::Node(transform(), path); }

// Called at start and again at each show, so the later steps work with the cells now in the tree.
// Names count from 1 and the array from 0: cells[0] is mForgeEquiptem1.
void UIBlacksmithShop::Find() {
    auto root = transform();
    for (std::int32_t i = 0; i < kSlots; ++i) {
        cells[static_cast<std::size_t>(i)] =
            ui::UIFind::Get<ForgeEquiptem>(root, "Root/Left/EquipList/mForgeEquiptem" + std::to_string(i + 1));
    }
    mBagSlider = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mBagSlider"));
    mTopResource = ui::UIFind::Get<app::UIComponent>(root, "Root/mTopResource");
}

void UIBlacksmithShop::OnStart() {
    auto root = transform();
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    mForgeBtn = ui::UIFind::Get<engine::Button>(root, "Root/mForgeBtn");
    mHideCost = ui::UIFind::Get<engine::Text>(root, "Root/mForgeBtn/CostRoot/mHideCost");
    mNothingTip = ui::UIFind::Object(Node("Root/mNothingTip"));
    mNothingTipText = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTipText");
    mRight2 = ui::UIFind::Object(Node("Root/mRight2"));
    mNormalTitle = ui::UIFind::Get<engine::Text>(root, "Root/mRight2/Normal/mNormalTitle");
    mNormalText1 = ui::UIFind::Get<engine::Text>(root, "Root/mRight2/Normal/mNormalText1");
    mNormalText2 = ui::UIFind::Get<engine::Text>(root, "Root/mRight2/Normal/mNormalText2");
    mBaseTitle = ui::UIFind::Get<engine::Text>(root, "Root/mRight2/Base/mBaseTitle");
    mBaseAttack = ui::UIFind::Get<engine::Text>(root, "Root/mRight2/Base/AttackRoot/mBaseAttack");
    mAttachTitle = ui::UIFind::Get<engine::Text>(root, "Root/mRight2/Attach/mAttachTitle");
    mAttachText = ui::UIFind::Get<engine::Text>(root, "Root/mRight2/Attach/mAttachText");
    White = ui::UIFind::Get<engine::Image>(root, "Root/White");
    mText = ui::UIFind::Get<engine::Text>(root, "Root/mText");
    mLeftTitle = ui::UIFind::Get<engine::Text>(root, "Root/Left/mLeftTitle");
    mInputText = ui::UIFind::Get<engine::Text>(root, "Root/Right/ChooseItemNum/InputField/TextArea/mInputText");
    const char* inert[] = {"Root/Right/mCheckBtn", "Root/Right/ChooseItemNum/mMaxBtn", "Root/Right/ChooseItemNum/mPlusBtn",
                           "Root/Right/ChooseItemNum/mReduceBtn", "Root/Right/ChooseItemNum/mMinBtn"};
    for (std::size_t i = 0; i < 5; ++i) inertButtons[i] = ui::UIFind::Get<engine::Button>(root, inert[i]);
    Find();
    Parts::SetActive(White ? White->gameObject() : nullptr, false);

    auto& state = Shared();
    // A start throws away all earlier orders. Each new one carries its slot number both as map key
    // and as orderPart, running up from kFirstSlot, and the first slot becomes the selected one.
    state.orderDics.clear();
    for (std::int32_t i = 0; i < kSlots; ++i) {
        auto order = std::make_shared<OrderDef>();
        order->orderPart = kFirstSlot + i;
        state.orderDics[order->orderPart] = order;
    }
    state.curSelOrderPart = kFirstSlot;
    state.curSelEquipPart = 1;
    state.curLevel = 1;

    BG0 = ui::UIFind::Get<engine::Image>(root, "Root/Left/BG0");
    BG01 = ui::UIFind::Get<engine::Image>(root, "Root/Left/BG01");
    BG1 = ui::UIFind::Get<engine::Image>(root, "Root/Left/BG1");
    BG2 = ui::UIFind::Get<engine::Image>(root, "Root/Left/BG2");
    // The resting alphas are noted before any tween changes the images; BGRotate later fades back
    // to these values.
    fade1 = BG1 ? BG1->color().a : 1.0f;
    fade2 = BG2 ? BG2->color().a : 1.0f;
    Parts::SpinForever(Node("Root/BG/BG3"), 20.0f);
    Parts::SetText(mTitle, Parts::Local("ui_forge_title"));
    Parts::SetText(mNothingTipText, Parts::Local("ui_forge_txt_01"));
    Parts::SetText(ui::UIFind::Get<engine::Text>(root, "Root/mForgeBtn/mText"), Parts::Local("ui_forge_btn_01"));
}

void UIBlacksmithShop::OnShow(const core::BoxedValue&) {
    Find();
    std::weak_ptr<UIBlacksmithShop> weak = std::static_pointer_cast<UIBlacksmithShop>(shared_from_this());
    Parts::Rebind(mForgeBtn, [weak] {
        if (auto s = weak.lock()) s->OnButtonClick_mForgeBtn();
    }, GetLifeToken());
    Parts::Unbind(inertButtons[1]);
    Parts::Rebind(mReturnBtn, [weak] {
        if (auto s = weak.lock()) s->OnButtonClick_mReturnBtn();
    }, GetLifeToken());

    auto& state = Shared();
    std::size_t i = 0;
    // The n-th order in map order gets the n-th cell. BuildPivots, the drawing loop and the
    // animations all reach the cells through this link, so it has to be set first.
    for (auto& [slot, order] : state.orderDics) {
        if (i < cells.size()) order->forgeEquiptem = cells[i];
        ++i;
    }
    // The cell at index 4, which BuildPivots uses as the centre, is exempt from being switched
    // off.
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c != 4 && cells[c]) cells[c]->gameObject()->SetActive(false);
    }
    BuildPivots();
    Parts::SetText(mInputText, std::to_string(state.curLevel));
    for (auto& [slot, order] : state.orderDics) {
        order->canSel = true;
        if (auto cell = order->forgeEquiptem.lock()) {
            cell->OnShow(core::BoxedValue::FromObject(order));
            // This resting scale is the target ShowItem grows the cell to. It has to be read
            // before BGRotate below, which sets the cells to scale 0 for their entrance.
            order->sca = cell->transform()->localScale().x;
        }
    }
    state.maxCount = 100;
    state.minCount = 1;
    const auto* level = app::TableRows::Find<ExcelToProtobuf::Table_Player_level>(app::PlayerInfoInstance::Instance().FamilyLevel);
    state.limitCount = level ? level->equip_level() : 0;
    CalcEquipPrice();
    if (mTopResource) mTopResource->OnShow(core::BoxedValue::From<std::int32_t>(0));
    // Starts the entrance and also fills the right-hand panel, since BGRotate calls ShowRight.
    BGRotate();

    auto self = std::static_pointer_cast<UIBlacksmithShop>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // A second show without a hide between them must not subscribe again, or each event and answer
    // would be handled twice.
    if (!shown_) {
        bus.Subscribe(core::Forge_Order_Sel_Change, core::MyEventAction<std::int32_t>::FromClosure([weak](std::int32_t slot) {
            auto s = weak.lock();
            if (!s) return;
            Shared().curSelOrderPart = slot;
            // All cells are redrawn, not just the new one, so that the cell selected before loses
            // its mark. The slot is stored first because the right-hand panel is filled from it.
            for (auto& [key, order] : Shared().orderDics) {
                if (auto cell = order->forgeEquiptem.lock()) cell->OnShow(core::BoxedValue::FromObject(order));
            }
            s->ShowRight();
        }, this));
        bus.Subscribe(core::SetForgingData, core::MyEventAction<>::Bind<&UIBlacksmithShop::ShowRight>(self));
        bus.Subscribe(core::GetRewardClose, core::MyEventAction<>::Bind<&UIBlacksmithShop::BGRotate>(self));
        bus.Subscribe(app::DisConnect, core::MyEventAction<>::Bind<&UIBlacksmithShop::OnDisconnect>(self));
        app::NetworkManager::Instance().RegisterReceivePBCallBack(Code::Msg_City_ForgeEquipAck,
                                                                  MessageAction::Bind<&UIBlacksmithShop::OnForgeEquipAck>(self));
        shown_ = true;
    }
}

void UIBlacksmithShop::OnHide() {
    Parts::Unbind(mForgeBtn);
    Parts::Unbind(mReturnBtn);
    for (const auto& b : inertButtons) Parts::Unbind(b);
    // The timeout belongs to a request made from this showing, so it is dropped with it, whether
    // or not the subscriptions were made.
    app::TimeInstance::Instance().RemoveCallback(coverTimer_);
    coverTimer_ = -1;
    if (!shown_) return;
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Forge_Order_Sel_Change);
    bus.RemoveAllSubscribe(core::SetForgingData);
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(Code::Msg_City_ForgeEquipAck);
    // These two are removed with an action built from the same method and object as when
    // subscribing.
    auto self = std::static_pointer_cast<UIBlacksmithShop>(shared_from_this());
    bus.Unsubscribe(core::GetRewardClose, core::MyEventAction<>::Bind<&UIBlacksmithShop::BGRotate>(self));
    bus.Unsubscribe(app::DisConnect, core::MyEventAction<>::Bind<&UIBlacksmithShop::OnDisconnect>(self));
    shown_ = false;
}

void UIBlacksmithShop::BuildPivots() {
    auto& state = Shared();
    // Pivots from an earlier show are destroyed first; otherwise each show would leave another set
    // under the list.
    for (auto& [slot, point] : state.DicPoint) {
        if (engine::Alive(point)) engine::EngineObject::Destroy(point->gameObject());
    }
    state.DicPoint.clear();
    // Without the first or the centre cell there are no pivots, and Update then leaves the cells
    // where they are.
    if (!cells[0] || !cells[4]) return;
    auto list = cells[0]->transform()->parent();
    if (!list) return;
    const engine::Vector3 centre = cells[4]->transform()->localPosition();
    for (auto& [slot, order] : state.orderDics) {
        auto cell = order->forgeEquiptem.lock();
        if (!cell) continue;
        auto point0 = engine::GameObject::Create("point0");
        point0->transform()->SetParent(list, false);
        point0->transform()->SetLocalPosition(centre);
        auto point1 = engine::GameObject::Create("point1");
        point1->transform()->SetParent(list, false);
        point1->transform()->SetLocalPosition(cell->transform()->localPosition());
        // Reparenting keeps the world position, so the child's local offset becomes its distance
        // from the centre, which is what the pivot's scale multiplies.
        point1->transform()->SetParent(point0->transform(), true);
        state.DicPoint[slot] = point0->transform();
    }
}

// Copies only the position. The cell is not a child of the pivot, so its size is animated
// separately in ShowItem.
void UIBlacksmithShop::Update() {
    auto& state = Shared();
    for (auto& [slot, order] : state.orderDics) {
        auto point = state.DicPoint.find(slot);
        if (point == state.DicPoint.end() || !engine::Alive(point->second) || point->second->childCount() == 0) continue;
        if (auto cell = order->forgeEquiptem.lock(); engine::Alive(cell)) {
            cell->transform()->SetPosition(point->second->GetChild(0)->position());
        }
    }
}

void UIBlacksmithShop::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

// Moves the cells out from the centre or back into it, one after another. The first starts after
// 0.35 s when showing and 0.05 s when hiding, and each next one 0.05 s later.
void UIBlacksmithShop::ShowItem(bool show) {
    auto& state = Shared();
    std::int32_t i = 0;
    for (auto& [slot, order] : state.orderDics) {
        const float t = (show ? 0.3f : 0.0f) + 0.05f * static_cast<float>(i + 1);
        ++i;
        const float from = show ? 0.0f : 1.0f;
        const float to = show ? 1.0f : 0.0f;
        if (auto point = state.DicPoint.find(slot); point != state.DicPoint.end() && engine::Alive(point->second)) {
            point->second->SetLocalScale(engine::Vector3(from, from, from));
            TweenEngine::Scale(point->second, to, 0.25f)->SetDelay(t)->SetEase(engine::Ease::OutBack);
        }
        if (auto cell = order->forgeEquiptem.lock(); engine::Alive(cell)) {
            const float a = show ? 0.0f : order->sca;
            const float b = show ? order->sca : 0.0f;
            // Pivot and cell share the same delay, length and ease, so a cell grows while it
            // travels. Its end size is its own resting scale, not 1.
            cell->transform()->SetLocalScale(engine::Vector3(a, a, a));
            TweenEngine::Scale(cell->transform(), b, 0.25f)->SetDelay(t)->SetEase(engine::Ease::OutBack);
        }
    }
}

// Works out no price: it only blanks two labels. The cost on the button is set in ShowRight.
void UIBlacksmithShop::CalcEquipPrice() {
    Parts::SetText(mLeftTitle, std::string());
    Parts::SetText(mText, std::string());
}

void UIBlacksmithShop::ShowRight() {
    auto& state = Shared();
    auto found = state.orderDics.find(state.curSelOrderPart);
    if (found == state.orderDics.end()) return;
    const OrderDef& r = *found->second;
    auto& items = ItemInstance::Instance();
    // An equipPart of -1 marks an order that has nothing chosen yet, so the hint takes the place
    // of the details.
    if (r.equipPart == -1) {
        Parts::SetActive(mNothingTip, true);
        Parts::SetActive(mRight2, false);
    } else {
        Parts::SetActive(mNothingTip, false);
        Parts::SetActive(mRight2, true);
        const auto* queue = app::TableRows::Find<ExcelToProtobuf::Table_Forge_queue>(r.orderPart);
        Parts::SetText(mNormalTitle, queue ? Parts::Local(queue->name()) : std::string());
        Parts::SetText(mNormalText1, Parts::LocalFormat("ui_forge_txt_property_01", {std::to_string(r.level)}));
        Parts::SetText(mNormalText2, Parts::LocalFormat("ui_forge_txt_property_02", {items.GetEquipPositionName(r.equipPart)}));
        Parts::SetText(mBaseTitle, Parts::Local("ui_forge_txt_property_03"));
        Parts::SetText(mAttachTitle, Parts::Local("ui_forge_txt_property_04"));
        if (const auto power = items.GetPower(state.curSelOrderPart, r.level, r.equipPart)) {
            // The first two numbers are the range of the base line, so 120 and 150 read as
            // 120~150; the other two fill the attached line.
            const auto& [a, b, c, d] = *power;
            Parts::SetText(mBaseAttack, app::CompositeFormat::Format("{0}~{1}", {Whole(a), Whole(b)}));
            Parts::SetText(mAttachText, Parts::LocalFormat("ui_forge_txt_property_05", {Whole(c), Whole(d)}));
        } else {
            Parts::SetText(mBaseAttack, std::string());
            Parts::SetText(mAttachText, std::string());
        }
    }
    // Runs for an empty order too. The forge button relies on this stored value, so the panel must
    // be refreshed whenever the selected order changes.
    AllCost = app::ForgeRules::Cost(r.equipPart, r.level);
    std::string cost = std::to_string(AllCost);
    // The cost turns red when the player has fewer coins than it; a cost of 0 keeps the normal
    // colour.
    if (AllCost != 0 && items.GetCoin() < AllCost) cost = app::ColorInstance::Instance().NameAddColor(cost, kRed);
    Parts::SetText(mHideCost, cost);
}

void UIBlacksmithShop::OnButtonClick_mForgeBtn() {
    auto& state = Shared();
    auto req = std::make_shared<msg::city::ForgeEquipReq>();
    for (auto& [slot, order] : state.orderDics) {
        // Slots without a chosen part are left out of the request, and so are orders for which the
        // rules give no goods.
        if (order->equipPart < 1) continue;
        if (const auto goods = app::ForgeRules::OrderGoods(order->equipPart, state.curLevel)) (*req->mutable_orders())[slot] = *goods;
    }
    // A cost of 0 is taken as nothing selected, and the request built above is dropped unsent.
    if (AllCost == 0) {
        app::GameInstance::Instance().ShowTipNoLocal(Parts::Local("tips_forge_not_select_equip"));
        return;
    }
    const std::int64_t coins = ItemInstance::Instance().GetCoin();
    if (coins < AllCost) {
        // Passes on only the missing amount: with a cost of 500 and 300 coins it is 200.
        ItemInstance::Instance().ShowItemNotEnough(ItemInstance::kCoin, AllCost - coins);
        return;
    }
    req->set_citycfgid(app::GameInstance::Instance().curShowCityCfgID());
    app::MessageSender::Send(Code::Msg_City_ForgeEquipReq, req);
    Cover(true);
    // Without an answer the cover would stay for good: a lost request lifts it after a while.
    std::weak_ptr<UIBlacksmithShop> weak = std::static_pointer_cast<UIBlacksmithShop>(shared_from_this());
    // Numbers the request so that an old timer can tell it is out of date. If this request is 4,
    // its answer or a disconnect raises the counter to 5, and a timer still holding 4 does
    // nothing.
    const std::uint64_t serial = ++forgeSerial_;
    // A timer left from an earlier request is removed, so at most one is pending.
    app::TimeInstance::Instance().RemoveCallback(coverTimer_);
    coverTimer_ = app::TimeInstance::Instance().AddTimerCallback(kCoverTimeout, [weak, serial] {
        auto s = weak.lock();
        if (!s || serial != s->forgeSerial_ || !s->covered_) return;
        s->coverTimer_ = -1;
        s->Cover(false);
    }, false, GetLifeToken());
}

// Covers with a fully transparent image, so nothing is seen until PhaseTwo colours it. The flag is
// set even when the image is missing, because the timeout and the disconnect handler test it.
void UIBlacksmithShop::Cover(bool on) {
    covered_ = on;
    if (!White) return;
    // An entrance fade still running would hide the cover when it ends.
    TweenEngine::Instance().Kill(*White);
    SetScale(White, on ? 1.0f : 0.0f);
    White->gameObject()->SetActive(on);
    White->SetColor(kClearWhite);
}

void UIBlacksmithShop::OnDisconnect() {
    // Acts only while an answer is awaited. Once the result phases run, covered_ is false and a
    // disconnect does not cut them short.
    if (!covered_) return;
    ++forgeSerial_;
    Cover(false);
}

void UIBlacksmithShop::OnForgeEquipAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::ForgeEquipAck>(message);
    if (!ack) return;
    // From here the wait is over: the new number and the removed timer keep the timeout from
    // lifting the cover during the result.
    ++forgeSerial_;
    app::TimeInstance::Instance().RemoveCallback(coverTimer_);
    coverTimer_ = -1;
    // The forge counts every code below 1 as done; only a positive code is an error.
    if (ack->code() >= 1) {
        Cover(false);
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    // The cover is raised again because an answer may arrive after the timeout has already lifted
    // it, and PhaseTwo needs the image active.
    Cover(true);
    covered_ = false;  // the result phases own the cover now
    bool orange = false;
    for (const auto& item : ack->equips()) {
        if (item.has_equipinfo() && item.equipinfo().quality() >= kHighQuality) orange = true;
    }
    PhaseOne(orange);
    std::weak_ptr<UIBlacksmithShop> weak = std::static_pointer_cast<UIBlacksmithShop>(shared_from_this());
    // A normal result reaches the rewards after 1 + 0.45 = 1.45 s, one with a high-quality item
    // after 2 + 0.45 = 2.45 s.
    const float phaseOne = orange ? 2.0f : 1.0f;
    // The callbacks hold the message, which PhaseThree still needs, but only a weak reference to
    // the screen. Each step checks that the screen still exists, and the calls are linked to its
    // game object.
    TweenEngine::DelayedCall(phaseOne, [weak, orange, message] {
        auto s = weak.lock();
        if (!s) return;
        s->PhaseTwo(orange);
        TweenEngine::DelayedCall(0.45f, [weak, message] {
            if (auto s2 = weak.lock()) s2->PhaseThree(message);
        })->SetLink(*s->gameObject());
    })->SetLink(*gameObject());
}

// Draws the cells into the centre while the two rings light up and spin fast.
void UIBlacksmithShop::PhaseOne(bool orange) {
    ShowItem(false);
    for (const auto& bg : {BG1, BG2}) {
        // Ends the slow endless turns begun by BGRotate; otherwise two rotations would drive the
        // same transform.
        KillOn(bg);
        if (bg) TweenEngine::Fade(bg, 1.0f, 0.25f);
    }
    if (orange) {
        // One extra ring grows from 0 and the other shrinks from 3, both to scale 1, while turning
        // opposite ways. They start after 0.75 s and finish at 1.5 s, within the 2 s of the phase.
        for (const auto& [bg, start, forward] : {std::tuple{BG0, 0.0f, true}, std::tuple{BG01, 3.0f, false}}) {
            if (!bg) continue;
            SetScale(bg, start);
            TweenEngine::Scale(bg->transform(), 1.0f, 0.75f)->SetDelay(0.75f)->SetEase(engine::Ease::OutBack);
            TweenEngine::Fade(bg, 1.0f, 0.5f)->SetDelay(0.75f);
            Turn(bg, 0.25f, forward);
        }
    }
    // At 0.5 s a turn, 4 turns last 2 s and 2 turns last 1 s, the same as the phase lengths set in
    // OnForgeEquipAck. Changing one calls for changing the other.
    const std::int32_t turns = orange ? 4 : 2;
    Turn(BG1, 0.5f, true, turns);
    Turn(BG2, 0.5f, false, turns);
}

void UIBlacksmithShop::PhaseTwo(bool orange) {
    if (White) TweenEngine::ColorTo(White, orange ? kYellow : kWhite, 0.75f);
    for (const auto& [bg, forward] : {std::pair{BG1, true}, std::pair{BG2, false}}) {
        // The counted turns are replaced by endless ones. This has to precede the scaling below,
        // which runs on the same transform and would be ended with them.
        if (bg) TweenEngine::Instance().Kill(*bg->transform());
        Turn(bg, 0.5f, forward);
    }
    for (const auto& bg : {BG0, BG01, BG1, BG2}) {
        if (!bg) continue;
        // The fade ends at 0.2 + 0.25 = 0.45 s, together with the scaling and just as PhaseThree
        // is due.
        TweenEngine::Fade(bg, 0.0f, 0.25f)->SetDelay(0.2f);
        TweenEngine::Scale(bg->transform(), 2.0f, 0.45f);
    }
}

void UIBlacksmithShop::PhaseThree(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::ForgeEquipAck>(message);
    if (White) {
        // The flash was given 0.75 s but only 0.45 s have passed, so it is stopped part-way and
        // fades out from the colour it has reached.
        TweenEngine::Instance().Kill(*White);
        TweenEngine::Fade(White, 0.0f, 0.5f);
    }
    RewardInstance::RewardList list;
    if (ack) {
        // Each item is copied into an object of its own, so the reward list does not depend on the
        // message. Without a valid message the list is empty.
        for (const auto& item : ack->equips()) list.push_back(std::make_shared<msg::structs::ItemInfo>(item));
    }
    RewardInstance::Instance().ShowReward(std::move(list));
    for (auto& [slot, order] : Shared().orderDics) {
        if (auto cell = order->forgeEquiptem.lock()) cell->OnShow(core::BoxedValue::FromObject(order));
    }
}

// The common way into the resting state, used at each show and again on GetRewardClose after a
// result.
void UIBlacksmithShop::BGRotate() {
    ShowItem(true);
    ShowRight();
    BG1 = ui::UIFind::Get<engine::Image>(transform(), "Root/Left/BG1");
    BG2 = ui::UIFind::Get<engine::Image>(transform(), "Root/Left/BG2");
    for (const auto& [bg, fade] : {std::pair{BG1, fade1}, std::pair{BG2, fade2}}) {
        if (!bg) continue;
        // Must come before the new start values: the endless fast turns and the scaling from
        // PhaseTwo would otherwise go on under the new tweens.
        KillOn(bg);
        bg->SetColor(kClearWhite);
        TweenEngine::Fade(bg, fade, 0.45f);
        // Mirrors PhaseTwo, which enlarged the rings from 1 to 2 in 0.45 s; here they shrink back
        // from 2 to 1 in the same time.
        SetScale(bg, 2.0f);
        TweenEngine::Scale(bg->transform(), 1.0f, 0.45f);
    }
    Turn(BG1, 10.0f, true);
    Turn(BG2, 15.0f, false);
    if (White) {
        std::weak_ptr<engine::Image> white = White;
        // The cover object is switched off only once its fade has ended. Cover ends this tween
        // first, so that a request made during the entrance does not lose its cover.
        TweenEngine::Fade(White, 0.0f, 0.5f)->OnComplete([white] {
            if (auto w = white.lock(); engine::Alive(w)) w->gameObject()->SetActive(false);
        });
    }
}

}  // namespace features::cityservices
