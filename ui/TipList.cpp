/*
 * Turns queued texts into entries of a scrolling list. Update takes a text from the queue held by
 * app::TipInstance and passes it to ShowTip, which clones the template node, fills the clone,
 * drops the oldest entry when there are too many and starts ScrollToNewest. That routine spreads
 * its layout work over several frames, so that the content's size can settle before the scroll
 * starts. Slot remembers the latest list without owning it, and instance() reads it.
 */
#include "ui/TipList.h"

#include "app/services/TipInstance.h"
#include "core/BoxedValue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Wait.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "ui/TipNode.h"
#include "ui/UIFind.h"

namespace ui {
namespace {

// Allocated once and never freed, so no destructor runs for it at process exit. Being weak, it
// does not keep a list alive.
std::weak_ptr<TipList>& Slot() {
    static auto* slot = new std::weak_ptr<TipList>();
    return *slot;
}

}  // namespace

std::shared_ptr<TipList> TipList::instance() {
    auto t = Slot().lock();
    return engine::Alive(t) ? t : nullptr;
}

void TipList::Awake() { Slot() = std::static_pointer_cast<TipList>(shared_from_this()); }

void TipList::OnStart() {
    auto root = transform();
    mTipNode = UIFind::Get<TipNode>(root, "mTipScrollView/Viewport/mContent/mTipNode");
    mContent = UIFind::Get<engine::RectTransform>(root, "mTipScrollView/Viewport/mContent");
    mTipScrollView = UIFind::Get<engine::Image>(root, "mTipScrollView");
    if (mContent) {
        mContent->gameObject()->SetActive(false);
        mContent->gameObject()->SetActive(true);
    }
    // The template stays in the content because ShowTip clones it, so it is scaled to nothing
    // instead; ShowTip sets the clone's scale to 1.
    if (mTipNode) mTipNode->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
}

void TipList::OnShow(const core::BoxedValue&) {
    mTipNode = UIFind::Get<TipNode>(transform(), "mTipScrollView/Viewport/mContent/mTipNode");
}

void TipList::Update() {
    // Time also builds up while the queue is empty, so a text that arrives after a quiet spell is
    // taken on the next Update, while a second one waits a further 0.1 s.
    time += engine::Time::deltaTime();
    auto& queue = app::TipInstance::Instance().listTip;
    if (time < 0.1f || queue.empty()) return;
    time = 0.0f;
    // Copied first, because pop_front destroys the string at the front.
    const std::string text = queue.front();
    queue.pop_front();
    ShowTip(text);
}

void TipList::ShowTip(const std::string& text) {
    // Looks the elements up again if the template is gone or was not found before; without a
    // template or content the text is dropped.
    if (!engine::Alive(mTipNode)) OnStart();
    if (!engine::Alive(mTipNode) || !mContent) return;
    auto tmpl = mTipNode->gameObject();
    tmpl->SetActive(false);
    auto copy = engine::GameObject::Instantiate(tmpl, mContent->transform());
    copy->transform()->SetAsLastSibling();
    copy->SetActive(true);
    copy->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    if (auto node = copy->GetComponent<TipNode>()) node->OnShow(core::BoxedValue::From(text));
    list_ga.push_back(copy);
    // One call adds one entry, so one removal is enough: the tenth entry makes the size 10, and
    // destroying the first brings it back to 9.
    if (list_ga.size() > kMaxEntries) {
        engine::EngineObject::Destroy(list_ga.front());
        list_ga.erase(list_ga.begin());
    }
    StartRoutine(ScrollToNewest());
}

void TipList::Relayout() {
    engine::Canvas::ForceUpdateCanvases();
    if (mContent) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(mContent);
}

void TipList::SetFitting(bool on) {
    if (!mContent) return;
    if (auto fitter = mContent->gameObject()->GetComponent<engine::ContentSizeFitter>()) fitter->SetEnabled(on);
}

void TipList::CanvasUpdate() { Relayout(); }

engine::Routine TipList::ScrollToNewest() {
    Relayout();
    co_await engine::Wait::EndOfFrame();
    Relayout();
    SetFitting(false);
    co_await engine::Wait::EndOfFrame();
    SetFitting(true);
    co_await engine::Wait::EndOfFrame();
    auto scroll = mTipScrollView ? mTipScrollView->gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
    // The tween may finish after the list is gone, so its callback holds a weak reference and
    // checks it before touching the layout.
    std::weak_ptr<TipList> self = std::static_pointer_cast<TipList>(shared_from_this());
    engine::TweenEngine::VerticalNormalizedPos(scroll, 0.0f, 0.25f)->OnComplete([self] {
        auto list = self.lock();
        if (!engine::Alive(list)) return;
        list->SetFitting(true);
        list->Relayout();
    });
}

engine::Routine TipList::ShowLast() {
    auto layout = mContent ? mContent->gameObject()->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
    if (layout) layout->SetEnabled(false);
    co_await engine::Wait::EndOfFrame();
    Relayout();
    if (layout) layout->SetEnabled(true);
    auto scroll = mTipScrollView ? mTipScrollView->gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
    engine::TweenEngine::VerticalNormalizedPos(scroll, 0.0f, 1.0f);
}

}  // namespace ui
