#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

namespace engine {
class GameObject;
}
namespace google::protobuf {
class Message;
}

namespace features {

// The facts about world cities that the server sends apart from the city objects: the cities the
// player has visited, those holding an airdrop, each city's owner kingdom and the player's revive
// city. Answers the visit and teleport questions and which regions a kingdom holds, and reacts to
// a troop entering or leaving a city (EnterOrLeaveCityNtf): the first arena of a new player, the
// lobby after an arena, the city-visit screen, the HUD buttons' unlock check and the troop's
// in-city state.
//
// Fields are public; readers read them directly. DicCityOwner only grows and walks in the order
// its keys were first added. Main thread only. A reset (StateRegistry) drops the store, also from
// a subscriber of its own event: the running handler finishes on the old store.
class CityInstance : public std::enable_shared_from_this<CityInstance> {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    static constexpr const char* kArenaLobby = "UIArenaMain";
    static constexpr const char* kInCity = "UIInCity";

    // What the store reaches of the map, the HUD and the arena lobby, which live above it.
    struct Hooks {
        // The world map module's fog reset over the player's kingdom; run only on the world map.
        // Default: nothing.
        std::function<void()> changeRegion;
        // The lobby's reward page (UIArenaMain.OnClickGiftButton). Default: nothing.
        std::function<void(const std::shared_ptr<engine::GameObject>& lobby)> arenaGiftPage;
        Hooks();
    };

    static CityInstance& Instance();
    CityInstance(const CityInstance&) = delete;
    CityInstance& operator=(const CityInstance&) = delete;

    std::int32_t ReviveCityID = 0;
    std::vector<std::int32_t> VisitCityList;
    std::vector<std::int32_t> AirdropCityList;
    tsl::ordered_map<std::int32_t, std::int64_t> DicCityOwner;

    // Registers the four handlers; again and again they stay registered once.
    void Init();

    // The notified owner, else the City table's Kingdom (then remembered). A city without a City
    // row has owner 0 (logged) and is not remembered.
    std::int64_t GetCityOwner(std::int32_t cityCfgId);
    // The Region of every owned city of Type 2 or above, in DicCityOwner's order, once per city.
    std::vector<std::int32_t> GetAllRegionIDInKingdom(std::int64_t kingdomId) const;
    bool IsCanVisit(std::int32_t cityCfgId);
    bool IsCanTransmit(std::int32_t cityCfgId);
    bool IsVisited(std::int32_t cityCfgId) const;

    Hooks& hooks() { return hooks_; }

    // Fills the global state's store initialiser, its airdrop and the player-info revive-city hooks.
    static void InstallHooks();

private:
    CityInstance() = default;

    void OnAirDropCityNtf(const MessagePtr& message);
    void OnVisitCityListNtf(const MessagePtr& message);
    void OnCityOwnerNtf(const MessagePtr& message);
    void OnEnterOrLeaveCityNtf(const MessagePtr& message);
    void ReturnToLobbyGiftPage();

    Hooks hooks_;
};

}  // namespace features
