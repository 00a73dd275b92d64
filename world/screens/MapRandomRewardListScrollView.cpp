/*
 * Builds a scrolling list with one entry per pick-up id. OnStart finds the content node and takes
 * its first child as the template; OnShow unpacks the ids and hands them to InitContainer. That
 * drops the old entries, sizes the content, copies and fills the template for each id, then delays
 * ShowFirst, which settles the layout and scrolls. The template is kept outside the content
 * between fills, and OnHide destroys it.
 */
#include "world/screens/MapRandomRewardListScrollView.h"

#include "app/ui/UIClassRegistry.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/runtime/ArrayList.h"
#include "ui/UIFind.h"

namespace world {

namespace {
using ui::UIFind;
const bool kRegistered =
    (app::RegisterUIClassAndComponent<MapRandomRewardListScrollView>("MapRandomRewardListScrollView"), true);
}  // namespace

void MapRandomRewardListScrollView::OnStart() {
    auto root = transform();
    mScrollViewRectTransform = UIFind::Get<engine::RectTransform>(root, "");
    mScrollRect = UIFind::Get<engine::ScrollRect>(root, "");
    auto content = UIFind::Node(root, "Viewport/Content");
    mContentRectTransform = UIFind::Get<engine::RectTransform>(content, "");
    mTemplateNodeRectTransform =
        content && content->childCount() > 0 ? UIFind::Get<engine::RectTransform>(content->GetChild(0), "") : nullptr;
    mGridLayoutLayoutGroup = UIFind::Get<engine::GridLayoutGroup>(content, "");
}

void MapRandomRewardListScrollView::OnShow(const core::BoxedValue& data) {
    std::vector<std::int64_t> ids;
    // A value that is no object, or an object of another type, leaves the pointer null and the id
    // list empty.
    if (auto list = data.IsObject() ? std::dynamic_pointer_cast<platform::ArrayList>(data.GetObject()) : nullptr) {
        ids.reserve(static_cast<std::size_t>(list->Count()));
        for (std::int32_t i = 0; i < list->Count(); ++i) ids.push_back(core::BoxedValue::FromObject((*list)[i]).ToLong());
    }
    InitContainer(ids);
}

void MapRandomRewardListScrollView::InitContainer(const std::vector<std::int64_t>& ids) {
    dataList = ids;
    // Every taken handler leaves before its entry is destroyed, those of other lists too.
    core::EventManager::Instance().RemoveAllSubscribe(core::GetMapRandomRewarid);
    for (const auto& go : cacheObjs) engine::EngineObject::Destroy(go);
    cacheObjs.clear();
    auto templ = mTemplateNodeRectTransform;
    if (!engine::Alive(templ) || !engine::Alive(mContentRectTransform)) return;  // hidden once: not filled again
    auto templGo = templ->gameObject();
    // The template is switched on before it is copied, so that the copies start active; it is
    // switched off again after the loop.
    templGo->SetActive(true);
    const float n = static_cast<float>(dataList.size());
    float spacing = 0.0f;
    auto content = mContentRectTransform->transform();
    if (auto layout = UIFind::Get<engine::HorizontalOrVerticalLayoutGroup>(content, "")) {
        spacing = layout->spacing;
    }
    const auto size = mContentRectTransform->sizeDelta();
    // The height counts one spacing per entry: 5 entries of height 100 with spacing 10 give 5 * 10
    // + 5 * 100 = 550. The width stays as it was.
    mContentRectTransform->SetSizeDelta(engine::Vector2(size.x, n * spacing + n * templ->sizeDelta().y));
    for (const std::int64_t id : dataList) {
        auto copy = engine::GameObject::Instantiate(templGo, content, true);
        if (auto node = copy->GetComponent<app::UIComponent>()) node->OnShow(core::BoxedValue::FromInteger(id));
        cacheObjs.push_back(copy);
    }
    templGo->SetActive(false);
    // Taken out of the content so that it is no longer one of the list's children; the member
    // still points to it for the next fill.
    templ->transform()->SetParent(nullptr, true);
    std::weak_ptr<MapRandomRewardListScrollView> weak =
        std::static_pointer_cast<MapRandomRewardListScrollView>(shared_from_this());
    auto wait = engine::TweenEngine::DelayedCall(0.15f, [weak] {
        if (auto self = weak.lock(); engine::Alive(self)) self->ShowFirst();
    });
    // Runs on unscaled time, so a paused or slowed game does not hold back the scroll. The link
    // below ends the wait together with this component.
    wait->SetUpdate(true);
    wait->SetLink(*this);
}

void MapRandomRewardListScrollView::ShowFirst() {
    // The order matters: the scroll position is relative to the content's height, so the layout
    // has to be up to date before it is set. 1 is the top, 0 the bottom.
    engine::Canvas::ForceUpdateCanvases();
    if (engine::Alive(mContentRectTransform)) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(mContentRectTransform);
    if (engine::Alive(mScrollRect)) mScrollRect->SetVerticalNormalizedPosition(1.0f);
}

void MapRandomRewardListScrollView::OnHide() {
    if (mScrollRect) mScrollRect->onValueChanged.RemoveAllListeners();
    // After a fill the template has no parent, so destroying the list would not take it along.
    // Clearing the pointer makes a second call, from OnDestroy after a hide, skip this step.
    if (engine::Alive(mTemplateNodeRectTransform)) engine::EngineObject::Destroy(mTemplateNodeRectTransform->gameObject());
    mTemplateNodeRectTransform = nullptr;
}

}  // namespace world
