/*
 * Keeps one list item in step with the store's BirthSelectionChoose. A touch writes the item's id
 * there and publishes BirthSelection; subscribed items compare the field with their own id, so the
 * old choice fades out and the new one pulses without knowing each other. OnStart has to come
 * first, because it finds the parts the other methods use.
 */
#include "features/kingdom/ui/BirthItemNode.h"

#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomUiParts.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/runtime/TextParser.h"
#include "tables/city/Kingdom.pb.h"

namespace features::kingdom {
namespace {

using Action = core::MyEventAction<>;
using engine::TweenEngine;

}  // namespace

void BirthItemNode::OnStart() {
    auto root = transform();
    mItemTypeBtn = parts::Get<engine::Button>(root, "mItemTypeBtn");
    mCandidateTypeBtn = parts::Get<engine::Button>(root, "mCandidateTypeBtn");
    mType2 = ui::UIFind::Node(root, "mItemTypeBtn/mType2");
    mType1Icon = parts::Get<engine::Image>(root, "mItemTypeBtn/mType1/mType1Icon");
    mType2Icon = parts::Get<engine::Image>(root, "mItemTypeBtn/mType2/mType2Icon");
}

void BirthItemNode::SetIndex(std::int32_t index) {
    const std::string sprite = "UI_Choose_Icon_0" + std::to_string(index);
    parts::SetSprite(mType1Icon, sprite);
    parts::SetSprite(mType2Icon, sprite);
}

void BirthItemNode::OnShow(const core::BoxedValue& data) {
    if (mType2) {
        // One alpha on the CanvasGroup fades mType2 with all its children. It starts at 0 so that
        // ShowData fades the chosen look in from hidden.
        group = mType2->gameObject()->GetComponent<engine::CanvasGroup>();
        if (!group) group = mType2->gameObject()->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0.0f);
    }
    std::int64_t id = 0;
    // The range is checked before narrowing: 5000000000 gives 0 instead of a wrapped id, as does
    // text that is no number.
    KingdomId = platform::TextParser::TryParseInt64(data.ToString(), id) && id >= INT32_MIN && id <= INT32_MAX
                    ? static_cast<std::int32_t>(id)
                    : 0;
    auto self = std::static_pointer_cast<BirthItemNode>(shared_from_this());
    parts::Bind(mCandidateTypeBtn, self, &BirthItemNode::OnButtonClick_mCandidateTypeBtn);
    parts::Bind(mItemTypeBtn, self, &BirthItemNode::OnButtonClick_mItemTypeBtn);
    core::EventManager::Instance().Subscribe(core::BirthSelection, Action::Bind<&BirthItemNode::ShowData>(self));
    // The subscription reports later choices only, so the present one is drawn here.
    ShowData();
}

void BirthItemNode::ShowData() {
    if (!engine::Alive(group) || !mType2) return;
    auto& tweens = TweenEngine::Instance();
    // The pulse loops without end and stops only when killed; an old fade would compete with the
    // new one.
    tweens.Kill(*group);
    tweens.Kill(*mType2);
    if (KingdomInstance::Instance().BirthSelectionChoose != KingdomId) {
        TweenEngine::Fade(group, 0.0f, 0.35f);
        return;
    }
    TweenEngine::Fade(group, 1.0f, 0.35f);
    mType2->SetLocalScale(engine::Vector3(0, 0, 0));
    std::weak_ptr<engine::Transform> weak = mType2;
    // Pops from 0 to 1.05, then swings between 1.05 and 1.0, 0.5 s each way, until killed. The
    // weak pointer keeps the callback from prolonging the transform's life.
    TweenEngine::Scale(mType2, 1.05f, 0.25f)->OnComplete([weak] {
        if (auto t = weak.lock(); t && engine::Alive(t)) {
            TweenEngine::Scale(t, 1.0f, 0.5f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        }
    });
}

void BirthItemNode::OnButtonClick_mItemTypeBtn() {
    auto& store = KingdomInstance::Instance();
    // Touching the chosen item again would restart its pop. For a new choice the field is written
    // before publishing, since ShowData reads the store and gets no argument.
    if (store.BirthSelectionChoose == KingdomId) return;
    store.BirthSelectionChoose = KingdomId;
    core::EventManager::Instance().Publish(core::BirthSelection);
}

void BirthItemNode::OnHide() {
    parts::Unbind(mItemTypeBtn);
    parts::Unbind(mCandidateTypeBtn);
    core::EventManager::Instance().Unsubscribe(
        core::BirthSelection, Action::Bind<&BirthItemNode::ShowData>(std::static_pointer_cast<BirthItemNode>(shared_from_this())));
}

}  // namespace features::kingdom
