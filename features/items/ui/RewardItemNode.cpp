/*
 * Unwraps a reward message and has ItemInstance draw it into this node's cell. OnStart binds the
 * cell by path and has to come first, because OnShow returns while mRewardItem is empty.
 */
#include "features/items/ui/RewardItemNode.h"

#include <string>

#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/Player_level.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {

using ui::UIFind;

void RewardItemNode::OnStart() {
    auto root = transform();
    mName = UIFind::Get<engine::Text>(root, "mRewardItem/mName");
    // Star k is kept at index k - 1, so mStar1 is at 0.
    for (int k = 6; k >= 1; --k) {
        mStars[k - 1] = UIFind::Get<engine::Image>(root, "mRewardItem/mItemStar/mStar" + std::to_string(k));
    }
    mItemStar = UIFind::Get<engine::RectTransform>(root, "mRewardItem/mItemStar");
    mNum = UIFind::Get<engine::Text>(root, "mRewardItem/NumBG/mNum");
    mLevel = UIFind::Get<engine::Text>(root, "mRewardItem/mLevelBG/mLevel");
    mLevelBG = UIFind::Get<engine::Image>(root, "mRewardItem/mLevelBG");
    mIcon = UIFind::Get<engine::Image>(root, "mRewardItem/mIcon");
    mBG = UIFind::Get<engine::Image>(root, "mRewardItem/mBG");
    mRewardItem = UIFind::Get<engine::RectTransform>(root, "mRewardItem");
}

void RewardItemNode::OnShow(const core::BoxedValue& data) {
    if (!data.IsObject() || !mRewardItem) return;
    // Kept in a local so that the message behind the raw pointer below lives until the drawing
    // call returns.
    const auto object = data.GetObject();
    const auto* held = platform::MessageObject::HeldBy(object.get());
    if (held == nullptr || !*held) return;
    const google::protobuf::Message* reward = held->get();
    // The casts just test the type: the message goes on as its base class, so this check is what
    // limits ShowRewardItem to these two kinds here.
    if (!dynamic_cast<const ExcelToProtobuf::JSON_Player_level_Reward*>(reward) &&
        !dynamic_cast<const msg::structs::ItemSimpleInfo*>(reward)) {
        return;
    }
    ItemInstance::Instance().ShowRewardItem(mRewardItem->gameObject(), reward, false);
}

}  // namespace features::itemsui
