/*
 * Plays the defeat sequence of a world battle and closes itself at the end, while a win closes the
 * screen straight away. OnShow picks the path; ShowDefeat then starts a set of tweens timed
 * against each other by their delays, and the last letter of the headline hands over to FadeOut,
 * which closes the screen. The alpha of mBG_1 is the shared clock of the background: Update reads
 * it and derives blur and tint from it, so both follow the fade in and the fade out without tweens
 * of their own.
 */
#include "world/screens/UIMapSettlement.h"

#include <exception>
#include <string>

#include "app/tables/TableManager.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Utf16.h"
#include "ui/UIFind.h"

namespace world {

namespace {

using engine::Color;
using engine::TweenEngine;
using engine::Vector3;

const bool kRegistered = (app::RegisterUIClassAndComponent<UIMapSettlement>(UIMapSettlement::kName), true);

void SetShown(const std::shared_ptr<engine::Transform>& t, bool shown) {
    if (auto go = ui::UIFind::Object(t)) go->SetActive(shown);
}
template <class C>
void SetShown(const std::shared_ptr<C>& c, bool shown) {
    if (c) SetShown(c->transform(), shown);
}

void FadeIn(const std::shared_ptr<engine::Image>& image, float duration, float delay) {
    if (!image) return;
    auto c = image->color();
    // Alpha drops to 0 now, not when the delay ends, so the image stays unseen while it waits.
    c.a = 0;
    image->SetColor(c);
    TweenEngine::Fade(image, 1.0f, duration)->SetDelay(delay);
}

void Close() { app::UIManager::Instance().CloseUI(UIMapSettlement::kName); }

}  // namespace

void UIMapSettlement::OnStart() {
    auto root = transform();
    using ui::UIFind;
    mWin = UIFind::Node(root, "mWin");
    mWinText1 = UIFind::Get<engine::Text>(root, "mWin/mWinText1");
    mWinText2 = UIFind::Get<engine::Text>(root, "mWin/mWinText2");
    mDefeat = UIFind::Node(root, "mDefeat");
    mBG_1 = UIFind::Get<engine::Image>(root, "mDefeat/mBG_1");
    mVague = UIFind::Get<engine::Image>(root, "mDefeat/mVague");
    mDefeat0 = UIFind::Get<engine::CanvasGroup>(root, "mDefeat/mDefeat0");
    mBG_2 = UIFind::Get<engine::Image>(root, "mDefeat/mDefeat0/mBG_2");
    mBG_3 = UIFind::Get<engine::Image>(root, "mDefeat/mDefeat0/mBG_3");
    mBG_4 = UIFind::Get<engine::Image>(root, "mDefeat/mDefeat0/mBG_4");
    mBG_5 = UIFind::Get<engine::Image>(root, "mDefeat/mDefeat0/mBG_5");
    mDefeatText1 = UIFind::Get<engine::Text>(root, "mDefeat/mDefeat0/mDefeatText1");
    mDefeatText2 = UIFind::Get<engine::Text>(root, "mDefeat/mDefeat0/mDefeatText2");
    mDefeatText3 = UIFind::Get<engine::Text>(root, "mDefeat/mDefeat0/mDefeatText3");
    mDefeatText4 = UIFind::Get<engine::Text>(root, "mDefeat/mDefeat0/mDefeatText4");
    if (auto win = UIFind::Object(mWin)) {
        // The group is added when the node has none, so that the whole win panel can be made
        // transparent through one value.
        auto group = win->GetComponent<engine::CanvasGroup>();
        if (!group) group = win->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0.0f);
    }
    // Both stay hidden until ShowDefeat has given them their starting colour and material, so
    // neither flashes up unprepared.
    SetShown(mBG_1, false);
    SetShown(mVague, false);
}

void UIMapSettlement::OnShow(const core::BoxedValue& data) {
    bool win = false;
    // Data that cannot be read as a bool counts as a defeat, so the sequence plays instead of the
    // exception leaving OnShow.
    try {
        win = data.ToBool();
    } catch (const std::exception&) {
        win = false;
    }
    if (win) {
        Close();
        return;
    }
    SetShown(mWin, false);
    SetShown(mDefeat, true);
    ShowDefeat();
}

void UIMapSettlement::ShowDefeat() {
    if (mDefeat0) mDefeat0->SetAlpha(0.0f);
    if (mBG_1) {
        mBG_1->SetColor(Color(1, 1, 1, 0));
        TweenEngine::Fade(mBG_1, 1.0f, 2.5f);
    }
    // Update does nothing until this material exists; from here on it overwrites both values set
    // below.
    material = std::make_shared<engine::Material>(engine::Shader::Find(kBlurShader));
    material->SetFloat("_Size", 0.0f);
    material->SetColor("_Color", Color(1, 1, 1, 1));
    if (mVague) mVague->SetMaterial(material);
    FadeIn(mBG_2, 1.0f, 1.0f);
    FadeIn(mBG_3, 2.0f, 1.15f);
    FadeIn(mBG_4, 3.0f, 1.2f);
    FadeIn(mBG_5, 4.0f, 1.25f);
    SetShown(mBG_1, true);
    SetShown(mVague, true);
    // The group stays at 0 until 1.5 s and is full at 3.0 s, while the images inside it run their
    // own staggered fades, the last ending at 5.25 s.
    if (mDefeat0) TweenEngine::Fade(mDefeat0, 1.0f, 1.5f)->SetDelay(1.5f);

    auto& tables = app::TableManager::Instance();
    if (mDefeatText1) mDefeatText1->SetText(tables.GetLocalString("ui_battle_bar_txt_lose_01"));
    if (mDefeatText2) mDefeatText2->SetText(std::string());
    if (mDefeatText3) mDefeatText3->SetText(tables.GetLocalString("ui_battle_bar_txt_lose_02"));
    if (mDefeatText4) mDefeatText4->SetText(std::string());
    // The label itself serves as the template for the letters and stays hidden; the copies are
    // switched on one by one.
    SetShown(mDefeatText1, false);

    const std::u16string line = mDefeatText1 ? platform::Utf16::FromUtf8(mDefeatText1->text()) : std::u16string();
    const std::size_t count = line.size();
    if (count == 0) {
        // Nothing to reveal: end as the reveal of no letters would (5.45 s after the start).
        TweenEngine::DelayedCall(2.35f, [weak = std::weak_ptr<UIMapSettlement>(
                                             std::static_pointer_cast<UIMapSettlement>(shared_from_this()))] {
            if (auto self = weak.lock(); engine::Alive(self)) self->FadeOut();
        })->SetLink(*this);
        return;
    }
    auto tmpl = mDefeatText1->gameObject();
    auto parent = mDefeatText1->transform()->parent();
    const Vector3 at = mDefeatText1->transform()->localPosition();
    const std::u16string_view view(line);
    // One full copy of the line is made per UTF-16 unit, all at the same place, with a single
    // letter visible in each. The other letters are kept but transparent, so the visible one sits
    // where it belongs in the whole line: for "LOSE" and i = 1, "L" and "SE" are hidden and "O"
    // shows.
    for (std::size_t i = 0; i < count; ++i) {
        auto copy = engine::GameObject::Instantiate(tmpl, parent);
        if (!copy) continue;
        copy->SetActive(true);
        copy->SetName(std::to_string(i));
        auto node = copy->transform();
        node->SetLocalPosition(at);
        // Starts four times as tall and is squashed to normal height while its colour fades in.
        node->SetLocalScale(Vector3(1, 4, 0));
        auto text = copy->GetComponent<engine::Text>();
        if (!text) continue;
        text->SetColor(Color(1, 1, 1, 0));
        text->SetText("<color=#FFFFFF00>" + platform::Utf16::ToUtf8(view.substr(0, i)) + "</color>" +
                      platform::Utf16::ToUtf8(view.substr(i, 1)) + "<color=#FFFFFF00>" +
                      platform::Utf16::ToUtf8(view.substr(i + 1)) + "</color>");
        // Letters follow 0.2 s apart: the first starts at 2.2 s, the fifth at 3.0 s and is done at
        // 3.35 s.
        const float delay = 2.0f + 0.2f * static_cast<float>(i + 1);
        TweenEngine::ScaleY(node, 1.0f, 0.35f)->SetDelay(delay);
        auto colour = TweenEngine::ColorTo(text, Color(1, 1, 1, 1), 0.35f);
        colour->SetDelay(delay);
        // Delays grow with i, so the last letter is the last to finish and the right one to start
        // the fade-out.
        if (i + 1 == count) {
            std::weak_ptr<UIMapSettlement> weak = std::static_pointer_cast<UIMapSettlement>(shared_from_this());
            colour->OnComplete([weak] {
                if (auto self = weak.lock(); engine::Alive(self)) self->FadeOut();
            });
        }
    }
}

void UIMapSettlement::FadeOut() {
    if (mDefeat0) TweenEngine::Fade(mDefeat0, 0.0f, 1.75f)->SetDelay(1.35f);
    // Closing hangs on the tween of mBG_1, so without that image the screen has to close here or
    // it would stay open.
    if (!mBG_1) {
        Close();
        return;
    }
    TweenEngine::Fade(mBG_1, 0.0f, 1.75f)->SetDelay(1.35f)->OnComplete([] { Close(); });
}

void UIMapSettlement::Update() {
    if (!material || !mBG_1) return;
    const float a = mBG_1->color().a;
    // At alpha 0.5 the blur size is 2 and the grey 225/255; at full alpha they are 4 and 200/255,
    // so the background darkens as it blurs.
    material->SetFloat("_Size", 4.0f * a);
    const float g = (200.0f + 50.0f * (1.0f - a)) / 255.0f;
    material->SetColor("_Color", Color(g, g, g, 1));
}

}  // namespace world
