/*
 * Drives a loading bar from two sources: its own per-frame creep in Update and the map's progress
 * events, both writing the same progress field. The step field decides which creep runs: 0 climbs
 * to 80%, 1 waits, 2 climbs to the end, 3 holds and 4 rests. OnStart subscribes to the map events,
 * and the completion event sets step 2 from whatever step is current. OnHide drops the
 * subscriptions and shows the cloud.
 */
#include "features/login/UILoading.h"

#include <algorithm>
#include <cmath>

#include "app/state/TipRootHook.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "ui/UIFind.h"

namespace features::login {

// Takes a fraction, not a percentage: 0.123456 becomes 12.3456 and is shown as 12.35%.
std::string UILoading::PercentText(float progress) {
    const double percent = static_cast<double>(progress) * 100.0;
    const double rounded = std::nearbyint(percent * 100.0) / 100.0;  // ties to even in the default mode
    return platform::TextForm::Format(rounded) + "%";
}

void UILoading::OnStart() {
    auto root = transform();
    mSlider = ui::UIFind::Get<engine::Slider>(root, "Root/mSlider");
    mText = ui::UIFind::Get<engine::Text>(root, "Root/mText");
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    mIcon = ui::UIFind::Get<engine::Image>(root, "Root/BG/mIcon");
    mIcon1 = ui::UIFind::Get<engine::Image>(root, "Root/BG/mIcon1");
    mBtn = ui::UIFind::Get<engine::Button>(root, "Root/mBtn");
    progress = 0.0f;
    if (mSlider) mSlider->SetValue(0.0f);
    step = 0;
    auto self = std::static_pointer_cast<UILoading>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::MapLoadingProgress, core::MyEventAction<float>::Bind<&UILoading::OnProgress>(self));
    bus.Subscribe(core::WorldMapLoadCompleted, core::MyEventAction<>::Bind<&UILoading::OnCompleted>(self));
    // Tells OnHide that there is something to undo.
    subscribed_ = true;
}

void UILoading::OnShow(const core::BoxedValue&) {
    if (mBtn) {
        mBtn->onClick.RemoveAllListeners();
        // An empty handler: a click on this button does nothing.
        mBtn->onClick.AddListener([] {}, GetLifeToken());
    }
    progress = 0.0f;
    Show();
}

void UILoading::Show() {
    if (mSlider) mSlider->SetValue(progress);
    if (mTitle) mTitle->SetText(PercentText(progress));
}

// Replaces the value instead of adding to it; the creep in Update goes on from there.
void UILoading::OnProgress(float value) {
    progress = value;
    Show();
}

// The creep is 0.02 per frame, not per second, so its speed follows the frame rate: about 40
// frames from 0 to 80%. Steps 1 and 4 have no case and leave the bar still.
void UILoading::Update() {
    switch (step) {
        case 0:
            // The cap makes progress land exactly on 0.8, so the test below is met in spite of
            // float rounding.
            progress = std::min(progress + 0.02f, 0.8f);
            Show();
            if (progress >= 0.8f) step = 1;
            break;
        case 2:
            progress = std::min(progress + 0.02f, 1.0f);
            Show();
            if (progress >= 1.0f) {
                step = 3;
                // The hold is measured from the moment the bar is full, not from the map's
                // completion event.
                showTime = engine::Time::realtimeSinceStartup();
            }
            break;
        case 3:
            if (engine::Time::realtimeSinceStartup() - showTime > 5.0f) step = 4;
            break;
        default: break;
    }
}

void UILoading::OnHide() {
    if (mBtn) mBtn->onClick.RemoveAllListeners();
    // OnHide runs again at the destroy; the flag keeps that second run from showing the cloud
    // twice.
    if (!subscribed_) return;
    subscribed_ = false;
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::MapLoadingProgress);
    bus.RemoveAllSubscribe(core::WorldMapLoadCompleted);
    app::TipRootHook::Current().ShowCloud(1.0f, nullptr);
}

}  // namespace features::login
