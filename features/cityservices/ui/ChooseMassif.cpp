/*
 * Looks up the panel's icon and four texts by path under its own transform; mTitle inside the
 * slider area and mTitleText directly under the root are two separate elements.
 */
#include "features/cityservices/ui/ChooseMassif.h"

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::cityservices {

void ChooseMassif::OnStart() {
    auto root = transform();
    mIcon = ui::UIFind::Get<engine::Image>(root, "Slider/mIcon");
    mText = ui::UIFind::Get<engine::Text>(root, "Slider/mText");
    mTitle = ui::UIFind::Get<engine::Text>(root, "Slider/mTitle");
    mTimeText = ui::UIFind::Get<engine::Text>(root, "TimeRoot/mTimeText");
    mTitleText = ui::UIFind::Get<engine::Text>(root, "mTitleText");
}

}  // namespace features::cityservices
