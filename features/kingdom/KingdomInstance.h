#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "protocol/kingdom.pb.h"

namespace engine {
class EngineObject;
class Transform;
}  // namespace engine
namespace google::protobuf {
class Message;
}

namespace features {

// The process-wide store of the player's kingdom and legion state, created on first use. It
// follows the server's kingdom and legion messages, keeps the last records they brought, groups
// the kingdom's members for the member page and announces every change on the bus. Screens read
// and write its fields directly. It also answers look-ups of a kingdom's texts and pictures and
// carries the opening and closing animation that many small pop-ups share.
//
// Records are the received messages' own sub-messages, shared with the message that carried them
// (aliasing pointers), so a screen holding one keeps it alive after the store has moved on. A notice
// that changes the shown legion's members makes a new legion record: what a screen holds of the old
// one (a member, the list) stays as it was.
//
// The animations work on elements found by path below the screen given: "Root" and the four
// arrows "Root/BG/Arrow1".."Root/BG/Arrow4" need a CanvasGroup, "Root/BG" a RectTransform. A
// missing element stops the operation at the step that needs it with a NullReferenceException;
// the steps before it have taken effect. None of them stops tweens already running. Main thread.
class KingdomInstance : public std::enable_shared_from_this<KingdomInstance> {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    using MemberPtr = std::shared_ptr<msg::kingdom::KingdomMemberInfo>;
    // Group number (1, 2, 3 ... in insertion order) to the members or city ids of one row.
    using MemberGroups = tsl::ordered_map<std::int32_t, std::vector<MemberPtr>>;
    using CityGroups = tsl::ordered_map<std::int32_t, std::vector<std::int32_t>>;

    // Where an invited troop stands.
    enum class TroopStateType : std::int32_t { Wait = 0, Agree = 1, Refuses = 2, Success = 3 };

    static constexpr std::size_t kMembersPerGroup = 2;
    static constexpr std::size_t kCitiesPerGroup = 3;
    static constexpr const char* kNoNotice = "ui_country_txt_no_notice";

    // The screens and stores of other subsystems that the store reaches. The defaults open the
    // screens by name through the screen manager and hand them their data; the own troop's legion
    // leader comes from the global state's troop.
    struct Hooks {
        // The war declaration notice ("UIPolicy") with the announcement.
        std::function<void(const std::shared_ptr<msg::kingdom::KingdomRelationTipsNtf>&)> showWarTip;
        // The legion invitation ("UnionInvite"): refreshes the open one, or opens it.
        std::function<void(const std::shared_ptr<msg::kingdom::LegionSimpleInfo>&)> showLegionInvite;
        Hooks();
    };

    static KingdomInstance& Instance();

    KingdomInstance(const KingdomInstance&) = delete;
    KingdomInstance& operator=(const KingdomInstance&) = delete;

    // --- fields (see the kingdom screens and the legion screens for their readers) ---
    std::int32_t BirthSelectionChoose = 0;
    // 0 while the player belongs to no kingdom.
    std::int64_t PlayerKingdomId = 0;
    std::shared_ptr<msg::kingdom::KingdomInfo> PlayerKingdomInfo;  // none until the server sends it
    std::int64_t PlayerInfluence = 0;
    tsl::ordered_map<std::int32_t, std::shared_ptr<msg::kingdom::KingdomViewInfo>> DicKingdomList;  // no message fills it
    std::int32_t KingdomListChoose = 0;
    std::int64_t KingdomMemberShowID = 0;
    // Member level, highest first, to its rows of at most two members.
    tsl::ordered_map<std::int32_t, MemberGroups> DicKingdomMemberInfoForShow;
    tsl::ordered_map<std::int32_t, bool> DicKingdomMemberShow;
    // City type to its rows of at most three city ids; built by the main kingdom screen.
    tsl::ordered_map<std::int32_t, CityGroups> DicKingdomCityInfoForShow;
    tsl::ordered_map<std::int32_t, bool> DicKingdomCityShow;
    tsl::ordered_map<std::int32_t, std::shared_ptr<msg::kingdom::KingdomRelationInfo>> DicKingdomRelationInfo;
    std::int32_t NowChooseKingdomRelationInfo = 0;
    std::vector<std::int32_t> ListKingdomEnemy;
    std::shared_ptr<msg::kingdom::LegionSimpleInfo> PlayerLegionSimpleInfo;
    // Leader id to legion: the player's own first, then that of the own troop's leader, then the rest.
    tsl::ordered_map<std::int64_t, std::shared_ptr<msg::kingdom::LegionSimpleInfo>> DicLegion;
    std::shared_ptr<msg::kingdom::LegionDetailInfo> NowShowLegionInfo;
    std::int64_t AddPointNeedCost = 0;

    // Empties every field the server filled (the state of a new store) and registers the sixteen
    // message handlers; a second call adds no handler. The global state's store initialisation runs
    // it at each entry of the login scene, so that a new sign-in sees nothing of the last one.
    void Init();

    // Texts and pictures of a kingdom's Table_Kingdom row. A kingdom without a row (or a banner
    // without its Table_Kingdom_flag row) throws KeyNotFoundException. A picture is the loaded
    // sprite asset, or none when no bundle holds it.
    std::string GetKingdomName(std::int32_t kingdomId) const;
    std::string GetKingdomAbbName(std::int32_t kingdomId) const;
    std::string GetKingdomDesc(std::int32_t kingdomId) const;
    std::string GetKingdomLanguage(std::int32_t kingdomId) const;
    std::shared_ptr<engine::EngineObject> GetKingdomFlag(std::int32_t kingdomId) const;
    std::shared_ptr<engine::EngineObject> GetKingdomBadge(std::int32_t kingdomId) const;
    std::shared_ptr<engine::EngineObject> GetKingdomBanner(std::int32_t kingdomId) const;
    // The text, or kNoNotice when it is empty or absent.
    static std::string GetNotice(const std::optional<std::string>& text);
    // The icon of a troop's answer to an invitation; none for a value outside the four.
    static std::shared_ptr<engine::EngineObject> StateIcon(TroopStateType state);
    // A member's name as the screens and tips show it: robots and NPCs (negative ids) carry
    // localisation keys, players' names are shown as received.
    static std::string DisplayName(const msg::kingdom::KingdomMemberInfo& member);
    // The king's name likewise: localised only for an NPC king.
    static std::string KingName(const msg::kingdom::KingdomInfo& kingdom);
    // Opens the war declaration notice with the announcement.
    void ShowKindomWarTip(const std::shared_ptr<msg::kingdom::KingdomRelationTipsNtf>& notice);

    // Hides the animated parts: "Root" and the four arrows at alpha 0.
    static void OpenUI_Start(const std::shared_ptr<engine::Transform>& screen);
    // Plays the opening: "Root" fades in over 0.25 s after 0.25 s, "Root/BG" grows from nothing to
    // the size it has now over 0.35 s (out-sine), the arrows fade in over 0.35 s.
    static void OpenUI_Show(const std::shared_ptr<engine::Transform>& screen);
    // Plays the closing and runs the action when the frame has shrunk to (1, 1), 0.3 s later.
    static void OpenUI_Next(const std::shared_ptr<engine::Transform>& screen, std::function<void()> action);

    // Puts the store's operations into the UI kit's hooks and its Init into the global state's.
    static void InstallHooks();

    Hooks& hooks() { return hooks_; }

private:
    KingdomInstance() = default;

    void OnKingdomInfoAck(const MessagePtr& message);
    void OnMyKingdomNtf(const MessagePtr& message);
    void OnKingdomJoinAck(const MessagePtr& message);
    void OnKingdomPvpNtf(const MessagePtr& message);
    void OnKingdomWarUIAck(const MessagePtr& message);
    void OnKingdomRelationTipsNtf(const MessagePtr& message);
    void OnLegionListAck(const MessagePtr& message);
    void OnLegionAck(const MessagePtr& message);
    void OnLegionInviteNtf(const MessagePtr& message);
    void OnAgreeOrRefuseLegionNtf(const MessagePtr& message);
    void OnLegionDismissedNtf(const MessagePtr& message);
    void OnJoinLegionNtf(const MessagePtr& message);
    void OnLeaveLegionNtf(const MessagePtr& message);
    void OnLegionPointNtf(const MessagePtr& message);
    void OnInfluenceChangeNtf(const MessagePtr& message);
    void OnLegionAddPointCostNtf(const MessagePtr& message);

    // The first kingdom member with that id; none without a kingdom record or such a member.
    const msg::kingdom::KingdomMemberInfo* FindMember(std::int64_t pid) const;
    // The legion tip of the text key, its {0} the member's display name.
    static void ShowMemberTip(const msg::kingdom::KingdomMemberInfo& member, const char* key);

    Hooks hooks_;
};

}  // namespace features
