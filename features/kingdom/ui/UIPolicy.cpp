/*
 * Shows the announcement that two kingdoms are at war or at peace, as one timed sequence of
 * tweens. OnShow unpacks the notice into Ntf and ShowFight does the rest: it looks up both
 * kingdoms, fills the texts and sprites, resets the panel and schedules the animation by delays.
 * The last fade-in schedules the fade-out, whose end closes the screen. Since a new notice may
 * arrive while the screen is open, ShowFight calls StopAll before it resets anything.
 */
#include "features/kingdom/ui/UIPolicy.h"

#include <string>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "features/kingdom/ui/KingdomUiParts.h"
#include "platform/engine/Debug.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/runtime/MessageObject.h"
#include "tables/city/Kingdom.pb.h"

namespace features::kingdom {
namespace {

using engine::TweenEngine;
using engine::Vector3;

// Seconds the settled announcement stays before fading; used as a tween delay, so killing the
// tween also cancels the wait.
constexpr float kShown = 30.0f;

// Fades target the component while scales and moves target its transform, so both have to be
// stopped.
void Kill(const std::shared_ptr<engine::Component>& c) {
    if (engine::Alive(c)) {
        TweenEngine::Instance().Kill(*c);
        TweenEngine::Instance().Kill(*c->transform());
    }
}

// Gives null for a missing or destroyed group, which lets ShowFight skip that side's animation
// with one test.
std::shared_ptr<engine::Transform> Of(const std::shared_ptr<engine::CanvasGroup>& c) {
    return engine::Alive(c) ? c->transform() : nullptr;
}

}  // namespace

void UIPolicy::OnStart() {
    auto root = transform();
    const std::string panel = "Root/mFightDeclare";
    mFightDeclare = parts::Object(root, panel);
    mLight = parts::Get<engine::Image>(root, panel + "/mLight");
    // Element names count from 1: index 0 reads mKingdom1/mFlag1_1, index 1 reads
    // mKingdom2/mFlag1_2. The power text lies under its own CanvasGroup, so it can appear later
    // than the rest of the side.
    for (int i = 0; i < 2; ++i) {
        const std::string k = panel + "/mKingdom" + std::to_string(i + 1);
        const std::string n = std::to_string(i + 1);
        kingdoms[i].fader = parts::Get<engine::CanvasGroup>(root, k);
        kingdoms[i].flag = parts::Get<engine::Image>(root, k + "/mFlag1_" + n);
        kingdoms[i].badge = parts::Get<engine::Image>(root, k + "/mFlagIcon1_" + n);
        kingdoms[i].name = parts::Get<engine::Text>(root, k + "/mCountryName1_" + n);
        kingdoms[i].powerFader = parts::Get<engine::CanvasGroup>(root, k + "/mPower1_" + n);
        kingdoms[i].power = parts::Get<engine::Text>(root, k + "/mPower1_" + n + "/mPowerText1_" + n);
    }
    mFightDeclareContent = parts::Get<engine::CanvasGroup>(root, panel + "/mFightDeclareContent");
    mBG = parts::Get<engine::Image>(root, panel + "/mFightDeclareContent/mBG");
    mPDeclareContent2 = parts::Get<engine::Text>(root, panel + "/mFightDeclareContent/mPDeclareContent2");
    // The panel stays hidden until ShowFight has filled it, so unfilled texts and sprites are not
    // seen.
    parts::SetActive(mFightDeclare, false);
    if (mLight) mLight->SetColor(engine::Color(1, 1, 1, 0));
    // The screen covers the whole screen for half a minute: a player may leave it sooner.
    mCloseBtn = parts::Get<engine::Button>(root, "Root/mCloseBtn");
    mCloseText = parts::Get<engine::Text>(root, "Root/mCloseBtn/mCloseText");
    parts::SetText(mCloseText, app::TableManager::Instance().GetLocalString("ui_fight_btn_close"));
    parts::Bind(mCloseBtn, std::static_pointer_cast<UIPolicy>(shared_from_this()), &UIPolicy::OnButtonClick_mCloseBtn);
}

void UIPolicy::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIPolicy::OnHide() { parts::Unbind(mCloseBtn); }

void UIPolicy::OnShow(const core::BoxedValue& data) {
    const auto* held = platform::MessageObject::HeldBy(data.ObjectVal.get());
    // An object that holds no message, or one of another type, leaves Ntf null, and ShowFight then
    // returns at once. An earlier notice is dropped in that case too.
    Ntf = held ? std::dynamic_pointer_cast<msg::kingdom::KingdomRelationTipsNtf>(*held) : nullptr;
    ShowFight();
}

void UIPolicy::StopAll() {
    Kill(mFightDeclareContent);
    for (auto& k : kingdoms) {
        Kill(k.fader);
        Kill(k.powerFader);
    }
    Kill(mLight);
}

void UIPolicy::ShowFight() {
    if (!Ntf) return;
    // Works on a copy, so replacing Ntf does not affect the rest of this call.
    const msg::kingdom::KingdomRelationTipsNtf notice = *Ntf;
    // Index 0 is the source and index 1 the target, here and in powers, names and kingdoms.
    const ExcelToProtobuf::Kingdom* rows[2] = {app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(notice.srcid()),
                                               app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(notice.targetid())};
    // If both rows are missing, the log names only the source id.
    if (!rows[0] || !rows[1]) {
        // Nothing could be shown and nothing would ever close it: it would block what opens later.
        engine::Debug::LogError("UIPolicy: no Kingdom row for " + std::to_string(rows[0] ? notice.targetid() : notice.srcid()));
        app::UIManager::Instance().CloseUI(kName);
        return;
    }
    auto& tables = app::TableManager::Instance();
    const std::int64_t powers[2] = {notice.srcpower(), notice.targetpower()};
    std::string names[2];
    for (int i = 0; i < 2; ++i) {
        names[i] = tables.GetLocalString(rows[i]->name());
        parts::SetText(kingdoms[i].name, names[i]);
        parts::SetSprite(kingdoms[i].flag, rows[i]->flag());
        parts::SetSprite(kingdoms[i].badge, rows[i]->badge());
        parts::SetText(kingdoms[i].power, std::to_string(powers[i]));
    }
    // The war flag picks both the background and the sentence, so the two agree. The source's name
    // is the first format argument, the target's the second.
    parts::SetSprite(mBG, notice.war() ? "UI_DeclareWar_BG_01" : "UI_DeclareWar_BG_02");
    parts::SetText(mPDeclareContent2, app::CompositeFormat::Format(
                                          tables.GetLocalString(notice.war() ? "ui_fight_txt_01" : "ui_fight_txt_02"),
                                          {names[0], names[1]}));

    // Must come before the resets below: tweens still running would overwrite the new alphas and
    // scales.
    StopAll();
    if (mLight) mLight->SetColor(engine::Color(1, 1, 1, 0));
    parts::SetActive(mFightDeclare, true);
    for (const auto& f : {mFightDeclareContent, kingdoms[0].fader, kingdoms[1].fader, kingdoms[0].powerFader,
                          kingdoms[1].powerFader}) {
        if (engine::Alive(f)) f->SetAlpha(0.0f);
    }

    auto k1 = Of(kingdoms[0].fader);
    auto k2 = Of(kingdoms[1].fader);
    // The first side shrinks from 3.5 to 1.5 in 0.35 s and rests until 0.6 s. It then drops to 1
    // by 0.95 s, while two yoyo loops of 0.125 s push it towards x = -80 and back by 0.85 s.
    if (k1) {
        k1->SetLocalScale(Vector3(3.5f, 3.5f, 3.5f));
        TweenEngine::Fade(kingdoms[0].fader, 1.0f, 0.35f);
        TweenEngine::Scale(k1, 1.5f, 0.35f);
        TweenEngine::LocalMoveX(k1, -80.0f, 0.125f)->SetLoops(2, engine::Tween::LoopType::Yoyo)->SetDelay(0.6f);
        TweenEngine::Scale(k1, 1.0f, 0.35f)->SetDelay(0.6f);
    }
    // Enters 0.2 s after the first side, landing at 0.55 s. From 0.6 s both sides recoil together,
    // this one towards positive x, which reads as a clash.
    if (k2) {
        k2->SetLocalScale(Vector3(3.5f, 3.5f, 3.5f));
        TweenEngine::Fade(kingdoms[1].fader, 1.0f, 0.35f)->SetDelay(0.2f);
        TweenEngine::Scale(k2, 1.5f, 0.35f)->SetDelay(0.2f);
        TweenEngine::LocalMoveX(k2, 80.0f, 0.125f)->SetLoops(2, engine::Tween::LoopType::Yoyo)->SetDelay(0.6f);
        TweenEngine::Scale(k2, 1.0f, 0.35f)->SetDelay(0.6f);
    }
    if (mFightDeclare) mFightDeclare->transform()->SetLocalPosition(Vector3(0, 300, 0));
    if (mLight) {
        auto light = mLight;
        light->transform()->SetLocalScale(Vector3(0, 0, 0));
        std::weak_ptr<engine::Image> weak = light;
        // The flash brightens from 0.725 to 0.825 s, holds for 0.05 s and is gone at 1.025 s. The
        // second fade targets the same image, so StopAll reaches it as well.
        TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(light), 1.0f, 0.1f)
            ->SetDelay(0.725f)
            ->OnComplete([weak] {
                if (auto l = weak.lock(); l && engine::Alive(l)) {
                    TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(l), 0.0f, 0.15f)->SetDelay(0.05f);
                }
            });
        TweenEngine::Scale(light->transform(), 5.0f, 0.25f)->SetDelay(0.725f);
    }
    for (const auto& k : kingdoms) {
        if (engine::Alive(k.powerFader)) TweenEngine::Fade(k.powerFader, 1.0f, 0.35f)->SetDelay(0.775f);
    }
    if (!engine::Alive(mFightDeclareContent)) return;
    std::weak_ptr<UIPolicy> self = std::static_pointer_cast<UIPolicy>(shared_from_this());
    // This fade ends at 0.775 + 0.35 = 1.125 s, and only then is the fade-out set up. Adding the
    // 30 s wait and 0.35 s of fading puts the close at about 31.5 s.
    TweenEngine::Fade(mFightDeclareContent, 1.0f, 0.35f)->SetDelay(0.775f)->OnComplete([self] {
        auto s = self.lock();
        if (!s || !engine::Alive(s)) return;
        // The power groups get no fade of their own: they are children of the side's CanvasGroup
        // and disappear with it.
        for (const auto& k : s->kingdoms) {
            if (engine::Alive(k.fader)) TweenEngine::Fade(k.fader, 0.0f, 0.35f)->SetDelay(kShown);
        }
        TweenEngine::Fade(s->mFightDeclareContent, 0.0f, 0.35f)->SetDelay(kShown)->OnComplete([] {
            app::UIManager::Instance().CloseUI(kName);
        });
    });
}

}  // namespace features::kingdom
