/*
 * Builds one row per kingdom held in the store and then chooses the first of them. OnStart takes
 * the first child of the content node as the row template; OnShow copies the store's map into
 * dataList, destroys the old rows and hands the list to InitContainer, which clones the template.
 * Between builds the template is detached from the content and is not in cacheObjs, so OnHide has
 * to destroy it separately.
 */
#include "features/country/KingdomListScrollView.h"

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/country/KingdomListNode.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "ui/UIFind.h"

namespace features::country {

void KingdomListScrollView::OnStart() {
    content_ = ui::UIFind::Node(transform(), "Viewport/Content");
    if (content_ && content_->childCount() > 0) template_ = content_->GetChild(0)->gameObject();
}

void KingdomListScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    for (const auto& [id, info] : KingdomInstance::Instance().DicKingdomList) dataList.push_back(info);
    for (const auto& go : cacheObjs) engine::EngineObject::Destroy(go);
    cacheObjs.clear();
    InitContainer(dataList);
}

void KingdomListScrollView::InitContainer(const std::vector<std::shared_ptr<msg::kingdom::KingdomViewInfo>>& list) {
    if (!content_ || !engine::Alive(template_)) return;
    template_->SetActive(true);
    auto layout = content_->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
    auto rowRect = template_->GetComponent<engine::RectTransform>();
    // The template's height plus the layout spacing, each counting as 0 when its component is
    // missing: 80 high with spacing 10 and three kingdoms makes the content 270 high.
    const float row = (rowRect ? rowRect->sizeDelta().y : 0.0f) + (layout ? layout->spacing : 0.0f);
    if (auto rect = content_->gameObject()->GetComponent<engine::RectTransform>()) {
        rect->SetSizeDelta(engine::Vector2(rect->sizeDelta().x, row * static_cast<float>(list.size())));
    }
    for (const auto& info : list) {
        auto go = engine::GameObject::Instantiate(template_, content_, true);
        if (auto node = go->GetComponent<KingdomListNode>()) node->Show(info);
        cacheObjs.push_back(go);
    }
    // An empty list or a null first entry leaves the earlier choice standing and publishes
    // nothing.
    if (!list.empty() && list.front()) {
        KingdomInstance::Instance().KingdomListChoose = list.front()->id();
        core::EventManager::Instance().Publish(core::KingdomListChoose);
    }
    // A subscriber to the event may hide this view, and OnHide destroys the template, so it is
    // tested again.
    if (engine::Alive(template_)) {
        template_->SetActive(false);
        template_->transform()->SetParent(nullptr);
    }
}

void KingdomListScrollView::OnHide() {
    if (auto scroll = gameObject() ? gameObject()->GetComponent<engine::ScrollRect>() : nullptr) scroll->onValueChanged.RemoveAllListeners();
    engine::EngineObject::Destroy(template_);
}

}  // namespace features::country
