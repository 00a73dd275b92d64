/*
 * Plays a timed banner for one chapter and then closes itself. OnStart finds the widgets and hides
 * the root, OnShow fills the texts, puts each element in its starting pose and launches delayed
 * tweens towards the resting pose. The last entrance tween sets CanClose and starts the timer for
 * the automatic close. A tap and that timer end in the same click handler, where CanClose lets
 * only the first one through to the fade and the follow-up events.
 */
#include "features/tasks/ui/UIChapterTip.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/ui/TaskUiText.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/task/Chapter_task.pb.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace features::tasks {
namespace {

using engine::TweenEngine;
using engine::Vector3;

// Alpha is part of the colour, so the colour is read, changed and written back to keep its other
// channels.
void SetAlpha(const std::shared_ptr<engine::Graphic>& g, float a) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = a;
    g->SetColor(c);
}

std::shared_ptr<engine::Transform> TransformOf(const std::shared_ptr<engine::Text>& t) {
    return t ? t->transform() : nullptr;
}

}  // namespace

std::string UIChapterTip::ChapterNumeral(std::int32_t chapter) {
    auto& tables = app::TableManager::Instance();
    // Chapter 7 uses the single key "ui_txt_number_7"; chapter 12 joins the texts of
    // "ui_txt_number_10" and "ui_txt_number_2".
    if (chapter < 10) return tables.GetLocalString("ui_txt_number_" + std::to_string(chapter));
    return tables.GetLocalString("ui_txt_number_10") + tables.GetLocalString("ui_txt_number_" + std::to_string(chapter % 10));
}

void UIChapterTip::OnStart() {
    auto root = transform();
    mCloseBtn = ui::UIFind::Get<engine::Button>(root, "Root/mCloseBtn");
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/TitleRoot/mTitle");
    mTitle2 = ui::UIFind::Get<engine::Text>(root, "Root/mTitle2");
    mTitle1 = ui::UIFind::Get<engine::Text>(root, "Root/mTitle1");
    rootGroup_ = ui::UIFind::Get<engine::CanvasGroup>(root, "Root");
    if (rootGroup_) rootGroup_->SetAlpha(0.0f);
    // OnShow does not reset this flag: it relies on the value set here, and on the click handler
    // clearing it at each close.
    CanClose = false;
}

void UIChapterTip::OnShow(const core::BoxedValue& data) {
    auto& tables = app::TableManager::Instance();
    Chapter = ParseDecimal(data.ToString());
    if (mTitle1) mTitle1->SetText(app::CompositeFormat::Format(tables.GetLocalString("ui_chapter_bar_txt"), {ChapterNumeral(Chapter)}));
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_common_bar_txt_click_close_02"));
    std::string name;
    if (const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Chapter_task>()) {
        const std::int32_t chapter = Chapter;
        // The row with order 0 stands for the chapter itself, and its desc is a text key, not the
        // text. If the table or row is missing the name stays empty, which also clears any earlier
        // title.
        if (const auto* row = table.FindFirst([chapter](const ExcelToProtobuf::Chapter_task& r) {
                return r.chapter() == chapter && r.order() == 0;
            })) {
            name = tables.GetLocalString(row->desc());
        }
    }
    if (mTitle2) mTitle2->SetText(name);
    Wire(*this, mCloseBtn, &UIChapterTip::OnButtonClick_mCloseBtn);

    auto root = transform();
    auto node = [&](const char* path) { return ui::UIFind::Node(root, path); };
    auto bg0 = node("Root/BG0");
    auto bg1 = node("Root/BG1");
    auto bg2 = ui::UIFind::Get<engine::Image>(root, "Root/BG2");
    auto bg3 = ui::UIFind::Get<engine::Image>(root, "Root/BG3");
    auto titleRoot = node("Root/TitleRoot");

    // The group starts from alpha 0, left by OnStart or by the last closing fade.
    TweenEngine::Fade(rootGroup_, 1.0f, 0.25f);
    // Starting poses are set on every show, since an earlier run leaves the elements at rest. They
    // must be in place before the delayed tweens, or the elements would be seen at rest during the
    // delay. BG2 starts on the left and the titles on the right, so they slide in from opposite
    // sides.
    if (bg2) {
        bg2->SetColor(engine::Color(0.23921569f, 0.2627451f, 0.3372549f, 0.0f));
        bg2->transform()->SetLocalPosition(Vector3(-400.0f, 27.0f, 0.0f));
    }
    SetAlpha(mTitle1, 0.0f);
    if (mTitle1) mTitle1->transform()->SetLocalPosition(Vector3(400.0f, 73.0f, 0.0f));
    SetAlpha(mTitle2, 0.0f);
    if (mTitle2) mTitle2->transform()->SetLocalPosition(Vector3(400.0f, -7.0f, 0.0f));
    SetAlpha(bg3, 0.0f);
    if (bg3) bg3->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
    for (const auto& t : {bg1, bg0, titleRoot}) {
        if (t) t->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    }

    // Timeline in seconds: BG2 moves from 0.5 to 1.25, the titles from 0.5 to 1.0, BG3 shrinks
    // from 0.75 to 1.25, BG1 and BG0 grow from 1.0 to 1.35, and the title root from 1.35 to 1.7.
    if (bg2) {
        TweenEngine::Fade(bg2, 1.0f, 0.25f)->SetDelay(0.5f);
        TweenEngine::LocalMoveX(bg2->transform(), 0.0f, 0.75f)->SetDelay(0.5f);
    }
    for (const auto& t : {mTitle1, mTitle2}) {
        if (!t) continue;
        TweenEngine::Fade(t, 1.0f, 0.35f)->SetDelay(0.5f);
        TweenEngine::LocalMoveX(TransformOf(t), 0.0f, 0.5f)->SetDelay(0.5f);
    }
    if (bg3) {
        TweenEngine::Fade(bg3, 1.0f, 0.5f)->SetDelay(0.75f);
        TweenEngine::Scale(bg3->transform(), Vector3(1.0f, 1.0f, 1.0f), 0.5f)->SetDelay(0.75f);
    }
    if (bg1) {
        TweenEngine::Scale(bg1, Vector3(1.0f, 1.0f, 1.0f), 0.35f)->SetDelay(1.0f);
        // BG1 and BG0 spin in opposite directions at 36 degrees a second. Linear easing and a
        // restart after a full turn keep the loop free of a visible jump.
        TweenEngine::LocalRotate(bg1, Vector3(0.0f, 0.0f, 360.0f), 10.0f, TweenEngine::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    if (bg0) {
        TweenEngine::Scale(bg0, Vector3(1.0f, 1.0f, 1.0f), 0.35f)->SetDelay(1.0f);
        TweenEngine::LocalRotate(bg0, Vector3(0.0f, 0.0f, -360.0f), 10.0f, TweenEngine::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    // The closing chain rides on the title's tweens, so it ends with the screen.
    std::weak_ptr<UIChapterTip> weak = std::static_pointer_cast<UIChapterTip>(shared_from_this());
    // The callbacks hold weak references, so a pending tween does not keep the screen or its title
    // alive.
    std::weak_ptr<engine::Transform> weakTitle = titleRoot;
    TweenEngine::Scale(titleRoot, Vector3(1.0f, 1.0f, 1.0f), 0.35f)->SetDelay(1.35f)->OnComplete([weak, weakTitle] {
        auto self = weak.lock();
        auto title = weakTitle.lock();
        if (!engine::Alive(self)) return;
        self->CanClose = true;
        // The title is already at scale 1, so this tween moves nothing and serves as a 1.5 s
        // timer. Untouched, the banner starts to fade 3.2 s after the show and is closed at 3.7 s.
        TweenEngine::Scale(title, Vector3(1.0f, 1.0f, 1.0f), 0.0f)->SetDelay(1.5f)->OnComplete([weak] {
            if (auto s = weak.lock(); engine::Alive(s)) s->OnButtonClick_mCloseBtn();
        });
    });
}

void UIChapterTip::OnHide() { Unwire(mCloseBtn); }

void UIChapterTip::OnButtonClick_mCloseBtn() {
    if (!CanClose) return;
    // Cleared before the fade starts, so a second tap or the timer firing during it stops at the
    // check above and the closing steps run once.
    CanClose = false;
    // Copied so that the callback needs no access to the screen object.
    const std::int32_t chapter = Chapter;
    TweenEngine::Fade(rootGroup_, 0.0f, 0.5f)->OnComplete([chapter] {
        // The close is requested before CheckTip is published, so its listeners run after that
        // request.
        app::UIManager::Instance().CloseUI(kName);
        ui::UIKitHooks::Current().nextCheckBtnState();
        auto& bus = core::EventManager::Instance();
        if (chapter != 2) {
            bus.Publish(core::CheckTip, std::string());
        } else if (KingdomInstance::Instance().PlayerKingdomId == 0) {
            bus.Publish(core::CheckTip, std::string("UIBirthSelection"));
        }
    });
}

}  // namespace features::tasks
