// The panel's action parts: the context button's other buttons, the city function page and auto
// battle with its countdown.

#include <array>
#include <string>

#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableGeneration.h"
#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "features/city/CityInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_function.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/system/Const.pb.h"
#include "ui/UIFind.h"
#include "ui/UIMessagePop.h"
#include "world/hud/HudPart.h"
#include "world/hud/OpenScreen.h"
#include "world/hud/OuterCity.h"
#include "world/objects/CityData.h"
#include "world/objects/WorldObjects.h"
#include "world/screens/MapRandomRewardPanel.h"

namespace world::hud {
namespace {

using engine::TweenEngine;
using engine::Vector3;
using ui::UIFind;

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

// A label that wasn't found is skipped, so callers can pass any of the panel's texts without
// checking them first.
void SetText(const std::shared_ptr<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Switches the node's whole object on or off. Nothing happens when no object comes back for the
// node.
void Show(const std::shared_ptr<engine::Transform>& node, bool on) {
    if (auto go = UIFind::Object(node)) go->SetActive(on);
}

// The city page's item buttons: the building type that shows each (0: never shown), its
// Table_City_function row, and the screen it opens ("": none).
struct ItemButton {
    std::int32_t buildingType;
    std::int32_t functionRow;
    const char* screen;
};
// The position in this table ties everything together: entry i belongs to mItemBtn[i] and
// mItemText[i], whose nodes are numbered from 1. Entry 4, for example, is Item5, shown for
// building type 7, captioned from function row 7 and opening UIBlacksmithShop. Reordering entries
// moves them to other buttons, and a longer table needs larger member arrays.
constexpr std::array<ItemButton, 6> kItems{{
    {4, 4, "UIPlantTaskOrder_New"},
    {6, 6, "UIRecruitSoldier"},
    {8, 8, ""},
    {0, 10, ""},
    {7, 7, "UIBlacksmithShop"},
    {11, 11, "UIShop"},
}};

// These paths are relative to the panel's own transform. kScroll and kItemsRoot lie below kPage,
// so a renamed page node has to change in all three, and in the longer literals in
// FindActionParts.
constexpr const char* kCard = "mMapRandomRewardPanel";
constexpr const char* kPage = "mBtnGroupPage";
constexpr const char* kScroll = "mBtnGroupPage/BtnGroupScrollView";
constexpr const char* kItemsRoot = "mBtnGroupPage/BtnGroupScrollView/Viewport/Content";

// A missing row reads as 0, which callers can't tell from a stored 0.
float ConstFloat(std::int32_t row) {
    const auto* r = app::TableRows::Find<ExcelToProtobuf::Table_Const>(row);
    return r ? r->float_value() : 0.0f;
}

}  // namespace

// Has to run before BindActionButtons, which skips any button that is still null. It leaves the
// panel in its resting state, with the city page and the countdown both hidden.
void OuterCity::FindActionParts() {
    auto root = transform();
    mFightBtnCircle1 = UIFind::Get<engine::Image>(root, "mRightBtn/mFightBtn/mFightBtnCircle1");
    mFightBtnCircle2 = UIFind::Get<engine::Image>(root, "mRightBtn/mFightBtn/mFightBtnCircle2");
    mInteractBtn = UIFind::Get<engine::Button>(root, "mRightBtn/mInteractBtn");
    mInteractText = UIFind::Get<engine::Text>(root, "mRightBtn/mInteractBtn/mInteractText");
    mLeaveBtn = UIFind::Get<engine::Button>(root, "mRightBtn/mLeaveBtn");
    mLeaveText = UIFind::Get<engine::Text>(root, "mRightBtn/mLeaveBtn/mLeaveText");
    mMassBtn = UIFind::Get<engine::Button>(root, "mRightBtn/mMassBtn");
    mMassText = UIFind::Get<engine::Text>(root, "mRightBtn/mMassBtn/mMassText");
    mPrioritySoldierBtn = UIFind::Get<engine::Button>(root, "mRightBtn/mPrioritySoldierBtn");
    mPriorityTowerBtn = UIFind::Get<engine::Button>(root, "mRightBtn/mPriorityTowerBtn");
    mBootyBtn = UIFind::Get<engine::Button>(root, "mBootyBtn");
    mSettingBtn = UIFind::Get<engine::Button>(root, "mSettingBtn");
    mTaskBtn = UIFind::Get<engine::Button>(root, "mTaskBtn");
    app::LocalLabels::Set(mInteractText, "ui_hud_act_btn_01");
    app::LocalLabels::Set(mLeaveText, "ui_hud_act_btn_07");
    app::LocalLabels::Set(mMassText, "ui_hud_act_btn_08");

    // The pick-up card is its own part, bound here since the HUD root's template names no classes.
    if (auto card = BindPart<MapRandomRewardPanel>(root, kCard)) {
        mMapRandomRewardPanel = card;
        // The pick-up button is searched for below the card, not the panel root, so it is looked
        // up only when the card itself was bound.
        mButton = UIFind::Get<engine::Button>(card->transform(), "mMapRandomReward/mButton");
        app::LocalLabels::Set(card->mMapRandomRewardPhysicalTitle, "ui_pick_bar_txt_01");
    }

    mBtnGroupPage = UIFind::Node(root, kPage);
    mStrongholdName = UIFind::Get<engine::Text>(root, "mBtnGroupPage/Stronghold/mStrongholdName");
    mStrongholdName2 = UIFind::Get<engine::Text>(root, "mBtnGroupPage/Stronghold/mStrongholdName2");
    mStrongholdSlider = UIFind::Get<engine::Slider>(root, "mBtnGroupPage/Stronghold/mStrongholdSlider");
    mStrongholdText = UIFind::Get<engine::Text>(root, "mBtnGroupPage/Stronghold/mStrongholdSlider/StrongholdText");
    // For i = 0 this gives "Item1/mItem1Btn" below the content node, with its caption at
    // "mItem1Text" below the button. The nodes count from 1, the arrays from 0.
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string path = std::string(kItemsRoot) + "/Item" + n + "/mItem" + n + "Btn";
        mItemBtn[i] = UIFind::Get<engine::Button>(root, path);
        mItemText[i] = UIFind::Get<engine::Text>(root, path + "/mItem" + n + "Text");
    }
    mEnterBtn = UIFind::Get<engine::Button>(root, std::string(kItemsRoot) + "/Enter/mEnterBtn");
    mEnterText = UIFind::Get<engine::Text>(root, std::string(kItemsRoot) + "/Enter/mEnterBtn/mEnterText");

    mAutoBtn = UIFind::Get<engine::Button>(root, "HUDAuto/mAutoBtn");
    mAutoText = UIFind::Get<engine::Text>(root, "HUDAuto/mAutoBtn/mAutoText");
    mCountDown = UIFind::Node(root, "HUDAuto/mCountDown");
    mAutoTime = UIFind::Get<engine::Text>(root, "HUDAuto/mCountDown/mAutoTime");
    mAutoFill = UIFind::Get<engine::Image>(root, "HUDAuto/mCountDown/mAutoSlider/mAutoFill");
    app::LocalLabels::Set(mAutoText, "ui_hud_btn_02");
    // Passing 0 means hide. This works only after mBtnGroupPage has been looked up, because
    // without a page the call returns at once.
    ShowCityBtnList(0);
    Show(mCountDown, false);
}

// Can be run again without doubling any action, since each button's old listeners go before the
// new one is added. The listeners hold the panel weakly, so a button never keeps it alive.
void OuterCity::BindActionButtons() {
    std::weak_ptr<OuterCity> self = std::static_pointer_cast<OuterCity>(shared_from_this());
    auto bind = [this, &self](const std::shared_ptr<engine::Button>& button, auto action) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        // The listener takes its own copy of the weak pointer. The outer lambda holds it by
        // reference, and that local is gone once this function returns.
        button->onClick.AddListener([self, action] {
            if (auto s = self.lock(); engine::Alive(s)) action(*s);
        }, GetLifeToken());
    };
    bind(mInteractBtn, [](OuterCity& s) { s.OnButtonClick_mInteractBtn(); });
    bind(mLeaveBtn, [](OuterCity& s) { s.OnButtonClick_mLeaveBtn(); });
    bind(mButton, [](OuterCity& s) { s.OnButtonClick_mButton(); });
    bind(mAutoBtn, [](OuterCity& s) { s.OnButtonClick_mAutoBtn(); });
    bind(mEnterBtn, [](OuterCity&) { app::GameInstance::Instance().EnterArena(); });
    bind(mSettingBtn, [](OuterCity&) { OpenScreen("UISetting"); });
    bind(mTaskBtn, [](OuterCity&) { OpenScreen("UIChapterTask"); });
    for (int i = 0; i < static_cast<int>(kItems.size()); ++i) {
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        bind(mItemBtn[i], [i](OuterCity& s) { s.OnItemButton(i); });
    }
    // Buttons with no action yet lose what they had.
    for (const auto& b : {mMassBtn, mPrioritySoldierBtn, mPriorityTowerBtn, mBootyBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

// Index 0 opens UIPlantTaskOrder_New. An index outside the table or an entry with an empty screen
// name does nothing.
void OuterCity::OnItemButton(int index) {
    if (index < 0 || index >= static_cast<int>(kItems.size())) return;
    if (*kItems[index].screen != '\0') OpenScreen(kItems[index].screen);
}

void OuterCity::OnButtonClick_mLeaveBtn() {
    app::MessageSender::Send(msg::MsgCode::Msg_City_LeaveCityReq, std::make_shared<msg::city::LeaveCityReq>());
    // Runs straight after the request is sent, without waiting for an answer.
    app::MapManager::Instance().ReleaseCacheBeforeChangeCity();
}

// Reads the page's own active flag, the one ShowCityBtnList sets, so there is no second
// open/closed state to keep in step.
bool OuterCity::CityPageOpen() const {
    auto go = UIFind::Object(mBtnGroupPage);
    return go && go->activeSelf();
}

// Works as a toggle: with the page open, a press only closes it. Otherwise the checks run in order
// (city in reach, its row, permission to visit, player level), and the first that fails ends the
// press with a tip or a log line. The request goes out only when all have passed.
void OuterCity::OnButtonClick_mInteractBtn() {
    if (CityPageOpen()) {
        ShowCityBtnList(0);
        return;
    }
    auto& game = app::GameInstance::Instance();
    const std::int32_t cfgId = game.curShowCityCfgID();
    // No city in reach (0) is the player's to hear, not a row to look up; a city in reach without its
    // row is the tables' fault, logged as well.
    const auto* city = cfgId != 0 ? app::TableRows::Find<ExcelToProtobuf::Table_City>(cfgId) : nullptr;
    if (!city) {
        if (cfgId != 0) engine::Debug::LogWarning("OuterCity: no Table_City row " + std::to_string(cfgId) + " to visit");
        game.ShowTipByLocal("tips_city_visit_none");
        return;
    }
    if (!features::CityInstance::Instance().IsCanVisit(city->id())) {
        game.ShowTipByLocal("ui_map_txt_02");
        return;
    }
    // The lowest player level whose visits reach the city's type.
    const auto levels = app::TableRows::TryGet<ExcelToProtobuf::Table_Player_level>();
    const ExcelToProtobuf::Player_level* need = nullptr;
    if (levels) {
        for (const auto& row : levels.Rows()) {
            // The scan stops at the first match, so it yields the lowest level only while the rows
            // are listed by rising level. If levels 1, 2 and 3 have city_visit 1, 1 and 2, a city
            // of type 2 picks level 3, and a player at level 2 is told "3".
            if (row.city_visit() >= city->type()) {
                need = &row;
                break;
            }
        }
    }
    // Covers both an unavailable level table and a city type above every row's reach. This goes to
    // the log only; the player sees no tip.
    if (!need) {
        engine::Debug::LogWarning("OuterCity: no player level visits city type " + std::to_string(city->type()));
        return;
    }
    // A level equal to the needed one is enough.
    if (app::PlayerInfoInstance::Instance().FamilyLevel < need->id()) {
        game.ShowTipNoLocal(app::CompositeFormat::Format(Local("tips_player_cant_vist_city"), {std::to_string(need->id())}));
        return;
    }
    auto req = std::make_shared<msg::map::VisitCityReq>();
    req->set_citycfgid(cfgId);
    app::MessageSender::Send(msg::MsgCode::Msg_Map_VisitCityReq, req);
    // The page opens at once, not on a reply. It is given the id of the object that was hit, while
    // the request carries the config id; ShowCityBtnList tries its argument as a world object id
    // first.
    ShowCityBtnList(curHitID);
}

// Takes a world object id or a city config id, with 0 meaning hide. The captions and the opening
// animation come before the city is looked up, so an id that leads to no city closes the page
// again within the same call.
void OuterCity::ShowCityBtnList(std::int64_t city_id) {
    auto page = UIFind::Object(mBtnGroupPage);
    if (!page) return;
    if (city_id == 0) {
        page->SetActive(false);
        return;
    }
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_City_function>(kItems[i].functionRow);
        // A missing function row clears the caption and the icon, so nothing from an earlier
        // opening stays. This is done for all entries, including those hidden further down.
        SetText(mItemText[i], row ? Local(row->button()) : std::string());
        if (auto icon = mItemBtn[i] ? UIFind::Get<engine::Image>(mItemBtn[i]->transform(), "Icon") : nullptr) {
            icon->SetSprite(row ? row->icon() : std::string());
        }
    }
    // Remembers the page's resting place once, with the zero vector standing for "not yet
    // recorded". It must come before the page is moved to the interact button below; read later,
    // it could pick up a place in mid-flight.
    if (mBtnGroupPage_pos == Vector3(0.0f, 0.0f, 0.0f)) mBtnGroupPage_pos = mBtnGroupPage->position();
    page->SetActive(true);
    auto& tweens = TweenEngine::Instance();
    // Ends tweens left from a quick earlier opening, which would otherwise go on writing scale and
    // position against the new ones.
    tweens.Kill(*mBtnGroupPage);
    mBtnGroupPage->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    TweenEngine::Scale(mBtnGroupPage, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
    // The page starts at the interact button and travels to its resting place while it grows, so
    // it seems to come out of the button. Without that button it starts from where it is.
    if (mInteractBtn) mBtnGroupPage->SetPosition(mInteractBtn->transform()->position());
    TweenEngine::Move(mBtnGroupPage, mBtnGroupPage_pos, 0.25f);

    // A world object of that id, when there is one, must be a city; otherwise the id is a config id.
    std::shared_ptr<CityData> city;
    if (auto object = WorldObjects::Get(city_id)) {
        // An object that exists but isn't a city leaves this null and the page closes; the config
        // id search isn't tried for it.
        city = std::dynamic_pointer_cast<CityData>(object);
    } else {
        for (const auto& [id, o] : app::GameInstance::Instance().allWorldObjDics) {
            auto c = std::dynamic_pointer_cast<CityData>(o);
            // The first city in the walk with this config id is taken.
            if (c && c->cityCfgId == city_id) {
                city = c;
                break;
            }
        }
    }
    if (!city) {
        ShowCityBtnList(0);
        return;
    }
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_City>(city->cityCfgId);
    // The type can be read only through the city's row, so a missing row empties both names and
    // makes the wall text "0/0".
    const auto* kind = row ? app::TableRows::Find<ExcelToProtobuf::Table_City_type>(row->type()) : nullptr;
    SetText(mStrongholdName, row ? Local(row->name()) : std::string());
    const std::string wall = kind ? std::to_string(kind->wall()) : std::string("0");
    // The same value fills both sides, so a wall of 500 reads "500/500", and the slider below is
    // set full to match. No current wall value is read here.
    SetText(mStrongholdText, app::CompositeFormat::Format("{0}/{1}", {wall, wall}));
    if (mStrongholdSlider) mStrongholdSlider->SetValue(1.0f);
    SetText(mStrongholdName2, kind ? Local(kind->name()) : std::string());

    int listed = 0;
    auto scroll = UIFind::Get<engine::ScrollRect>(transform(), kScroll);
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        if (!mItemBtn[i]) continue;
        auto button = mItemBtn[i]->transform();
        bool on = false;
        // Type 0 is kept out before the comparison, so a 0 in the city's building list can't
        // switch such an entry on.
        if (kItems[i].buildingType != 0 && row) {
            for (const auto type : row->building_type()) on = on || type == kItems[i].buildingType;
        }
        // The slot around the button is switched, not the button, whose scale is left to the
        // animation below.
        Show(button->parent(), on);
        if (!on) continue;
        // Buttons appear one after another at 0.225, 0.325, 0.425 seconds and so on. Only shown
        // buttons raise the count, so hidden ones leave no gap in the rhythm.
        const float delay = 0.225f + 0.1f * static_cast<float>(listed);
        tweens.Kill(*button);
        button->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
        std::weak_ptr<engine::ScrollRect> weakScroll = scroll;
        // Serves as a timer: the scale is already 0, so nothing visible changes, but its end
        // scrolls the list back to the top (1 is the top) just as the button starts to grow.
        TweenEngine::Scale(button, 0.0f, delay)->OnComplete([weakScroll] {
            if (auto s = weakScroll.lock(); engine::Alive(s)) s->SetVerticalNormalizedPosition(1.0f);
        });
        // Waits exactly as long as the tween above lasts, so the two don't pull on the same scale
        // at once.
        TweenEngine::Scale(button, 1.0f, 0.15f)->SetDelay(delay)->SetEase(engine::Ease::OutBack);
        ++listed;
    }
    if (mEnterBtn) {
        auto enter = mEnterBtn->transform();
        tweens.Kill(*enter);
        enter->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
        // Comes in after the last shown item and settles at 0.8 rather than full size. With three
        // items shown it starts at 0.525 seconds.
        TweenEngine::Scale(enter, 0.8f, 0.15f)
            ->SetDelay(0.225f + 0.1f * static_cast<float>(listed))
            ->SetEase(engine::Ease::OutBack);
    }
    app::LocalLabels::Set(mEnterText, "ui_city_btn_01");
}

// A free start sends the request at once. Otherwise a message shows the price or the lack of
// diamonds, and the request waits for its button.
void OuterCity::OnButtonClick_mAutoBtn() {
    if (app::PlayerInfoInstance::Instance().CanFreeHangOut) {
        app::MessageSender::Send(msg::MsgCode::Msg_Map_StartHangOutReq, std::make_shared<msg::map::StartHangOutReq>());
        return;
    }
    // The fraction is dropped, so 99.9 in the table costs 99. A missing row makes the cost 0.
    const std::int64_t cost = platform::Numeric::TruncateToInt64(ConstFloat(138));
    const bool enough = features::ItemInstance::Instance().GetDiamond() >= cost;
    const std::string title = Local("ui_auto_battle_title");
    const std::string desc = enough ? app::CompositeFormat::Format(Local("ui_auto_battle_txt_01"), {std::to_string(cost)})
                                    : Local("tips_diamond_lack");
    const std::string button = Local(enough ? "ui_supply_item_btn_01" : "ui_supply_item_btn_03");
    // The callback may run later, so it captures its texts and the outcome of the diamond check by
    // value and doesn't touch the panel. The check is the one made at the press.
    app::UIManager::Instance().ShowUIAsync(
        ui::UIMessagePop::kName, [title, desc, button, enough](const std::shared_ptr<engine::GameObject>& go) {
            auto pop = engine::Alive(go) ? go->GetComponent<ui::UIMessagePop>() : nullptr;
            if (!pop) return;
            pop->OnShow(app::UIComponent::NoData());
            // Too few diamonds: the button only closes the message.
            std::function<void()> action = [] {};
            if (enough) {
                action = [] {
                    app::MessageSender::Send(msg::MsgCode::Msg_Map_StartHangOutReq,
                                             std::make_shared<msg::map::StartHangOutReq>());
                };
            }
            pop->Show_AutoFighting(title, desc, button, std::move(action));
        });
}

// Expects dt in seconds, while the remaining time is kept in milliseconds. It is counted down
// through a reference, so the change lands in GameInstance and not in a copy.
void OuterCity::UpdateCountDown(float dt) {
    auto& game = app::GameInstance::Instance();
    float& r = game.remainHangOutTime;
    // Written as a negated comparison so that a NaN also hides the countdown.
    if (!(r > 0.0f)) {
        Show(mCountDown, false);
        return;
    }
    Show(mCountDown, true);
    const std::uint64_t tables = app::TablesGeneration();
    // The full length is looked up again only when the tables' generation changes, not on each
    // call.
    if (tables != countDownTables_) {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Const>(140);
        countDownLength_ = row ? row->float_value() : 0.0f;
        // Without a row the stored generation stays 0, so under any nonzero generation the next
        // call looks again instead of settling for a length of 0.
        countDownTables_ = row ? tables : 0;
    }
    r -= 1000.0f * dt;
    // With 90000 left and dt 0.5, 89500 remains and 89 is shown. The last step can end slightly
    // below zero: -16 truncates to 0, and the next call hides the countdown.
    const std::int32_t seconds = platform::Numeric::TruncateToInt32(static_cast<double>(r) / 1000.0);
    // The text is rebuilt only when the whole second changes or the label is a different object.
    // The stored pointer serves just for that comparison.
    if (mAutoTime.get() != countDownText_ || seconds != countDownShown_) {
        countDownText_ = mAutoTime.get();
        countDownShown_ = seconds;
        SetText(mAutoTime, app::TimeInstance::SecondToCountDownWithOutHour(seconds));
    }
    // A length of 0 or below in the table leaves the bar empty rather than dividing by it.
    const float length = countDownLength_;
    // The length is in seconds and the rest in milliseconds, hence the factor: 45000 left of 60
    // fills 0.75 of the bar.
    if (mAutoFill) mAutoFill->SetFillAmount(length > 0.0f ? r / (1000.0f * length) : 0.0f);
}

}  // namespace world::hud
