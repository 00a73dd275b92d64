/*
 * Animates and fills one reward cell of the grid. The grid calls OnStart, then Create for the
 * entrance, then Show with the reward, all in the same pass, so a cell is already filled while it
 * still waits at scale 0.
 */
#include "features/tasks/ui/ChapterTaskRewardItemNode.h"

#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/public_structs.pb.h"
#include "ui/UIFind.h"

namespace features::tasks {
namespace {
struct Flag {
    bool value = false;
};
}  // namespace

// One flag for the whole class, not one per cell: setting it for one cell changes it for the
// others too.
bool& ChapterTaskRewardItemNode::geted() {
    return platform::DroppedOnReset<Flag>::Instance("features.tasks.ChapterTaskRewardItemNode.geted").value;
}

void ChapterTaskRewardItemNode::OnStart() {
    auto root = transform();
    mLevel = ui::UIFind::Get<engine::Text>(root, "mLevelBG/mLevel");
    mNum = ui::UIFind::Get<engine::Text>(root, "NumBG/mNum");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mIcon");
    mBG = ui::UIFind::Get<engine::Image>(root, "mBG");
}

void ChapterTaskRewardItemNode::Create(std::int32_t index, std::int32_t Index) {
    auto t = transform();
    t->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    float delay = static_cast<float>(index + 1) * 0.05f;
    // With index 2 and Index 1 the wait is 0.15 + 0.25 + 0.15 = 0.55 s; with Index 0 it is just
    // 0.15 s.
    if (Index != 0) delay += 0.25f + static_cast<float>(Index) * 0.15f;
    engine::TweenEngine::Scale(t, engine::Vector3(1.0f, 1.0f, 0.0f), 0.15f)->SetDelay(delay);
}

void ChapterTaskRewardItemNode::Show(const ChapterTaskRewardItemData& data) {
    // Only the id and count are set; the other fields keep their protobuf defaults.
    msg::structs::ItemInfo info;
    info.set_cfgid(data.id);
    info.set_count(data.count);
    ItemInstance::Instance().ShowItemData(gameObject(), &info, false);
}

}  // namespace features::tasks
