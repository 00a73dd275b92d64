/*
 * Fills the lobby's game page from the arena table and the player's stores, and runs the way into
 * a duel. OnStart finds the nodes, freezes the lobby's animator and shrinks five parts to nothing;
 * OnShow writes the texts and pops those parts up one after another. Two table rows are in play:
 * the next duel's row gives the recommended power, the row before it gives the rank and stars on
 * display. The reward button only publishes an event, which the lobby answers by changing page,
 * while the start button lets the frozen animation run and enters the arena after a wait.
 */
#include "arena/screens/GameArenaPage.h"
#include "arena/battle/ArenaNames.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "arena/screens/ArenaScreenParts.h"
#include "arena/screens/UIArenaMain.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/arena/ArenaInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/combat/ArenaRows.h"
#include "ui/UIFind.h"

namespace arena::screens {

namespace names = arena::names;
namespace {

using engine::TweenEngine;
using tables::ArenaRows;

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

}  // namespace

// The animator sits on the lobby's screen, two levels above this page (screen, Root, page). Moving
// the page to another depth breaks this lookup and the same climb in the start button's handler.
std::shared_ptr<engine::Animator> GameArenaPage::LobbyAnimator() const {
    auto parent = transform() ? transform()->parent() : nullptr;
    auto screen = parent ? parent->parent() : nullptr;
    return screen ? ui::UIFind::Get<engine::Animator>(screen, "") : nullptr;
}

void GameArenaPage::OnStart() {
    using ui::UIFind;
    auto root = transform();
    mLevel = UIFind::Node(root, "Right/mLevel");
    mLevelName = UIFind::Get<engine::Text>(root, "Right/mLevel/mLevelName");
    mMedal = UIFind::Get<engine::Image>(root, "Right/mLevel/LevelMedal/mMedal");
    for (std::size_t i = 0; i < mStar.size(); ++i) {
        mStar[i] = UIFind::Node(root, "Right/mLevel/StarGroup/mStar" + std::to_string(i + 1));
    }
    mPowerNum = UIFind::Get<engine::Text>(root, "Right/mPowerNum");
    mCurrent1 = UIFind::Node(root, "Right/mCurrent1");
    mNum1 = UIFind::Get<engine::Text>(root, "Right/mCurrent1/Text/mNum1");
    mCurrentText1 = UIFind::Get<engine::Text>(root, "Right/mCurrent1/Text/mCurrentText1");
    mBG1 = UIFind::Get<engine::Image>(root, "Right/mCurrent1/mBG1");
    mCurrent2 = UIFind::Node(root, "Right/mCurrent2");
    mNum2 = UIFind::Get<engine::Text>(root, "Right/mCurrent2/Text/mNum2");
    mCurrentText2 = UIFind::Get<engine::Text>(root, "Right/mCurrent2/Text/mCurrentText2");
    mStartBtn = UIFind::Get<engine::Button>(root, "Right/mStartBtn");
    mStartBtnText = UIFind::Get<engine::Text>(root, "Right/mStartBtn/mStartBtnText");
    mBG = UIFind::Node(root, "Right/mBG");
    mLevelGift = UIFind::Get<engine::Button>(root, "mLevelGift");
    mReddot = UIFind::Node(root, "mLevelGift/mReddot");

    // The lobby's start animation is its animator's first state, held until the start.
    if (auto animator = LobbyAnimator()) {
        // Speed 0 holds the state on its opening frame; the start button later sets the speed to
        // 1, and the animation runs from there.
        animator->SetSpeed(0.0f);
        if (animator->HasState(kStartState)) animator->Play(kStartState);
    }
    // These are the five parts that OnShow pops up. A part shrunk here but left out of that list
    // would stay invisible.
    SetScale(mBG, 0.0f);
    SetScale(mLevel, 0.0f);
    SetScale(mPowerNum, 0.0f);
    SetScale(mCurrent1, 0.0f);
    SetScale(mStartBtn, 0.0f);
    if (mMedal) features::ItemInstance::Instance().AddSweepLight(mMedal, 5, true, true);
}

void GameArenaPage::OnShow(const core::BoxedValue&) {
    BindButton(*this, mLevelGift, &GameArenaPage::OnButtonClick_mLevelGift);
    BindButton(*this, mStartBtn, &GameArenaPage::OnButtonClick_mStartBtn);

    auto& store = features::ArenaInstance::Instance();
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    const ArenaRows::Row* next = table ? ArenaRows::Current(table, store.ArenaLevel(), store.ArenaStage()) : nullptr;
    // Without the table or a current row nothing is written: the page stays as it was, which on a
    // first show means the five parts are still at scale 0. Both buttons are bound by then.
    if (next == nullptr) return;

    const std::int64_t power = features::heroes::TroopInstance::Instance().Power;
    if (mPowerNum) mPowerNum->SetText(std::to_string(next->recom_power()));
    if (mNum1) mNum1->SetText(std::to_string(power));
    // Only a power below the recommended one gets the first sprite. With 5000 recommended, 4999
    // shows UI_current_bg02 and 5000 shows UI_current_bg01.
    if (mBG1) mBG1->SetSprite(power < next->recom_power() ? "UI_current_bg02" : "UI_current_bg01");

    // Before the first duel no rank is held: the rank block stays empty, the rest shows.
    const ArenaRows::Row* held = ArenaRows::Previous(table, *next);
    if (held != nullptr) {
        if (mLevelName) mLevelName->SetText(features::ArenaInstance::GetArenaName(*held));
        if (mMedal) mMedal->SetSprite(held->level_icon());
        OnShowStr(*held);
    } else {
        if (mLevelName) mLevelName->SetText(std::string());
        if (mMedal) mMedal->SetSprite(std::string());
        for (const auto& slot : mStar) SetShown(slot, false);
    }

    const std::shared_ptr<engine::Transform> pops[] = {mBG, mLevel, mPowerNum ? mPowerNum->transform() : nullptr, mCurrent1,
                                                       mStartBtn ? mStartBtn->transform() : nullptr};
    float delay = 0.1f;
    // The delays run 0.1, 0.2, 0.3, 0.4 and 0.5 s, so the last part is in place 0.75 s after the
    // show. The delay grows even for a missing part, which keeps the others on their beat.
    for (const auto& part : pops) {
        if (part) TweenEngine::Scale(part, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack)->SetDelay(delay);
        delay += 0.1f;
    }

    if (mLevelGift) {
        auto gift = mLevelGift->transform();
        // The pulse below loops without end, so one from an earlier show may still be running. It
        // is killed and the scale put back to 1 first; otherwise pulses would pile up, or the
        // button would stay stuck at a size between 1 and 1.1 once the reward is taken.
        TweenEngine::Instance().Kill(*gift);
        SetScale(gift, 1.0f);
        if (store.hasRewardGet()) {
            SetShown(mReddot, true);
            TweenEngine::Scale(gift, 1.1f, 0.25f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        } else {
            SetShown(mReddot, false);
        }
    }
    if (mStartBtnText) mStartBtnText->SetText(Local(std::string(names::kLobbyStart)));
    if (mCurrentText1) mCurrentText1->SetText(Local(std::string(names::kLobbyCurrent)));
}

// Works in two layers: a slot is shown or hidden as a place for a star, and the Star node inside
// it is lit or not. With 4 places and 3 stars, slots 1, 2, 4 and 5 show, and 1, 2 and 4 are lit.
void GameArenaPage::OnShowStr(const ExcelToProtobuf::Arena& row) {
    // All stars go dark first, since the lighting loop below only switches stars on and would
    // leave those of an earlier row lit.
    for (const auto& slot : mStar) {
        if (slot) SetShown(slot->Find("ArenaStarRoot/Star"), false);
    }
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    const std::int32_t n = table ? ArenaRows::StarPlaces(table, row) : 0;
    // The count indexes kSlots, which has five entries. Outside 1 to 5 the stars stay dark and the
    // slots keep the visibility they had.
    if (n < 1 || n > 5) return;
    // The slots of each count, in filling order (slot numbers from 1).
    static const std::vector<int> kSlots[] = {{3}, {2, 4}, {2, 3, 4}, {1, 2, 4, 5}, {1, 2, 3, 4, 5}};
    const auto& slots = kSlots[n - 1];
    for (int s = 1; s <= 5; ++s) {
        SetShown(mStar[static_cast<std::size_t>(s - 1)], std::find(slots.begin(), slots.end(), s) != slots.end());
    }
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const auto& slot = mStar[static_cast<std::size_t>(slots[k] - 1)];
        // k counts places from 0 and stars count from 1, so the first place needs at least one
        // star. More stars than places simply light them all.
        if (slot && row.star() >= static_cast<std::int32_t>(k + 1)) SetShown(slot->Find("ArenaStarRoot/Star"), true);
    }
}

void GameArenaPage::OnButtonClick_mLevelGift() { core::EventManager::Instance().Publish(core::ArenaShowReward_UI); }

void GameArenaPage::OnButtonClick_mStartBtn() {
    // A second press would start a second wait and enter the arena twice.
    if (waiting_) return;
    waiting_ = true;
    core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
    if (auto animator = LobbyAnimator()) animator->SetSpeed(1.0f);
    auto parent = transform() ? transform()->parent() : nullptr;
    auto screen = parent ? parent->parent() : nullptr;
    if (!engine::Alive(screen)) return;
    // The wait ends with the lobby's own tween, so it goes when the lobby does.
    TweenEngine::Scale(screen, 1.0f, kStartWait)->OnComplete([] {
        app::UIManager::Instance().CloseUI(UIArenaMain::kName);
        app::GameInstance::Instance().EnterArena();
    });
}

void GameArenaPage::OnHide() {
    Unbind(mLevelGift);
    Unbind(mStartBtn);
}

}  // namespace arena::screens
