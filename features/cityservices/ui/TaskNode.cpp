/*
 * Draws one task order and keeps its highlight in step with the chosen order. A show resolves the
 * widgets, leaves the cell transparent, stores a copy of the order and draws it; the owner must
 * then call ShowCreat or ShowAtOnce to make the cell visible. A click only publishes the order's
 * id, and the highlight changes when that event comes back to the cells, the clicked one included.
 */
#include "features/cityservices/ui/TaskNode.h"

#include "app/tables/TableRows.h"
#include "app/ui/GetOrAddComponent.h"
#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tables/task/Task.pb.h"
#include "tables/task/Task_type.pb.h"
#include "ui/UIFind.h"

namespace features::cityservices {
namespace {

using Parts = CityUiParts;
using engine::TweenEngine;

}  // namespace

void TaskNode::OnStart() {
    auto root = transform();
    mButton = ui::UIFind::Get<engine::Button>(root, "mButton");
    mSelectImg = ui::UIFind::Get<engine::Image>(root, "mButton/mSelectImg");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mButton/mIcon");
    mTitle = ui::UIFind::Get<engine::Text>(root, "mButton/mTitle");
    mType1 = ui::UIFind::Object(ui::UIFind::Node(root, "mButton/mType1"));
    mProsperityText = ui::UIFind::Get<engine::Text>(root, "mButton/mType1/Prosperity/mProsperityText");
    mFavorabilityText = ui::UIFind::Get<engine::Text>(root, "mButton/mType1/Favorability/mFavorabilityText");
    mType2 = ui::UIFind::Object(ui::UIFind::Node(root, "mButton/mType2"));
    mCompletedText = ui::UIFind::Get<engine::Text>(root, "mButton/mType2/mCompletedText");
    mQuestImg = ui::UIFind::Get<engine::Image>(root, "mButton/mQuestImg");
    mCheckImg = ui::UIFind::Get<engine::Image>(root, "mButton/mCheckImg");
    if (mButton) {
        fade = app::GetOrAddComponent<engine::CanvasGroup>(mButton->gameObject());
        // Runs on each show, since OnShow calls OnStart. Unless ShowCreat or ShowAtOnce follows,
        // the cell stays invisible.
        fade->SetAlpha(0.0f);
    }
    // OnStart runs many times over a cell's life, so the flag prevents a second subscription and a
    // highlight fade started twice per event.
    if (!subscribed_) {
        auto self = std::static_pointer_cast<TaskNode>(shared_from_this());
        core::EventManager::Instance().Subscribe(core::TaskChoose, core::MyEventAction<std::int64_t>::Bind<&TaskNode::TaskChoose>(self));
        subscribed_ = true;
    }
}

void TaskNode::OnShow(const core::BoxedValue& data) {
    OnStart();
    std::weak_ptr<TaskNode> weak = std::static_pointer_cast<TaskNode>(shared_from_this());
    Parts::Rebind(mButton, [weak] {
        if (auto s = weak.lock()) s->OnButtonClick_mButton();
    }, GetLifeToken());
    // Data of another type leaves the previous order in place, and that order is drawn again; a
    // cell that never had one stops at the next line.
    if (auto task = data.Get<std::shared_ptr<msg::city::SingleTask>>()) singleTask = *task;
    if (!singleTask) return;
    gameObject()->SetName(std::to_string(singleTask->taskid()));
    // TaskID is what a click publishes and what TaskChoose compares with, so it must change
    // together with the order.
    TaskID = singleTask->taskid();
    _Task = app::TableRows::Find<ExcelToProtobuf::Table_Task>(singleTask->taskcfgid());
    ShowData();
}

// Only the click is released here. The cell goes on hearing TaskChoose while hidden, until
// OnDestroy ends the subscription.
void TaskNode::OnHide() { Parts::Unbind(mButton); }

void TaskNode::OnDestroy() {
    if (!subscribed_) return;
    auto self = std::static_pointer_cast<TaskNode>(shared_from_this());
    core::EventManager::Instance().Unsubscribe(core::TaskChoose, core::MyEventAction<std::int64_t>::Bind<&TaskNode::TaskChoose>(self));
    subscribed_ = false;
}

void TaskNode::ShowData() {
    if (!singleTask) return;
    // The cell may have shown another order before, so its highlight is cleared and waits for the
    // next TaskChoose.
    if (mSelectImg) mSelectImg->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    Parts::SetText(mTitle, _Task ? Parts::Local(_Task->name()) : std::string());
    if (mIcon) {
        const auto* type = _Task ? app::TableRows::Find<ExcelToProtobuf::Table_Task_type>(_Task->type()) : nullptr;
        mIcon->SetSprite(type ? type->icon() : std::string());
    }
    const std::int32_t quality = _Task ? _Task->quality() : 0;
    if (auto bg = ui::UIFind::Get<engine::Image>(transform(), "mButton/BG/BG1")) {
        bg->SetColor(app::ColorInstance::Instance().GetColorByQuality(quality, false));
    }
    // The two panels exclude each other, and both are set in either branch because a reused cell
    // may come from the opposite state.
    if (singleTask->finish()) {
        Parts::SetActive(mType1, false);
        Parts::SetActive(mType2, true);
        Parts::SetText(mCompletedText, Parts::Local("tips_task_is_finish"));
    } else {
        Parts::SetActive(mType1, true);
        Parts::SetActive(mType2, false);
        Parts::SetText(mProsperityText, std::to_string(_Task ? _Task->prosperity() : 0));
        Parts::SetText(mFavorabilityText, std::to_string(_Task ? _Task->relation() : 0));
    }
    // Quality 3 switches on stars 1 to 3 and switches off 4 to 6. Without a task row the quality
    // is 0 and no star is lit.
    for (std::int32_t i = 1; i <= 6; ++i) {
        Parts::SetActive(ui::UIFind::Node(transform(), "mButton/StarRoot/mStar" + std::to_string(i)), quality >= i);
    }
}

void TaskNode::ShowCreat(std::int32_t index) {
    if (!mButton) return;
    fade = app::GetOrAddComponent<engine::CanvasGroup>(mButton->gameObject());
    fade->SetAlpha(0.0f);
    // The first five rows come in one after another, row 0 after 0.15 s and row 4 after 0.75 s;
    // from row 5 on there is no delay.
    const float delay = index < 5 ? 0.15f * static_cast<float>(index + 1) : 0.0f;
    TweenEngine::Fade(fade, 1.0f, 0.25f)->SetDelay(delay);
    if (auto rect = mButton->gameObject()->GetComponent<engine::RectTransform>()) {
        // The present position is taken as the end of the slide, then the cell is moved 200 to the
        // right of it to start from there.
        const engine::Vector2 rest = rect->anchoredPosition();
        rect->SetAnchoredPosition(engine::Vector2(rest.x + 200.0f, rest.y));
        TweenEngine::AnchorPos(rect, rest, 0.25f)->SetDelay(delay);
    }
    auto node = mButton->transform();
    node->SetLocalScale(engine::Vector3(1.25f, 1.25f, 0.0f));
    TweenEngine::Scale(node, engine::Vector3(1.0f, 1.0f, 0.0f), 0.25f)->SetDelay(delay);
}

void TaskNode::ShowAtOnce() {
    // Undoes the zero alpha that OnStart set during the same show.
    if (fade) fade->SetAlpha(1.0f);
}

void TaskNode::TaskChoose(std::int64_t id) {
    if (!mSelectImg) return;
    // A fade still running from an earlier choice would work against the new one, so it is ended
    // first. The new fade starts from whatever alpha was reached, which keeps quick changes
    // smooth.
    TweenEngine::Instance().Kill(*mSelectImg);
    TweenEngine::Fade(mSelectImg, id == TaskID ? 1.0f : 0.0f, 0.25f);
}

void TaskNode::OnButtonClick_mButton() {
    if (!singleTask) return;
    core::EventManager::Instance().Publish<std::int64_t>(core::TaskChoose, TaskID);
}

}  // namespace features::cityservices
