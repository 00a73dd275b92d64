#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "arena/screens/GameArenaPage.h"
#include "arena/screens/UIArenaMain.h"
#include "arena/screens/UIDuelSettlement.h"
#include "features/arena/ArenaInstance.h"
#include "platform/engine/ui/Image.h"
#include "tables/combat/ArenaRows.h"
#include "client/runs/MapRun.h"
#include "client/runs/support/LayoutCheck.h"
#include "tables/system/Localde.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Localfr.pb.h"
#include "tables/system/Localzh.pb.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/UIGuide.h"
#include "features/login/UILogin.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/FileSettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/Http2.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/login/SDKAuthRefreshManager.h"
#include "sdk/login/SDKLoginSettings.h"
#include "sdk/services/EventListFile.h"
#include "sdk/services/UploadLogUtil.h"
#include "ui/UISetting.h"
#include "ui/UITipRoot.h"
#include "world/screens/UIMapSettlement.h"

namespace client {
using namespace tourkit;

namespace {

// The drop-down's option names, by language code.
constexpr const char* kLanguages[] = {"Chinese", "English", "French", "German"};
// The volume the settings road leaves stored.
constexpr float kVolume = 0.5f;

// What a player sees of a rich-text line: the characters coloured clear are left out.
std::string Visible(const std::string& rich) {
    static const std::string hide = "<color=#FFFFFF00>", end = "</color>";
    std::string out;
    std::size_t at = 0;
    while (at < rich.size()) {
        const auto open = rich.find(hide, at);
        if (open == std::string::npos) {
            out += rich.substr(at);
            break;
        }
        out += rich.substr(at, open - at);
        const auto close = rich.find(end, open + hide.size());
        if (close == std::string::npos) break;
        at = close + end.size();
    }
    return out;
}

// The account SDK's event list file, read off the frame: each call gives the list of the last read
// that finished (none while the first is under way or when there is no list) and starts another.
class EventListReader {
public:
    std::optional<sdk::EventListFile::List> Poll() {
        if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            last_ = pending_.get();
            read_ = true;
        }
        if (!pending_.valid()) {
            pending_ = std::async(std::launch::async, [path = sdk::GlobalUtil::sLogInfoPath()] {
                return sdk::EventListFile::Read(path);
            });
        }
        return read_ ? last_ : std::nullopt;
    }

private:
    std::future<std::optional<sdk::EventListFile::List>> pending_;
    std::optional<sdk::EventListFile::List> last_;
    bool read_ = false;
};

std::string Member(const sdk::EventListFile::Record& record, const char* key) {
    auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
}

// The SDK's requests all answered and its posted work done, some frames after a move of its clock
// (the timer thread fires on the move at once; its post runs on a following frame).
std::function<bool()> SdkSettled(std::shared_ptr<int> frames) {
    return [frames] {
        if (++*frames < 30) return false;
        return sdk::OrnThreadMgr::Count() == 0 && sdk::Http2::Client().Pending() == 0;
    };
}

bool HasErrorKey(const std::string& text) { return text.find("ErrorKey:") != std::string::npos; }

// Each language's texts, with the key each is the text of.
using TextKeys = std::unordered_map<std::string, std::string>;
template <class T, class Row>
TextKeys KeysOf(const std::string& (Row::*column)() const) {
    TextKeys keys;
    for (const Row& row : app::TableManager::Instance().GetTable<T>().Rows()) {
        if (!(row.*column)().empty()) keys.emplace((row.*column)(), row.id());
    }
    return keys;
}

// The active texts under `root` that read as another language's text of a key whose text in
// `language` differs: left over from before the switch ("\"Bag\" (ui_hud_btn_07)").
std::vector<std::string> OtherLanguageTexts(const engine::GameObject& root, std::int32_t language) {
    const TextKeys byLanguage[] = {
        KeysOf<ExcelToProtobuf::Table_Localzh>(&ExcelToProtobuf::Localzh::zh),
        KeysOf<ExcelToProtobuf::Table_Localen>(&ExcelToProtobuf::Localen::en),
        KeysOf<ExcelToProtobuf::Table_Localfr>(&ExcelToProtobuf::Localfr::fr),
        KeysOf<ExcelToProtobuf::Table_Localde>(&ExcelToProtobuf::Localde::de),
    };
    auto& tables = app::TableManager::Instance();
    std::vector<std::string> stale;
    for (const auto& text : root.GetComponentsInChildren<engine::Text>()) {
        // Figures read alike in every language.
        const bool words = std::any_of(text->text().begin(), text->text().end(),
                                       [](char c) { return (static_cast<unsigned char>(c) & 0x80) || std::isalpha(static_cast<unsigned char>(c)); });
        if (!text->isActiveAndEnabled() || !words) continue;
        for (std::int32_t other = 0; other < 4; ++other) {
            if (other == language) continue;
            const auto found = byLanguage[other].find(text->text());
            if (found == byLanguage[other].end() || tables.GetLocalString(found->second) == text->text()) continue;
            stale.push_back("\"" + text->text() + "\" (" + found->second + ")");
            break;
        }
    }
    return stale;
}

std::shared_ptr<ui::UISetting> Settings() { return OnScreen<ui::UISetting>(ui::UISetting::kName); }

// A control of the settings screen that a finger can reach now.
bool Touchable(const engine::Selectable& control) {
    auto holder = app::UIManager::Instance().FindOpen(ui::UISetting::kName);
    return engine::Alive(holder) && control.gameObject() && control.gameObject()->activeInHierarchy() &&
           AtRest(control, *holder) && Tapper::Reachable(control);
}

// The login screen's buttons are still hidden (shrunk to nothing) as it starts.
bool LoginButtonsHidden() {
    auto login = OnScreen<features::login::UILogin>("UILogin");
    if (!login) return false;
    for (const char* name : {"Root/mBtn/mChooseBtn", "Root/mBtn/mStartGame"}) {
        auto node = login->transform()->Find(name);
        if (node && node->localScale().x > 0.001f) return false;
    }
    return true;
}

// The first rank of the arena ladder (the row after the base), its stars and its name.
const ExcelToProtobuf::Arena* FirstRank(std::size_t& stars) {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    const auto* row = table ? tables::ArenaRows::WithOrder(table, 1) : nullptr;
    if (!row) return nullptr;
    const auto group = tables::ArenaRows::Group(table, *row);
    stars = group.empty() ? 0 : static_cast<std::size_t>(group.back()->star());
    return row;
}

bool Grown(const std::shared_ptr<engine::Transform>& t) { return t && t->localScale().x >= 0.999f; }

// The result screen of a won duel once its promotion has played: the first rank's medal and
// name, its stars laid out and only the first lit. Gives the rank's name, or nothing yet.
std::string PromotedTo(const arena::screens::UIDuelSettlement& result) {
    std::size_t stars = 0;
    const auto* rank = FirstRank(stars);
    if (!rank || !result.isWin || !result.NextGrage || stars == 0 || result.DicStarGa.size() != stars) return {};
    const std::string name = features::ArenaInstance::GetArenaName(*rank);
    if (result.mMedal->sprite() != rank->level_icon() || !Grown(result.mMedal->transform()) ||
        result.mLevelName->text() != name || !Grown(result.mLevelName->transform()))
        return {};
    for (const auto& [k, star] : result.DicStarGa) {
        auto lit = engine::Alive(star) ? star->transform()->Find("Star") : nullptr;
        if (!lit || !Grown(star->transform())) return {};
        if ((k == 1) != Grown(lit)) return {};
    }
    return name;
}

// The lobby's game page holding the first rank with its first star filled and no other: the
// rank's name, or nothing yet.
std::string LobbyRank() {
    std::size_t stars = 0;
    const auto* rank = FirstRank(stars);
    auto lobby = arena::screens::UIArenaMain::inst();
    auto page = lobby ? lobby->GetGameArenaPage() : nullptr;
    if (!rank || !page || !page->mLevelName || !page->mStartBtn || !Grown(page->mStartBtn->transform())) return {};
    const std::string name = features::ArenaInstance::GetArenaName(*rank);
    if (page->mLevelName->text() != name) return {};
    std::size_t shown = 0, filled = 0;
    for (const auto& slot : page->mStar) {
        if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
        ++shown;
        auto star = slot->Find("ArenaStarRoot/Star");
        if (star && star->gameObject()->activeInHierarchy()) ++filled;
    }
    return shown == stars && filled == 1 ? name : std::string();
}

}  // namespace

// The settings screen, opened from the family screen, switches the texts to each of the other
// three languages and back to English: each choice saved (which closes the family screen too) and
// the settings screen opened anew, whose texts then come from the language's own table.
void Tour::BuildStateSteps() {
    PushSettingsRead(1);
    PushLanguage(0, "Chinese");
    PushLanguage(2, "French");
    PushLanguage(3, "German");
    PushLanguage(1, "English");
}

// The drop-down tapped open and the language's row tapped, the choice saved, and the settings
// screen opened again from the family screen, in that language.
void Tour::PushLanguage(std::int32_t language, const char* name) {
    PushPress("UISetting", "mDropdown", "");
    steps_.back().find = []() -> std::shared_ptr<engine::Selectable> {
        auto screen = Settings();
        if (!screen || !screen->mDropdown || screen->mDropdown->IsExpanded() || !Touchable(*screen->mDropdown)) return nullptr;
        return screen->mDropdown;
    };
    steps_.back().brings = [] {
        auto screen = Settings();
        return screen && screen->mDropdown && screen->mDropdown->IsExpanded();
    };
    steps_.back().what = "the language list";
    const std::string row = "Item " + std::to_string(language);
    PushPress("UISetting", row, "");
    steps_.back().find = [row]() -> std::shared_ptr<engine::Selectable> {
        auto screen = Settings();
        auto list = screen && screen->mDropdown ? screen->mDropdown->list() : nullptr;
        auto found = list ? list->transform()->Find(row) : nullptr;
        auto go = found ? found->gameObject() : nullptr;
        auto button = go ? go->GetComponent<engine::Button>() : nullptr;
        return button && button->IsInteractable() ? button : nullptr;
    };
    steps_.back().brings = [language] {
        auto screen = Settings();
        return screen && screen->mDropdown && !screen->mDropdown->IsExpanded() && screen->LanguageType == language &&
               screen->mDropdown->value() == language;
    };
    steps_.back().what = std::string(name) + " chosen in the drop-down";
    PushPress("UISetting", "mSaveBtn", "");
    steps_.back().brings = [language] {
        return !IsOpen("UISetting") && !IsOpen("UIClanInfo") && app::TableManager::LocalType() == language;
    };
    steps_.back().what = "the language saved";
    PushLanguageScreens(language);
    PushFamily();
    PushChecked("UIClanInfo");
    PushPress("UIClanInfo", "mSettingBtn", "UISetting");
    PushSettingsRead(language);
    PushChecked("UISetting");
}

// The screen checked at rest in the language the tour plays in now.
void Tour::PushChecked(const std::string& screen) {
    PushWait(screen + " at rest", [this, screen] { return pictured_.count(screen + languageTag_) > 0; });
}

void Tour::PushLanguageScreens(std::int32_t language) {
    const std::string name = kLanguages[language];
    auto frames = std::make_shared<int>(0);
    PushWait("the HUD in " + name, [this, language, name, frames] {
        // A few frames for the boxes that fit their texts to follow the new words.
        if (++*frames < 3) return false;
        auto hud = app::UIManager::Instance().FindOpen("UIMain");
        if (!engine::Alive(hud)) return false;
        languageTag_ = language == 1 ? std::string() : " in " + name;
        const auto stale = OtherLanguageTexts(*hud, language);
        for (const auto& line : stale) Fail("UIMain reads " + line + " in " + name);
        if (stale.empty()) std::fprintf(out_, "tour: UIMain reads every text in %s\n", name.c_str());
        if (language != 1) Report(LayoutCheck::Breaches(*hud, "UIMain" + languageTag_));
        return true;
    });
    // A short road's player may not have the HUD's buttons yet: the whole tour opens their screens.
    if (language == 1 || !options_.part.empty()) return;
    // The screens the HUD opens, each read in the language (their layout checked as they come to rest).
    const std::pair<const char*, const char*> opened[] = {
        {"mMiniMapBtn", "UIHudMap"}, {"mTaskBtn", "UIChapterTask"}, {"mTeamBtn", "UITroopsNew"},
        {"mBagBtn", "UIBagNew"},     {"mHeroBtn", "UIRecruit"},     {"mBGBtn", "UIChat"}};
    for (const auto& [button, screen] : opened) {
        PushPress("UIMain", button, screen);
        PushClose(screen);
    }
    PushFamily();
    PushChecked("UIClanInfo");
    PushPress("UIClanInfo", "mMailBtn", "UIMail");
    PushChecked("UIMail");
    PushClose("UIMail");
}

// The settings screen shows the language: its texts from that language's table (none a missing
// key, the title unlike that of any other language met), the drop-down on it. Prints the title.
void Tour::PushSettingsRead(std::int32_t language) {
    const std::string name = kLanguages[language];
    PushWait("the settings screen in " + name, [this, language, name] {
        auto screen = Settings();
        if (!screen || !screen->mTitle || !screen->mDropdown || app::TableManager::LocalType() != language) return false;
        auto& tables = app::TableManager::Instance();
        const std::pair<std::shared_ptr<engine::Text>, const char*> texts[] = {
            {screen->mTitle, "ui_setting_title"},
            {screen->mSaveText, "ui_setting_btn_01"},
            {screen->mLanguageTitle, "ui_setting_txt_language_01"},
            {screen->mSoundTitle, "ui_setting_txt_audio_01"},
        };
        for (const auto& [label, key] : texts) {
            if (!label || HasErrorKey(label->text()) || label->text() != tables.GetLocalString(key)) return false;
        }
        // The closed box shows the language set, as the player reads it.
        auto caption = screen->mDropdown->caption();
        if (screen->mDropdown->value() != language || screen->mDropdown->captionText() != name || !caption ||
            caption->text() != name || !caption->isActiveAndEnabled()) {
            return false;
        }
        const std::string title = screen->mTitle->text();
        for (const auto& [other, seen] : settingsTitles_) {
            if ((other == language) != (seen == title)) return false;
        }
        settingsTitles_[language] = title;
        std::fprintf(out_, "tour: UISetting reads \"%s\" in %s\n", title.c_str(), name.c_str());
        std::fprintf(out_, "tour: UISetting's language box reads \"%s\"\n", caption->text().c_str());
        return true;
    });
}

// A new player's stick hint lies over the HUD until the player steers: the stick pushed away from
// the troop while the hint shows, let go once it has closed.
void Tour::PushSteerOffStickHint() {
    PushWait("the stick hint ended by steering", [this] {
        if (IsOpen(features::tasks::UIGuide::kName)) {
            auto own = world::WorldObjects::Own();
            if (own && engine::Alive(own->gameObject)) {
                const auto at = own->gameObject->transform()->position();
                MapRun::PushStickToward(engine::Vector3(at.x + 20.0f, at.y, at.z + 20.0f));
            }
            return false;
        }
        if (!MapRun::StickHeld()) return MapRun::JoystickHintMet();
        MapRun::ReleaseStick();
        std::fprintf(out_, "tour: the stick hint closed on steering\n");
        return false;
    });
}

// Signed in and through the map's play, which a new player's guide over the HUD waits for, to the
// settings from the family screen.
void Tour::PushToSettings() {
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    steps_.push_back(Make(Kind::Fight));
    PushFamily();
    PushPress("UIClanInfo", "mSettingBtn", "UISetting");
}

// Signed in on the map, an hour passes on the SDK's clock: its refresh timer renews the
// account token and with it the character's; the heartbeat's next tick then carries the
// new character token, and the player stays on the map.
void Tour::BuildTokenRefreshRoad() {
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    auto held = std::make_shared<std::pair<std::string, std::string>>();
    PushWait("the token refresh's timer running", [this, held] {
        auto& manager = sdk::V3SDKManager::Instance();
        const std::string account = manager.AccountToken();
        const std::string character = manager.GateWayResultInfo().character_jwt_token;
        if (!sdk::SDKAuthRefreshManager::Instance().Running() || account.empty() || character.empty()) return false;
        *held = {account, character};
        const auto interval = sdk::SDKLoginSettings::Instance().refreshIntervalMs;
        sdk::SdkTimers::Instance().Jump(interval);
        std::fprintf(out_, "tour: the SDK's clock moved on %lld s\n", static_cast<long long>(interval / 1000));
        return true;
    });
    PushWait("the tokens renewed", [this, held] {
        auto& manager = sdk::V3SDKManager::Instance();
        const std::string account = manager.AccountToken();
        const std::string character = manager.GateWayResultInfo().character_jwt_token;
        if (account.empty() || account == held->first || character.empty() || character == held->second) return false;
        // Tokens are never printed: only that they changed.
        std::fprintf(out_, "tour: account token renewed\ntour: character token renewed\n");
        sdk::SdkTimers::Instance().Jump(sdk::CommonUtil::kHeartBeatMs);
        std::fprintf(out_, "tour: the SDK's clock moved on %lld s\n",
                     static_cast<long long>(sdk::CommonUtil::kHeartBeatMs / 1000));
        return true;
    });
    steps_.back().wait = kSignInWait;
    PushWait("the heartbeat answered", SdkSettled(std::make_shared<int>(0)));
    PushWait("the player still signed in on the map", [this] {
        if (!WorldMapLoaded() || IsOpen("UIReconnect") || IsOpen("UILogin")) return false;
        if (sdk::V3SDKManager::Instance().AccountToken().empty()) return false;
        std::fprintf(out_, "tour: still signed in on the map\n");
        return true;
    });
}

// With batch logging on, the sign-in's events are saved to the list file as they happen;
// they wait there for the next start.
void Tour::BuildEventListRoad() {
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    auto reader = std::make_shared<EventListReader>();
    PushWait("the sign-in's events in the event list", [this, reader] {
        const auto list = reader->Poll();
        if (!list) return false;
        std::size_t own = 0;
        bool authorised = false;
        for (const auto& record : *list) {
            if (Member(record, "trace_id") != sdk::UploadLogUtil::TraceId()) continue;
            ++own;
            if (!Member(record, "character_id").empty()) authorised = true;
        }
        if (own == 0 || !authorised) return false;
        std::fprintf(out_, "tour: event list saved with %zu events\n", list->size());
        for (const auto& record : *list) {
            std::fprintf(out_, "tour: saved event %s %s %s\n", Member(record, "trace_id").c_str(),
                         Member(record, "timestamp").c_str(), Member(record, "action").c_str());
        }
        return true;
    });
    steps_.back().wait = kSignInWait;
}

// The next start reads the list back and sends it once the collector's configuration has
// come: every event of the earlier run leaves the file as its batch is taken.
void Tour::BuildEventListReadRoad() {
    auto reader = std::make_shared<EventListReader>();
    PushWait("the earlier run's events sent", [this, reader] {
        const auto list = reader->Poll();
        if (!list) return false;
        std::size_t own = 0;
        for (const auto& record : *list) {
            if (Member(record, "trace_id") != sdk::UploadLogUtil::TraceId()) return false;
            ++own;
        }
        std::fprintf(out_, "tour: the saved events sent; the list holds %zu events of this run\n", own);
        return true;
    });
    steps_.back().wait = kSignInWait;
}

// The map battle lost: its screen reveals the defeat's line letter by letter over the
// blurred map, with the advice beneath, and closes itself; then the HUD is back.
void Tour::BuildDefeatRoad() {
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    PushWait("the defeat screen", [this] {
        mapRun_.AfterFrame();
        return IsOpen(world::UIMapSettlement::kName);
    });
    steps_.back().wait = kFightWait;
    PushWait("the defeat's line revealed", [this] {
        mapRun_.AfterFrame();
        auto screen = OnScreen<world::UIMapSettlement>(world::UIMapSettlement::kName);
        if (!screen || !screen->mDefeatText1 || !screen->mDefeatText3 || !screen->mDefeat0) return false;
        if (screen->mDefeat0->alpha() < 0.999f) return false;
        auto parent = screen->mDefeatText1->transform()->parent();
        if (!parent) return false;
        // The letters' copies, named by their places, each showing its own letter.
        std::string line;
        for (int i = 0;; ++i) {
            auto copy = parent->Find(std::to_string(i));
            if (!copy) break;
            auto go = copy->gameObject();
            auto label = go ? go->GetComponent<engine::Text>() : nullptr;
            if (!label || !go->activeInHierarchy() || label->color().a < 0.999f) return false;
            line += Visible(label->text());
        }
        auto& tables = app::TableManager::Instance();
        const std::string first = tables.GetLocalString("ui_battle_bar_txt_lose_01");
        const std::string second = screen->mDefeatText3->text();
        if (line.empty() || line != first || second != tables.GetLocalString("ui_battle_bar_txt_lose_02")) return false;
        std::fprintf(out_, "tour: UIMapSettlement reads \"%s\" and \"%s\"\n", line.c_str(), second.c_str());
        return true;
    });
    PushWait("the defeat screen to close itself", [this] {
        mapRun_.AfterFrame();
        return !IsOpen(world::UIMapSettlement::kName) && ShownWhole("UIMain", "mMiniMapBtn");
    });
}

// The game server refuses the first connection (the login screen tries again by itself),
// and later drops it on the map: the reconnect screen's account sign-in and character
// login are each refused once, with their tips, and tried again until the map is back.
void Tour::BuildRefusedRoad() {
    BuildSignInSteps();
    PushWait("the reconnect screen after the drop", [] { return IsOpen("UIReconnect"); });
    steps_.back().wait = kSignInWait;
    for (const char* tip : {"ReLoginError - ErrorCode: 5", "Character ReLoginError - ErrorCode: 7"}) {
        const std::string text = tip;
        PushWait("the tip \"" + text + "\"", [this, text] {
            if (!TipShown(text)) return false;
            std::fprintf(out_, "tour: tip \"%s\"\n", text.c_str());
            return true;
        });
    }
    PushWait("the map after the reconnect", [] { return !IsOpen("UIReconnect") && WorldMapLoaded(); });
    steps_.back().wait = kSignInWait;
}

// The account answer refuses the sign-in: its tip, and the login screen offers nothing.
void Tour::BuildSigninRefusedRoad() {
    PushWait("the refused sign-in's tip", [this] {
        const std::string text = "LoginError - ErrorCode: 9";
        if (!TipShown(text) || !LoginButtonsHidden()) return false;
        std::fprintf(out_, "tour: tip \"%s\"\n", text.c_str());
        return true;
    });
    steps_.back().wait = kSignInWait;
}

// The account service refuses the sign-in: its tip, and the SDK's single event of the failure sent
// to the collector at once (the service's log shows it); nothing else follows.
void Tour::BuildEventUploadRoad() {
    PushWait("the failed sign-in's tip", [this] {
        const std::string text = "SDKAuth InitAndLoginV3 Error:";
        if (!TipShown(text, true) || !LoginButtonsHidden()) return false;
        std::fprintf(out_, "tour: tip \"%s\"\n", text.c_str());
        return true;
    });
    steps_.back().wait = kSignInWait;
    PushWait("the failure's event sent", SdkSettled(std::make_shared<int>(0)));
    PushWait("the login screen still offering nothing", [this] {
        if (!LoginButtonsHidden() || IsOpen("UILoading")) return false;
        std::fprintf(out_, "tour: the SDK's requests answered; still on the login screen\n");
        return true;
    });
}

// The volume turned down and German chosen and saved; the next start reads them back.
void Tour::BuildSettingsRoad() {
    PushToSettings();
    PushSettingsRead(1);
    PushWait("the volume turned down", [] {
        auto screen = Settings();
        if (!screen || !screen->mSlider) return false;
        if (Touchable(*screen->mSlider)) screen->mSlider->Drag(kVolume);
        return std::fabs(engine::AudioListener::volume() - kVolume) < 0.001f;
    });
    PushLanguage(3, "German");
}

// The stored language applies from the start: the login screen's start button already
// reads in it, and the settings screen shows it and the stored volume.
void Tour::BuildSettingsReadRoad() {
    PushWait("the login screen in the stored language", [this] {
        auto login = OnScreen<features::login::UILogin>("UILogin");
        if (!login || !login->mTitle) return false;
        const std::string text = login->mTitle->text();
        if (text.empty() || HasErrorKey(text) || text != app::TableManager::Instance().GetLocalString("ui_server_btn_03")) return false;
        const auto language = app::TableManager::LocalType();
        std::fprintf(out_, "tour: UILogin reads \"%s\" in %s\n", text.c_str(),
                     language >= 0 && language <= 3 ? kLanguages[language] : "no language");
        return true;
    });
    steps_.back().wait = kSignInWait;
    PushToSettings();
    PushSettingsRead(3);
    PushWait("the stored volume", [this] {
        auto screen = Settings();
        if (!screen || !screen->mSlider) return false;
        const float volume = engine::AudioListener::volume();
        if (std::fabs(volume - kVolume) >= 0.001f || std::fabs(screen->mSlider->value() - kVolume) >= 0.001f) return false;
        std::fprintf(out_, "tour: volume %.2f\n", volume);
        return true;
    });
}

// The stored settings cannot be read at this start (the road has their name lead to a file whose
// reads fail): the sign-in stops with its words before any account is asked for, and a press while
// they still fail says them again. Once the road has put the file back, a press reads it and signs
// the stored account in, in the stored language and with the stored volume.
void Tour::BuildSettingsUnreadableRoad() {
    auto stops = std::make_shared<std::int32_t>(0);
    const auto stoppedFor = [](const features::login::UILogin& login) {
        const std::string words = Local(features::login::UILogin::kSettingsUnreadableKey);
        return login.RoadStopped() && login.mlogin && login.mlogin->text() == words && TipShown(words);
    };
    const auto roadStopped = [] {
        auto login = OnScreen<features::login::UILogin>("UILogin");
        return login && login->RoadStopped();
    };
    PushWait("the sign-in stopped for the unreadable settings", [this, stops, stoppedFor] {
        auto login = OnScreen<features::login::UILogin>("UILogin");
        if (!login || !stoppedFor(*login)) return false;
        *stops = login->Stops();
        std::fprintf(out_, "tour: the sign-in stopped: \"%s\"\n", login->mlogin->text().c_str());
        return true;
    });
    steps_.back().wait = kSignInWait;
    PushPress("UILogin", "mBtn", "");
    steps_.back().ready = roadStopped;
    steps_.back().brings = [this, stops, stoppedFor] {
        auto login = OnScreen<features::login::UILogin>("UILogin");
        if (!login || login->Stops() <= *stops || !stoppedFor(*login)) return false;
        std::fprintf(out_, "tour: the sign-in stopped again: the settings still cannot be read\n");
        return true;
    };
    steps_.back().what = "the sign-in stopped again";
    // The road puts the file back once it reads the line above; its reads are watched off the frame.
    auto readable = std::make_shared<std::future<bool>>();
    PushWait("the settings file readable again", [this, readable] {
        if (readable->valid() && readable->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            if (readable->get()) {
                std::fprintf(out_, "tour: the settings file reads again\n");
                return true;
            }
        }
        if (!readable->valid()) {
            auto store = std::dynamic_pointer_cast<engine::FileSettingsStore>(engine::PlayerPrefs::store());
            if (!store) return false;
            *readable = std::async(std::launch::async, [file = store->file()] {
                std::string bytes;
                return engine::AtomicFile::Read(file, 1u << 20, bytes) == engine::AtomicFile::ReadStatus::Ok;
            });
        }
        return false;
    });
    steps_.back().wait = kSignInWait;
    PushPress("UILogin", "mBtn", "");
    steps_.back().ready = roadStopped;
    steps_.back().brings = [this] {
        auto login = OnScreen<features::login::UILogin>("UILogin");
        if (!login || login->RoadStopped() || engine::PlayerPrefs::Unreadable()) return false;
        std::fprintf(out_, "tour: the stored settings read; signing in\n");
        return true;
    };
    steps_.back().what = "the stored settings read";
    BuildSettingsReadRoad();
}

// A new player's first duel, which the guide's arena steps set up: the soldiers they lay
// out, each under an arrow, then the rivals brought in and the zone let go. The map's stick hint lies over the HUD until the player steers, as a new player must.
void Tour::BuildArenaGuideRoad() {
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    PushSteerOffStickHint();
    const auto duel = [this] {
        InstallArenaRun(true);
        arenaRun_.AfterFrame();
    };
    PushWait("the guided soldiers' arrows", [this, duel] {
        duel();
        const auto& guided = features::GuideInstance::Instance().soldierIds;
        if (guided.empty()) return false;
        for (const auto& soldier : guided) {
            if (!soldier.arrowObj || !engine::Alive(soldier.arrowObj) || !soldier.arrowObj->activeInHierarchy()) return false;
        }
        std::fprintf(out_, "tour: %zu guided soldiers under arrows\n", guided.size());
        for (const auto& soldier : guided) {
            const auto at = soldier.arrowObj->transform()->position();
            std::fprintf(out_, "tour: arrow over soldier %lld at (%.1f, %.1f, %.1f)\n", static_cast<long long>(soldier.id), at.x, at.y,
                         at.z);
        }
        return true;
    });
    steps_.back().wait = kArenaWait;
    // The steps after the soldiers bring the rivals in and let the zone and the clock run: the
    // guide's arena stage ends inside the duel.
    PushWait("the guide's arena steps played", [duel, this] {
        duel();
        auto& guide = features::GuideInstance::Instance();
        if (guide.GetNewPlayerNowGuideId() != 0) return false;
        std::fprintf(out_, "tour: the guide's arena steps played\n");
        return true;
    });
    steps_.back().wait = kArenaWait;
    // The rivals brought in are defeated: the won duel promotes from the base rank, which has
    // no stars, to the first rank, whose first star lights up.
    auto heldMedal = std::make_shared<std::string>();
    PushWait("the guided duel won and its promotion", [this, duel, heldMedal] {
        duel();
        auto result = OnScreen<arena::screens::UIDuelSettlement>(arena::screens::UIDuelSettlement::kName);
        if (!result || !result->mMedal || !result->mLevelName) return false;
        // The medal of the rank held shows first, once the panel has faded in, before the
        // promotion swaps it.
        if (heldMedal->empty() && result->mAll && result->mAll->alpha() >= 0.999f && Grown(result->mMedal->transform()))
            *heldMedal = result->mMedal->sprite();
        const std::string name = PromotedTo(*result);
        if (name.empty() || heldMedal->empty() || *heldMedal == result->mMedal->sprite()) return false;
        std::fprintf(out_, "tour: UIDuelSettlement promotes from %s to \"%s\" (%s) with star 1 of %zu\n", heldMedal->c_str(),
                     name.c_str(), result->mMedal->sprite().c_str(), result->DicStarGa.size());
        return true;
    });
    steps_.back().wait = kArenaWait;
    // Its close button leaves the arena for the world map, under no cover.
    PushWait("the result closed and the world map back", [this, duel] {
        duel();
        if (arenaRun_.framesSinceBack() < 0 || !WorldMapLoaded() || !ShownWhole("UIMain", "mMiniMapBtn")) return false;
        std::fprintf(out_, "tour: back on the world map after the guided duel\n");
        return true;
    });
    steps_.back().wait = kArenaWait;
    // The lobby shows the rank the duel brought, its first star filled.
    PushPress("UIMain", "Root/mOuterCity/mOuterCityBtnList/mRightTop/Grid/mArenaBtn", "UIArenaMain");
    PushWait("the lobby on the first rank's first star", [this] {
        const std::string name = LobbyRank();
        if (name.empty()) return false;
        std::fprintf(out_, "tour: UIArenaMain holds \"%s\" with 1 star filled\n", name.c_str());
        return true;
    });
    PushClose("UIArenaMain");
}

// The troop screen on a server slow with the troop's detail, which opening the screen asks for
// and whose answer sets the screen back to its hero page: the soldier tab is tapped once that
// answer has come, so the page it chose stays and its infantry open their detail screen.
void Tour::BuildLateAnswerRoad() {
    using Page = features::troops::UITroopsNew::UITroopNew_Page;
    BuildSignInSteps();
    steps_.push_back(Make(Kind::WaitMap));
    PushSteerOffStickHint();
    // Opened again, the screen has no entrance left to check, so that the tap follows its request
    // closely, as the troop steps' taps follow theirs.
    PushPress("UIMain", "mTeamBtn", "UITroopsNew");
    PushClose("UITroopsNew");
    PushPress("UIMain", "mTeamBtn", "UITroopsNew");
    PushPress("UITroopsNew", "mSoldierBtn", "");
    steps_.back().brings = [] { return TroopPage() == Page::SoldierPage && ShownWhole("UITroopsNew", "mInfantry"); };
    steps_.back().what = "the soldier page";
    // The page the tap chose, with both openings' details in (a late answer keeps the page shown).
    PushWait("the soldier page kept with the troop's detail answered", [this] {
        const std::size_t answered = census_ ? census_->HandledAnswers("TroopDetailInfoReq") : 0;
        if (answered < 2 || TroopPage() != Page::SoldierPage || !ShownWhole("UITroopsNew", "mInfantry")) return false;
        std::fprintf(out_, "tour: the soldier page held, %zu troop details answered\n", answered);
        return true;
    });
    PushPress("UITroopsNew", "mInfantry", "UITroopsDetail");
    PushClose("UITroopsDetail");
    PushClose("UITroopsNew");
}

bool Tour::BuildStateRoad(const std::string& part) {
    // The account SDK's states (its hourly token refresh, its event list kept across starts), then
    // the player's: a lost battle, refusals, the stored settings and the guided first duel.
    static const std::pair<const char*, void (Tour::*)()> kRoads[] = {
        {"token-refresh", &Tour::BuildTokenRefreshRoad},
        {"event-list", &Tour::BuildEventListRoad},
        {"event-list-read", &Tour::BuildEventListReadRoad},
        {"defeat", &Tour::BuildDefeatRoad},
        {"refused", &Tour::BuildRefusedRoad},
        {"signin-refused", &Tour::BuildSigninRefusedRoad},
        {"event-upload", &Tour::BuildEventUploadRoad},
        {"late-answer", &Tour::BuildLateAnswerRoad},
        {"hurried", &Tour::BuildHurriedRoad},
        {"settings", &Tour::BuildSettingsRoad},
        {"settings-read", &Tour::BuildSettingsReadRoad},
        {"settings-unreadable", &Tour::BuildSettingsUnreadableRoad},
        {"arena-guide", &Tour::BuildArenaGuideRoad},
        {"guide-lock", &Tour::BuildGuideLockRoad},
        {"guide-steps", &Tour::BuildGuideStepsRoad},
    };
    for (const auto& [name, build] : kRoads) {
        if (part == name) {
            (this->*build)();
            return true;
        }
    }
    return false;
}

}  // namespace client
