/*
 * Feeds a recycling list with rewards from one of two sources: a Player_level row or an ArrayList
 * of message objects. OnShow brings both into dataList as wrapped messages and calls Fill, and
 * BindNode hands a single entry to a node's own OnShow.
 */
#include "features/items/ui/RewardListScrollView.h"

#include <algorithm>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/Player_level.pb.h"

namespace features::itemsui {
namespace {

constexpr std::int32_t kLowerLeft = 6;

platform::ObjectPtr Carry(const std::shared_ptr<google::protobuf::Message>& message) {
    return platform::MessageObject::Wrap(message);
}

}  // namespace

void RewardListScrollView::OnStart() {
    RecyclingScrollView::OnStart();
    if (layout_) layout_->childAlignment = kLowerLeft;
    // A view narrower than one cell still shows that cell.
    visibleCount = std::max(visibleCount, 1);
}

void RewardListScrollView::OnShow(const core::BoxedValue& data) {
    dataList.clear();
    const platform::ObjectPtr object = data.IsObject() ? data.GetObject() : nullptr;
    if (const auto* held = platform::MessageObject::HeldBy(object.get()); held != nullptr && *held) {
        // A message of another type leaves the list empty; the ArrayList branch is not tried for
        // it.
        if (auto level = std::dynamic_pointer_cast<ExcelToProtobuf::Player_level>(*held)) {
            for (const auto& reward : level->reward()) {
                // The reward is copied, so the entry does not depend on the table row staying in
                // place.
                dataList.push_back(Carry(std::make_shared<ExcelToProtobuf::JSON_Player_level_Reward>(reward)));
            }
        }
    } else if (auto list = std::dynamic_pointer_cast<platform::ArrayList>(object)) {
        for (std::int32_t i = 0; i < list->Count(); ++i) {
            const auto* item = platform::MessageObject::HeldBy((*list)[i].get());
            // Entries of other kinds are dropped, so positions can shift: the third of three
            // entries gets index 1 if the second is dropped.
            if (item == nullptr || !*item) continue;
            if (std::dynamic_pointer_cast<msg::structs::ItemSimpleInfo>(*item) ||
                std::dynamic_pointer_cast<ExcelToProtobuf::JSON_Player_level_Reward>(*item)) {
                dataList.push_back((*list)[i]);
            }
        }
    }
    Fill();
    if (dataList.empty() && engine::Alive(nodeTemplate())) nodeTemplate()->transform()->SetParent(nullptr, true);
}

void RewardListScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    // An index outside the list is ignored and leaves the node as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto part = node.GetComponent<app::UIComponent>()) part->OnShow(core::BoxedValue::FromObject(dataList[index]));
}

}  // namespace features::itemsui
