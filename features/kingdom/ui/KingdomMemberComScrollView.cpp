/*
 * Fills the headers and nodes of the member page's grouped list from the kingdom store. The list
 * holds only keys, a level for a group and a member id for a node, and each draw looks the key up
 * again in PlayerKingdomInfo. Counts, names and power are therefore those of the moment of
 * drawing, while the set of nodes is the one the page added when it started.
 */
#include "features/kingdom/ui/KingdomMemberComScrollView.h"

#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomUiParts.h"

namespace features::kingdom {
namespace {

constexpr const char* kItem = "mMemberNode1/mMemberItem_f85445e870a849b8a413aae255e313df/";

}  // namespace

KingdomMemberComScrollView::KingdomMemberComScrollView() { options.emptyGroupTakesNodeRow = false; }

void KingdomMemberComScrollView::ShowGroup(engine::GameObject& ga, const core::BoxedValue& data) {
    auto root = ga.transform();
    const auto level = static_cast<std::int32_t>(data.GetInteger());
    // Counted by walking all members: with levels 4, 3 and 3, the header for level 3 gets 2.
    // Without kingdom info the count stays 0 and the header is still drawn.
    std::int64_t count = 0;
    if (const auto& info = KingdomInstance::Instance().PlayerKingdomInfo) {
        for (const auto& m : info->members()) count += m.level() == level ? 1 : 0;
    }
    parts::SetText(parts::Get<engine::Text>(root, "mMemberGrade/mGradeTitle_82f28193914a4426979224d536865f26"),
                   app::CompositeFormat::Format("Rank {0}", {std::to_string(level)}));
    parts::SetText(parts::Get<engine::Text>(root, "mMemberGrade/mGradeText_d896c928ec744ac98b0829ed5d124072"),
                   app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_country_txt_count"), {std::to_string(count)}));
    auto group = FindGroup(data);
    // A header whose group is not found is drawn as unfolded. The two images are opposites, so
    // exactly one of mImg1 and mImg2 is asked to be on.
    const bool unfolded = !group || group->unFold;
    parts::SetActive(parts::Object(root, "mMemberGrade/mUnfoldBtn/mImg1"), !unfolded);
    parts::SetActive(parts::Object(root, "mMemberGrade/mCollapseBtn/mImg2"), unfolded);
    BindFoldButton(parts::Get<engine::Button>(root, "mMemberGrade/mCollapseBtn"), group);
}

void KingdomMemberComScrollView::ShowNode(engine::GameObject& ga, const core::BoxedValue& data) {
    auto root = ga.transform();
    const std::int64_t id = data.GetInteger();
    // Points into the store's member list, so it is used only within this call and not kept.
    const msg::kingdom::KingdomMemberInfo* member = nullptr;
    if (const auto& info = KingdomInstance::Instance().PlayerKingdomInfo) {
        for (const auto& m : info->members()) {
            if (m.id() == id) {
                member = &m;
                break;
            }
        }
    }
    const std::string item = kItem;
    auto name = parts::Get<engine::Text>(root, item + "mMemberName_7dcb39f4070f44a49e2a03416416cb36");
    auto power = parts::Get<engine::Text>(root, item + "mMemberAttack_2aff3f28747f4e08b12788796a492bc8");
    auto avatar = parts::Get<engine::Image>(root, item + "HeroItem/Mask/mImg_35049feaa441476fb11717aa4a72fb30");
    if (!member) {
        // The member left after the page was built: the node shows nobody.
        parts::SetPlainText(name, "");
        // Power and avatar are emptied along with the name, so an object that showed another
        // member before keeps nothing of it.
        parts::SetText(power, "");
        parts::SetSprite(avatar, "");
        return;
    }
    parts::SetPlainText(name, KingdomInstance::DisplayName(*member));
    parts::SetText(power, std::to_string(member->power()));
    parts::SetSprite(avatar, member->avatar());
}

}  // namespace features::kingdom
