#pragma once

#include <memory>

#include "features/kingdom/ui/KingdomFoldRow.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class Image;
}

namespace features::kingdom {

// A row of the member page's row list: one or two members of one level, the level's first row with
// its header. Players' names are shown as received; robots' and NPCs' are localisation keys.
class KingdomMemberNode : public KingdomFoldRow {
public:
    KingdomMemberNode() = default;
    KingdomMemberNode(const KingdomMemberNode&) = default;

    void OnStart() override;
    void ShowMemberData1(const msg::kingdom::KingdomMemberInfo& info) { ShowMember(0, info); }
    void ShowMemberData2(const msg::kingdom::KingdomMemberInfo& info) { ShowMember(1, info); }
    // Summon and invite: no action yet.
    void OnButtonClick_None() {}

    struct Slot {
        std::shared_ptr<engine::Text> name;
        std::shared_ptr<engine::Text> power;
        std::shared_ptr<engine::Image> avatar;
        std::shared_ptr<engine::Button> summon;
        std::shared_ptr<engine::Button> invite;
    };
    Slot slot[2];

protected:
    Located Locate(std::int32_t index) const override;
    tsl::ordered_map<std::int32_t, bool>& FoldStates() const override;
    std::int32_t ChangeEvent() const override;
    void FillSlots(std::int32_t index, std::size_t count) override;
    void BindExtra() override;
    void UnbindExtra() override;

private:
    void ShowMember(int i, const msg::kingdom::KingdomMemberInfo& info);
    bool extraBound_[4] = {false, false, false, false};
    mutable const std::vector<std::shared_ptr<msg::kingdom::KingdomMemberInfo>>* located_ = nullptr;
};

}  // namespace features::kingdom
