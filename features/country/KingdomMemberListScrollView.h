#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "app/ui/UIComponent.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace features::country {

// The member screen's list: the kingdom's members grouped by level (highest first) under foldable
// headers, one row per member, every node made at once. Showing it unfolds every group and, when
// no member is chosen, chooses the first of the highest level. Subscribed to KingdomMemberChoose
// from show to hide, for all its rows. Main thread.
class KingdomMemberListScrollView : public app::UIComponent {
public:
    using MemberPtr = std::shared_ptr<msg::kingdom::KingdomMemberInfo>;

    KingdomMemberListScrollView() = default;
    KingdomMemberListScrollView(const KingdomMemberListScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void InitContainer();
    void Refresh();
    void ClickRank(std::int32_t level);
    // KingdomMemberChoose: every row redraws its selection.
    void ShowChoice();

    tsl::ordered_map<std::int32_t, std::vector<MemberPtr>> DicMember;
    tsl::ordered_map<std::int32_t, bool> DicRank;
    std::vector<std::shared_ptr<engine::GameObject>> cacheObjs;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void ClearNodes();
    std::shared_ptr<engine::Transform> content_;
    std::shared_ptr<engine::GameObject> rankTemplate_;
    std::shared_ptr<engine::GameObject> lineTemplate_;
};

}  // namespace features::country
