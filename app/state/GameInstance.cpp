/*
 * Holds the client's shared world state and routes server notices and client events to it. The
 * constructor sets the default store initialisers and registers the handlers; the destructor
 * removes them, so the two lists must be kept in step. World-map notices go through a table of
 * replaceable handlers, while tips, GM lists, mail and logout have their own methods, which pass
 * results to hooks or to the tip layer. Reconnect and the arena entry work through MapManager:
 * they look up the current module, mark world objects for destruction or start a scene load.
 */
#include "app/state/GameInstance.h"

#include <span>
#include <utility>

#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/scene/LoginModule.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/services/TipInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/state/RedPointInstance.h"
#include "app/state/ScreenCallbacks.h"
#include "app/state/TipRootHook.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/tables/TipRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "app/util/Markup.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "platform/engine/NetworkReachability.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "protocol/login.pb.h"
#include "protocol/player.pb.h"
#include "tables/Table_Keys.h"
#include "tables/city/City.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/system/Switch.pb.h"

namespace app {
namespace {

using MessageAction = core::MyEventAction<GameInstance::MessagePtr>;
using CommandAction = core::MyEventAction<std::string, platform::ObjectPtr, platform::ObjectPtr>;

using Code = msg::MsgCode;
using ExcelToProtobuf::Table_Keys;

// The world-map notices, in three runs: the tips handler registers between the first two, the GM
// handler between the last two.
constexpr std::int32_t kNoticesBeforeTips[] = {Code::Msg_Map_EnterMapNtf, Code::Msg_Map_StartHangOutAck};
// A code added to one of these runs is picked up by registration, removal and SetNoticeHandler
// alike, because all of them draw on the same arrays.
constexpr std::int32_t kNoticesBeforeGm[] = {
    Code::Msg_Map_SyncCoordNtf,        Code::Msg_Battle_SpriteBattleStateNtf, Code::Msg_Map_SpritePowerNtf,
    Code::Msg_Map_UpdateTroopInfoNtf,  Code::Msg_Map_NpcActionNtf,            Code::Msg_Map_SpriteNtf,
    Code::Msg_Map_RemoveSpriteNtf,     Code::Msg_Map_MoveByDirNtf,            Code::Msg_Map_StopMoveNtf,
    Code::Msg_Map_MoveByPathNtf};
constexpr std::int32_t kNoticesAfterGm[] = {Code::Msg_City_CityNtf, Code::Msg_City_CityListAck,
                                            Code::Msg_Battle_TroopDamageNtf, Code::Msg_Battle_CityDamageNtf,
                                            Code::Msg_Battle_BattleResultNtf};

// A tip's text from a notice is cut here: the server's parameters may be as long as a frame.
constexpr std::size_t kMaxTipBytes = 4096;

// The colour of broadcast arguments: BEBEFFFF.
constexpr engine::Color kBroadcastArgColor(190.0f / 255.0f, 190.0f / 255.0f, 1.0f, 1.0f);

// Turns the parser's status into exceptions, so callers can use the result directly. 2147483648 is
// one above the largest Int32 and raises OverflowException; text that is no integer raises
// FormatException.
std::int32_t ParseInt32(std::string_view text) {
    std::int32_t value = 0;
    switch (platform::TextParser::ParseInteger(text, value)) {
        case platform::ParseStatus::Ok: return value;
        case platform::ParseStatus::Overflow: throw platform::OverflowException("Value was either too large or too small for an Int32.");
        default: throw platform::FormatException();
    }
}

// The sender decides how many parameters a notice carries, so the index is checked before
// protobuf's accessor is used. The returned reference belongs to the notice and is valid only as
// long as it is.
const std::string& ParamAt(const msg::player::TipsNtf& ntf, int index) {
    if (index < 0 || index >= ntf.param_size()) {
        throw platform::ArgumentOutOfRangeException("tips notice " + std::to_string(ntf.code()) + " has no parameter " +
                                                    std::to_string(index));
    }
    return ntf.param(index);
}

// Returns a writable reference, so a looked-up name can take the place of the raw parameter.
std::string& ArgAt(std::vector<std::string>& args, std::size_t index) {
    if (index >= args.size()) throw platform::ArgumentOutOfRangeException("broadcast argument " + std::to_string(index));
    return args[index];
}

// Whether Table_City holds the key. A question, not a reference: an id that is no city (0 while no
// city is shown) is no missing row; a table that cannot be loaded reads as empty (logged once).
bool CityTableHasKey(std::int32_t key) {
    const auto cities = TableRows::TryGet<ExcelToProtobuf::Table_City>();
    return cities && cities.Contains(key);
}

}  // namespace

// The defaults let methods call their hooks without testing them first, so a replacement should be
// a callable and not an empty function; curShowCityCfgID is one place that does test. Until names
// are hooked up, an id stands for itself: hero 12 is shown as "12".
GameInstance::Hooks::Hooks()
    : heroName([](std::int32_t id) { return std::to_string(id); }),
      itemName([](std::int32_t id) { return std::to_string(id); }),
      airdropCities([](const std::vector<std::int32_t>&) {}),
      gmCommands([](GmCommandGroups) {}),
      mail([](const MessagePtr&) {}),
      cityTableHasKey(&CityTableHasKey),
      mainTroopId([] { return std::int64_t{0}; }) {}

GameInstance& GameInstance::Instance() {
    return platform::DroppedOnReset<GameInstance>::Instance("app.GameInstance");
}

GameInstance::GameInstance() {
    // The initialisers are only stored here and run from Init, so constructing this object does
    // not touch the other stores.
    storeInits_[static_cast<std::size_t>(Store::RedPointInstance)] = [] { RedPointInstance::Instance().Init(); };
    storeInits_[static_cast<std::size_t>(Store::PlayerInfoInstance)] = [] { PlayerInfoInstance::Instance().Init(); };
    RegisterHandlers();
}

// The handlers are bound to this object's address; one left subscribed would be called on a
// destroyed object.
GameInstance::~GameInstance() { UnregisterHandlers(); }

const std::vector<std::int32_t>& GameInstance::WorldMapNoticeCodes() {
    // Never destroyed: the store's destructor reads it at exit, after function statics may be gone.
    static const std::vector<std::int32_t>& codes = *new std::vector<std::int32_t>([] {
        std::vector<std::int32_t> all;
        for (const auto& run : {std::span<const std::int32_t>(kNoticesBeforeTips),
                                std::span<const std::int32_t>(kNoticesBeforeGm),
                                std::span<const std::int32_t>(kNoticesAfterGm)}) {
            all.insert(all.end(), run.begin(), run.end());
        }
        return all;
    }());
    return codes;
}

void GameInstance::RegisterHandlers() {
    auto& network = NetworkManager::Instance();
    auto& bus = core::EventManager::Instance();
    // All world-map notices share OnNotice, so each closure carries its own code. The second
    // argument, this, is the owner by which UnregisterHandlers refers to the closures later.
    auto notice = [this, &network](std::int32_t code) {
        network.RegisterReceivePBCallBack(
            code, MessageAction::FromClosure([this, code](const MessagePtr& m) { OnNotice(code, m); }, this));
    };
    // The registration order is the order in which handlers of a code are called.
    for (std::int32_t code : kNoticesBeforeTips) notice(code);
    network.RegisterReceivePBCallBack(Code::Msg_Player_TipsNtf, MessageAction::Bind<&GameInstance::OnTipsNtf>(this));
    for (std::int32_t code : kNoticesBeforeGm) notice(code);
    network.RegisterReceivePBCallBack(Code::Msg_Player_GmNtf, MessageAction::Bind<&GameInstance::OnGmNtf>(this));
    for (std::int32_t code : kNoticesAfterGm) notice(code);
    network.RegisterReceivePBCallBack(Code::Msg_Email_PullEmailAck, MessageAction::Bind<&GameInstance::OnMail>(this));
    network.RegisterReceivePBCallBack(Code::Msg_Email_PushEmailNtf, MessageAction::Bind<&GameInstance::OnMail>(this));
    // These events come from the client itself and not as server messages, so they are subscribed
    // on the bus directly.
    bus.Subscribe(core::ExecuteCommand, CommandAction::Bind<&GameInstance::OnExecuteCommand>(this));
    bus.Subscribe(DisConnect, core::MyEventAction<>::Bind<&GameInstance::Reconnect>(this));
    bus.Subscribe(ReachabilityChanged, core::MyEventAction<>::Bind<&GameInstance::Reconnect>(this));
    bus.Subscribe(core::ApplicationPauseCallBack, core::MyEventAction<bool>::Bind<&GameInstance::OnApplicationPause>(this));
    network.RegisterReceivePBCallBack(Code::Msg_Login_LogoutNtf, MessageAction::Bind<&GameInstance::OnLogoutNtf>(this));
}

// Everything is taken off the bus, including what was registered through the network manager, so
// this relies on that manager subscribing its callbacks to the same bus.
void GameInstance::UnregisterHandlers() {
    auto& bus = core::EventManager::Instance();
    // Removal relies on closures being matched by their owner and not by their body: this empty
    // one stands for every closure that RegisterHandlers made for this object.
    const auto closure = MessageAction::FromClosure([](const MessagePtr&) {}, this);
    for (std::int32_t code : WorldMapNoticeCodes()) bus.Unsubscribe(code, closure);
    bus.Unsubscribe(Code::Msg_Player_TipsNtf, MessageAction::Bind<&GameInstance::OnTipsNtf>(this));
    bus.Unsubscribe(Code::Msg_Player_GmNtf, MessageAction::Bind<&GameInstance::OnGmNtf>(this));
    bus.Unsubscribe(Code::Msg_Email_PullEmailAck, MessageAction::Bind<&GameInstance::OnMail>(this));
    bus.Unsubscribe(Code::Msg_Email_PushEmailNtf, MessageAction::Bind<&GameInstance::OnMail>(this));
    bus.Unsubscribe(core::ExecuteCommand, CommandAction::Bind<&GameInstance::OnExecuteCommand>(this));
    bus.Unsubscribe(DisConnect, core::MyEventAction<>::Bind<&GameInstance::Reconnect>(this));
    bus.Unsubscribe(ReachabilityChanged, core::MyEventAction<>::Bind<&GameInstance::Reconnect>(this));
    bus.Unsubscribe(core::ApplicationPauseCallBack, core::MyEventAction<bool>::Bind<&GameInstance::OnApplicationPause>(this));
    bus.Unsubscribe(Code::Msg_Login_LogoutNtf, MessageAction::Bind<&GameInstance::OnLogoutNtf>(this));
}

// Replaces the initialiser of one store. An empty function is allowed and makes Init skip that
// store.
void GameInstance::SetStoreInit(Store store, std::function<void()> init) {
    const auto index = static_cast<std::size_t>(store);
    if (index >= storeInits_.size()) throw platform::ArgumentOutOfRangeException("no such store");
    storeInits_[index] = std::move(init);
}

// Refuses codes outside the world-map list, because OnNotice is not registered for them and the
// handler would never run. A second call for a code replaces the first handler, and an empty
// handler silences the code.
void GameInstance::SetNoticeHandler(std::int32_t code, NoticeHandler handler) {
    const auto& codes = WorldMapNoticeCodes();
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
        throw platform::ArgumentException("no world-map notice handler is registered for code " + std::to_string(code));
    }
    noticeHandlers_[code] = std::move(handler);
}

void GameInstance::OnNotice(std::int32_t code, const MessagePtr& message) {
    // Uses find and not the index operator, so a notice nobody handles adds no empty entry to the
    // table.
    auto found = noticeHandlers_.find(code);
    if (found != noticeHandlers_.end() && found->second) found->second(message);
}

void GameInstance::OnExecuteCommand(const std::string& command, const platform::ObjectPtr& a,
                                    const platform::ObjectPtr& b) {
    if (commandHandler_) commandHandler_(command, a, b);
}

void GameInstance::OnApplicationPause(bool) {}

// The world collections are emptied before the stores are initialised, and the initialisers run in
// the order of their Store values. Hooks, notice handlers and initialisers are kept. Clearing
// keepKickOff lets Reconnect open its screen again after an earlier logout notice.
void GameInstance::Init() {
    allWorldObjDics = {};
    toDestroyWorldObjList = {};
    collideCheckList = {};
    for (const auto& init : storeInits_) {
        if (init) init();
    }
    keepKickOff = false;
}

// --- tips ---

void GameInstance::ShowTipError(std::int32_t code) {
    const auto* row = TipRows::FindForTip(code);
    if (row == nullptr) return;
    ShowTipNoLocal(TableManager::Instance().GetLocalString(row->key()));
}

void GameInstance::ShowTipByLocal(std::string_view key) { ShowTipNoLocal(TableManager::Instance().GetLocalString(key)); }

void GameInstance::ShowTipNoLocal(const std::string& text) { TipRootHook::Current().ShowTip(text); }

// The item's name fills the placeholder {0} of the local text; with the default hook that is the
// bare id.
void GameInstance::ShowTip_ItemNotEnough(std::int32_t itemCfgId) {
    const std::string format = TableManager::Instance().GetLocalString("tips_recruit_card_not_enough");
    ShowTipNoLocal(CompositeFormat::Format(format, {hooks_.itemName(itemCfgId)}));
}

// Sorts notices three ways: the airdrop city list goes to a hook, rows of type 7 or 8 become
// broadcasts, and the rest become a plain tip with the code in front. Messages of another type and
// codes without a tip row are ignored. The row test comes first, so the airdrop notice needs a row
// as well.
void GameInstance::OnTipsNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::player::TipsNtf>(message);
    if (!ntf) return;
    const auto* row = TipRows::FindForTip(ntf->code());
    if (row == nullptr) return;
    auto& tables = TableManager::Instance();

    if (ntf->code() == Table_Keys::Tips_Tips_airdrop_city_list) {
        // "[3,7]" and "[12]" make the list 3, 7, 12; "[]" (no city left) is an empty piece and
        // adds nothing. A piece that is not a number ends the handler with what was read so far
        // in the list.
        std::vector<std::int32_t> cities;
        try {
            for (const std::string& param : ntf->param()) {
                std::string inner;
                for (char c : param) {
                    if (c != '[' && c != ']') inner.push_back(c);
                }
                std::size_t start = 0;
                for (;;) {
                    const std::size_t comma = inner.find(',', start);
                    // For "3,7" the first round finds the comma at 1 and takes "3"; the second
                    // starts at 2, finds no comma and takes "7", as substr limits the oversized
                    // length to the end. After a trailing comma start equals the size, which
                    // substr accepts, and the piece is empty.
                    const auto piece = std::string_view(inner).substr(start, comma - start);
                    if (!piece.empty()) cities.push_back(ParseInt32(piece));
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
            }
        } catch (...) {
            // For "[3,x]" the hook receives the list with 3 before the exception travels on.
            // AirdropTip is not published in that case.
            hooks_.airdropCities(cities);
            throw;
        }
        // The hook runs before the event, so the list has already been delivered when listeners of
        // AirdropTip are called.
        hooks_.airdropCities(cities);
        core::EventManager::Instance().Publish(core::AirdropTip);
        return;
    }

    if (row->type() == 7 || row->type() == 8) {
        const std::string format = tables.GetLocalString(row->key());
        // A copy: names replace entries in args while ParamAt goes on reading the raw values from
        // the notice. For a hero level-up with "12" and "5", the first entry becomes the name of
        // hero 12 and the second stays "5".
        std::vector<std::string> args(ntf->param().begin(), ntf->param().end());
        switch (row->id()) {
            case Table_Keys::Tips_Tips_hero_level_up:
            case Table_Keys::Tips_Tips_event_recruit_hero:
            case Table_Keys::Tips_Tips_event_hero_level_up:
                ArgAt(args, 0) = hooks_.heroName(ParseInt32(ParamAt(*ntf, 0)));
                break;
            case Table_Keys::Tips_Tips_event_recruit_soldier:
            case Table_Keys::Tips_Tips_event_npc_recruit_soldier:
                // This parameter is already a text key, not a number, so it is looked up without
                // parsing.
                ArgAt(args, 1) = tables.GetLocalString(ParamAt(*ntf, 1));
                break;
            case Table_Keys::Tips_Tips_event_player_atk_city:
                ArgAt(args, 0) = tables.GetLocalString(ParamAt(*ntf, 0));
                break;
            case Table_Keys::Tips_Tips_event_occupy_city: {
                const auto kingdoms = tables.GetTable<ExcelToProtobuf::Table_Kingdom>();
                // Needs two steps: the parameter is the id of a kingdom row, and that row's name
                // is itself a key for the local text. Parameter 2 is a key already, and parameter
                // 1 stays as sent.
                ArgAt(args, 0) = tables.GetLocalString(kingdoms.Get(ParseInt32(ParamAt(*ntf, 0))).name());
                ArgAt(args, 2) = tables.GetLocalString(ParamAt(*ntf, 2));
                break;
            }
            default: break;
        }
        // After the look-ups: a key without a text comes back as "ErrorKey:" and the key itself.
        const auto& colors = ColorInstance::Instance();
        // Neutralise has to run before the colour is added, since the colour is markup too and
        // would otherwise be neutralised with the rest.
        for (auto& arg : args) arg = colors.NameAddColor(Markup::Neutralise(arg), kBroadcastArgColor);
        const std::string text = CompositeFormat::Format(format, args, {.maxLength = kMaxTipBytes});
        TipInstance::Instance().AddTip(text);
        TipRootHook::Current().ShowBroadcast(text);
        return;
    }

    std::vector<std::string> params;
    params.reserve(static_cast<std::size_t>(ntf->param_size()));
    // Parameters of a plain tip are neutralised as well, but get no colour and no name look-up.
    for (const std::string& param : ntf->param()) params.push_back(Markup::Neutralise(param));
    const std::string prefix = "Code:" + std::to_string(ntf->code()) + " - ";
    // The prefix counts towards the limit. For code 105 it is "Code:105 - ", which is 11 bytes,
    // leaving 4096 - 11 = 4085 for the text.
    const std::string text = CompositeFormat::Format(tables.GetLocalString(row->key()), params,
                                                     {.plainPlaceholders = true, .maxLength = kMaxTipBytes - prefix.size()});
    ShowTipNoLocal(prefix + text);
    if (ntf->code() == Table_Keys::Tips_Tips_target_is_far_away) {
        core::EventManager::Instance().Publish(core::HUD_LeaveCity);
    }
}

void GameInstance::OnGmNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::player::GmNtf>(message);
    if (!ntf) return;
    GmCommandGroups groups;
    for (const auto& info : ntf->gminfos()) {
        // The index operator creates a group at its first entry; within a group the entries keep
        // the order of the notice. A notice without entries still reaches the hook, with no
        // groups.
        groups[info.group()].push_back(GmCommandInfo{info.name(), info.title(), info.comment()});
    }
    hooks_.gmCommands(std::move(groups));
}

// Serves both the answer to a mail request and the pushed mail notice. The message is passed on
// without a cast, so the hook has to tell the two types apart.
void GameInstance::OnMail(const MessagePtr& message) {
    if (message) hooks_.mail(message);
}

void GameInstance::OnLogoutNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::login::LogoutNtf>(message);
    if (!ntf) return;
    ShowTipNoLocal(CompositeFormat::Format("Recive Logout command, Code:{0}", {std::to_string(ntf->code())}));
    // From here until Init runs, Reconnect does not open UIReconnect on the world map. Its login
    // branch does not look at this flag.
    keepKickOff = true;
}

// --- lookups ---

float GameInstance::GetConst(std::string_view key) const {
    const auto table = TableManager::Instance().GetTable<ExcelToProtobuf::Table_Const>();
    const auto* row = table.FindFirst([key](const ExcelToProtobuf::Const& r) { return r.key() == key; });
    if (row == nullptr) {
        engine::Debug::LogWarning("Table_Const has no row with Key " + std::string(key) + "; 0 is used");
        engine::Misses::Record(engine::MissKind::TableRow, "Table_Const " + std::string(key));
        return 0.0f;
    }
    return row->float_value();
}

// Works like GetConst, with false for a missing row. The value is taken from the row's dev field.
bool GameInstance::GetSwitch(std::string_view key) const {
    const auto table = TableManager::Instance().GetTable<ExcelToProtobuf::Table_Switch>();
    const auto* row = table.FindFirst([key](const ExcelToProtobuf::Switch& r) { return r.key() == key; });
    if (row == nullptr) {
        engine::Debug::LogWarning("Table_Switch has no row with Key " + std::string(key) + "; it reads as off");
        engine::Misses::Record(engine::MissKind::TableRow, "Table_Switch " + std::string(key));
        return false;
    }
    return row->dev();
}

// Tries three sources in turn: the id set directly, the shown city's object, and last the shown id
// read as a key of the city table. With nothing set, a shown id of 15 and no city object under 15,
// the result is 15 if the table holds that key and 0 otherwise. An object under the id that is not
// a WorldCity also leads on to the table.
std::int32_t GameInstance::curShowCityCfgID() const {
    if (curShowCityCfgID_ != 0) return curShowCityCfgID_;
    if (auto found = allWorldObjDics.find(curShowCityID); found != allWorldObjDics.end()) {
        if (auto city = std::dynamic_pointer_cast<WorldCity>(found->second)) return city->cityCfgId;
    }
    const auto key = static_cast<std::int32_t>(curShowCityID);
    if (hooks_.cityTableHasKey && hooks_.cityTableHasKey(key)) return key;
    return 0;
}

std::vector<std::int64_t> GameInstance::GetPickUpItemsInRange(const engine::Vector3& position, float radius) const {
    std::vector<std::int64_t> ids;
    for (const auto& [key, obj] : allWorldObjDics) {
        // Items whose game object is gone are skipped before the distance is taken, because there
        // is no transform left to read.
        if (!obj || obj->type != msg::enums::pickup || !engine::Alive(obj->gameObject)) continue;
        // The edge counts as inside: with a radius of 5, an item exactly 5 away is included.
        if (engine::Vector3::Distance(obj->gameObject->transform()->position(), position) <= radius) ids.push_back(obj->id);
    }
    return ids;
}

void GameInstance::RefreshAllTroop() {
    for (const auto& [key, obj] : allWorldObjDics) {
        // ShowRefresh runs inside the loop over allWorldObjDics, so it must not add or remove
        // entries there.
        if (obj && obj->type == msg::enums::playerTroop) obj->ShowRefresh();
    }
}

// --- connection ---

void GameInstance::Reconnect() {
    std::shared_ptr<MapModule> module;
    // Exists is asked first because Instance would create a switcher. Without one the module stays
    // null and neither branch below applies.
    if (MapManager::Exists()) module = MapManager::Instance().CurrMapModule();
    const bool inLogin = std::dynamic_pointer_cast<LoginModule>(module) != nullptr;
    const bool inWorld = std::dynamic_pointer_cast<WorldMapModule>(module) != nullptr;

    if (engine::GetInternetReachability() == engine::NetworkReachability::NotReachable) {
        ShowTipNoLocal(kNetworkUnavailable);
        if (inLogin) {
            ReopenLogin();
        } else if (inWorld) {
            // Offline, the world objects are marked but no reconnect screen is opened. That
            // happens when this method runs again with the network reachable.
            MapManager::Instance().ReleaseCacheBeforeChangeCity();
        }
        return;
    }
    if (inLogin) {
        ReopenLogin();
    } else if (inWorld && !keepKickOff) {
        MapManager::Instance().ReleaseCacheBeforeChangeCity();
        UIManager::Instance().ShowUIAsync("UIReconnect", ScreenCallbacks::ShowWithNoData());
    }
}

void GameInstance::ReopenLogin() {
    UIManager::Instance().CloseAllUI();
    // The login screen follows half a second after everything was closed. The timer's function
    // captures nothing, so it does not depend on this object still existing.
    TimeInstance::Instance().AddTimerCallback(
        0.5f, [] { UIManager::Instance().ShowUIAsync("UILogin", ScreenCallbacks::ShowWithNoData()); }, false);
}

// --- arena ---

void GameInstance::EnterArena() {
    // The flag is set before the transition starts, so it already holds when the arena trip
    // begins.
    PassNormalArena = true;
    auto& tipRoot = TipRootHook::Current();
    // ShowNext only decides which transition is shown; both lead to the same trip. The callbacks
    // hold a plain this, so this object has to exist until the transition calls back.
    if (tipRoot.ShowNext()) {
        tipRoot.ShowCloud(1.0f, [this] { StartArenaTrip(true); });
    } else {
        tipRoot.ShowWhite(1.0f, [this] { StartArenaTrip(true); });
    }
}

// Differs from EnterArena in three points: it sets its own flag, always uses the cloud and leaves
// UIInCity as it is.
void GameInstance::FirstEnterArena() {
    PassFirstArena = true;
    TipRootHook::Current().ShowCloud(1.0f, [this] { StartArenaTrip(false); });
}

void GameInstance::StartArenaTrip(bool closeInCity) {
    // The request carries no field; its type comes with the city protocol.
    if (std::shared_ptr<google::protobuf::Message> request =
            msg::MsgFactory::Instance().CreateShared(Code::Msg_City_EnterArenaReq)) {
        MessageSender::Send(Code::Msg_City_EnterArenaReq, std::move(request));
    } else {
        // A message type that cannot be created does not stop the trip; the scene change below
        // goes ahead without the request.
        engine::Debug::LogWarning("EnterArenaReq (1707) is not built into this client; nothing is sent");
    }
    auto& switcher = MapManager::Instance();
    // Objects are marked before TravelToScene exits the current module, so the list is already
    // filled when that module's OnExit runs.
    switcher.ReleaseCacheBeforeChangeCity();
    switcher.TravelToScene("Arena", false);
    // TravelToScene has only started the load at this point, so the screens are closed while the
    // arena may still be loading.
    auto& screens = UIManager::Instance();
    if (screens.FindOpen("UIMain")) screens.CloseUI("UIMain");
    if (closeInCity) screens.CloseUI("UIInCity");
}

}  // namespace app
