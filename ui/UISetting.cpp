/*
 * Shows the sound and language settings and writes them to the player preferences. The volume
 * takes effect while the slider moves and is stored on save or close, whereas a picked language
 * waits in a field until save stores and applies it. Opening fills both controls from the current
 * values without firing their change events. A separate button counts taps toward flipping the
 * AutoLogin preference.
 */
#include "ui/UISetting.h"

#include "app/boot/GameBoot.h"
#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace ui {
namespace {

// Ends in a slash, since the row paths are appended to it directly.
constexpr const char* kContent = "Root/BG/Scroll View/Viewport/Content/";

}  // namespace

void UISetting::OnStart() {
    auto root = transform();
    mBtn = UIFind::Get<engine::Button>(root, "Root/mBtn");
    mTitle = UIFind::Get<engine::Text>(root, "Root/BG/Title/mTitle");
    mCloseBtn = UIFind::Get<engine::Button>(root, "Root/BG/Title/mCloseBtn");
    mSaveBtn = UIFind::Get<engine::Button>(root, "Root/BG/mSaveBtn");
    mSaveText = UIFind::Get<engine::Text>(root, "Root/BG/mSaveBtn/mSaveText");
    mSoundTitle = UIFind::Get<engine::Text>(root, std::string(kContent) + "Sound/mSoundTitle");
    mSlider = UIFind::Get<engine::Slider>(root, std::string(kContent) + "Sound/Slider");
    mLanguageTitle = UIFind::Get<engine::Text>(root, std::string(kContent) + "Language/mLanguageTitle");
    mDropdown = UIFind::Get<engine::Dropdown>(root, std::string(kContent) + "Language/mDropdown");
    if (auto bg = UIFind::Node(root, "Root/BG")) {
        // The panel starts at scale zero and grows to full size in 0.25 seconds; OutBack
        // overshoots a little before it settles. This belongs to the start, so showing again does
        // not replay it.
        bg->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        engine::TweenEngine::Scale(bg, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
    }
    auto& tables = app::TableManager::Instance();
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_setting_title"));
    if (mLanguageTitle) mLanguageTitle->SetText(tables.GetLocalString("ui_setting_txt_language_01"));
    if (mSoundTitle) mSoundTitle->SetText(tables.GetLocalString("ui_setting_txt_audio_01"));
    if (mSaveText) mSaveText->SetText(tables.GetLocalString("ui_setting_btn_01"));
}

void UISetting::OnShow(const core::BoxedValue&) {
    std::weak_ptr<UISetting> self = std::static_pointer_cast<UISetting>(shared_from_this());
    // Replaces the button's listeners, so a handler still runs once per click after repeated
    // shows.
    auto bind = [this, self](const std::shared_ptr<engine::Button>& button, void (UISetting::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, handler] {
            if (auto s = self.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mBtn, &UISetting::OnButtonClick_mBtn);
    bind(mSaveBtn, &UISetting::OnButtonClick_mSaveBtn);
    bind(mCloseBtn, &UISetting::OnButtonClick_mCloseBtn);
    const std::int32_t stored = app::GameBoot::StoredLanguage();
    if (mDropdown) {
        // Without this, every show would append the names again.
        mDropdown->ClearOptions();
        // An option's position is its language number: picking "French" passes 2 to
        // LanguageChange, and save stores that 2. Reordering the list would change what already
        // stored numbers mean.
        mDropdown->AddOptions(std::vector<std::string>{"Chinese", "English", "French", "German"});
        mDropdown->SetValueWithoutNotify(stored);
        mDropdown->onValueChanged.RemoveAllListeners();
        mDropdown->onValueChanged.AddListener([self](std::int32_t v) {
            if (auto s = self.lock()) s->LanguageChange(v);
        }, GetLifeToken());
    }
    // Back to the stored value, which drops a choice that was picked earlier but not saved.
    LanguageType = stored;
    if (mSlider) {
        mSlider->SetValueWithoutNotify(engine::AudioListener::volume());
        mSlider->onValueChanged.RemoveAllListeners();
        mSlider->onValueChanged.AddListener([self](float v) {
            if (auto s = self.lock()) s->SliderChange(v);
        }, GetLifeToken());
    }
}

// Applied at once, and close stores it as well, so the earlier level returns only by moving the
// slider back.
void UISetting::SliderChange(float value) { engine::AudioListener::SetVolume(value); }

void UISetting::OnButtonClick_mSaveBtn() {
    app::UIManager::Instance().CloseUI(kName);
    engine::PlayerPrefs::SetFloat("Sound", engine::AudioListener::volume());
    engine::PlayerPrefs::SetInt("PlayerLanguage", LanguageType);
    // The tables switch before the relabelling and the event below, so texts read again in
    // response come in the new language.
    app::TableManager::LanguageChange(LanguageType);
    app::GameBoot::SetNormalFontSpaceOffset(LanguageType);
    app::UIManager::Instance().CloseUI("UIClanInfo");
    // What stays open (the HUD) labels itself anew.
    app::LocalLabels::Relabel();
    core::EventManager::Instance().Publish(core::Language_Changed);
}

// Stores the volume but not LanguageType, so an unsaved language choice has no effect.
void UISetting::OnButtonClick_mCloseBtn() {
    app::UIManager::Instance().CloseUI(kName);
    engine::PlayerPrefs::SetFloat("Sound", engine::AudioListener::volume());
}

void UISetting::OnButtonClick_mBtn() {
    // Nine taps only count and the tenth flips the preference. index then drops to -10000, so
    // another flip on this screen object takes 10,010 more taps; showing the screen again does not
    // reset it.
    if (++index < 10) return;
    index = -10000;
    const std::int32_t old = engine::PlayerPrefs::GetInt("AutoLogin", 0);
    engine::PlayerPrefs::SetInt("AutoLogin", old == 1 ? 0 : 1);
    if (mTitle) mTitle->SetText(std::string("AutoLogin:") + (old == 1 ? "open" : "close"));
}

// The slider and dropdown listeners stay attached; OnShow removes them before adding new ones.
void UISetting::OnHide() {
    for (const auto& b : {mBtn, mSaveBtn, mCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

}  // namespace ui
