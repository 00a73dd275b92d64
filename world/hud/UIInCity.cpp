/*
 * Runs the HUD of a visited city from show to hide. OnStart looks up the widgets; OnShow publishes
 * the screen in a process-wide slot, wires the buttons and requests the city's data. The answer
 * reaches OnCityHudAck, which writes the arena and city values into the shared ArenaInstance and
 * GameInstance and then fills the two panels. ShowCityData takes its figures from the world object
 * registered under curShowCityID, so that id has to be stored before it runs. OnHide takes back
 * the click listeners, the slot and the message callback.
 */
#include "world/hud/UIInCity.h"

#include <limits>
#include <string>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/CompositeFormat.h"
#include "core/MyEventAction.h"
#include "features/arena/ArenaInstance.h"
#include "features/chat/ui/UIChat.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/city/City.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/combat/ArenaRows.h"
#include "ui/UIFind.h"
#include "world/hud/OpenScreen.h"
#include "world/objects/CityData.h"

namespace world::hud {
namespace {

using engine::TweenEngine;
using engine::Vector3;
using MessageAction = core::MyEventAction<UIInCity::MessagePtr>;

// The slot is allocated once and not freed, so no static destructor can remove it while late code
// still asks for the screen. It holds a weak pointer and therefore does not keep a closed screen
// alive.
std::weak_ptr<UIInCity>& Slot() {
    static auto* slot = new std::weak_ptr<UIInCity>();
    return *slot;
}

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

template <class T>
std::shared_ptr<T> At(const std::shared_ptr<engine::Transform>& root, const char* path) {
    return ui::UIFind::Get<T>(root, path);
}

// A widget that was not found is null; its text is then dropped, so a changed layout costs one
// label and not the whole screen.
void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

}  // namespace

// An expired slot locks to null, and a screen the engine has destroyed may still be held by some
// shared pointer; both cases give null.
std::shared_ptr<UIInCity> UIInCity::inst() {
    auto s = Slot().lock();
    return engine::Alive(s) ? s : nullptr;
}

// The paths are relative to this screen's transform and must match the node names of the layout.
// Clicks are wired in OnShow instead, because OnHide removes them.
void UIInCity::OnStart() {
    auto root = transform();
    mWorldBtn = At<engine::Button>(root, "Root/LowerRight/mWorldBtn");
    mKingdomBtn = At<engine::Button>(root, "Root/UpperRight/mKingdomBtn");
    mTroopBtn = At<engine::Button>(root, "Root/UpperRight/mTroopBtn");
    mHeroBtn = At<engine::Button>(root, "Root/UpperRight/mHeroBtn");
    mBagBtn = At<engine::Button>(root, "Root/LowerLeft/mBagBtn");
    mTalkBtn = At<engine::Button>(root, "Root/LowerLeft/mTalkBtn");
    mCityCoinTxt = At<engine::Text>(root, "Root/UpperLeft/Coin/mCityCoinTxt");
    mScoreTxt = At<engine::Text>(root, "Root/UpperLeft/Score/mScoreTxt");
    mCityLife = At<engine::Text>(root, "Root/UpperLeft/mSlider/mCityLife");
    mSlider = At<engine::Slider>(root, "Root/UpperLeft/mSlider");
    mKingdomName = At<engine::Text>(root, "Root/UpperLeft/mClanBtn/BtnTipBG/mKingdomName");
    mCityName = At<engine::Text>(root, "Root/UpperLeft/mClanBtn/mCityName");
    mBanner = At<engine::Image>(root, "Root/UpperLeft/mClanBtn/mBanner");
    mFlag = At<engine::Image>(root, "Root/UpperLeft/mClanBtn/mFlag");
    mClanBtn = At<engine::Button>(root, "Root/UpperLeft/mClanBtn");
    mCity = At<engine::Image>(root, "Root/Center/Scroll View/Viewport/Content/mCity");
    mCountDownNum = At<engine::Text>(root, "Root/Center/mCircleShrinkCountDown/CountDown/mCountDownNum");
    mCircleTipText = At<engine::Text>(root, "Root/Center/mCircleShrinkCountDown/CountDown/mCircleTipText");
    mTotalTime = At<engine::Text>(root, "Root/Center/mCircleShrinkCountDown/TotalTime/mTotalTime");
    mCircleShrinkCountDown = ui::UIFind::Node(root, "Root/Center/mCircleShrinkCountDown");
    mSliderTitle = At<engine::Text>(root, "Root/UpperLeft/mSlider/mSliderTitle");
    mScoreTitle = At<engine::Text>(root, "Root/UpperLeft/Score/mScoreTitle");
    mCoinTitle = At<engine::Text>(root, "Root/UpperLeft/Coin/mCoinTitle");
    SetText(mCityLife, "");
    SetText(mCityName, Local(""));
    SetText(mKingdomName, Local(""));
}

void UIInCity::OnShow(const core::BoxedValue&) {
    auto me = std::static_pointer_cast<UIInCity>(shared_from_this());
    Slot() = me;
    // Old listeners go first: a second show without a hide in between would otherwise run each
    // click twice. A button missing from the layout is skipped.
    auto bind = [this](const std::shared_ptr<engine::Button>& button, std::function<void()> fn) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(fn), GetLifeToken());
    };
    bind(mWorldBtn, [] {
        // The screen closes when the server reports the troop out of the city.
        app::MessageSender::Send(msg::MsgCode::Msg_City_LeaveCityReq, std::make_shared<msg::city::LeaveCityReq>());
    });
    // The kingdom id is read at the click and not at show, so a change while the screen is open
    // already counts. Id 0 leads to the birth selection.
    bind(mKingdomBtn, [] {
        OpenScreen(features::KingdomInstance::Instance().PlayerKingdomId != 0 ? "UICountryMain" : "UIBirthSelection");
    });
    bind(mTroopBtn, [] { OpenScreen("UITroopsNew"); });
    bind(mHeroBtn, [] { OpenScreen("UIHeroMain"); });
    bind(mBagBtn, [] { OpenScreen("UIBagNew"); });
    bind(mTalkBtn, [] { features::chat::UIChat::OpenOnWorld(); });
    bind(mClanBtn, [] { OpenScreen("UIClanInfo"); });

    // Drops the city of the last show; ShowCityData sets it again once the answer has come and the
    // object is found.
    _CityData.reset();
    SetText(mSliderTitle, Local("ui_incity_hud_txt_01"));
    SetText(mScoreTitle, Local("ui_incity_hud_txt_02"));
    SetText(mCoinTitle, Local("ui_incity_hud_txt_03"));
    auto req = std::make_shared<msg::city::CityHudReq>();
    req->set_cityid(app::GameInstance::Instance().curShowCityCfgID());
    app::MessageSender::Send(msg::MsgCode::Msg_City_CityHudReq, req);
    app::NetworkManager::Instance().RegisterReceivePBCallBack(msg::MsgCode::Msg_City_CityHudAck,
                                                              MessageAction::Bind<&UIInCity::OnCityHudAck>(me));
    // Scale zero hides the panel until ShowArenaData has filled it.
    if (auto panel = ui::UIFind::Node(transform(), kArenaPanel)) panel->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
}

// OnDestroy calls this as well, so it can run twice for one screen and each step has to stand a
// repeat.
void UIInCity::OnHide() {
    for (const auto& b : {mWorldBtn, mKingdomBtn, mTroopBtn, mHeroBtn, mBagBtn, mTalkBtn, mClanBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // The slot is cleared just when it still names this screen, so that another one that has shown
    // itself since stays reachable through inst().
    if (Slot().lock().get() == this) Slot().reset();
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(msg::MsgCode::Msg_City_CityHudAck);
}

void UIInCity::OnCityHudAck(const MessagePtr& message) {
    const auto* ack = dynamic_cast<const msg::city::CityHudAck*>(message.get());
    // The cast gives null for a null message as well as for one of another type; both leave the
    // screen as it was.
    if (ack == nullptr) return;
    SetText(mScoreTxt, std::to_string(ack->arenascore()));
    auto& arena = features::ArenaInstance::Instance();
    arena.SetArenaLevel(ack->arenalevel());
    arena.SetArenaStage(ack->arenastage());
    auto& game = app::GameInstance::Instance();
    // The configuration id is the value OnShow sends in its request. The sprite id below must be
    // stored before ShowCityData, which finds the city by it.
    game.SetCurShowCityCfgID(ack->citycfgid());
    game.curShowCityID = ack->cityspriteid();
    ShowArenaData(ack->arenalevel(), ack->arenastage());
    ShowCityData();
}

// Without the table or a matching row the power, icon and name keep their last values, but the
// titles are still set and the panel still pops in.
void UIInCity::ShowArenaData(std::int32_t level, std::int32_t stage) {
    auto panel = ui::UIFind::Node(transform(), kArenaPanel);
    if (!panel) return;
    const auto arenas = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    const auto* row = arenas ? tables::ArenaRows::CurrentForCityScreen(arenas, level, stage) : nullptr;
    SetText(At<engine::Text>(panel, "Grid1/BtnTip1"), Local("ui_incity_hud_txt_05"));
    SetText(At<engine::Text>(panel, "Grid2/BtnTip3"), Local("ui_incity_hud_txt_04"));
    if (row != nullptr) {
        SetText(At<engine::Text>(panel, "Grid1/BtnTip2"), std::to_string(row->recom_power()));
        if (auto icon = At<engine::Image>(panel, "Grid2/Icon2")) icon->SetSprite(row->level_icon());
        // The first arena has none below it: its name stays empty.
        const auto* below = tables::ArenaRows::Previous(arenas, *row);
        SetText(At<engine::Text>(panel, "Grid2/BtnTip4"), below ? features::ArenaInstance::GetArenaName(*below) : std::string());
    }
    // The layouts are rebuilt while the panel is invisible, then it pops in.
    auto grid1 = At<engine::HorizontalLayoutGroup>(panel, "Grid1");
    auto grid2 = At<engine::HorizontalLayoutGroup>(panel, "Grid2");
    auto column = panel->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
    for (const auto& layout : {grid1, grid2}) {
        if (layout) layout->SetEnabled(false);
    }
    if (column) column->SetEnabled(false);
    // Stops tweens left on the panel by an earlier answer before the scale is reset; one still
    // running would fight the new pop-in.
    TweenEngine::Instance().Kill(*panel);
    panel->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    std::weak_ptr<engine::Transform> weak = panel;
    // The rows are switched on first and the column that stacks them 0.1 s later, so the column
    // works on rows already arranged. Scaling starts at 0.2 s and takes 0.15 s: the panel is at
    // full size about 0.35 s after the call.
    TweenEngine::DelayedCall(0.1f, [grid1, grid2] {
        for (const auto& layout : {grid1, grid2}) {
            if (engine::Alive(layout)) layout->SetEnabled(true);
        }
    })->SetLink(*panel);
    // The layouts are captured as shared pointers, which does not stop the engine from destroying
    // them; hence the Alive checks before use.
    TweenEngine::DelayedCall(0.2f, [weak, column] {
        auto p = weak.lock();
        if (!engine::Alive(p)) return;
        if (engine::Alive(column)) column->SetEnabled(true);
        TweenEngine::Scale(p, 1.0f, 0.15f)->SetEase(engine::Ease::OutBack);
    })->SetLink(*panel);
}

// An early return leaves the texts of the last call in place, for instance when the city's object
// is not registered.
void UIInCity::ShowCityData() {
    auto& game = app::GameInstance::Instance();
    if (game.curShowCityID == 0) return;
    const auto found = game.allWorldObjDics.find(game.curShowCityID);
    if (found == game.allWorldObjDics.end()) return;
    auto city = std::dynamic_pointer_cast<CityData>(found->second);
    if (!city) return;
    _CityData = city;
    // A city with 300 of 500 durability left reads "300/500".
    SetText(mCityLife, app::CompositeFormat::Format("{0}/{1}", {std::to_string(city->nowDurable), std::to_string(city->maxDurable)}));
    SetText(mCityCoinTxt, std::to_string(city->Coin));
    if (const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_City>(city->cityCfgId)) SetText(mCityName, Local(row->name()));
    const auto kingdomId = city->KingdomId;
    // The table is looked up by a 32-bit id. Without the range test the cast could wrap:
    // 4294967297 would become 1 and show the name and badge of kingdom 1.
    if (kingdomId >= std::numeric_limits<std::int32_t>::min() && kingdomId <= std::numeric_limits<std::int32_t>::max()) {
        if (const auto* k = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(static_cast<std::int32_t>(kingdomId))) {
            SetText(mKingdomName, Local(k->name()));
            if (mBanner) mBanner->SetSprite(k->badge());
        }
    }
}

}  // namespace world::hud
