/*
 * Plays the reward pop-up: cells grow in one after another, a high-quality reward lights the
 * backdrop, and a tap closes the screen once the hint has faded in. RewardInstance reaches
 * ShowReward through the hook that InstallHook sets. ShowReward runs OnStart again, clones the
 * cells and queues their tweens; PopEnd follows when a cell has grown, and hands the first orange
 * cell's position to UIRewardMask, which widens a radius in the mask material. ui_orange limits
 * the light to one per showing, and CanTouch holds back the tap until the hint's fade completes.
 */
#include "features/items/ui/UIReward.h"

#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector4.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/city.pb.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using engine::TweenEngine;

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

// An endless full turn about z from the current angle, linked to what turns.
void Spin(const std::shared_ptr<engine::Transform>& t, float degrees, float seconds) {
    if (!t) return;
    engine::Vector3 to = t->localEulerAngles();
    // A whole turn ends at the angle it began from, so the restart of the loop is not seen; 90
    // degrees would jump back each round.
    to.z += degrees;
    TweenEngine::LocalRotate(t, to, seconds, engine::Tweener::RotateMode::FastBeyond360)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1, engine::Tween::LoopType::Restart);
}

}  // namespace

// Must run before a reward list can appear through the hook. A null screen, or one without a
// UIReward, is passed over.
void UIReward::InstallHook() {
    RewardInstance::Instance().hooks().showOnScreen = [](const std::shared_ptr<engine::GameObject>& screen,
                                                         const RewardInstance::RewardList& list) {
        if (auto pop = screen ? screen->GetComponent<UIReward>() : nullptr) pop->ShowReward(list);
    };
}

// Any other type, null included, counts as 0, and so does an item without equipment data or a hero
// that is not found; a negative equipment quality is raised to 0. ShowReward compares the result
// with 4, so all of these read as not orange.
std::int32_t UIReward::EntryQuality(const google::protobuf::Message* entry) {
    if (const auto* item = dynamic_cast<const msg::structs::ItemInfo*>(entry)) {
        if (!item->has_equipinfo()) return 0;
        return std::max(0, item->equipinfo().quality());
    }
    if (const auto* gacha = dynamic_cast<const msg::city::TavernGachaInfo*>(entry)) {
        const auto* hero = heroes::TroopInstance::Instance().GetHeroData(gacha->heroinfo());
        return hero ? hero->quality() : 0;
    }
    return 0;
}

void UIReward::OnStart() {
    auto root = transform();
    mRewardItem = ui::UIFind::Get<RewardItem>(root, "Root/mBG1/mRewardItem");
    mDes = ui::UIFind::Get<engine::Text>(root, "Root/mBG1/mDes");
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mBG1/mTitle");
    mPoint2 = ui::UIFind::Get<engine::RectTransform>(root, "Root/mBG1/mPoint2");
    mPoint1 = ui::UIFind::Get<engine::RectTransform>(root, "Root/mBG1/mPoint1");
    mSphere2 = ui::UIFind::Get<engine::Image>(root, "Root/mBG1/mSphere2");
    mSphere1 = ui::UIFind::Get<engine::Image>(root, "Root/mBG1/mSphere1");
    mBG1 = ui::UIFind::Get<engine::Button>(root, "Root/mBG1");
    mSphere0 = ui::UIFind::Get<engine::RawImage>(root, "Root/mBG0/mSphere0");
    mBG0 = ui::UIFind::Get<engine::RawImage>(root, "Root/mBG0");
    auto& tables = app::TableManager::Instance();
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_common_claim_reward_txt_01"));
    if (mDes) mDes->SetText(tables.GetLocalString("ui_common_claim_reward_txt_02"));
    if (mSphere0) mSphere0->SetColor(WithAlpha(app::ColorInstance::Instance().GetColorBy16("D39E4F"), 0.0f));
    if (mBG0) mBG0->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Only when the screen object is made: a second showing keeps the hint as it is.
    if (!created_) {
        created_ = true;
        group = gameObject()->GetComponent<engine::CanvasGroup>();
        if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0.0f);
        if (mDes) mDes->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
}

// Calls OnStart itself, so the lookups are done whether or not the screen's own start has run.
void UIReward::ShowReward(const RewardInstance::RewardList& list) {
    OnStart();
    if (mRewardItem) mRewardItem->gameObject()->SetActive(false);
    if (mBG1) {
        std::weak_ptr<UIReward> weak = std::static_pointer_cast<UIReward>(shared_from_this());
        mBG1->onClick.RemoveAllListeners();
        mBG1->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mBG1();
        }, GetLifeToken());
    }
    if (group) TweenEngine::Fade(group, 1.0f, 0.25f);
    Spin(mSphere1 ? mSphere1->transform() : nullptr, 360.0f, 30.0f);
    Spin(mSphere2 ? mSphere2->transform() : nullptr, 360.0f, 30.0f);
    // The cap of 1048576 keeps the cast to a 32-bit count from overflowing.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(list.size(), 1u << 20));
    const auto [first, second] = RewardInstance::HandleLine(n);
    (void)second;
    ui_orange = false;
    auto& items = ItemInstance::Instance();
    for (std::int32_t i = 0; i < n && mRewardItem; ++i) {
        const auto& entry = list[static_cast<std::size_t>(i)];
        // The first count fills mPoint1 and the rest go to mPoint2: with first 5 of 7, i 0 to 4
        // land on mPoint1, 5 and 6 on mPoint2. A missing point falls back to the screen itself.
        const auto parent = i + 1 <= first ? mPoint1 : mPoint2;
        auto go = engine::GameObject::Instantiate(mRewardItem->gameObject(), parent ? parent->transform() : transform(), false);
        go->SetActive(true);
        go->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        if (dynamic_cast<const msg::structs::ItemInfo*>(entry.get()) != nullptr ||
            dynamic_cast<const msg::city::TavernGachaInfo*>(entry.get()) != nullptr) {
            items.ShowItemData(go, entry.get(), false);
        } else if (const auto* simple = dynamic_cast<const msg::structs::ItemSimpleInfo*>(entry.get())) {
            // A simple entry is turned into an ItemInfo of id and count before it goes to
            // ShowItemData. An entry of any other type keeps a cell that is not filled here.
            msg::structs::ItemInfo as;
            as.set_cfgid(simple->itemcfgid());
            as.set_count(simple->count());
            items.ShowItemData(go, &as, false);
        }
        // Quality 5 and up is orange, 4 is not. The original entry is judged, so a simple entry
        // gives 0.
        Cell cell{go, EntryQuality(entry.get()) > 4};
        // Staggers the cells: the first starts after 0.15 seconds, the third after 0.45.
        const float delay = 0.15f * static_cast<float>(i + 1);
        for (const char* ring : {"mOrange", "mOrange1"}) {
            auto image = ui::UIFind::Get<engine::RawImage>(go->transform(), ring);
            if (!image) continue;
            image->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            image->SetColor(WithAlpha(image->color(), cell.orange ? 1.0f : 0.0f));
            // Index 7 is the terminator in "mOrange" and the digit in "mOrange1", so the two rings
            // turn opposite ways. A name added to this list needs at least 7 characters.
            Spin(image->transform(), ring[7] == '\0' ? 360.0f : -360.0f, 5.0f);
            TweenEngine::Fade(image, 0.0f, 0.45f)->SetDelay(delay + 0.15f);
        }
        // The growth starts from the scale found here, so it must be 0 whatever ShowItemData did
        // to the cell.
        go->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        std::weak_ptr<UIReward> weak = std::static_pointer_cast<UIReward>(shared_from_this());
        // Grows to double size; PopEnd brings the cell back to 1. The callback owns the cell but
        // holds the screen weakly.
        TweenEngine::Scale(go->transform(), 2.0f, 0.25f)
            ->SetEase(engine::Ease::OutBack)
            ->SetDelay(delay)
            ->OnComplete([weak, cell] {
                if (auto s = weak.lock(); s && s->IsAlive()) s->PopEnd(cell);
            });
    }
    if (mDes) {
        std::weak_ptr<UIReward> weak = std::static_pointer_cast<UIReward>(shared_from_this());
        // Timed to follow the last cell: with 10 cells that one has grown at 1.75 seconds and
        // settled at 1.9, and the hint starts at 1.95. Its completion is what lets a tap close the
        // screen.
        TweenEngine::ColorTo(mDes, engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 0.5f)
            ->SetDelay(0.45f + 0.15f * static_cast<float>(n))
            ->OnComplete([weak] {
                auto s = weak.lock();
                if (!s || !s->IsAlive()) return;
                s->CanTouch = true;
                if (s->mDes) {
                    TweenEngine::ColorTo(s->mDes, engine::Color(1.0f, 1.0f, 1.0f, 0.15f), 1.5f)
                        ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
                }
            });
    }
}

void UIReward::PopEnd(const Cell& cell) {
    // The tween's callback holds a shared_ptr, so the pointer may be set while the object is
    // already destroyed; a null test alone would miss that.
    if (!engine::Alive(cell.go)) return;
    TweenEngine::Scale(cell.go->transform(), 1.0f, 0.15f);
    if (auto change = ui::UIFind::Node(cell.go->transform(), "HeroChange")) {
        TweenEngine::Scale(change, engine::Vector3(0.8f, 0.8f, 0.0f), 0.5f)->SetEase(engine::Ease::OutBack)->SetDelay(0.25f);
    }
    if (!cell.orange || ui_orange) return;
    if (mSphere0) {
        std::weak_ptr<engine::RawImage> light = mSphere0;
        TweenEngine::Fade(mSphere0, 1.0f, 0.15f)->OnComplete([light] {
            auto l = light.lock();
            if (!l || !l->IsAlive()) return;
            auto& colors = app::ColorInstance::Instance();
            l->SetColor(colors.GetColorBy16("D39E4F"));
            TweenEngine::ColorTo(l, colors.GetColorBy16("6B554F"), 2.0f)
                ->SetEase(engine::Ease::InOutSine)
                ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        });
    }
    if (mBG0) TweenEngine::Fade(mBG0, 1.0f, 0.15f);
    ui_orange = true;
    // The marker turns the icon's world position into the screen's local space: it is parented
    // first, then placed, and Init reads its localPosition. Init copies the value at once, so the
    // marker can go a second later.
    auto marker = engine::GameObject::Create("Ga");
    marker->transform()->SetParent(transform(), false);
    if (auto icon = ui::UIFind::Node(cell.go->transform(), "mIcon")) marker->transform()->SetPosition(icon->position());
    if (auto mask = mBG1 ? mBG1->gameObject()->GetComponent<UIRewardMask>() : nullptr) mask->Init(marker);
    std::weak_ptr<engine::GameObject> weakMarker = marker;
    TweenEngine::DelayedCall(1.0f, [weakMarker] {
        if (auto m = weakMarker.lock()) engine::EngineObject::Destroy(m);
    })->SetLink(*this);
}

void UIReward::OnButtonClick_mBG1() {
    if (!CanTouch) return;
    // Cleared before closing, so a second tap does nothing. The event goes out after CloseUI has
    // been called.
    CanTouch = false;
    app::UIManager::Instance().CloseUI(kName);
    core::EventManager::Instance().Publish(core::GetRewardClose);
}

void UIReward::OnHide() {
    if (mBG1) mBG1->onClick.RemoveAllListeners();
}

void UIReward::Update() {
    if (auto canvas = gameObject()->GetComponent<engine::Canvas>()) canvas->SetOverrideSorting(true);
}

void UIRewardMask::TakeMaterial() {
    if (material_mask) return;
    if (auto image = gameObject()->GetComponent<engine::Image>()) material_mask = image->material();
}

// Clears Inited, so it has to run before Init; run after it, the growth would stop until the next
// Init.
void UIRewardMask::Start() {
    Inited = false;
    TakeMaterial();
    mask_raduis = 0.0f;
    if (material_mask) material_mask->SetFloat("_Radius", 0.0f);
}

void UIRewardMask::Init(const std::shared_ptr<engine::GameObject>& marker) {
    Inited = true;
    TakeMaterial();
    const engine::Vector3 p = marker ? marker->transform()->localPosition() : engine::Vector3();
    if (material_mask) material_mask->SetVector("_Center", engine::Vector4(p.x, p.y, 0.0f, 0.0f));
}

void UIRewardMask::Update() {
    if (!Inited) return;
    // Grows by time, not by frame: a frame of 0.02 seconds adds 50.
    mask_raduis += engine::Time::deltaTime() * 2500.0f;
    if (material_mask) material_mask->SetFloat("_Radius", mask_raduis);
}

// The material can outlive this component, so its radius is put back to 0 for whatever draws with
// it next.
void UIRewardMask::OnDestroy() {
    if (material_mask) material_mask->SetFloat("_Radius", 0.0f);
}

// Paths are relative to the cell. ShowReward looks up "mOrange" and "mOrange1", and PopEnd
// "mIcon", by the same names on the clones, so a renamed node must be changed in both places.
void RewardItem::OnStart() {
    auto root = transform();
    mOrange1 = ui::UIFind::Get<engine::RawImage>(root, "mOrange1");
    mOrange = ui::UIFind::Get<engine::RawImage>(root, "mOrange");
    mName = ui::UIFind::Get<engine::Text>(root, "mName");
    mStar6 = ui::UIFind::Get<engine::Image>(root, "mItemStar/mStar6");
    mStar5 = ui::UIFind::Get<engine::Image>(root, "mItemStar/mStar5");
    mStar4 = ui::UIFind::Get<engine::Image>(root, "mItemStar/mStar4");
    mStar3 = ui::UIFind::Get<engine::Image>(root, "mItemStar/mStar3");
    mStar2 = ui::UIFind::Get<engine::Image>(root, "mItemStar/mStar2");
    mStar1 = ui::UIFind::Get<engine::Image>(root, "mItemStar/mStar1");
    mItemStar = ui::UIFind::Get<engine::RectTransform>(root, "mItemStar");
    mNum = ui::UIFind::Get<engine::Text>(root, "NumBG/mNum");
    mLevel = ui::UIFind::Get<engine::Text>(root, "mLevelBG/mLevel");
    mLevelBG = ui::UIFind::Get<engine::Image>(root, "mLevelBG");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mIcon");
    mBG = ui::UIFind::Get<engine::Image>(root, "mBG");
    mCircleLight = ui::UIFind::Get<engine::Image>(root, "mCircleLight");
    mLight = ui::UIFind::Get<engine::Image>(root, "mLight");
}

}  // namespace features::itemsui
