#pragma once

#include <array>
#include <string_view>

namespace arena::names {

// Every asset and text key the duel asks for by a name written in its code (the battle and its
// screens). The code uses these constants, and the pack test checks the lists below against the
// shipped pack and localisation tables, so a name added here cannot be missing from what ships.
// Names that come from tables (soldier models, robot names, rank names) are checked through
// their tables instead.

// What a name is loaded as.
enum class Kind { Template, Material, Texture, NavMesh, Data };

struct Asset {
    std::string_view name;
    Kind kind;
    bool builtIn;  // loaded from the built-in resources, not the pack
};

// The duel's scene data.
inline constexpr std::string_view kNavMesh = "ArenaNavMesh";
inline constexpr std::string_view kScenery = "ArenaObjs";
// Troops and the crowd.
inline constexpr std::string_view kTroop = "AnimMapPrefab";
inline constexpr std::string_view kPowerSliderMaterial = "Materials/PowerSliderMaterial";
inline constexpr std::string_view kTombstone = "Tombstone";
inline constexpr std::string_view kSoldierShadowMaterial = "Materials/SoldierShadowMat";
inline constexpr std::string_view kSingleSoldierStatusMaterial = "Materials/SingleSoldierStatusMaterial";
inline constexpr std::string_view kSoldierMaterial = "Materials/AnimMapMaterial";
inline constexpr std::string_view kSoldierTexture = "TT_RTS_Units_texture";
inline constexpr std::string_view kLooseSoldierMask = "TT_black";
// Asked for by the troops' movement component when it binds a crowd row.
inline constexpr std::string_view kCampMask = "TT_RTS_ColorMask_texture";
// Rings under the troops: the own troop's direction ring and the selected target's ring.
inline constexpr std::string_view kDirectionRing = "Check_annulus";
inline constexpr std::string_view kSelectionRing = "Check_annulus03";
// The zone: two smoke rings and the fire ring with its material.
inline constexpr std::string_view kZoneSmoke = "MapSmoke0";
inline constexpr std::string_view kZoneFire = "S_W_FxMod_yuanZhu_01";
inline constexpr std::string_view kZoneFireMaterial = "DuQuan_blend_01";
// The tutorial's arrow over a loose soldier and the skill effects.
inline constexpr std::string_view kGuideArrow = "Arrow01";
inline constexpr std::string_view kLightning = "hero_shandian_01";
inline constexpr std::string_view kFireball = "hero_huoqiu_01";
inline constexpr std::string_view kHeal = "hero_huixue";
// Screens the duel opens.
inline constexpr std::string_view kDuelScreen = "UIDuel";
inline constexpr std::string_view kResultScreen = "UIDuelSettlement";
inline constexpr std::string_view kLobbyScreen = "UIArenaMain";
inline constexpr std::string_view kTroopWidget = "UIMapWidgets";

inline constexpr std::array kAssets{
    Asset{kNavMesh, Kind::NavMesh, false},
    Asset{kScenery, Kind::Data, false},
    Asset{kTroop, Kind::Template, false},
    Asset{kPowerSliderMaterial, Kind::Material, true},
    Asset{kTombstone, Kind::Template, false},
    Asset{kSoldierShadowMaterial, Kind::Material, false},
    Asset{kSingleSoldierStatusMaterial, Kind::Material, true},
    Asset{kSoldierMaterial, Kind::Material, true},
    Asset{kSoldierTexture, Kind::Texture, false},
    Asset{kLooseSoldierMask, Kind::Texture, false},
    Asset{kCampMask, Kind::Texture, false},
    Asset{kDirectionRing, Kind::Template, false},
    Asset{kSelectionRing, Kind::Template, false},
    Asset{kZoneSmoke, Kind::Template, false},
    Asset{kZoneFire, Kind::Template, false},
    Asset{kZoneFireMaterial, Kind::Material, false},
    Asset{kGuideArrow, Kind::Template, false},
    Asset{kLightning, Kind::Template, false},
    Asset{kFireball, Kind::Template, false},
    Asset{kHeal, Kind::Template, false},
    Asset{kDuelScreen, Kind::Template, false},
    Asset{kResultScreen, Kind::Template, false},
    Asset{kLobbyScreen, Kind::Template, false},
    Asset{kTroopWidget, Kind::Template, false},
};

// Text keys, by where they show.
inline constexpr std::string_view kSetupError = "ui_arena_setup_error";
inline constexpr std::string_view kOwnTroopName = "ui_arena_txt_10";
// In-battle screen.
inline constexpr std::string_view kRules = "ui_arena_txt_01";
inline constexpr std::string_view kStartFight = "ui_arena_txt_05";
inline constexpr std::string_view kKillOne = "ui_arena_kill_txt_01";
inline constexpr std::string_view kKillMany = "ui_arena_txt_08";
inline constexpr std::string_view kZoneShrinks = "ui_arena_txt_09";
inline constexpr std::string_view kZoneKiller = "ui_arena_txt_11";
inline constexpr std::string_view kSkillUsed = "ui_skill_txt_01";
// Result screen.
inline constexpr std::string_view kResultLost = "ui_arena_txt_03";
inline constexpr std::string_view kResultWon = "ui_arena_txt_04";
inline constexpr std::string_view kResultClose = "ui_arena_reward_btn_01";
inline constexpr std::string_view kResultNext = "ui_arena_reward_btn_02";
inline constexpr std::string_view kResultScore = "ui_arena_reward_txt_02";
inline constexpr std::string_view kResultNextRank = "ui_arena_reward_txt_03";
inline constexpr std::string_view kResultRankReward = "ui_arena_reward_txt_04";
inline constexpr std::string_view kResultCountdown = "ui_arena_reward_txt_05";
// Lobby and its pages.
inline constexpr std::string_view kLobbyTitle = "ui_arena_star_title";
inline constexpr std::string_view kLobbyStart = "ui_arena_star_btn";
inline constexpr std::string_view kLobbyCurrent = "ui_arena_star_txt_01";
inline constexpr std::string_view kLobbyRankHeld = "ui_arena_star_txt_03";
inline constexpr std::string_view kLobbyFinalReward = "ui_arena_star_txt_04";

inline constexpr std::array kTexts{
    kSetupError,       kOwnTroopName,    kRules,            kStartFight,        kKillOne,
    kKillMany,         kZoneShrinks,    kZoneKiller,       kSkillUsed,     kResultLost,
    kResultWon,        kResultClose,     kResultNext,       kResultScore,       kResultNextRank,
    kResultRankReward, kResultCountdown, kLobbyTitle,       kLobbyStart,        kLobbyCurrent,
    kLobbyRankHeld, kLobbyFinalReward,
};

}  // namespace arena::names
