/*
 * Finds an entry's text and image elements and writes the given value into the main text.
 */
#include "ui/TipNode.h"

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace ui {

void TipNode::OnStart() {
    auto root = transform();
    mTipText = UIFind::Get<engine::Text>(root, "mTipText");
    mTipTypeText = UIFind::Get<engine::Text>(root, "TipType/mTipTypeText");
    mTipTypeBG = UIFind::Get<engine::Image>(root, "TipType/mTipTypeBG");
}

void TipNode::OnShow(const core::BoxedValue& data) {
    // Looked up on each show, so a fresh clone can be filled at once.
    OnStart();
    if (mTipText) mTipText->SetText(data.ToString());
}

}  // namespace ui
