#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

// Red-dot markers on buttons, optionally with a number. The configured check walks the rows of
// Table_Guide_red_point when one of five screens opens or closes and whenever a feature asks for a
// refresh (RefreshRedPoint); screens also put markers on their own buttons with AddRedPoint.
// Main thread only.
class RedPointInstance {
public:
    static constexpr const char* kMarkerAsset = "RedDot";
    static constexpr const char* kMarkerName = "RedPoint";

    // One row of Table_Guide_red_point.
    struct Row {
        std::int32_t Id = 0;
        std::int32_t Type = 0;         // 1 level rewards, 2 soldier upgrades, 3 heroes, 4 and 5 other kinds
        std::int32_t Button_path = 0;  // row id of Table_Guide_button_path
    };

    // What the check reads. By default the two tables come from the table loader (no rows while
    // Table_Guide_red_point cannot be loaded) and the troop store's answers are "nothing".
    struct Hooks {
        std::function<std::vector<Row>()> rows;                               // in stored order
        std::function<std::optional<std::string>(std::int32_t id)> buttonPath;  // Path of the row, or none
        std::function<std::int64_t()> soldierUpgradeCount;  // sum of upgradeCount over the soldier records
        std::function<bool()> hasNewHero;                   // heroes not looked at yet
        std::function<bool()> anyHeroCanStarUp;
        std::function<bool()> anyHeroEquipBetter;
        Hooks();
    };

    static RedPointInstance& Instance();

    RedPointInstance(const RedPointInstance&) = delete;
    RedPointInstance& operator=(const RedPointInstance&) = delete;

    std::vector<std::string> list_check_panel;
    std::unordered_map<std::int32_t, std::shared_ptr<engine::GameObject>> DicRedPoint;

    // Adds the five screen names and subscribes the two triggers (once).
    void Init();
    void CheckRedPoint();
    void ShowBtnRedPoint(std::int32_t red_id, const std::shared_ptr<engine::GameObject>& btn, std::int32_t number);
    // Puts a marker on the button (show) or removes it; an existing marker is returned unchanged.
    std::shared_ptr<engine::GameObject> AddRedPoint(const std::shared_ptr<engine::GameObject>& btn, bool show,
                                                    std::int32_t number);

    Hooks& hooks() { return hooks_; }

private:
    RedPointInstance() = default;
    friend struct std::default_delete<RedPointInstance>;

    void OnCheckRedPoint(const std::string& screenName);
    void CheckRow(const Row& row);

    Hooks hooks_;
};

}  // namespace app
