/*
 * Runs the result screen as one chain of tweens, where the end of a step starts the next. OnShow
 * sends the rank and prepares the title, TitleIn slides it into place, and ShowDanNow draws the
 * rank block and picks a branch: straight to the rewards, one new star, or a promotion. These
 * branches end in ShowReward, which grows the buttons and starts the countdown that Update runs
 * down. DicStarGa holds the star objects on screen and must be emptied before a new row is built.
 * The flag close lets one exit through, and OnHide then cuts the buttons and the network callback.
 */
#include "arena/screens/UIDuelSettlement.h"
#include "arena/battle/ArenaNames.h"

#include <string>

#include "app/audio/AudioInstance.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/TipRootHook.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/ArenaScreenGuide.h"
#include "arena/screens/ArenaScreenParts.h"
#include "arena/screens/DuelParts.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/arena/ArenaInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Time.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/combat/ArenaRows.h"
#include "ui/UIFind.h"
#include "ui/UITipRoot.h"
#include "world/objects/MapObject.h"

namespace arena::screens {

namespace names = arena::names;
namespace {

using engine::Color;
using engine::Ease;
using engine::TweenEngine;
using engine::Vector2;
using engine::Vector3;
using tables::ArenaRows;

constexpr std::int32_t kWinSound = 2001002;
constexpr std::int32_t kLossSound = 2001003;
const Color kGold(1.0f, 0.8509804f, 0.15294118f, 1.0f);
const Color kRed(0.7058824f, 0.15294118f, 0.0f, 1.0f);

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

// The star positions of titles of one to five stars, on a shallow arc.
const std::map<std::int32_t, std::map<std::int32_t, Vector2>>& StarTable() {
    // The outer key is the number of stars in the title, the inner key the star's place counted
    // from 1, left to right. For example, star 3 of a four-star title stands at (52, 1). The table
    // is built on the first call and shared from then on.
    static const std::map<std::int32_t, std::map<std::int32_t, Vector2>> table = {
        {1, {{1, Vector2(0, 0)}}},
        {2, {{1, Vector2(-52, 1)}, {2, Vector2(52, 1)}}},
        {3, {{1, Vector2(-100, -17)}, {2, Vector2(0, 0)}, {3, Vector2(100, -17)}}},
        {4, {{1, Vector2(-154, -37)}, {2, Vector2(-52, 1)}, {3, Vector2(52, 1)}, {4, Vector2(154, -37)}}},
        {5, {{1, Vector2(-186, -67)}, {2, Vector2(-100, -17)}, {3, Vector2(0, 0)}, {4, Vector2(100, -17)}, {5, Vector2(186, -67)}}},
    };
    return table;
}

// Does nothing when no arena is current. Troops are cleared while the module is still running,
// before Finish is called on it.
void ClearArena() {
    if (auto module = CurrentArena()) {
        module->ClearAllTroop();
        module->Finish();
    }
}

// The player's own troop leaves with its scene object.
void DropOwnTroop() {
    auto& game = app::GameInstance::Instance();
    if (auto own = std::dynamic_pointer_cast<world::MapObject>(game.OwnPlayerTroopData())) {
        if (auto t = own->tran(); engine::Alive(t)) engine::EngineObject::Destroy(t->gameObject());
    }
    // The reference is dropped even when the cast fails or the scene object is already gone, so
    // the game does not keep pointing at a troop of the finished duel.
    game.SetOwnPlayerTroopData(nullptr);
}

// Publishes the guide event only while a new-player guide step is active, that is, while its id is
// above zero.
void GuideMove() {
    if (ArenaScreenGuide::Current().newPlayerNowGuideId() > 0) core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
}

// A null star gives a null image, so callers test the result once instead of testing the star as
// well.
std::shared_ptr<engine::Image> Child(const std::shared_ptr<engine::GameObject>& star, const char* name) {
    return star ? ui::UIFind::Get<engine::Image>(star->transform(), name) : nullptr;
}
std::shared_ptr<engine::Transform> ChildNode(const std::shared_ptr<engine::GameObject>& star, const char* name) {
    return star ? ui::UIFind::Node(star->transform(), name) : nullptr;
}

// Writes the whole colour, not just the alpha: any tint the image had is replaced by white.
void SetAlpha(const std::shared_ptr<engine::Image>& image, float a) {
    if (image) image->SetColor(Color(1, 1, 1, a));
}

// Wraps a callback for a tween or delayed call that may fire after the screen is gone. It holds
// the screen weakly, so a pending tween does not keep it alive, and f runs only if the screen
// still exists and is alive. f is copied into the wrapper, so its captures must be values that
// stay valid until then.
template <class F>
std::function<void()> Weak(UIDuelSettlement& screen, F f) {
    std::weak_ptr<UIDuelSettlement> weak = std::static_pointer_cast<UIDuelSettlement>(screen.shared_from_this());
    return [weak, f] {
        if (auto s = weak.lock(); s && s->IsAlive()) f(*s);
    };
}

}  // namespace

Vector2 UIDuelSettlement::StarPosition(std::int32_t n, std::int32_t k) {
    const auto& table = StarTable();
    // Titles above five stars use the five-star row, so n = 7, k = 2 gives (-100, -17). A count
    // below 1, or a k outside the row, falls through to the origin.
    const auto row = table.find(n > 5 ? 5 : n);
    if (row == table.end()) return Vector2();
    const auto at = row->second.find(k);
    return at == row->second.end() ? Vector2() : at->second;
}

void UIDuelSettlement::OnStart() {
    using ui::UIFind;
    auto root = transform();
    mAll = UIFind::Get<engine::CanvasGroup>(root, "Root/mAll");
    mRankText0 = UIFind::Get<engine::Text>(root, "Root/mRankText0");
    mNumber = UIFind::Get<engine::Text>(root, "Root/mAll/mRankShow/mNumber");
    mNumber0 = UIFind::Get<engine::Text>(root, "Root/mAll/mRankShow/mNumber0");
    mLevelName = UIFind::Get<engine::Text>(root, "Root/mAll/ArenaLevel/mLevelName");
    mMedal = UIFind::Get<engine::Image>(root, "Root/mAll/ArenaLevel/LevelMedal/mMedal");
    mStarGroup = UIFind::Node(root, "Root/mAll/mStarGroup");
    mStar = UIFind::Object(UIFind::Node(root, "Root/mAll/mStarGroup/mStar"));
    mLight1 = UIFind::Get<engine::Image>(root, "Root/mAll/mLight1");
    mLight2 = UIFind::Get<engine::Image>(root, "Root/mAll/mLight2");
    mLight3 = UIFind::Get<engine::Image>(root, "Root/mAll/mLight3");
    mRewardNew1 = UIFind::Node(root, "Root/mAll/mRewardNew1");
    mDes1 = UIFind::Get<engine::Text>(root, "Root/mAll/mRewardNew1/mDes1");
    mNum1 = UIFind::Get<engine::Text>(root, "Root/mAll/mRewardNew1/RewardList/RewardItem/mNum1");
    mRewardNew2 = UIFind::Node(root, "Root/mAll/mRewardNew2");
    mDes2 = UIFind::Get<engine::Text>(root, "Root/mAll/mRewardNew2/mDes2");
    mNum2 = UIFind::Get<engine::Text>(root, "Root/mAll/mRewardNew2/RewardList/RewardItem/mNum2");
    mScore = UIFind::Node(root, "Root/mAll/mRewardGrid/mScore");
    mReward = UIFind::Node(root, "Root/mAll/mRewardGrid/mReward");
    mScoreName = UIFind::Get<engine::Text>(root, "Root/mAll/mRewardGrid/mScore/mScoreName");
    mCloseBtn = UIFind::Get<engine::Button>(root, "Root/mAll/BottomBtns/mCloseBtn");
    mCloseTxt = UIFind::Get<engine::Text>(root, "Root/mAll/BottomBtns/mCloseBtn/mCloseTxt");
    mExitCountDown = UIFind::Get<engine::Text>(root, "Root/mAll/BottomBtns/mCloseBtn/mExitCountDown");
    mNextLevelBtn = UIFind::Get<engine::Button>(root, "Root/mAll/BottomBtns/mNextLevelBtn");
    mNextLevelTxt = UIFind::Get<engine::Text>(root, "Root/mAll/BottomBtns/mNextLevelBtn/mNextLevelTxt");

    // The block starts transparent and is faded in by TitleIn once the title has reached its
    // place.
    if (mAll) mAll->SetAlpha(0.0f);
    // The two lights turn in opposite directions, one turn in 20 s and one in 30 s. A full turn
    // ends at the angle it began with, so the endless loop shows no jump.
    if (mLight2) {
        TweenEngine::LocalRotate(mLight2->transform(), Vector3(0, 0, 360), 20.0f, engine::TweenEngine::RotateMode::FastBeyond360)
            ->SetLoops(-1);
    }
    if (mLight3) {
        TweenEngine::LocalRotate(mLight3->transform(), Vector3(0, 0, -360), 30.0f, engine::TweenEngine::RotateMode::FastBeyond360)
            ->SetLoops(-1);
    }
    SetShown(mScore, false);
    SetShown(mReward, false);
    // mStar is the template that AddStar copies. It stays inactive itself, which is why AddStar
    // has to activate the copies.
    if (mStar) mStar->SetActive(false);
    SetScale(mNextLevelBtn, 0.0f);
    SetScale(mCloseBtn, 0.0f);
    for (const auto& light : {mLight1, mLight2, mLight3}) SetAlpha(light, 0.0f);
    // The reward blocks are hidden by scale, not by deactivating them. Their active flag is left
    // free to say whether there is a reward: OnFinishArenaAck clears it and ShowReward reads it.
    SetScale(mRewardNew1, 0.0f);
    SetScale(mRewardNew2, 0.0f);
}

void UIDuelSettlement::ClearStars() {
    // A star may already have been destroyed along with its parent, so it is checked before
    // Destroy. The map is emptied in either case, because its size feeds the delay in ShowNewStar.
    for (auto& [k, star] : DicStarGa) {
        if (engine::Alive(star)) engine::EngineObject::Destroy(star);
    }
    DicStarGa.clear();
}

void UIDuelSettlement::OnShow(const core::BoxedValue& data) {
    std::int32_t rank = 0;
    // Data that does not hold a readable number counts as rank 0, which the code below treats as a
    // loss.
    try {
        rank = data.Get<std::int32_t>();
    } catch (const std::exception&) {
        rank = 0;
    }
    for (const auto& light : {mLight1, mLight2, mLight3}) SetAlpha(light, 0.0f);
    SetScale(mNextLevelBtn, 0.0f);
    SetScale(mCloseBtn, 0.0f);
    SetShown(mNextLevelBtn, false);

    // Stars left from an earlier showing would otherwise stay on screen beside the new row.
    ClearStars();
    DicStarPos = StarTable();

    BindButton(*this, mCloseBtn, &UIDuelSettlement::OnButtonClick_mCloseBtn);
    BindButton(*this, mNextLevelBtn, &UIDuelSettlement::OnButtonClick_mNextLevelBtn);

    auto req = std::make_shared<msg::city::FinishArenaReq>();
    req->set_rank(rank);
    app::MessageSender::Send(msg::MsgCode::Msg_City_FinishArenaReq, req);
    app::NetworkManager::Instance().RegisterReceivePBCallBack(
        msg::MsgCode::Msg_City_FinishArenaAck,
        core::MyEventAction<std::shared_ptr<google::protobuf::Message>>::Bind<&UIDuelSettlement::OnFinishArenaAck>(
            std::static_pointer_cast<UIDuelSettlement>(shared_from_this())));

    if (mCloseTxt) mCloseTxt->SetText(Local(std::string(names::kResultClose)));
    if (mScoreName) mScoreName->SetText(Local(std::string(names::kResultScore)));
    if (mNumber) mNumber->SetText(std::to_string(rank));
    if (mNumber0) mNumber0->SetText(std::to_string(rank));

    // Only first place is a win: rank 2 and the fallback rank 0 both take the loss sound, text and
    // colour.
    isWin = rank == 1;
    app::AudioInstance::Instance().Play(isWin ? kWinSound : kLossSound, 1.0f);
    if (mRankText0) {
        mRankText0->SetText(Local(std::string(isWin ? names::kResultWon : names::kResultLost)));
        Color c = isWin ? kGold : kRed;
        // The colour is set with zero alpha and the title with zero scale, because TitleIn brings
        // both up.
        c.a = 0.0f;
        mRankText0->SetColor(c);
        SetScale(mRankText0, 0.0f);
    }
    if (mAll) mAll->SetAlpha(0.0f);
    TweenEngine::DelayedCall(0.1f, Weak(*this, [](UIDuelSettlement& s) { s.TitleIn(); }))->SetLink(*this);

    // The arena module is marked finished here but keeps its troops; ClearArena removes them when
    // the player leaves.
    if (auto module = CurrentArena()) {
        module->mapStatus = 0;
        module->gameState = arena::battle::GameState::Finish;
    }
    if (mMedal) features::ItemInstance::Instance().AddSweepLight(mMedal, 5, true, true);
}

void UIDuelSettlement::TitleIn() {
    auto finish = Weak(*this, [](UIDuelSettlement& s) {
        auto& store = features::ArenaInstance::Instance();
        // The level and stage are read from the store at this moment, not when the screen opened.
        // ShowDanNow runs before the fade starts, so the block is filled in by the time it becomes
        // visible.
        s.ShowDanNow(s.isWin, store.ArenaLevel(), store.ArenaStage());
        if (s.IsAlive() && s.mAll) TweenEngine::Fade(s.mAll, 1.0f, 0.5f);
    });
    if (!mRankText0) {
        finish();
        return;
    }
    auto title = mRankText0->transform();
    if (mAll) {
        // Takes over only the horizontal place of the main block: local y and z are put back to
        // zero afterwards.
        title->SetPosition(mAll->transform()->position());
        Vector3 local = title->localPosition();
        local.y = 0.0f;
        local.z = 0.0f;
        title->SetLocalPosition(local);
    }
    TweenEngine::Scale(title, 2.0f, 0.35f)->SetEase(Ease::OutBack);
    TweenEngine::Fade(mRankText0, 1.0f, 0.35f)->OnComplete(Weak(*this, [finish](UIDuelSettlement& s) {
        auto t = s.mRankText0->transform();
        TweenEngine::Scale(t, 1.0f, 0.5f)->SetDelay(0.35f);
        auto rect = ui::UIFind::Get<engine::RectTransform>(s.mRankText0->gameObject());
        const float half = rect ? rect->sizeDelta().x / 2.0f : 0.0f;
        if (!rect) {
            // Without a rect there is no slide to wait for, so 0.85 s stands in for it: the 0.35 s
            // hold plus the 0.5 s move.
            TweenEngine::DelayedCall(0.85f, finish)->SetLink(s);
            return;
        }
        // Half the width is added so that the left edge of a title with a centred pivot lands at
        // 80. A title 300 wide is anchored at x = 230.
        TweenEngine::AnchorPos(rect, Vector2(80.0f + half, -126.0f), 0.5f)->SetDelay(0.35f)->OnComplete(finish);
    }));
}

// Fills in the rewards whenever the answer arrives, independently of the title animation. The
// blocks have zero scale until ShowReward grows them, so texts set before then appear together
// with the block. The first entry of each list is what is shown.
void UIDuelSettlement::OnFinishArenaAck(const std::shared_ptr<google::protobuf::Message>& message) {
    const auto ack = std::dynamic_pointer_cast<msg::city::FinishArenaAck>(message);
    if (!ack) return;
    if (mDes1) mDes1->SetText(Local(std::string(names::kResultRankReward)));
    if (mDes2) mDes2->SetText(Local(std::string(names::kResultNextRank)));
    if (ack->rankreward_size() > 0) {
        if (mNum1) mNum1->SetText("+" + std::to_string(ack->rankreward(0).count()));
    } else {
        SetShown(mRewardNew1, false);
    }
    if (ack->passreward_size() > 0) {
        if (mNum2) mNum2->SetText("+" + std::to_string(ack->passreward(0).count()));
    } else {
        // Besides hiding the block, this makes ShowReward bring the buttons in 0.25 s sooner,
        // provided the answer comes before ShowReward runs.
        SetShown(mRewardNew2, false);
    }
}

// Adds star k of an n-star title and records it under k. The caller must have cleared the previous
// row, since an entry with the same k would be overwritten while its object stayed on screen.
// Returns null when the template or the group is gone.
std::shared_ptr<engine::GameObject> UIDuelSettlement::AddStar(std::int32_t n, std::int32_t k, bool lit) {
    if (!engine::Alive(mStar) || !engine::Alive(mStarGroup)) return nullptr;
    auto star = engine::GameObject::Instantiate(mStar, mStarGroup, false);
    if (!star) return nullptr;
    star->SetActive(true);
    if (auto rect = star->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(StarPosition(n, k));
    } else {
        const Vector2 p = StarPosition(n, k);
        star->transform()->SetLocalPosition(Vector3(p.x, p.y, 0));
    }
    SetScale(star->transform(), 0.0f);
    // The delay grows with k, so the stars pop up one after another: star 3 starts at 0.375 s and
    // is full size at 0.575 s.
    TweenEngine::Scale(star->transform(), 1.0f, 0.2f)->SetEase(Ease::OutBack)->SetDelay(static_cast<float>(k) * 0.125f);
    // The "Star" child is the lit face. An unlit star keeps it at zero scale, and ShowNewStar
    // later sets it to 1.
    SetScale(ChildNode(star, "Star"), lit ? 1.0f : 0.0f);
    DicStarGa[k] = star;
    return star;
}

void UIDuelSettlement::ShowDanNow(bool win, std::int32_t level, std::int32_t stage) {
    NextGrage = false;
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    const ArenaRows::Row* row0 = table ? ArenaRows::Current(table, level, stage) : nullptr;
    // The level and stage find one row, but the rank drawn as held is the row before it. When
    // there is none, as for the first rank, the animation is skipped.
    const ArenaRows::Row* now = row0 ? ArenaRows::Previous(table, *row0) : nullptr;
    if (now == nullptr) {
        // No rank held yet: the rank block stays empty and the player can still leave.
        if (mLevelName) mLevelName->SetText(std::string());
        if (mMedal) mMedal->SetSprite(std::string());
        ShowReward();
        return;
    }
    if (mMedal) {
        mMedal->SetSprite(now->level_icon());
        mMedal->SetNativeSize();
        SetScale(mMedal, 0.0f);
        TweenEngine::Scale(mMedal->transform(), 1.0f, 0.25f)->SetEase(Ease::OutBack);
    }
    const auto group = ArenaRows::Group(table, *now);
    // The last row of the group is taken as the top of the grade, and its star count sets how many
    // places are drawn.
    const ArenaRows::Row& top = group.empty() ? *now : *group.back();
    if (mLevelName) {
        mLevelName->SetText(features::ArenaInstance::GetArenaName(*now));
        SetScale(mLevelName, 0.0f);
        TweenEngine::Scale(mLevelName->transform(), 1.0f, 0.25f)->SetEase(Ease::OutBack)->SetDelay(0.15f);
    }
    // Chooses the branch on a win. With a three-star grade and two stars held, NewStar becomes 3
    // and that star is lit; with three held, the grade is full and Promote runs. A loss changes
    // neither value and goes on to the rewards.
    if (win) {
        if (now->star() == top.star()) {
            NextGrage = true;
        } else {
            NewStar = now->star() + 1;
        }
    }
    const std::int32_t stars = top.star() > 5 ? 5 : top.star();
    // The loop stops at five stars, while AddStar gets the uncapped count and StarPosition does
    // the capping.
    for (std::int32_t k = 1; k <= stars; ++k) AddStar(top.star(), k, k <= now->star());
    if (!NextGrage) {
        if (win) {
            ShowNewStar(NewStar);
        } else {
            ShowReward();
        }
        return;
    }
    Promote(stars, now->order());
}

// Lights star k in three linked steps: its light flares up, the circle bursts outward, then the
// lit face appears and ShowReward follows. A missing light or circle skips to the next step, and a
// missing star goes straight to the rewards, so the buttons still come. That last case occurs for
// star 6 of a larger title, since five are drawn.
void UIDuelSettlement::ShowNewStar(std::int32_t k) {
    const auto found = DicStarGa.find(k);
    if (found == DicStarGa.end() || !engine::Alive(found->second)) {
        ShowReward();
        return;
    }
    const auto star = found->second;
    const auto light = Child(star, "Light");
    const auto circle = Child(star, "Circle");
    // Waits until the row has popped up. With three stars the delay is 0.725 s, which is 0.15 s
    // after the last star reaches full size.
    const float delay = 0.35f + static_cast<float>(DicStarGa.size()) * 0.125f;
    std::weak_ptr<engine::GameObject> weakStar = star;
    auto lit = Weak(*this, [weakStar, light](UIDuelSettlement& s) {
        SetScale(ChildNode(weakStar.lock(), "Star"), 1.0f);
        if (light) TweenEngine::Fade(light, 0.0f, 0.35f)->SetDelay(0.1f);
        s.ShowReward();
    });
    auto burst = Weak(*this, [light, circle, lit](UIDuelSettlement&) {
        if (light) TweenEngine::Scale(light->transform(), 1.0f, 0.2f);
        if (!circle) {
            lit();
            return;
        }
        circle->SetColor(Color(1, 1, 1, 1));
        SetScale(circle, 0.0f);
        TweenEngine::Scale(circle->transform(), 2.0f, 0.35f)->SetDelay(0.15f);
        TweenEngine::Fade(circle, 0.0f, 0.35f)->SetDelay(0.15f)->OnComplete(lit);
    });
    if (!light) {
        burst();
        return;
    }
    TweenEngine::Scale(light->transform(), 2.5f, 0.1f)->SetDelay(delay);
    TweenEngine::Fade(light, 1.0f, 0.1f)->SetDelay(delay)->OnComplete(burst);
}

// Sends the stars of the full grade into the medal, then swaps medal, name and stars for those of
// the next grade and lights its first star. Timing is by computed delays rather than by waiting
// for the stars, so a change to a star's tween must be matched in d below.
void UIDuelSettlement::Promote(std::int32_t topStars, std::int32_t nowOrder) {
    const Vector3 medalAt = mMedal ? mMedal->transform()->position() : Vector3();
    for (const auto& [k, star] : DicStarGa) {
        if (!engine::Alive(star)) continue;
        star->SetName(std::to_string(k));
        const auto light = Child(star, "Light");
        if (!light) continue;
        SetScale(light, 0.0f);
        SetAlpha(light, 0.0f);
        const float delay = 0.35f + static_cast<float>(k) * 0.125f;
        TweenEngine::Scale(light->transform(), 1.0f, 0.1f)->SetDelay(delay);
        // The flight may start after the star has been destroyed, so the callback holds it weakly
        // and checks that it is alive.
        std::weak_ptr<engine::GameObject> weakStar = star;
        TweenEngine::Fade(light, 1.0f, 0.1f)->SetDelay(delay)->OnComplete([weakStar, medalAt] {
            auto s = weakStar.lock();
            if (!engine::Alive(s)) return;
            TweenEngine::Move(s->transform(), medalAt, 0.25f)->SetDelay(0.1f);
            if (auto group = s->GetComponent<engine::CanvasGroup>()) TweenEngine::Fade(group, 0.0f, 0.2f)->SetDelay(0.1f);
        });
    }
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    // The order is widened before adding 1, so the largest 32-bit value cannot overflow. With no
    // following row there is no grade to move to, and the rewards come next.
    const ArenaRows::Row* next = table ? ArenaRows::WithOrder(table, static_cast<std::int64_t>(nowOrder) + 1) : nullptr;
    if (next == nullptr) {
        ShowReward();
        return;
    }
    const auto group = ArenaRows::Group(table, *next);
    // The row is copied because grown runs more than a second later and should not depend on a
    // pointer into the table.
    const ExcelToProtobuf::Arena nextRow = *next;
    const std::int32_t nextStars = group.empty() ? next->star() : group.back()->star();
    // The medal starts to shrink 0.15 s after the last star arrives. For three stars, the last
    // light starts at 0.725 s, its star lands at 1.175 s, and d is 1.325 s.
    const float d = 0.95f + 0.125f * static_cast<float>(topStars);
    if (mLevelName) TweenEngine::Scale(mLevelName->transform(), 0.0f, 0.2f)->SetDelay(d);
    auto grown = Weak(*this, [nextRow, nextStars](UIDuelSettlement& s) {
        if (s.mMedal) {
            s.mMedal->SetSprite(nextRow.level_icon());
            TweenEngine::Scale(s.mMedal->transform(), 1.0f, 0.15f)->SetEase(Ease::OutBack);
        }
        // The store must hold the new level and stage before ShowNewStar leads to ShowReward,
        // which reads them to decide on the next-duel button.
        auto& store = features::ArenaInstance::Instance();
        store.SetArenaLevel(nextRow.level());
        store.SetArenaStage(nextRow.stage());
        if (s.mLevelName) {
            s.mLevelName->SetText(features::ArenaInstance::GetArenaName(nextRow));
            TweenEngine::Scale(s.mLevelName->transform(), 1.0f, 0.15f)->SetEase(Ease::OutBack)->SetDelay(0.15f);
        }
        if (s.mLight1) TweenEngine::Fade(s.mLight1, 0.5f, 0.15f);
        if (s.mLight2) TweenEngine::Fade(s.mLight2, 0.2f, 0.15f);
        if (s.mLight3) {
            TweenEngine::Fade(s.mLight3, 1.0f, 0.15f);
            SetScale(s.mLight3, 0.0f);
            TweenEngine::Scale(s.mLight3->transform(), 3.0f, 0.6f);
            // The fade-out starts at 0.4 s and lasts 0.2 s, so the light vanishes just as its
            // growth ends at 0.6 s.
            TweenEngine::Fade(s.mLight3, 0.0f, 0.2f)->SetDelay(0.4f);
        }
        // The old stars have flown off but are still in the map under the same keys, so they go
        // before the new row is added.
        s.ClearStars();
        const std::int32_t shown = nextStars > 5 ? 5 : nextStars;
        for (std::int32_t k = 1; k <= shown; ++k) {
            if (auto star = s.AddStar(nextStars, k, false)) star->transform()->SetAsFirstSibling();
        }
        s.ShowNewStar(1);
    });
    if (!mMedal) {
        // Without a medal, this waits for the time at which its shrinking would have ended.
        TweenEngine::DelayedCall(d + 0.2f, grown)->SetLink(*this);
        return;
    }
    TweenEngine::Scale(mMedal->transform(), 0.0f, 0.2f)->SetDelay(d)->OnComplete(grown);
}

// The common end of the branches. It grows the reward blocks and buttons one after another and
// starts the countdown only when the close button is fully grown.
void UIDuelSettlement::ShowReward() {
    SetShown(mExitCountDown, false);
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    auto& store = features::ArenaInstance::Instance();
    const ArenaRows::Row* current = table ? ArenaRows::Current(table, store.ArenaLevel(), store.ArenaStage()) : nullptr;
    // The next-duel button needs both a win and a current row that offers a further level. After a
    // promotion, that row is the new grade's.
    const bool next = isWin && current != nullptr && ArenaRows::OffersNextLevel(*current);
    SetShown(mNextLevelBtn, next);
    // With a second reward the order is 0.25 s, 0.5 s, next button 0.75 s, close button 1 s.
    // Without it, the buttons move up to 0.5 s and 0.75 s.
    const bool pass = mRewardNew2 && mRewardNew2->gameObject()->activeSelf();
    const float closeAt = pass ? 1.0f : 0.75f;
    const float nextAt = pass ? 0.75f : 0.5f;
    auto grow = [](const std::shared_ptr<engine::Transform>& t, float delay) {
        return engine::Alive(t) ? TweenEngine::Scale(t, 1.0f, 0.35f)->SetEase(Ease::OutBack)->SetDelay(delay) : nullptr;
    };
    grow(mRewardNew1, 0.25f);
    if (pass) grow(mRewardNew2, 0.5f);
    if (next) {
        if (mNextLevelTxt) mNextLevelTxt->SetText(Local(std::string(names::kResultNext)));
        grow(mNextLevelBtn->transform(), nextAt);
    }
    auto waiting = Weak(*this, [](UIDuelSettlement& s) {
        s.auto_time = kCountdown;
        SetShown(s.mExitCountDown, true);
    });
    if (auto tween = mCloseBtn ? grow(mCloseBtn->transform(), closeAt) : nullptr) {
        tween->OnComplete(waiting);
    } else {
        // With no close button to grow, the countdown still starts at the same moment, so the
        // screen leaves by itself.
        TweenEngine::DelayedCall(closeAt + 0.35f, waiting)->SetLink(*this);
    }
}

void UIDuelSettlement::Update() {
    // Zero or less means that no countdown is running: either ShowReward has not started it yet or
    // it has already run out.
    if (auto_time <= 0.0f) return;
    auto_time -= engine::Time::deltaTime();
    if (auto_time > 0.0f) {
        if (mExitCountDown) {
            // Seconds are cut, not rounded: 29.97 shows as 29, and the last second shows as 0.
            const std::string seconds = std::to_string(platform::Numeric::TruncateToInt32(auto_time));
            mExitCountDown->SetText(app::CompositeFormat::Format(Local(std::string(names::kResultCountdown)), {std::string_view(seconds)}));
        }
        return;
    }
    if (mExitCountDown) mExitCountDown->SetText(std::string());
    OnButtonClick_mCloseBtn();
}

void UIDuelSettlement::OnButtonClick_mCloseBtn() {
    // One guard for both exits: the countdown may run out during the next duel's cloud.
    if (close) return;
    close = true;
    OnHide();
    ClearArena();
    // The callback captures nothing and closes the screen by name, so it does not depend on this
    // object when the cloud runs it. The leave request goes out last, after the troop and the
    // screen are gone.
    app::TipRootHook::Current().ShowCloud(0.0f, [] {
        DropOwnTroop();
        app::UIManager::Instance().CloseUI(kName);
        app::MessageSender::Send(msg::MsgCode::Msg_City_LeaveArenaReq, std::make_shared<msg::city::LeaveArenaReq>());
    });
    GuideMove();
}

void UIDuelSettlement::OnButtonClick_mNextLevelBtn() {
    if (close) return;
    close = true;
    OnHide();
    if (auto tips = ui::UITipRoot::instance()) tips->ShowNext = true;
    // Unlike the close button, this clears the arena inside the cloud's callback. The old duel
    // must be cleared and its troop dropped before EnterArena starts a new one.
    app::TipRootHook::Current().ShowCloud(0.0f, [] {
        ClearArena();
        DropOwnTroop();
        app::UIManager::Instance().CloseUI(kName);
        GuideMove();
        app::GameInstance::Instance().EnterArena();
    });
}

// Can run more than once for the same screen, from an exit and again from OnDestroy, so whatever
// is added here must allow repeated calls.
void UIDuelSettlement::OnHide() {
    Unbind(mCloseBtn);
    Unbind(mNextLevelBtn);
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(msg::MsgCode::Msg_City_FinishArenaAck);
}

void UIDuelSettlement::OnDestroy() {
    OnHide();
    ClearStars();
}

}  // namespace arena::screens
