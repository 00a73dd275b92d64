// The pick-up button, the chest opening with its reward pieces flying to the troop, and the
// pick-up answer.

#include <algorithm>
#include <string>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/StringInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/items/HUDRewardTips.h"
#include "features/items/ItemInstance.h"
#include "features/tasks/GotoInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Image.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"
#include "world/hud/OuterCity.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/Spawn.h"
#include "world/objects/WorldObjects.h"
#include "world/screens/MapRandomRewardPanel.h"

namespace world::hud {
namespace {

using engine::TweenEngine;
using engine::Vector3;

// A press or a notice ends in OpenPickUpItem, which marks the pick-up as asked and lets OpenChest
// animate a copy of it while the original is moved out of sight. OpenPieces then throws one or ten
// world-space pieces, which join ListPickUpItemFlying once their tweens end, and UpdateFlying
// draws them to the own troop. The server is asked when the one piece that carries the pick-up's
// id arrives, or at once when there is no camera. OnPickupItemAck clears the asked mark, so a
// refused pick-up can be asked for again.
constexpr const char* kRingCopy = "Check_annulus01(Clone)";
constexpr std::int32_t kCoinRow = 5;  // a chest with this item's icon releases ten pieces
constexpr float kRetry = 0.25f;
// World units from the target point, one unit above the troop, within which a piece counts as
// arrived.
constexpr float kArrive = 2.0f;

// Keys of the world-space pieces: one fresh key per piece, so that two chests never meet.
std::int64_t NextPieceKey() {
    static std::int64_t next = 0;
    return ++next;
}

std::shared_ptr<engine::Transform> Camera() {
    auto camera = engine::Camera::main();
    return camera ? camera->transform() : nullptr;
}

}  // namespace

void OuterCity::OnButtonClick_mButton() {
    features::GotoInstance::Instance().TargetSpriteId = 0;
    auto pit = std::dynamic_pointer_cast<PickUpItem>(app::GameInstance::Instance().curHitObjData);
    if (pit) OpenPickUpItem(pit);
}

void OuterCity::OpenPickUpItem(const std::shared_ptr<PickUpItem>& pit) {
    // A notice repeated before the answer, or a second press, would open the chest again and ask
    // once more for the same pick-up.
    if (!pit || pit->pickUpAsked) return;
    // Set before the opening, because the request leaves only later, when the last piece arrives;
    // the answer clears it.
    pit->pickUpAsked = true;
    OpenChest(pit);
}

void OuterCity::OpenChest(const std::shared_ptr<PickUpItem>& pit) {
    std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
    if (!engine::Alive(pit->gameObject)) {
        // Retried only while the pick-up is on the map and the map session goes on.
        std::weak_ptr<PickUpItem> weak = pit;
        pit->Defer(kRetry, [self, weak] {
            auto s = self.lock();
            auto p = weak.lock();
            // The retry goes to OpenChest and not to OpenPickUpItem, which would turn it away
            // because pickUpAsked is already set.
            if (engine::Alive(s) && p) s->OpenChest(p);
        });
        return;
    }
    auto original = pit->gameObject->transform();
    // The tweens below run on a copy that is destroyed at the end; the pick-up keeps its own
    // object, which is merely moved.
    auto copy = engine::GameObject::Instantiate(pit->gameObject, original->parent());
    auto tran = copy->transform();
    tran->SetPosition(original->position());
    if (auto ring = tran->Find(kRingCopy)) DestroyIfAlive(ring->gameObject());

    if (pit->Quality > 3) {
        // Quality 4 gets the purple effect, 5 and above the orange one, 3 and below none.
        const std::string effect = pit->Quality > 4 ? "fx_chest_open_orange" : "fx_chest_open_purple";
        std::weak_ptr<engine::GameObject> weakCopy = copy;
        app::TimeInstance::Instance().AddTimerCallback(
            0.4f,
            [weakCopy, effect] {
                auto c = weakCopy.lock();
                if (!engine::Alive(c)) return;
                auto fx = SpawnAsset(effect, c->transform()->position(), engine::Quaternion::identity(), c->transform());
                if (!fx) return;
                fx->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
                fx->transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
                // Placed under the copy first to sit exactly on the chest, then detached so that
                // the copy's sinking and destruction do not take the effect along.
                fx->transform()->SetParent(nullptr, true);
            },
            false, copy->GetLifeToken());
    }

    // The chest swells, sinks and goes; tweens of the copy end with it.
    const float s = tran->localScale().x;
    std::weak_ptr<engine::Transform> weakTran = tran;
    // The target is the copy's own x scale on all axes, so a uniformly scaled chest keeps its size
    // and this tween acts as a one-second hold before the sinking.
    TweenEngine::Scale(tran, Vector3(s, s, s), 1.0f)->OnComplete([weakTran] {
        auto t = weakTran.lock();
        if (!engine::Alive(t)) return;
        const Vector3 p = t->position();
        TweenEngine::Move(t, Vector3(p.x, -1.0f, p.z), 2.0f);
        // A zero-length scale with a two-second delay fires just as the sinking ends, so the copy
        // is destroyed about three seconds after the opening began.
        TweenEngine::Scale(t, 0.0f, 0.0f)->SetDelay(2.0f)->OnComplete([weakTran] {
            if (auto gone = weakTran.lock(); engine::Alive(gone)) DestroyIfAlive(gone->gameObject());
        });
    });
    // The rocking takes 0.055 + 0.11 + 0.055 = 0.22 seconds, the length of the hop below, so the
    // chest is level again when the open animation starts.
    TweenEngine::LocalRotate(tran, Vector3(0.0f, 0.0f, -5.0f), 0.055f)->OnComplete([weakTran] {
        auto t = weakTran.lock();
        if (!engine::Alive(t)) return;
        TweenEngine::LocalRotate(t, Vector3(0.0f, 0.0f, 5.0f), 0.11f)->OnComplete([weakTran] {
            if (auto u = weakTran.lock(); engine::Alive(u)) TweenEngine::LocalRotate(u, Vector3(0.0f, 0.0f, 0.0f), 0.055f);
        });
    });
    TweenEngine::Jump(tran, tran->position(), 0.8f, 1, 0.22f)->OnComplete([weakTran] {
        auto t = weakTran.lock();
        if (!engine::Alive(t)) return;
        if (auto anim = t->gameObject()->GetComponent<engine::Animation>()) {
            anim->Rewind("open");
            if (auto* state = anim->GetState("open")) state->speed = 1.0f;
            anim->Play("open");
        }
    });

    // Moved only after the copy has taken its position; 1000 units down takes the original out of
    // view without destroying or deactivating it.
    original->SetPosition(original->position() - Vector3(0.0f, 1000.0f, 0.0f));
    OpenPieces(pit, copy);
}

void OuterCity::OpenPieces(const std::shared_ptr<PickUpItem>& pit, const std::shared_ptr<engine::GameObject>& copy) {
    const auto* coin = app::TableRows::Find<ExcelToProtobuf::Table_Item>(kCoinRow);
    const int n = coin && coin->icon() == pit->Icon ? 10 : 1;
    const float side = engine::Random::Range(-10, 10) < 0 ? -6.0f : 6.0f;
    // Read from the copy, since the original already lies 1000 units lower.
    const Vector3 p0 = copy->transform()->position();
    const std::string bg = features::ItemInstance::GetItemBG(pit->Quality, 5);
    const std::string icon = pit->Icon;
    std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
    auto camera = Camera();
    if (!camera) {
        // No map camera for the pieces to face: the chest is taken without them.
        auto req = std::make_shared<msg::map::PickupItemReq>();
        req->set_pickupitemspriteid(pit->id);
        app::MessageSender::Send(msg::MsgCode::Msg_Map_PickupItemReq, req);
        return;
    }
    for (int i = 0; i < n; ++i) {
        // The first piece lands at x plus or minus 6 and z 5 from the chest; the further coins
        // scatter at random within 10 units on both axes.
        const Vector3 o = i == 0 ? Vector3(side, 1.0f, 5.0f)
                                 : Vector3(static_cast<float>(engine::Random::Range(-10, 10)), 1.0f,
                                           static_cast<float>(engine::Random::Range(-10, 10)));
        // Each piece starts 0.025 seconds after the one before: the first at 0.45, the tenth at
        // 0.675.
        const float w = 0.45f + 0.025f * static_cast<float>(i);
        FlyingPiece piece;
        piece.key = NextPieceKey();
        // Only the last piece carries the pick-up's id, so ten coins still lead to one request;
        // the others carry 0. A single piece is first and last at once.
        piece.pickUpId = i == n - 1 ? pit->id : 0;
        app::UIManager::Instance().Show3DUIAsyn(
            kPieceName, copy->transform()->parent(), piece.key, camera,
            [self, piece, p0, o, w, bg, icon](const std::shared_ptr<engine::GameObject>& go) mutable {
                if (!engine::Alive(go)) return;
                piece.piece = go;
                auto t = go->transform();
                // Must be read before the scale is zeroed below, because the later sizes are
                // multiples of it.
                const float c = t->localScale().x;
                go->SetName(std::to_string(piece.pickUpId));
                if (auto img = ui::UIFind::Get<engine::Image>(t, "Root/BGMask/mBG")) img->SetSprite(bg);
                if (auto img = ui::UIFind::Get<engine::Image>(t, "Root/BGMask/mItemImg")) img->SetSprite(icon);
                t->SetPosition(p0);
                // After the delay come 0.15 seconds of rising, 0.35 of throw and 0.5 of rest, so
                // the first piece joins the flight after 1.45 seconds and the tenth after 1.675.
                TweenEngine::Move(t, p0 + Vector3(0.0f, 2.0f, 0.0f), 0.15f)->SetDelay(w);
                t->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
                std::weak_ptr<engine::Transform> weak = t;
                TweenEngine::Scale(t, 1.5f * 0.005f * c, 0.15f)->SetDelay(w)->OnComplete([self, piece, weak, p0, o, c] {
                    auto u = weak.lock();
                    if (!engine::Alive(u)) return;
                    TweenEngine::Scale(u, 2.0f * 0.005f * c, 0.35f);
                    TweenEngine::Jump(u, p0 + o, 1.85f, 1, 0.35f)->OnComplete([self, piece, weak] {
                        auto v = weak.lock();
                        if (!engine::Alive(v)) return;
                        // The piece rests, then flies; a panel gone by then leaves it lying.
                        TweenEngine::Delay(0.5f)->SetLink(*v)->OnComplete([self, piece] {
                            if (auto s = self.lock(); engine::Alive(s) && engine::Alive(piece.piece)) {
                                s->ListPickUpItemFlying.push_back(piece);
                            }
                        });
                    });
                });
            });
    }
}

void OuterCity::UpdateFlying(float dt) {
    if (ListPickUpItemFlying.empty()) return;
    auto own = WorldObjects::Own();
    auto ownTran = own ? own->tran() : nullptr;
    // Without an own troop the pieces stay queued and wait where they lie.
    if (!ownTran) return;
    const Vector3 q = ownTran->position() + Vector3(0.0f, 1.0f, 0.0f);
    std::vector<FlyingPiece> arrived;
    auto& list = ListPickUpItemFlying;
    // The predicate also moves the pieces, which works because remove_if calls it exactly once for
    // each element.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const FlyingPiece& p) {
                                  if (!engine::Alive(p.piece)) return true;  // gone with its scene
                                  auto t = p.piece->transform();
                                  const float d = Vector3::Distance(t->position(), q);
                                  // Speed is 8 times the distance but at least 40 units a second,
                                  // so pieces slow down near the troop without stalling: at 10
                                  // units and a 0.02-second frame the step is 1.6, and from 5
                                  // units inward the speed stays at 40.
                                  const float step = std::max(8.0f * d, 40.0f) * dt;
                                  t->SetPosition(d <= step ? q : Vector3::MoveTowards(t->position(), q, step));
                                  // Judged by the distance before this frame's step, so a piece
                                  // that snaps onto the target from farther than 2 units is
                                  // counted on the next frame at the earliest.
                                  if (d > kArrive) return false;
                                  arrived.push_back(p);
                                  return true;
                              }),
               list.end());
    // Closing and sending wait until the erase is done, so nothing they set off can change the
    // list in the middle of it.
    for (const auto& p : arrived) {
        app::UIManager::Instance().Close3DUI(kPieceName, p.key);
        if (p.pickUpId == 0) continue;
        auto req = std::make_shared<msg::map::PickupItemReq>();
        req->set_pickupitemspriteid(p.pickUpId);
        app::MessageSender::Send(msg::MsgCode::Msg_Map_PickupItemReq, req);
    }
}

void OuterCity::OnPickupItemAck(const MessagePtr& message) {
    const auto* ack = dynamic_cast<const msg::map::PickupItemAck*>(message.get());
    if (!ack) return;
    // Cleared for success and failure alike, before the code is looked at, so a refused pick-up
    // can be pressed again.
    if (auto pit = WorldObjects::Find<PickUpItem>(ack->pickupitemspriteid())) pit->pickUpAsked = false;
    if (ack->code() != 0) {
        if (mMapRandomRewardPanel && mMapRandomRewardPanel->mMapRandomReward) {
            if (auto go = ui::UIFind::Object(mMapRandomRewardPanel->mMapRandomReward)) go->SetActive(false);
        }
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    const std::int32_t soldier = ack->pickupiteminfo().soldiercfgid();
    // Only a soldier reward is announced here; any other successful answer ends without a tip from
    // this method.
    if (soldier == 0) return;
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(soldier);
    if (!row) return;
    auto reward = std::make_shared<features::CommonRewardData>();
    reward->Icon = row->icon();
    reward->Quality = row->color();
    reward->Count = 1;
    // The label is the localised name followed by the level as a Roman numeral, in the row's
    // colour; a level 3 soldier ends in III.
    reward->Name = app::ColorInstance::Instance().NameAddColor(
        app::TableManager::Instance().GetLocalString(row->name()) + app::StringInstance::Instance().NumToRoman(row->level()),
        row->color(), false);
    auto tip = std::make_shared<features::HUDRewardTips>();
    tip->resFormType = features::GetResFormType::MapReward;
    tip->rewards.push_back(std::move(reward));
    core::EventManager::Instance().Publish<std::shared_ptr<features::HUDRewardTips>>(core::HUDRewardTips, tip);
}

}  // namespace world::hud
