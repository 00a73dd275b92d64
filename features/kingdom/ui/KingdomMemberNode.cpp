/*
 * Shows one or two members of a level as a row of the folding member list. The base row drives it:
 * Locate finds the row in the store and remembers its members, and FillSlots, called later in the
 * same show, writes them into the slots. Fold states and change event come from the same places as
 * those of KingdomMemberScrollView, so the list and its rows react to the same press.
 */
#include "features/kingdom/ui/KingdomMemberNode.h"

#include "app/tables/TableManager.h"
#include "core/GameEventID.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomUiParts.h"

namespace features::kingdom {
namespace {

// Layout paths of one member slot. item starts at the row's root; the other paths start below
// item, so OnStart joins them with a slash.
struct SlotPaths {
    const char* item;
    const char* name;
    const char* power;
    const char* avatar;
    const char* summon;
    const char* invite;
};
constexpr SlotPaths kSlots[2] = {
    {"mMemberNodes/mMemberNode1/mMemberItem_f85445e870a849b8a413aae255e313df", "mMemberName_7dcb39f4070f44a49e2a03416416cb36",
     "mMemberAttack_2aff3f28747f4e08b12788796a492bc8", "HeroItem/Mask/mImg_35049feaa441476fb11717aa4a72fb30",
     "mSummonBtn_201f0d13575944bf8f1096717562a0d5", "mInviteBtn_5d95d157e740485ea73af364732ed003"},
    {"mMemberNodes/mMemberNode2/mMemberItem_5cae49cb7b5a46acbb9ff6e455a641d2", "mMemberName_f0814c5e77a74f0192f2bdb82af01dca",
     "mMemberAttack_029424091af14a5ba1697c491719fb1b", "HeroItem/Mask/mImg_9f88e526cf1648fe8fa7e9e9d9344506",
     "mSummonBtn_8ae519d06b6844498582aaa941b33bb3", "mInviteBtn_2c12208f6f71474788a64f61a3236ed6"},
};

}  // namespace

void KingdomMemberNode::OnStart() {
    // Cleared for the same reason as bound_ in FindParts: flags copied from a template row would
    // not describe this row's own buttons.
    for (bool& b : extraBound_) b = false;
    FindParts("mMemberGrade", "mGradeTitle_82f28193914a4426979224d536865f26", "mGradeText_d896c928ec744ac98b0829ed5d124072",
              "mMemberNodes", {"mMemberNodes/mMemberNode1", "mMemberNodes/mMemberNode2"});
    auto root = transform();
    for (int i = 0; i < 2; ++i) {
        const std::string item = kSlots[i].item;
        slot[i].name = parts::Get<engine::Text>(root, item + "/" + kSlots[i].name);
        slot[i].power = parts::Get<engine::Text>(root, item + "/" + kSlots[i].power);
        slot[i].avatar = parts::Get<engine::Image>(root, item + "/" + kSlots[i].avatar);
        slot[i].summon = parts::Get<engine::Button>(root, item + "/" + kSlots[i].summon);
        slot[i].invite = parts::Get<engine::Button>(root, item + "/" + kSlots[i].invite);
    }
}

// Numbers run through the groups in map order. If level 4 has two rows and level 3 has one, index
// 3 passes over level 4 and lands on the first row of level 3. groupCount stays 0 for a row that
// does not open its group; OnShow reads it only for a header.
KingdomFoldRow::Located KingdomMemberNode::Locate(std::int32_t index) const {
    Located at;
    const auto row = FindGroupedRow(KingdomInstance::Instance().DicKingdomMemberInfoForShow, index);
    // Set at every call, to null when the number is outside the list, so FillSlots cannot see the
    // row of an earlier show. It points into the store's map and holds good only until that map
    // changes, which is why Locate and FillSlots must run in one show.
    located_ = row.items;
    if (located_) {
        at.found = true;
        at.key = row.key;
        at.first = row.first;
        at.groupCount = row.groupCount;
        at.rowCount = located_->size();
    }
    return at;
}

tsl::ordered_map<std::int32_t, bool>& KingdomMemberNode::FoldStates() const {
    return KingdomInstance::Instance().DicKingdomMemberShow;
}

std::int32_t KingdomMemberNode::ChangeEvent() const { return core::KingdomMemberListChange; }

void KingdomMemberNode::FillSlots(std::int32_t, std::size_t) {
    const auto* members = located_;  // the row Locate found in this show
    if (!members || members->empty()) return;
    // A row of one must not touch index 1. A null entry is skipped, and its slot then keeps the
    // texts it had.
    if (members->size() == 1) {
        if ((*members)[0]) ShowMemberData1(*(*members)[0]);
        return;
    }
    if ((*members)[0]) ShowMemberData1(*(*members)[0]);
    if ((*members)[1]) ShowMemberData2(*(*members)[1]);
}

void KingdomMemberNode::ShowMember(int i, const msg::kingdom::KingdomMemberInfo& info) {
    parts::SetSprite(slot[i].avatar, info.avatar());
    parts::SetPlainText(slot[i].name, KingdomInstance::DisplayName(info));
    parts::SetText(slot[i].power, std::to_string(info.power()));
}

void KingdomMemberNode::BindExtra() {
    auto self = std::static_pointer_cast<KingdomMemberNode>(shared_from_this());
    for (int i = 0; i < 2; ++i) {
        // Each slot owns two neighbouring flags, summon at 2 * i and invite at 2 * i + 1, so slot
        // 1 uses 2 and 3.
        parts::Rebind(slot[i].summon, self, &KingdomMemberNode::OnButtonClick_None, extraBound_[2 * i]);
        parts::Rebind(slot[i].invite, self, &KingdomMemberNode::OnButtonClick_None, extraBound_[2 * i + 1]);
    }
}

// Called from the base OnHide. The flags are cleared together with the unbinding so that the next
// BindExtra starts from unbound buttons.
void KingdomMemberNode::UnbindExtra() {
    for (bool& b : extraBound_) b = false;
    for (auto& s : slot) {
        parts::Unbind(s.summon);
        parts::Unbind(s.invite);
    }
}

}  // namespace features::kingdom
