/*
 * Folds two teleport buttons in and out and sends a transfer request with the city id that belongs
 * to the one clicked. OnStart finds the buttons, wires them by calling OnShow, notes where the
 * layout put them and then folds them without animation. From then on the fold button flips
 * showBtn, and Place moves both buttons to match it. The server request is the end of the path
 * here; no reply is handled.
 */
#include "world/hud/HUDGoto.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "ui/UIFind.h"

namespace world::hud {
namespace {

using engine::TweenEngine;
using engine::Vector3;

// The type value by which a City row is recognised as a kingdom's capital.
constexpr std::int32_t kCapitalType = 5;

void SendTransfer(std::int32_t cityCfgId) {
    auto req = std::make_shared<msg::map::TransferToCityReq>();
    req->set_citycfgid(cityCfgId);
    app::MessageSender::Send(msg::MsgCode::Msg_Map_TransferToCityReq, req);
}

}  // namespace

void HUDGoto::OnStart() {
    using ui::UIFind;
    auto root = transform();
    mGotoBtn = UIFind::Get<engine::Button>(root, "mGotoBtn");
    mBagText = UIFind::Get<engine::Text>(root, "mGotoBtn/mBagText");
    mGotoBirth = UIFind::Get<engine::Button>(root, "mGotoBirth");
    mGotoMainCity = UIFind::Get<engine::Button>(root, "mGotoMainCity");
    // The buttons have to be found by now, as OnShow skips a null one and it would stay without a
    // click handler.
    OnShow(NoData());
    // Read before the first Place call: folding moves the buttons to zero, and their laid-out
    // positions could not be recovered afterwards.
    if (mGotoBirth) mGotoBirth_Pos = mGotoBirth->transform()->localPosition();
    if (mGotoMainCity) mGotoMainCity_Pos = mGotoMainCity->transform()->localPosition();
    showBtn = false;
    Place(mGotoBirth, mGotoBirth_Pos, false, false);
    Place(mGotoMainCity, mGotoMainCity_Pos, false, false);
    Language_Changed();
}

void HUDGoto::Language_Changed() {
    using ui::UIFind;
    auto root = transform();
    auto& tables = app::TableManager::Instance();
    // Both titles are looked up by path on each call and are not kept, so a title that is not
    // found is simply left out.
    if (auto t = UIFind::Get<engine::Text>(root, "mGotoMainCity/Title")) t->SetText(tables.GetLocalString("ui_teleport_btn_02"));
    if (auto t = UIFind::Get<engine::Text>(root, "mGotoBirth/Title")) t->SetText(tables.GetLocalString("ui_teleport_btn_01"));
}

void HUDGoto::OnShow(const core::BoxedValue&) {
    std::weak_ptr<HUDGoto> self = std::static_pointer_cast<HUDGoto>(shared_from_this());
    auto bind = [this, self](const std::shared_ptr<engine::Button>& button, void (HUDGoto::*fn)()) {
        if (!button) return;
        // Clearing first keeps one handler per button however often OnShow runs. Two handlers on
        // the fold button would flip showBtn twice per click and leave it unchanged.
        button->onClick.RemoveAllListeners();
        // The handler holds the panel weakly, since the panel owns the button and a strong pointer
        // would keep both alive.
        button->onClick.AddListener([self, fn] {
            if (auto s = self.lock(); engine::Alive(s)) ((*s).*fn)();
        }, GetLifeToken());
    };
    bind(mGotoBirth, &HUDGoto::OnButtonClick_mGotoBirth);
    bind(mGotoMainCity, &HUDGoto::OnButtonClick_mGotoMainCity);
    bind(mGotoBtn, &HUDGoto::OnButtonClick_mGotoBtn);
    auto me = std::static_pointer_cast<HUDGoto>(shared_from_this());
    core::EventManager::Instance().Subscribe(core::Language_Changed, core::MyEventAction<>::Bind<&HUDGoto::Language_Changed>(me));
}

void HUDGoto::OnHide() {
    for (const auto& b : {mGotoBirth, mGotoMainCity, mGotoBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto me = std::static_pointer_cast<HUDGoto>(shared_from_this());
    // Built from the same object and method as in OnShow; keep the two bindings alike.
    core::EventManager::Instance().Unsubscribe(core::Language_Changed, core::MyEventAction<>::Bind<&HUDGoto::Language_Changed>(me));
}

// Folded means at the parent's origin with scale and alpha zero; shown means at home with both at
// one. A button without a CanvasGroup still moves and scales but does not fade.
void HUDGoto::Place(const std::shared_ptr<engine::Button>& button, const Vector3& home, bool show, bool animate) {
    if (!button) return;
    auto t = button->transform();
    auto group = button->gameObject()->GetComponent<engine::CanvasGroup>();
    const Vector3 to = show ? home : Vector3(0.0f, 0.0f, 0.0f);
    const float size = show ? 1.0f : 0.0f;
    // Switched at once and not at the end of the animation, so a button that is folding away takes
    // no more clicks.
    button->SetInteractable(show);
    if (!animate) {
        t->SetLocalPosition(to);
        t->SetLocalScale(Vector3(size, size, size));
        if (group) group->SetAlpha(size);
        return;
    }
    TweenEngine::LocalMove(t, to, kFoldSeconds);
    TweenEngine::Scale(t, size, kFoldSeconds);
    if (group) TweenEngine::Fade(group, size, kFoldSeconds);
}

void HUDGoto::ShowBtn(bool show) {
    // Set before the animation ends, so a click during the 0.35 seconds already asks for the
    // opposite state.
    showBtn = show;
    Place(mGotoBirth, mGotoBirth_Pos, show, true);
    Place(mGotoMainCity, mGotoMainCity_Pos, show, true);
}

void HUDGoto::OnButtonClick_mGotoBirth() {
    SendTransfer(features::CityInstance::Instance().ReviveCityID);
}

void HUDGoto::OnButtonClick_mGotoMainCity() {
    const std::int64_t kingdom = features::KingdomInstance::Instance().PlayerKingdomId;
    // Zero stands for no kingdom: the player gets a tip and nothing is sent.
    if (kingdom == 0) {
        app::GameInstance::Instance().ShowTipByLocal("tips_player_not_join_any_kingdom");
        return;
    }
    const auto cities = app::TableRows::TryGet<ExcelToProtobuf::Table_City>();
    if (!cities) return;
    // Takes the first row that matches both conditions: for kingdom 3, the first city of kingdom 3
    // with type 5. If the table or such a row is missing, the click ends without a request or a
    // tip.
    const auto* capital = cities.FindFirst([kingdom](const ExcelToProtobuf::City& row) {
        return row.kingdom() == kingdom && row.type() == kCapitalType;
    });
    if (capital != nullptr) SendTransfer(capital->id());
}

}  // namespace world::hud
