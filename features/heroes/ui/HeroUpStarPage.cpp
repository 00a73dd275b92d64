/*
 * Draws the star page for the hero chosen in TroopInstance and carries a star upgrade from the
 * button press to the redraw. OnStart finds the widgets and clones the star slots; OnShow relies
 * on both, rereads the hero and redraws cost, sliders and stars. A press stores the hero's id and
 * current record handle as pending and takes the screen lock. HeroStarUp later finds a different
 * handle under that id and lets StarUp play the flight, whose end, Finish, releases the lock and
 * calls OnShow again. The pending request sits in the store, so it outlives this page being
 * hidden.
 */
#include "features/heroes/ui/HeroUpStarPage.h"

#include <string>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/RedPointInstance.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/ui/HeroDetailPage.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "tables/combat/Property.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/BezierInstance.h"
#include "ui/UIFind.h"

namespace features::heroes::ui {
namespace {

using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using platform::TextForm;
using Action = core::MyEventAction<>;
// Yellow for the need text once the hero has reached the highest star.
constexpr engine::Color kHighlight(1.0f, 0.92156863f, 0.015686275f, 1.0f);
// The header sizes mSlider and mSliderImg with a literal 5, and the flights space their angles by
// 72 degrees, which is 360 / 5. Raising this number alone would index past those arrays.
constexpr std::int32_t kSlots = 5;

// Lets the drawing code read fields without a null test: a null handle gives one shared default
// record. The reference points into the handle's object, so it must not be used after that handle
// has been reassigned or dropped.
const msg::structs::HeroInfo& Or(const TroopInstance::HeroPtr& h) {
    static const msg::structs::HeroInfo kNone;
    return h ? *h : kNone;
}

// Show type 1 prints the value as it stands; another type, or an id without a row, prints it as a
// percentage. A value of 0.25 becomes "+25%" after the description, which is empty when the row is
// missing.
std::string PropertyText(std::int32_t id, float value) {
    const auto props = app::TableRows::TryGet<ExcelToProtobuf::Table_Property>();
    const auto* row = props ? props.Find(id) : nullptr;
    const std::string desc = row ? HeroUiParts::Local(row->desc()) : std::string();
    if (row && row->show_type() == 1) return desc + "+" + TextForm::Format(value);
    return desc + "+" + TextForm::Format(value * 100.0f) + "%";
}

}  // namespace

void HeroUpStarPage::OnStart() {
    auto root = transform();
    auto txt = [&](const char* p) { return UIFind::Get<engine::Text>(root, p); };
    mStarItem = UIFind::Object(UIFind::Node(root, "Left/mStarItem"));
    mTalentImg = UIFind::Get<engine::Image>(root, "Talent/mTalentImg");
    mTalentLevelText = txt("Talent/TalentLevel/mTalentLevelText");
    mTalentTitle = txt("Talent/mTalentTitle");
    mTalentText1 = txt("Talent/mTalentText1");
    mTalentText2 = txt("Talent/mTalentText2");
    for (int k = 0; k < kSlots; ++k) {
        // k counts from 0 and the node names from 1: k = 0 looks up SliderRoot/mSlider1 and, below
        // it, mSlider1Img.
        const std::string s = "SliderRoot/mSlider" + std::to_string(k + 1);
        mSlider[static_cast<std::size_t>(k)] = UIFind::Object(UIFind::Node(root, s));
        mSliderImg[static_cast<std::size_t>(k)] = UIFind::Object(UIFind::Node(root, s + "/mSlider" + std::to_string(k + 1) + "Img"));
    }
    mConsumeTitle = txt("Consume/mConsumeTitle");
    mRewardRoot = UIFind::Object(UIFind::Node(root, "Consume/mRewardRoot"));
    mRewardItem = UIFind::Object(UIFind::Node(root, "Consume/mRewardRoot/mRewardItem"));
    mConsumeNeedText = txt("mConsumeNeedText");
    mUpBtn = UIFind::Get<engine::Button>(root, "mUpBtn");
    mUpText = txt("mUpBtn/mUpText");
    mNotEnoughText = txt("mNotEnoughText");
    mNotEnoughText1 = txt("mNotEnoughText/mNotEnoughText1");
    mNotEnoughBG = UIFind::Get<engine::Image>(root, "mNotEnoughText/mNotEnoughBG");
    if (mConsumeTitle) mConsumeTitle->SetText(HeroUiParts::Local("ui_hero_txt_cost"));
    if (mUpText) mUpText->SetText(HeroUiParts::Local("ui_hero_btn_04"));
    for (const auto& t : {mTalentLevelText, mTalentTitle, mTalentText1, mTalentText2, mConsumeNeedText}) {
        if (t) t->SetText(HeroUiParts::Local(""));
    }
    first = true;
    // mStarItem is a template: its clones go under its own parent and it is then hidden itself.
    // Without it list_star stays empty, so ShowStar returns at its range check and StarUp releases
    // the lock without a flight.
    if (mStarItem) {
        auto parent = mStarItem->transform()->parent();
        for (int i = 0; i < kSlots; ++i) {
            auto slot = engine::GameObject::Instantiate(mStarItem, parent, false);
            slot->SetActive(true);
            list_star.push_back(slot);
        }
        mStarItem->SetActive(false);
    }
    auto self = std::static_pointer_cast<HeroUpStarPage>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::HeroStarUp, Action::Bind<&HeroUpStarPage::HeroStarUp>(self));
    bus.Subscribe(core::RefreshRedPoint, Action::Bind<&HeroUpStarPage::RefreshRedPoint>(self));
    subscribed_ = true;
}

// Serves both the slider count in OnShow and the fill ratio in ShowStar, so the bar and the star
// being filled go by the same number. It is 0 without a hero, which hides the sliders.
std::int32_t HeroUpStarPage::LastStage() const {
    return heroInfo ? TroopInstance::Instance().GetHeroStarStage(*heroInfo, 0) : 0;
}

// Also the redraw path: HeroStarUp and Finish call it while the page is already visible, so each
// step here has to bear repeating. The argument is not read.
void HeroUpStarPage::OnShow(const core::BoxedValue&) {
    HeroUiParts::Bind(*this, mUpBtn, &HeroUpStarPage::OnButtonClick_mUpBtn);
    // OnHide drops both subscriptions, so a page shown again has to take them back. On the first
    // show OnStart has already done it, and the flag keeps that show and later redraws from
    // subscribing twice.
    if (!subscribed_) {
        auto self = std::static_pointer_cast<HeroUpStarPage>(shared_from_this());
        auto& bus = core::EventManager::Instance();
        bus.Subscribe(core::HeroStarUp, Action::Bind<&HeroUpStarPage::HeroStarUp>(self));
        bus.Subscribe(core::RefreshRedPoint, Action::Bind<&HeroUpStarPage::RefreshRedPoint>(self));
        subscribed_ = true;
    }
    auto& store = TroopInstance::Instance();
    // The hero is looked up anew on each show because the store replaces a changed record: the
    // handle kept from the last draw would go on giving the old star and stage. An unknown id
    // leaves heroInfo null, and the page draws the default record.
    auto found = store.DicHeroAll.find(store.HeroAllChoose);
    heroInfo = found == store.DicHeroAll.end() ? nullptr : found->second;
    const auto& h = Or(heroInfo);
    auto root = transform();
    auto maxLabel = UIFind::Get<engine::Text>(root, "Left/Max");
    auto sliderRoot = UIFind::Object(UIFind::Node(root, "SliderRoot"));
    // Has to be settled before ShowUpStarCost and ShowStar run below, as both choose their branch
    // by this member.
    IsStarMax = heroInfo && store.IsHeroStarMax(h);
    if (maxLabel) maxLabel->SetText(IsStarMax ? "MAX" : "");
    HeroUiParts::SetActive(mConsumeTitle ? mConsumeTitle->gameObject() : nullptr, !IsStarMax);
    HeroUiParts::SetActive(sliderRoot, !IsStarMax);
    HeroUiParts::SetActive(mUpBtn ? mUpBtn->gameObject() : nullptr, !IsStarMax);
    if (IsStarMax && mConsumeNeedText) mConsumeNeedText->SetColor(kHighlight);
    if (mTalentLevelText) mTalentLevelText->SetText(TextForm::Format(h.starlevel()));

    const auto skills = app::TableRows::TryGet<ExcelToProtobuf::Table_Hero_skill>();
    const ExcelToProtobuf::Hero_skill* step = nullptr;
    if (skills) {
        // Hero, star level and stage must match together, and the first such row in table order is
        // taken. A hero at star 2, stage 3 thus reads a different row than at star 2, stage 2.
        for (const auto& row : skills.Rows()) {
            if (row.hero() == h.cfgid() && row.star() == h.starlevel() && row.stage() == h.starstage()) {
                step = &row;
                break;
            }
        }
    }
    if (step) {
        if (mTalentTitle) mTalentTitle->SetText(HeroUiParts::Local(step->name()));
        if (step->property_size() >= 1 && mTalentText1) {
            mTalentText1->SetText(PropertyText(step->property(0).id(), step->property(0).value()));
        }
        if (step->property_size() >= 2 && mTalentText2) {
            mTalentText2->SetText(PropertyText(step->property(1).id(), step->property(1).value()));
        }
    }
    const std::int32_t lastStage = LastStage();
    // mSlider shows how many stages there are and mSliderImg how many are reached. With 3 stages
    // and the hero at stage 2, sliders 1 to 3 are on and images 1 and 2 are lit. Stages past the
    // fifth have no slider.
    for (int k = 1; k <= kSlots; ++k) {
        HeroUiParts::SetActive(mSlider[static_cast<std::size_t>(k - 1)], lastStage >= k);
        HeroUiParts::SetActive(mSliderImg[static_cast<std::size_t>(k - 1)], h.starstage() >= k);
    }
    ShowUpStarCost();
    for (int i = 0; i < kSlots; ++i) ShowStar(i);
    if (first) {
        auto& tweens = TweenEngine::Instance();
        for (const char* path : {"Left/BG1", "Left/BG2"}) {
            auto bg = UIFind::Node(root, path);
            if (!bg) continue;
            // A tween still running on this node would keep writing over the start values set
            // next.
            tweens.Kill(*bg);
            bg->SetLocalScale(Vector3(0, 0, 0));
            TweenEngine::Scale(bg, 1.0f, 1.0f)->SetEase(engine::Ease::OutBack)->SetDelay(0.35f);
            // Starts half a turn back and swings to 0 in one second, after the same 0.35 s delay
            // as the scaling, so both motions begin together.
            bg->SetLocalEulerAngles(Vector3(0, 0, -180.0f));
            auto turn = TweenEngine::LocalRotate(bg, Vector3(0, 0, 0), 1.0f, engine::Tweener::RotateMode::FastBeyond360);
            turn->SetEase(engine::Ease::OutCubic)->SetDelay(0.35f);
            // BG2 goes on turning after its intro: each round lowers z by 360 degrees in 10 s at
            // even speed. Start and end are the same orientation, so the restart does not show,
            // and FastBeyond360 is what makes the tween run the whole turn instead of taking the
            // shortest way, which would be no motion.
            if (std::string(path) == "Left/BG2") {
                // The running tween holds the callback, so a strong handle here would keep the
                // transform from being released. Alive is asked as well, since a handle can still
                // lock after its engine object is gone.
                std::weak_ptr<engine::Transform> weak = bg;
                turn->OnComplete([weak] {
                    auto b = weak.lock();
                    if (!b || !engine::Alive(b)) return;
                    const float z = b->localEulerAngles().z;
                    TweenEngine::LocalRotate(b, Vector3(0, 0, z - 360.0f), 10.0f, engine::Tweener::RotateMode::FastBeyond360)
                        ->SetEase(engine::Ease::Linear)
                        ->SetLoops(-1, engine::Tween::LoopType::Restart);
                });
            }
        }
        if (maxLabel) {
            auto t = maxLabel->transform();
            tweens.Kill(*t);
            t->SetLocalScale(Vector3(0, 0, 0));
            TweenEngine::Scale(t, 1.0f, 1.0f)->SetEase(engine::Ease::OutBack)->SetDelay(0.35f);
        }
    }
    // Cleared last, because ShowStar above reads the flag too. Later shows and redraws skip the
    // intro motions.
    first = false;
}

// i counts from 0 and is compared with the star level: at level 2, slots 0 and 1 are lit, slot 2
// is the one being filled and slots 3 and 4 stay dark.
void HeroUpStarPage::ShowStar(std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list_star.size()) return;
    auto slot = list_star[static_cast<std::size_t>(i)];
    if (!engine::Alive(slot)) return;
    auto t = slot->transform();
    if (first) {
        TweenEngine::Instance().Kill(*t);
        // The slots are clones of one template, and this motion is what spreads them around BG1.
        // Each turns by 180 degrees and ends 72 from its neighbour: slot 1 goes from 162 to 342.
        // Redraws do not move them again. Without BG1 the centre is the zero vector.
        auto center = UIFind::Node(transform(), "Left/BG1");
        const Vector3 c = center ? center->localPosition() : Vector3();
        ::ui::BezierInstance::Instance().CircleMove(t, c, 0.0f, 315.0f, 90 + 72 * i, 270 + 72 * i, 1.0f, 0.35f,
                                                    engine::Ease::OutCubic, nullptr);
        t->SetLocalScale(Vector3(0, 0, 0));
        TweenEngine::Scale(t, 1.0f, 1.0f)->SetEase(engine::Ease::OutBack)->SetDelay(0.35f);
    }
    auto light = UIFind::Object(UIFind::Node(t, "Light"));
    auto line = UIFind::Node(t, "BG/Line");
    // Both parts go off first, so that a redraw removes what an earlier state had switched on; the
    // branches below turn on what the current state needs.
    HeroUiParts::SetActive(light, false);
    HeroUiParts::SetActive(UIFind::Object(line), false);
    const auto& h = Or(heroInfo);
    // Places the line at once. The slide started by an earlier redraw is killed first, or it would
    // carry the line away from the height set here.
    auto lineY = [&line](float y) {
        if (!line) return;
        TweenEngine::Instance().Kill(*line);
        Vector3 p = line->localPosition();
        p.y = y;
        line->SetLocalPosition(p);
    };
    // At the highest star the slots are lit whatever the star level says, so a hero whose maximum
    // lies below five still shows a full ring.
    if (i < h.starlevel() || IsStarMax) {
        HeroUiParts::SetActive(light, true);
        lineY(-90.0f);
    } else if (i == h.starlevel()) {
        HeroUiParts::SetActive(UIFind::Object(line), true);
        // A star of a single stage has no progress to show: empty unless a stage is reached.
        const float ratio = HeroDetailPage::Fill(static_cast<double>(h.starstage()), static_cast<double>(LastStage()));
        if (line) {
            TweenEngine::Instance().Kill(*line);
            // Maps the ratio to a local y between -70 (empty) and 15 (full): a ratio of 0.5 gives
            // -70 + 42.5 = -27.5. The other states rest the line at -90, below the empty mark.
            TweenEngine::LocalMoveY(line, -70.0f + 85.0f * ratio, 0.25f);
        }
    } else {
        lineY(-90.0f);
    }
}

// Builds the cost cells from nothing on each call, since it runs for every OnShow and for each
// red-dot event. Can_Cost starts true, and one entry that SetCostData turns down makes it false
// for the whole step.
void HeroUpStarPage::ShowUpStarCost() {
    Can_Cost = true;
    HeroUiParts::SetActive(mRewardItem, false);
    for (const auto& cell : list_cost) engine::EngineObject::Destroy(cell);
    list_cost.clear();
    auto notEnough = mNotEnoughText ? mNotEnoughText->gameObject() : nullptr;
    auto upGo = mUpBtn ? mUpBtn->gameObject() : nullptr;
    // Leaves before any cell is built, with Can_Cost still true; the click handler therefore tests
    // IsStarMax on its own.
    if (IsStarMax) {
        if (mConsumeNeedText) mConsumeNeedText->SetText(HeroUiParts::Local("ui_hero_txt_upgrade_star_01"));
        HeroUiParts::SetActive(notEnough, false);
        HeroUiParts::SetActive(upGo, false);
        return;
    }
    auto& store = TroopInstance::Instance();
    auto& items = features::ItemInstance::Instance();
    const auto entries = heroInfo ? store.GetHeroStarNextNeed(*heroInfo) : std::vector<std::shared_ptr<msg::structs::ItemInfo>>{};
    for (const auto& entry : entries) {
        if (!entry || !mRewardItem || !mRewardRoot) continue;
        auto cell = engine::GameObject::Instantiate(mRewardItem, mRewardRoot->transform(), false);
        cell->SetActive(true);
        list_cost.push_back(cell);
        cost_item_cfgId = entry->cfgid();
        if (!items.SetCostData(cell, entry.get())) Can_Cost = false;
    }
    // Stands after the loop because the dot shows the final Can_Cost, not that of a single entry.
    if (mUpBtn) app::RedPointInstance::Instance().AddRedPoint(mUpBtn->gameObject(), Can_Cost, 0);
    auto& colors = app::ColorInstance::Instance();
    if (Can_Cost) {
        if (mUpText) mUpText->SetText(colors.NameAddColor(HeroUiParts::Local("ui_hero_btn_05"), engine::Color(1, 1, 1, 1)));
        HeroUiParts::SetActive(upGo, true);
        HeroUiParts::SetActive(notEnough, false);
    } else {
        if (mUpText) mUpText->SetText(colors.NameAddColor(" ", engine::Color(1, 0, 0, 1)));
        HeroUiParts::SetActive(upGo, false);
        HeroUiParts::SetActive(notEnough, true);
        const std::string name = entries.empty() || !entries[0] ? std::string() : items.GetItemName(entries[0]->cfgid());
        const std::string text = app::CompositeFormat::Format(HeroUiParts::Local("ui_hero_txt_02"), {std::string_view(name)});
        if (mNotEnoughText) mNotEnoughText->SetText(text);
        if (mNotEnoughText1) mNotEnoughText1->SetText(text);
        if (mNotEnoughBG) mNotEnoughBG->SetColor(colors.GetColor("red_02"));
        if (mNotEnoughText1) mNotEnoughText1->SetColor(colors.GetColor("white_03"));
    }
    if (mConsumeNeedText) mConsumeNeedText->SetText(HeroUiParts::Local(""));
}

// Renews the cost and the button but not the stars. It publishes nothing itself, so the
// RefreshRedPoint that HeroStarUp sends can come back here without starting a loop.
void HeroUpStarPage::RefreshRedPoint() {
    if (heroInfo) ShowUpStarCost();
}

// The cost test comes first, so a press that cannot be paid for shows its tip and leaves the lock
// and the pending request untouched.
void HeroUpStarPage::OnButtonClick_mUpBtn() {
    auto& store = TroopInstance::Instance();
    if (!Can_Cost) {
        app::GameInstance::Instance().ShowTip_ItemNotEnough(cost_item_cfgId);
        return;
    }
    // One request at a time: a press while one is unanswered sends nothing, also after the lock's
    // time-out and from a page opened anew.
    if (IsStarMax || store.UIHeroMainBanBtn || store.StarUpPendingHero != 0) return;
    store.UIHeroMainBanBtn = true;
    auto req = std::make_shared<msg::troop::HeroStarLevelUpReq>();
    req->set_heroid(store.HeroAllChoose);
    // Has to be taken while the store still holds the old values; Finish takes the matching
    // snapshot afterwards.
    store.SaveHeroInfoBefore();
    store.StarUpPendingHero = store.HeroAllChoose;
    // The handle itself is kept, as HeroStarUp recognises the answer by the store holding another
    // handle for this id. It is read before Send, because a record that had already been replaced
    // would pass for the old one and the change would go unnoticed.
    auto found = store.DicHeroAll.find(store.StarUpPendingHero);
    store.StarUpPendingRecord = found == store.DicHeroAll.end() ? nullptr : found->second;
    app::MessageSender::Send(msg::MsgCode::Msg_Troop_HeroStarLevelUpReq, req);
    // A refused or slow request must not keep the screen locked for good; the request itself stays
    // pending, and a late answer still plays its flight.
    std::weak_ptr<HeroUpStarPage> weak = std::static_pointer_cast<HeroUpStarPage>(shared_from_this());
    auto& timers = app::TimeInstance::Instance();
    // A timer left from an earlier press would release the lock of this one too soon.
    timers.RemoveCallback(lockTimer_);
    lockTimer_ = timers.AddTimerCallback(kLockTimeout, [weak] {
        auto s = weak.lock();
        if (!s) return;
        // This timer has fired, so its id is forgotten before anything else could try to remove
        // it.
        s->lockTimer_ = -1;
        s->Unlock();
    }, false, GetLifeToken());
}

// Touches the flag alone: a running timer and the pending request stay as they are, and callers
// deal with those themselves.
void HeroUpStarPage::Unlock() { TroopInstance::Instance().UIHeroMainBanBtn = false; }

// The event names no hero, so the record handles tell whether the awaited change has come. Say a
// press for hero 7 kept record A: while the store still holds A, or when the event was for hero 9,
// the page is only redrawn. Once it holds B, the flight starts with B as changed and A as
// replaced.
void HeroUpStarPage::HeroStarUp() {
    auto& store = TroopInstance::Instance();
    TroopInstance::HeroPtr changed;
    // Copied out now, because the pending state is cleared below and the flight still needs the
    // old handle.
    const TroopInstance::HeroPtr replaced = store.StarUpPendingRecord;
    if (store.StarUpPendingHero != 0) {
        auto found = store.DicHeroAll.find(store.StarUpPendingHero);
        if (found != store.DicHeroAll.end() && found->second && found->second != replaced) changed = found->second;
    }
    if (!changed) {
        // Another hero's star, or none of ours: only a redraw.
        OnShow(NoData());
        core::EventManager::Instance().Publish(core::RefreshRedPoint);
        return;
    }
    // Cleared before the flight starts: another star event arriving during it then takes the
    // redraw branch and cannot start a second flight for the same request.
    store.ClearStarUpPending();
    app::TimeInstance::Instance().RemoveCallback(lockTimer_);
    lockTimer_ = -1;
    // An answer after the lock's time-out locks the screen again for its flight.
    store.UIHeroMainBanBtn = true;
    StarUp(changed, replaced);
    core::EventManager::Instance().Publish(core::RefreshRedPoint);
}

// Reached from the first icon of the flight, or straight from StarUp when there is no slot or
// light to fly to. changed must not be null, which StarUp has checked. OnShow comes last so that
// it draws the record settled here.
void HeroUpStarPage::Finish(const TroopInstance::HeroPtr& changed, const TroopInstance::HeroPtr& replaced) {
    Unlock();
    app::GameInstance::Instance().ShowTipByLocal("tips_hero_upgrade_star_success");
    auto& store = TroopInstance::Instance();
    // The store already holds the pushed record; a newer push of that hero during the flight must
    // not be overwritten with it.
    auto held = store.DicHeroAll.find(changed->cfgid());
    // Written only where the store still has the very handle from before the press. A hero that
    // has left the store is not put back.
    if (held != store.DicHeroAll.end() && held->second == replaced) held.value() = changed;
    store.SaveHeroInfoAfter(*changed);
    OnShow(NoData());
}

// Icon a starts 0.065 * a seconds in, so the five start between 0 and 0.26 s. Each is faded out
// 0.7 s after its start (0.55 delay plus 0.15) and then sets off a burst that grows for 0.25 s.
void HeroUpStarPage::StarUp(const TroopInstance::HeroPtr& changed, const TroopInstance::HeroPtr& replaced) {
    if (list_star.empty() || !changed) {
        Unlock();
        return;
    }
    const auto& h = Or(heroInfo);
    // HeroStarUp does not reread heroInfo before calling here, so this is the star level last
    // drawn. Level 2 means index 2, the third slot, which is the one shown as being filled.
    const std::int64_t index = h.starlevel();
    // A star level past the slots has no slot being filled: no flight.
    if (index < 0 || index >= static_cast<std::int64_t>(list_star.size()) || !engine::Alive(list_star[static_cast<std::size_t>(index)])) {
        Finish(changed, replaced);
        return;
    }
    auto slot = list_star[static_cast<std::size_t>(index)]->transform();
    // The slot's light is the template for both the flying icons and the bursts, so without it the
    // upgrade ends at once.
    auto lightNode = UIFind::Node(slot, "Light");
    if (!lightNode) {
        Finish(changed, replaced);
        return;
    }
    auto light = lightNode->gameObject();
    // The flying icons carry the picture of the item named by the hero row's star_cost. If either
    // row is missing, the sprite name stays empty.
    const auto* heroRow = TroopInstance::Instance().GetHeroData(h);
    std::string sprite;
    if (heroRow) {
        const auto items = app::TableRows::TryGet<ExcelToProtobuf::Table_Item>();
        const auto* itemRow = items ? items.Find(heroRow->star_cost()) : nullptr;
        if (itemRow) sprite = itemRow->icon();
    }
    std::weak_ptr<HeroUpStarPage> weak = std::static_pointer_cast<HeroUpStarPage>(shared_from_this());
    for (int a = 0; a < kSlots; ++a) {
        auto icon = engine::GameObject::Instantiate(light, slot, false);
        // ShowStar keeps the light of the slot being filled switched off, and a clone takes that
        // state over.
        icon->SetActive(true);
        icon->SetName(TextForm::Format(a + 1));
        auto it = icon->transform();
        // Zero scale and zero alpha keep a waiting icon out of sight until its own delay has
        // passed.
        it->SetLocalScale(Vector3(0, 0, 0));
        auto img = icon->GetComponent<engine::Image>();
        if (img) {
            img->SetSprite(sprite);
            img->SetColor(engine::Color(1, 1, 1, 0));
            TweenEngine::Fade(img, 1.0f, 0.15f)->SetDelay(0.065f * static_cast<float>(a));
        }
        std::weak_ptr<engine::GameObject> weakIcon = icon;
        std::weak_ptr<engine::GameObject> weakLight = light;
        const bool firstIcon = a == 0;
        // The page, icon and light are held weakly, but changed and replaced strongly, so both
        // records last until the flight ends even if the store drops them. The link to the icon at
        // the end of the call ties the delay to the icon's life.
        TweenEngine::DelayedCall(0.065f * static_cast<float>(a), [weak, weakIcon, weakLight, changed, replaced, a, firstIcon] {
            auto s = weak.lock();
            auto ic = weakIcon.lock();
            if (!s || !ic || !engine::Alive(ic)) return;
            auto t = ic->transform();
            // From here the icon is visible and closes in on the slot's own origin, its distance
            // going from 200 to 0 while it turns 35 degrees: icon 1 goes from 307 to 342.
            t->SetLocalScale(Vector3(0.35f, 0.35f, 0.35f));
            ::ui::BezierInstance::Instance().CircleMove(t, Vector3(), 200.0f, 0.0f, 270 + 72 * a - 35, 270 + 72 * a, 0.85f, 0.0f,
                                                        engine::Ease::OutCubic, nullptr);
            TweenEngine::Scale(t, 0.0f, 0.85f)->SetDelay(0.25f);
            auto img = ic->GetComponent<engine::Image>();
            if (!img) return;
            // The burst, the removal of the icon and, for the first icon, Finish hang on this fade
            // coming to its end.
            TweenEngine::Fade(img, 0.0f, 0.15f)->SetDelay(0.55f)->OnComplete([weak, weakIcon, weakLight, changed, replaced, firstIcon] {
                auto l = weakLight.lock();
                auto ic2 = weakIcon.lock();
                if (!l || !engine::Alive(l) || !ic2 || !engine::Alive(ic2)) return;
                // The burst is placed beside the light and not under the icon, which is shrinking
                // and is destroyed before the burst has faded.
                auto burst = engine::GameObject::Instantiate(l, l->transform()->parent(), false);
                burst->SetActive(true);
                auto bt = burst->transform();
                bt->SetLocalScale(Vector3(1, 1, 1));
                auto bimg = burst->GetComponent<engine::Image>();
                if (bimg) {
                    bimg->SetColor(engine::Color(1, 1, 1, 1));
                    std::weak_ptr<engine::GameObject> weakBurst = burst;
                    // The fade ends 0.5 s after the burst appears and the growth below after 0.25
                    // s, so the burst is still there when the growth's callback runs.
                    TweenEngine::Fade(bimg, 0.0f, 0.45f)->SetDelay(0.05f)->OnComplete([weakBurst] {
                        if (auto b = weakBurst.lock()) engine::EngineObject::Destroy(b);
                    });
                }
                TweenEngine::Scale(bt, 2.0f, 0.25f)->OnComplete([weak, weakIcon, changed, replaced, firstIcon] {
                    // One icon out of five ends the upgrade, so the tip and the redraw come once,
                    // about 0.95 s after StarUp. The later icons are still on their way then and
                    // clear themselves up.
                    if (firstIcon) {
                        if (auto s = weak.lock(); s && engine::Alive(s->gameObject())) s->Finish(changed, replaced);
                    }
                    if (auto i = weakIcon.lock()) engine::EngineObject::Destroy(i);
                });
            });
        })->SetLink(*icon);
    }
}

// Runs again from OnDestroy, so a page that was hidden first comes through twice; the flag and the
// -1 timer id allow for that.
void HeroUpStarPage::OnHide() {
    HeroUiParts::Clear(mUpBtn);
    if (subscribed_) {
        auto self = std::static_pointer_cast<HeroUpStarPage>(shared_from_this());
        auto& bus = core::EventManager::Instance();
        // A newly made Bind of the same method and page stands for the earlier subscription, so
        // the methods here must match those in OnStart and OnShow.
        bus.Unsubscribe(core::HeroStarUp, Action::Bind<&HeroUpStarPage::HeroStarUp>(self));
        bus.Unsubscribe(core::RefreshRedPoint, Action::Bind<&HeroUpStarPage::RefreshRedPoint>(self));
        subscribed_ = false;
    }
    // The lock flag is shared through the store: a timer left running could release a lock taken
    // after this page was hidden.
    app::TimeInstance::Instance().RemoveCallback(lockTimer_);
    lockTimer_ = -1;
    // The lock belongs to this page's request or flight: leaving the page must not keep the screen
    // locked. The request itself stays pending in the store until answered.
    if (TroopInstance::Instance().UIHeroMainBanBtn) Unlock();
}

}  // namespace features::heroes::ui
