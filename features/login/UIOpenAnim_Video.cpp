/*
 * Plays the opening movie into a render target shown by a raw image, then moves on to the
 * character login. OnStart finds the widgets and prepares the player, OnShow arms the skip button
 * and the timer before it starts playback, and both endings meet in EndMovie. The end comes from
 * the timer, not from the player, so the login goes ahead even when mBG was not found and no
 * player exists.
 */
#include "features/login/UIOpenAnim_Video.h"

#include "app/boot/GameBoot.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "features/login/LoginSettings.h"
#include "features/login/OpeningVideoPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::login {

void UIOpenAnim_Video::OnStart() {
    auto root = transform();
    mSkipBtn = ui::UIFind::Get<engine::Button>(root, "Root/mSkipBtn");
    mText = ui::UIFind::Get<engine::Text>(root, "Root/mText");
    mBG = ui::UIFind::Get<engine::RawImage>(root, "Root/mBG");
    if (!mBG) return;
    videoPlayer = mBG->gameObject()->GetComponent<OpeningVideoPlayer>();
    if (!videoPlayer) videoPlayer = mBG->gameObject()->AddComponent<OpeningVideoPlayer>();
    videoPlayer->target = {1920, 1080, 24, "OpeningVideoTarget"};
    // The image and the player meet through the target's name alone, so both must use the same
    // one.
    mBG->SetTexture(videoPlayer->target.name);
    videoPlayer->url = LoginSettings::Instance().openingMovieUrl;
    videoPlayer->Prepare();
}

void UIOpenAnim_Video::OnShow(const core::BoxedValue&) {
    if (mSkipBtn) {
        // The listener holds the screen weakly, since the screen owns the button and a strong
        // pointer would close a cycle.
        std::weak_ptr<UIOpenAnim_Video> weak = std::static_pointer_cast<UIOpenAnim_Video>(shared_from_this());
        mSkipBtn->onClick.RemoveAllListeners();
        mSkipBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mSkipBtn();
        }, GetLifeToken());
    }
    std::weak_ptr<UIOpenAnim_Video> weak = std::static_pointer_cast<UIOpenAnim_Video>(shared_from_this());
    timeID = app::TimeInstance::Instance().AddTimerCallback(
        kLengthSeconds, [weak] {
            if (auto s = weak.lock()) s->EndMovie();
        }, false, GetLifeToken());
    if (videoPlayer) videoPlayer->Play();
}

void UIOpenAnim_Video::OnButtonClick_mSkipBtn() {
    app::TimeInstance::Instance().RemoveCallback(timeID);
    EndMovie();
}

void UIOpenAnim_Video::EndMovie() {
    // Lets only the first ending through, so the character login is sent once; nothing here clears
    // the flag again.
    if (ended_) return;
    ended_ = true;
    app::UIManager::Instance().CloseUI(kName);
    app::GameBoot::FinishOpeningAnimation();
    app::GameBoot::CharacterLogin();
}

void UIOpenAnim_Video::OnHide() {
    if (mSkipBtn) mSkipBtn->onClick.RemoveAllListeners();
}

void UIOpenAnim_Video::OnDestroy() {
    OnHide();
    if (videoPlayer) videoPlayer->Stop();
    if (mBG) mBG->SetTexture(std::string());  // the target goes back with the screen
}

}  // namespace features::login
