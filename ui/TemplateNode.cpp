/*
 * Binds a list node's text and buttons by path, and rewrites the text whenever the list gives the
 * node another index. OnStart must run before the other methods have anything to act on.
 */
#include "ui/TemplateNode.h"

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace ui {

void TemplateNode::OnStart() {
    auto root = transform();
    mTEXT = UIFind::Get<engine::Text>(root, "mButton/mTEXT");
    mEquipItem = UIFind::Get<engine::Button>(root, "mEquipItem");
    mKnowledgeItem = UIFind::Get<engine::Button>(root, "mKnowledgeItem");
    mItem = UIFind::Get<engine::Button>(root, "mItem");
    mButton = UIFind::Get<engine::Button>(root, "mButton");
}

void TemplateNode::OnShow(const core::BoxedValue&) {
    for (const auto& b : {mEquipItem, mKnowledgeItem, mItem, mButton}) {
        if (!b) continue;
        // Clearing first leaves one handler per button after repeated shows.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] {}, GetLifeToken());
    }
}

void TemplateNode::OnHide() {
    for (const auto& b : {mEquipItem, mKnowledgeItem, mItem, mButton}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

// Touches only the text, so re-binding during a scroll stays cheap.
void TemplateNode::UpdateItem(std::int32_t index) {
    if (mTEXT) mTEXT->SetText("Button " + std::to_string(index));
}

}  // namespace ui
