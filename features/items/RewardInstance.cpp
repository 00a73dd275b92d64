/*
 * Shows the player what was gained, in two separate ways. A battle experience notice from the
 * server becomes a small tip batch published on the event bus. Reward lists passed in by callers
 * open a reward screen, which a hook then fills. The ShowReward overloads that take table rows or
 * a map pass through ShowRows, which joins equal ids, and end in the overload that takes the
 * finished list. InstallHooks only registers callbacks: the server notice is not received until
 * the registered store initialiser has called Init.
 */
#include "features/items/RewardInstance.h"

#include <algorithm>
#include <map>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/HUDRewardTips.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/public_structs.pb.h"
#include "ui/UIKitHooks.h"

namespace features {
namespace {

using Handler = core::MyEventAction<std::shared_ptr<google::protobuf::Message>>;

// A Fight row of an experience item; none when the item has no row (logged once).
std::shared_ptr<CommonRewardData> ExperienceRow(std::int32_t itemId, std::int64_t amount) {
    // A null result tells the caller that the item is unknown; name, icon and quality come from
    // the table and only the amount from the notice.
    const ExcelToProtobuf::Item* row = app::ItemRows::Find(itemId);
    if (row == nullptr) return nullptr;
    auto r = std::make_shared<CommonRewardData>();
    r->Icon = row->icon();
    r->Name = app::TableManager::Instance().GetLocalString(row->name());
    r->Count = amount;
    r->Quality = row->color();
    return r;
}

}  // namespace

// The default hook does nothing, so it can be called before a real one has been set.
RewardInstance::Hooks::Hooks()
    : showOnScreen([](const std::shared_ptr<engine::GameObject>&, const RewardList&) {}) {}

RewardInstance& RewardInstance::Instance() {
    return platform::DroppedOnReset<RewardInstance>::Instance(
        "features.RewardInstance", [] { return std::unique_ptr<RewardInstance>(new RewardInstance()); });
}

RewardInstance::~RewardInstance() {
    // Must name the same message code, method and object as the registration in Init. Without it
    // the bus would go on calling a destroyed object.
    core::EventManager::Instance().Unsubscribe(msg::MsgCode::Msg_Battle_CommonRewardTipsNtf,
                                               Handler::Bind<&RewardInstance::OnCommonRewardTipsNtf>(this));
}

void RewardInstance::Init() {
    app::NetworkManager::Instance().RegisterReceivePBCallBack(
        msg::MsgCode::Msg_Battle_CommonRewardTipsNtf, Handler::Bind<&RewardInstance::OnCommonRewardTipsNtf>(this));
}

void RewardInstance::InstallHooks() {
    // The lambda asks for Instance() when it runs instead of capturing a reference, so it reaches
    // the service that exists at that moment, also after a reset.
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::RewardInstance, [] { Instance().Init(); });
    ui::UIKitHooks::Current().showReward = [](const std::map<std::int32_t, std::int32_t>& rewards) {
        Instance().ShowReward(RewardMap(rewards.begin(), rewards.end()));
    };
}

void RewardInstance::OnCommonRewardTipsNtf(const std::shared_ptr<google::protobuf::Message>& message) {
    auto ntf = std::dynamic_pointer_cast<msg::battle::CommonRewardTipsNtf>(message);
    if (!ntf) return;
    auto tip = std::make_shared<HUDRewardTips>();
    tip->resFormType = GetResFormType::Fight;
    // A positive amount whose item row is missing drops the whole notice's tip.
    if (ntf->heroexp() > 0) {
        // Hero experience goes first, so its row stands above the soldier one. Amounts of 0 or
        // less add no row.
        auto row = ExperienceRow(kHeroExpItem, ntf->heroexp());
        if (!row) return;
        tip->rewards.push_back(std::move(row));
    }
    if (ntf->soldierexp() > 0) {
        auto row = ExperienceRow(kSoldierExpItem, ntf->soldierexp());
        if (!row) return;
        tip->rewards.push_back(std::move(row));
    }
    // With both amounts at 0 or below there is nothing to show, and no empty batch is published.
    if (!tip->rewards.empty()) core::EventManager::Instance().Publish<std::shared_ptr<HUDRewardTips>>(core::HUDRewardTips, tip);
}

template <class Rows>
void RewardInstance::ShowRows(const Rows& rows) {
    std::vector<std::shared_ptr<msg::structs::ItemInfo>> merged;
    for (const auto& [id, count] : rows) {
        // Entries keep the order in which their id first appeared: (5, 10), (7, 1), (5, 20)
        // becomes (5, 30), (7, 1). The search is linear, which suits short reward lists.
        auto same = std::find_if(merged.begin(), merged.end(), [id = id](const auto& e) { return e->cfgid() == id; });
        if (same != merged.end()) {
            (*same)->set_count((*same)->count() + static_cast<std::int64_t>(count));
            continue;
        }
        auto entry = std::make_shared<msg::structs::ItemInfo>();
        entry->set_cfgid(id);
        entry->set_count(count);
        merged.push_back(std::move(entry));
    }
    ShowReward(RewardList(merged.begin(), merged.end()));
}

void RewardInstance::ShowReward(const RewardMap& rewards) { ShowRows(rewards); }

void RewardInstance::ShowReward(
    const google::protobuf::RepeatedPtrField<ExcelToProtobuf::JSON_Chapter_task_Reward>& rewards) {
    // Pairs in a vector keep both the table's order and repeated ids; a map would lose one of two
    // equal ids before ShowRows could add them up.
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    for (const auto& r : rewards) rows.emplace_back(r.id(), r.count());
    ShowRows(rows);
}

void RewardInstance::ShowReward(const google::protobuf::RepeatedPtrField<ExcelToProtobuf::JSON_Npc_task_Reward>& rewards) {
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    for (const auto& r : rewards) rows.emplace_back(r.id(), r.count());
    ShowRows(rows);
}

void RewardInstance::ShowReward(RewardList list) {
    // The service may be dropped (a reset) before the screen is ready: the hook is read then.
    app::UIManager::Instance().ShowUIAsync(kScreen, [list = std::move(list)](const std::shared_ptr<engine::GameObject>& screen) {
        const auto& hook = Instance().hooks().showOnScreen;
        // An empty hook is skipped, and the screen then stays open as it was loaded.
        if (hook) hook(screen, list);
    });
}

// Splits a number of entries over two lines. Up to 5 stay on the first line, and above that the
// first line takes the odd one: 5 gives 5 and 0, 6 gives 3 and 3, 7 gives 4 and 3. A count of 0
// falls to the second return and gives 0 and 0.
std::pair<std::int32_t, std::int32_t> RewardInstance::HandleLine(std::int32_t count) {
    if (count >= 1 && count <= 5) return {count, 0};
    return {count / 2 + count % 2, count / 2};
}

}  // namespace features
