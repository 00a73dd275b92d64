// The map HUD's corner: the mini map with the troop's heading, the teleport bar, the airdrop tip
// with its light, the defend banner and the prompt toward the kingdom choice.

#include <algorithm>
#include <string>

#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/items/ItemInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GotoInstance.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "tables/system/Switch.pb.h"
#include "ui/UIFind.h"
#include "world/hud/GotoRoot.h"
#include "world/hud/HudPart.h"
#include "world/hud/OpenScreen.h"
#include "world/hud/OuterCity.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"
#include "world/screens/UIHudMap.h"

namespace world::hud {
namespace {

using engine::TweenEngine;
using engine::Vector3;
using Plain = core::MyEventAction<>;
using Text1 = core::MyEventAction<std::string>;
using Flag1 = core::MyEventAction<bool>;

// StartMiniMap finds the widgets, ShowMiniMap binds the clicks and bus events, and HideMiniMap
// takes the clicks down and stops the light. A teleport is a countdown held by a tween on the bar:
// Flying starts it, JoystickMove cancels it by killing that tween, and only its completion sends
// the request. The airdrop tip follows the city list of CityInstance, which the notices merely
// tell it to read again. MoveMap and ScaleMap place and size the map, while UpdateMiniMap turns
// the marker only when the troop's ring has turned.
constexpr float kMapEdge = 720.0f;
// Edge length lost at a scale value of 1: 720 - 464 leaves 256.
constexpr float kMapShrink = 464.0f;
constexpr float kWhiteDelay = 0.25f;
constexpr float kWhiteSeconds = 2.0f;
constexpr float kTipOpenSeconds = 0.25f;
constexpr float kTipStaySeconds = 10.0f;
// Shorter than the 1.5 seconds a light lasts, so lights overlap: those begun at 0, 0.45, 0.9 and
// 1.35 seconds are all present just before 1.5.
constexpr float kLightEvery = 0.45f;
constexpr float kLightGrowSeconds = 1.5f;
constexpr float kLightFadeDelay = 1.0f;
constexpr float kLightFadeSeconds = 0.5f;
constexpr const char* kHeadingRing = "Check_annulus(Clone)";
const engine::Color kAirdropCityColour(1.0f, 0.92156863f, 0.015686275f, 1.0f);

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

void Show(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (engine::Alive(go)) go->SetActive(on);
}

engine::TweenEngine& Tweens() { return TweenEngine::Instance(); }

// Clicks reach the panel only while it lives.
template <void (OuterCity::*Fn)()>
void Bind(const std::shared_ptr<engine::Button>& button, const std::weak_ptr<OuterCity>& self, const engine::LifeToken& life) {
    if (!button) return;
    // Cleared first, so showing the panel again does not make one click run the handler twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
        if (auto s = self.lock(); engine::Alive(s)) ((*s).*Fn)();
    }, life);
}

}  // namespace

void OuterCity::StartMiniMap() {
    using ui::UIFind;
    auto root = transform();
    mHudMapMask = UIFind::Get<engine::RectTransform>(root, "MiniMap/mHudMapMask");
    mHudMap = UIFind::Get<engine::RectTransform>(root, "MiniMap/mHudMapMask/mHudMap");
    mMapPlayerPointRoot = UIFind::Node(root, "MiniMap/mMapPlayerPointRoot");
    mMiniMapBtn = UIFind::Get<engine::Button>(root, "MiniMap/mMiniMapBtn");
    mAirdropBtn = UIFind::Get<engine::Button>(root, "MiniMap/mAirdropBtn");
    mAirdropImg = UIFind::Get<engine::Image>(root, "MiniMap/mAirdropBtn/mAirdropImg");
    mAirdropLightParent = UIFind::Node(root, "MiniMap/mAirdropBtn/mAirdropLightParent");
    mAirdropLight = UIFind::Object(UIFind::Node(root, "MiniMap/mAirdropBtn/mAirdropLightParent/mAirdropLight"));
    mFlying = UIFind::Object(UIFind::Node(root, "mFlying"));
    mFlyingText = UIFind::Get<engine::Text>(root, "mFlying/mFlyingText");
    mFlyingBG2 = UIFind::Node(root, "mFlying/mFlyingBG1/mFlyingBG2");
    mWhite = UIFind::Get<engine::Image>(root, "mWhite");
    mAirdropTip = UIFind::Object(UIFind::Node(root, "mAirdropTip"));
    mAirdropText = UIFind::Get<engine::Text>(root, "mAirdropTip/mAirdropText");
    mCoordinateText = UIFind::Object(UIFind::Node(root, "mAirdropTip/mCoordinateText"));
    mTraceBtn = UIFind::Get<engine::Button>(root, "mAirdropTip/mTraceBtn");
    mTraceText = UIFind::Get<engine::Text>(root, "mAirdropTip/mTraceBtn/mTraceText");
    mInDefend = UIFind::Object(UIFind::Node(root, "mInDefend"));
    mInDefendTitle = UIFind::Get<engine::Text>(root, "mInDefend/mInDefendTitle");
    for (const auto& text : {mFlyingText, mAirdropText, mTraceText}) {
        if (text) text->SetText(Local(""));
    }
    Show(mInDefend, false);
    app::LocalLabels::Set(mInDefendTitle, "ui_city_bar_txt_04");
    Show(mFlying, false);
    Show(mAirdropTip, false);
    if (mAirdropImg) {
        features::ItemInstance::Instance().AddOutLight(mAirdropImg);
        mAirdropImg->transform()->SetLocalScale(Vector3(2.25f, 2.25f, 2.25f));
    }
    auto me = std::static_pointer_cast<OuterCity>(shared_from_this());
    core::EventManager::Instance().Subscribe(core::JoystickMove, Plain::Bind<&OuterCity::JoystickMove>(me));
}

void OuterCity::ShowMiniMap() {
    if (auto locator = BindPart<GotoRoot>(transform(), "mGotoRoot")) mGotoLocator = locator;
    std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
    Bind<&OuterCity::OnButtonClick_mTraceBtn>(mTraceBtn, self, GetLifeToken());
    Bind<&OuterCity::OnButtonClick_mAirdropBtn>(mAirdropBtn, self, GetLifeToken());
    Bind<&OuterCity::OnButtonClick_mMiniMapBtn>(mMiniMapBtn, self, GetLifeToken());
    auto me = std::static_pointer_cast<OuterCity>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::CheckTip, Text1::Bind<&OuterCity::CheckTip>(me));
    bus.Subscribe(core::AirdropNtf, Plain::Bind<&OuterCity::CheckAirdropData>(me));
    bus.Subscribe(core::AirdropTip, Plain::Bind<&OuterCity::CheckAirdropTip>(me));
    bus.Subscribe(core::DefendCityChange, Flag1::Bind<&OuterCity::DefendCityChange>(me));
    // Heard again on every show: the hide drops it, and a re-shown panel would let the stick pass.
    bus.Subscribe(core::JoystickMove, Plain::Bind<&OuterCity::JoystickMove>(me));
    // Airdrop notices are not heard while the panel is hidden, so each show closes the tip and
    // reads the list again.
    CheckTip("");
    ShowAirdropTip(false);
    ShowAirdropLight();
    CheckAirdropData();
}

void OuterCity::HideMiniMap() {
    for (const auto& b : {mTraceBtn, mAirdropBtn, mMiniMapBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto me = std::static_pointer_cast<OuterCity>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // The bindings are built anew instead of stored, so event, method and object must match those
    // of the subscription.
    bus.Unsubscribe(core::AirdropNtf, Plain::Bind<&OuterCity::CheckAirdropData>(me));
    bus.Unsubscribe(core::AirdropTip, Plain::Bind<&OuterCity::CheckAirdropTip>(me));
    bus.Unsubscribe(core::JoystickMove, Plain::Bind<&OuterCity::JoystickMove>(me));
    // One light chain per panel, and none while hidden.
    if (lightChain_) lightChain_->Kill();
    lightChain_.reset();
}

// The map slides against the troop: on a 720 map, a quarter of the way across the world gives 360
// - 180 = 180, and halfway gives 0. The offset is then held within half the difference between map
// and mask, so that the map's edge does not come inside the mask. With a mask of 200 that limit is
// 260, and world position 0 gives 260 instead of 360.
void OuterCity::MoveMap(const Vector3& pos) {
    if (!mHudMap || !mHudMapMask) return;
    const engine::Rect map = mHudMap->rect();
    const engine::Rect mask = mHudMapMask->rect();
    const engine::Vector2 s = mHudMap->sizeDelta();
    const auto bound = [](float v, float lo, float hi) {
        // Unlike std::clamp this stays defined when lo is above hi, which is the case for a mask
        // larger than the map; a value below lo then gives lo, any other gives hi.
        if (v < lo) return lo;
        if (v > hi) return hi;
        return v;
    };
    const float x = bound(s.x * 0.5f - pos.x / kWorldSize * s.x, (mask.width - map.width) / 2, (map.width - mask.width) / 2);
    const float y = bound(s.y * 0.5f - pos.z / kWorldSize * s.y, (mask.height - map.height) / 2, (map.height - mask.height) / 2);
    mHudMap->transform()->SetLocalPosition(Vector3(x, y, 0.0f));
}

void OuterCity::ScaleMap(float scaleValue) {
    if (!mHudMap) return;
    // A scale of 0 or less gives 720, 0.5 gives 488, 1 or more gives 256. Only the size changes
    // here; MoveMap reads that size for its offset and limits, so the map sits right again only
    // after the next MoveMap.
    const float e = scaleValue < 0.0f ? kMapEdge : kMapEdge - kMapShrink * std::min(scaleValue, 1.0f);
    mHudMap->SetSizeDelta(engine::Vector2(e, e));
}

void OuterCity::UpdateMiniMap() {
    if (!mMapPlayerPointRoot) return;
    auto own = WorldObjects::Own();
    if (!own || !engine::Alive(own->gameObject)) return;
    // The ring stays the troop's child of that name while it lives there: the frame does not walk
    // the children for it.
    const auto troop = own->gameObject->transform();
    auto held = headingOwner_ == own->gameObject.get() ? headingRing_.lock() : nullptr;
    std::shared_ptr<engine::Transform> ring;
    if (engine::Alive(held) && held->GetName() == kHeadingRing) ring = held->transform();
    // The cached ring must still carry the name and hang under the current troop; otherwise the
    // children are searched once more. While there is no ring, the search repeats on each call and
    // the marker keeps its last angle.
    if (!ring || ring->parent() != troop) {
        ring = troop->Find(kHeadingRing);
        headingOwner_ = own->gameObject.get();
        headingRing_ = ring ? ring->gameObject() : nullptr;
        // Forgetting the marker forces the angle to be written for the new ring, even if its
        // rotation equals the one last seen.
        headingMarker_ = nullptr;
    }
    if (!ring) return;
    const engine::Quaternion q = ring->localRotation();
    const float seen[4] = {q.x, q.y, q.z, q.w};
    if (headingMarker_ == mMapPlayerPointRoot.get() && std::equal(seen, seen + 4, headingSeen_)) return;
    headingMarker_ = mMapPlayerPointRoot.get();
    std::copy(seen, seen + 4, headingSeen_);
    // The ring's yaw is turned the other way round on the marker: a yaw of 90 gives z 270, and a
    // yaw of 0 gives 360, the same as 0.
    mMapPlayerPointRoot->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 360.0f - ring->localEulerAngles().y));
}

void OuterCity::Flying(bool fly, std::int32_t city_cfgId) {
    // A start asked for while the troop is moving drops to the cancel branch below, so it also
    // ends a countdown already running.
    if (fly && !features::GotoInstance::Instance().IsMoving) {
        app::LocalLabels::Set(mFlyingText, "ui_hud_txt_02");
        Show(mFlying, true);
        // The bar carries the countdown, so without it no request goes out.
        if (!mFlyingBG2) return;
        // A second start replaces the first; left running, the earlier tween would complete too
        // and send its own request.
        Tweens().Kill(*mFlyingBG2);
        mFlyingBG2->SetLocalScale(Vector3(1.0f, 1.0f, 0.0f));
        std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
        // The fill's target is the bar: destroying the HUD stops it without its completion.
        TweenEngine::Scale(mFlyingBG2, Vector3(1.0f, 1.0f, 1.0f), kFlyingSeconds)
            ->SetAxes(1u << 2)
            ->SetEase(engine::Ease::Linear)
            ->OnComplete([self, city_cfgId] {
                auto s = self.lock();
                if (!engine::Alive(s)) return;
                // The city flag is read when the bar is full, not when it started. Inside a city
                // the flight only leaves that city, and the target id is not used.
                if (s->InCity) {
                    app::MessageSender::Send(msg::MsgCode::Msg_City_LeaveCityReq, std::make_shared<msg::city::LeaveCityReq>());
                    app::MapManager::Instance().ReleaseCacheBeforeChangeCity();
                } else {
                    auto req = std::make_shared<msg::map::TransferToCityReq>();
                    req->set_citycfgid(city_cfgId);
                    app::MessageSender::Send(msg::MsgCode::Msg_Map_TransferToCityReq, req);
                }
                s->Flying(false, 0);
                if (s->mWhite) {
                    Tweens().Kill(*s->mWhite);
                    s->mWhite->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
                    // The flash is opaque at once, holds for 0.25 seconds and is clear after 2.25.
                    TweenEngine::Fade(s->mWhite, 0.0f, kWhiteSeconds)->SetDelay(kWhiteDelay);
                }
                core::EventManager::Instance().Publish(core::AllMask_Close);
            });
        return;
    }
    Show(mFlying, false);
    if (!mFlyingBG2) return;
    // Killing the tween is what cancels the teleport, since the request is sent from its
    // completion.
    Tweens().Kill(*mFlyingBG2);
    mFlyingBG2->SetLocalScale(Vector3(1.0f, 1.0f, 0.0f));
}

// No separate flag is kept: a teleport is pending exactly while a tween targets the bar.
bool OuterCity::FlyingPending() const { return mFlyingBG2 && Tweens().TweensOf(mFlyingBG2.get()) > 0; }

void OuterCity::JoystickMove() {
    features::GotoInstance::Instance().IsMoving = true;
    Flying(false, 0);
    StoreJoystickTipSeen();
}

void OuterCity::OnButtonClick_mGotoBtn() { Flying(true, features::CityInstance::Instance().ReviveCityID); }

void OuterCity::OnButtonClick_mTraceBtn() {
    const auto& list = features::CityInstance::Instance().AirdropCityList;
    // The tip hides when the list empties; a click that still comes has nowhere to go.
    if (list.empty()) return;
    // The first listed city is the target. The tip closes even if Flying then refuses because the
    // troop is moving.
    const std::int32_t city = list.front();
    ShowAirdropTip(false);
    Flying(true, city);
}

void OuterCity::CheckAirdropData() {
    if (mAirdropBtn) mAirdropBtn->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    // A notice that empties the list closes the tip that names its cities.
    if (features::CityInstance::Instance().AirdropCityList.empty()) ShowAirdropTip(false);
}

void OuterCity::CheckAirdropTip() {
    CheckAirdropData();
    if (!features::CityInstance::Instance().AirdropCityList.empty()) ShowAirdropTip(true);
}

void OuterCity::ShowAirdropTip(bool show) {
    if (!engine::Alive(mAirdropTip)) return;
    auto tip = mAirdropTip->transform();
    // An earlier show may have left a delayed closing tween on the tip; without this kill it would
    // shut a reopened tip too early.
    Tweens().Kill(*tip);
    if (!show) {
        mAirdropTip->SetActive(false);
        return;
    }
    mAirdropTip->SetActive(true);
    tip->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    TweenEngine::Scale(tip, 1.0f, kTipOpenSeconds)->SetEase(engine::Ease::OutBack);
    std::string names;
    for (std::int32_t id : features::CityInstance::Instance().AirdropCityList) {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_City>(id);
        // The skip comes before the separator, so an unknown city leaves no empty place: A,
        // unknown, B gives A/B.
        if (row == nullptr) continue;  // a city the tables do not know has no name to show
        if (!names.empty()) names += "/";
        names += app::ColorInstance::Instance().NameAddColor(Local(row->name()), kAirdropCityColour);
    }
    if (mAirdropText) mAirdropText->SetText(app::CompositeFormat::Format(Local("tips_airdrop_city_show"), {names}));
    if (mTraceText) mTraceText->SetText(Local("ui_map_btn_01"));
    Show(mCoordinateText, false);
    std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
    // This tween waits on the same transform during the stay: the tip is open by 0.25 seconds,
    // starts to shrink at 10 and is switched off at 10.25.
    TweenEngine::Scale(tip, 0.0f, kTipOpenSeconds)->SetDelay(kTipStaySeconds)->OnComplete([self] {
        if (auto s = self.lock(); engine::Alive(s)) s->ShowAirdropTip(false);
    });
}

void OuterCity::OnButtonClick_mAirdropBtn() {
    // Open means active and at full size, so a click while the tip is shrinking away opens it
    // afresh with a new stay.
    const bool open = engine::Alive(mAirdropTip) && mAirdropTip->activeSelf() &&
                      mAirdropTip->transform()->localScale().x >= 1.0f;
    ShowAirdropTip(!open);
}

void OuterCity::OnButtonClick_mMiniMapBtn() { OpenScreen(UIHudMap::kName); }

void OuterCity::ShowAirdropLight() {
    if (lightChain_ && lightChain_->IsActive()) return;
    NextAirdropLight();
}

void OuterCity::NextAirdropLight() {
    lightChain_.reset();
    if (!engine::Alive(mAirdropLight) || !mAirdropLightParent) return;
    // The widget is only a template: it is kept inactive, and each light is a copy switched on for
    // itself.
    mAirdropLight->SetActive(false);
    auto light = engine::GameObject::Instantiate(mAirdropLight, mAirdropLightParent);
    if (!engine::Alive(light)) return;
    light->SetActive(true);
    auto t = light->transform();
    t->SetAsLastSibling();
    t->SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    t->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    TweenEngine::Scale(t, 1.25f, kLightGrowSeconds);
    if (auto image = light->GetComponent<engine::Image>()) {
        image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        std::weak_ptr<engine::GameObject> weak = light;
        // The fade starts after 1.0 second and lasts 0.5, so it ends together with the 1.5-second
        // growth and then destroys the copy.
        TweenEngine::Fade(image, 0.0f, kLightFadeSeconds)->SetDelay(kLightFadeDelay)->OnComplete([weak] {
            if (auto go = weak.lock(); engine::Alive(go)) engine::GameObject::Destroy(go);
        });
    }
    std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
    // The chain's next step; killed by the hide, and stopped with the light's object.
    lightChain_ = TweenEngine::LocalMove(t, Vector3(0.0f, 0.0f, 0.01f), kLightEvery)->OnComplete([self] {
        if (auto s = self.lock(); engine::Alive(s)) s->NextAirdropLight();
    });
}

void OuterCity::DefendCityChange(bool defending) {
    IsDefending = defending;
    Show(mInDefend, defending);
}

void OuterCity::CheckTip(const std::string& str) {
    // Without a switch table the prompt is off, as for a missing row.
    if (!app::TableRows::TryGet<ExcelToProtobuf::Table_Switch>()) return;
    if (!app::GameInstance::Instance().GetSwitch("chapter_finish_join_country")) return;
    const bool noKingdom = features::KingdomInstance::Instance().PlayerKingdomId == 0;
    // Kingdom id 0 means none. A player in chapter 2 without a kingdom is sent to the choice, in
    // chapter 1 not yet; a call with the screen's own name opens it whatever the chapter and
    // kingdom, but still only with the switch above turned on.
    if ((features::ChapterTaskInstance::Instance().NowChapterNumber > 1 && noKingdom) || str == "UIBirthSelection") {
        OpenScreen("UIBirthSelection");
    }
}

}  // namespace world::hud
