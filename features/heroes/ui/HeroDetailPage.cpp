/*
 * Draws the chosen hero from the troop store and lets the player spend experience items on it.
 * OnShow re-reads the record into heroInfo, fills the fixed texts and stars, then runs ShowCost,
 * ShowExpChoose and ShowUpgrade in that order, each calling the next. The choice of items lives in
 * Dic_ExpChoose, and the handlers that change it finish with ShowExpChoose, which recomputes the
 * bars, the level preview and the button state. A level-up request leaves its hero and record in
 * pendingHero and pendingRecord, which HeroLevelUp checks when the store reports a change.
 */
#include "features/heroes/ui/HeroDetailPage.h"

#include <algorithm>
#include <string>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableRows.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextForm.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::heroes::ui {
namespace {

using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using platform::TextForm;
// Yellow marks what the current choice would add; counts of items not chosen stay white.
constexpr engine::Color kHighlight(1.0f, 0.92156863f, 0.015686275f, 1.0f);
constexpr engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

std::string Highlight(const std::string& s) { return app::ColorInstance::Instance().NameAddColor(s, kHighlight); }

// A property the hero lacks reads as 0, and a fraction is cut off, so 12.9 shows as 12.
std::int32_t PropInt(const msg::structs::HeroInfo& h, std::int32_t id) {
    auto found = h.props().find(id);
    return found == h.props().end() ? 0 : platform::Numeric::TruncateToInt32(found->second);
}

// Null also when the item table itself can't be had, so callers test the result before reading a
// row.
const ExcelToProtobuf::Item* ItemRow(std::int32_t id) {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Item>();
    return table ? table.Find(id) : nullptr;
}

std::shared_ptr<engine::Slider> SliderAt(const std::shared_ptr<engine::Transform>& root, const char* path) {
    return UIFind::Get<engine::Slider>(root, path);
}

// The -1 makes the yoyo loop endless, so call this once per image; OnStart does, since a second
// call would set another tween on the same colour.
void Pulse(const std::shared_ptr<engine::Transform>& root, const char* path, const engine::Color& to, float seconds) {
    auto img = UIFind::Get<engine::Image>(root, path);
    if (img) TweenEngine::ColorTo(img, to, seconds)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
}

std::string CapTip(std::int32_t level) {
    // The number is kept in a named string because the formatter gets only a view of it, which
    // must stay valid through the call.
    const std::string need = TextForm::Format(TroopInstance::Instance().HeroLevelUnlockNeed(level));
    return app::CompositeFormat::Format(HeroUiParts::Local("ui_hero_txt_01"), {std::string_view(need)});
}

}  // namespace

float HeroDetailPage::Fill(double exp, double need) {
    // Written as a negated test so that a NaN need also ends here and never reaches the division.
    if (!(need > 0.0)) return exp > 0.0 ? 1.0f : 0.0f;
    const double f = exp / need;
    // Catches negative experience and a NaN ratio. For normal input, 50 of 200 gives 0.25 and 250
    // of 200 gives 1.
    if (!(f > 0.0)) return 0.0f;
    return f >= 1.0 ? 1.0f : static_cast<float>(f);
}

// Widgets are looked up by path once and kept. A lookup may come back null, so later code tests
// each widget before using it. The paths must match the node names in the page's layout.
void HeroDetailPage::OnStart() {
    auto root = transform();
    auto txt = [&](const char* p) { return UIFind::Get<engine::Text>(root, p); };
    mHeroName = txt("mHeroName");
    mAttackText = txt("AttackTextRoot/mAttackText");
    mTalentImg = UIFind::Get<engine::Image>(root, "mTalentImg");
    // Node names count from 1 while the array counts from 0: index 0 is mStar1 and index 5 is
    // mStar6.
    for (int i = 0; i < 6; ++i) {
        list_star[static_cast<std::size_t>(i)] = UIFind::Get<engine::Image>(root, "StarRoot/mStar" + std::to_string(i + 1));
    }
    slider_ = SliderAt(root, "Slider");
    // The two extra bars preview the choice: sliderAdd1_ shows the experience after the chosen
    // items, sliderAdd2_ fills up when they would change the level.
    sliderAdd1_ = SliderAt(root, "Slider/SliderAdd1");
    sliderAdd2_ = SliderAt(root, "Slider/SliderAdd2");
    mSliderTitle = txt("Slider/mSliderTitle");
    mExp = txt("Slider/mExp");
    mPowerTitle = txt("Info/Power/mPowerTitle");
    mPowerNum = txt("Info/Power/mPowerNum");
    mHorsemanshipTitle = txt("Info/Horsemanship/mHorsemanshipTitle");
    mHorsemanshipNum = txt("Info/Horsemanship/mHorsemanshipNum");
    mArcheryTitle = txt("Info/Archery/mArcheryTitle");
    mArcheryNum = txt("Info/Archery/mArcheryNum");
    mWisdomTitle = txt("Info/Wisdom/mWisdomTitle");
    mWisdomNum = txt("Info/Wisdom/mWisdomNum");
    mHeroDetailDetailBtn = UIFind::Get<engine::Button>(root, "Info/mHeroDetailDetailBtn");
    mDetailText = txt("Info/mHeroDetailDetailBtn/mDetailText");
    mConsume = UIFind::Object(UIFind::Node(root, "mConsume"));
    mConsumeTitle = txt("mConsume/mConsumeTitle");
    mRewardItem = UIFind::Object(UIFind::Node(root, "mConsume/RewardRoot/mRewardItem"));
    mRewardItemBtn = UIFind::Get<engine::Button>(mRewardItem);
    mUpBtn = UIFind::Get<engine::Button>(root, "mUpBtn");
    upGroup_ = UIFind::Get<engine::CanvasGroup>(root, "mUpBtn");
    mUpText = txt("mUpBtn/mUpText");
    mLevelLimitText = txt("mLevelLimitText");
    mLevelLimitText1 = txt("mLevelLimitText/mLevelLimitText1");
    mLevelLimitBG = UIFind::Get<engine::Image>(root, "mLevelLimitText/mLevelLimitBG");

    auto set = [](const std::shared_ptr<engine::Text>& t, const char* key) {
        if (t) t->SetText(HeroUiParts::Local(key));
    };
    set(mPowerTitle, "ui_hero_txt_property_01");
    set(mHorsemanshipTitle, "ui_hero_txt_property_02");
    set(mArcheryTitle, "ui_hero_txt_property_03");
    set(mWisdomTitle, "ui_hero_txt_property_04");
    set(mDetailText, "ui_hero_btn_05");
    set(mConsumeTitle, "ui_hero_txt_cost");
    set(mUpText, "ui_hero_btn_01");
    for (const auto& t : {mHeroName, mAttackText, mSliderTitle, mExp, mPowerNum, mHorsemanshipNum, mArcheryNum, mWisdomNum}) {
        set(t, "");
    }
    Pulse(root, "Slider/SliderAdd1/Fill Area/Fill", engine::Color(0.23921569f, 0.8666667f, 0.9843137f, 1.0f), 0.75f);
    Pulse(root, "Slider/SliderAdd2/Fill Area/Fill", engine::Color(1.0f, 1.0f, 0.5f, 1.0f), 0.15f);
    // The handler is bound through shared_from_this, so the page must already be owned by a
    // shared_ptr here. The flag below keeps the first OnShow from subscribing a second time, which
    // would run the handler twice per event.
    core::EventManager::Instance().Subscribe(
        core::HeroLevelUp, core::MyEventAction<>::Bind<&HeroDetailPage::HeroLevelUp>(
                               std::static_pointer_cast<HeroDetailPage>(shared_from_this())));
    subscribed_ = true;
}

// Runs when the page is shown and again from HeroLevelUp, so everything in it must bear being
// repeated on a page that is already visible.
void HeroDetailPage::OnShow(const core::BoxedValue&) {
    if (mRewardItemBtn) mRewardItemBtn->onClick.RemoveAllListeners();
    HeroUiParts::Bind(*this, mUpBtn, &HeroDetailPage::OnButtonClick_mUpBtn);
    HeroUiParts::Bind(*this, mHeroDetailDetailBtn, &HeroDetailPage::OnButtonClick_mHeroDetailDetailBtn);
    // OnHide drops the subscription and OnStart is not what brings it back, so a page shown again
    // subscribes here.
    if (!subscribed_) {
        core::EventManager::Instance().Subscribe(
            core::HeroLevelUp, core::MyEventAction<>::Bind<&HeroDetailPage::HeroLevelUp>(
                                   std::static_pointer_cast<HeroDetailPage>(shared_from_this())));
        subscribed_ = true;
    }
    auto& store = TroopInstance::Instance();
    auto found = store.DicHeroAll.find(store.HeroAllChoose);
    heroInfo = found == store.DicHeroAll.end() ? nullptr : found->second;
    // Without a chosen hero the page draws an empty hero: no stars, zeros.
    static const msg::structs::HeroInfo kNone;
    // The reference stays valid for the whole draw because heroInfo shares ownership of the
    // record, even if the store puts another one in its map.
    const msg::structs::HeroInfo& h = heroInfo ? *heroInfo : kNone;
    if (auto portrait = UIFind::Get<engine::Image>(transform(), "Left/HeroImg")) portrait->SetSprite(heroInfo ? store.GetHeroImage(h) : "");
    if (mHeroName) mHeroName->SetText(heroInfo ? store.GetHeroName(h) : "");
    if (mAttackText) mAttackText->SetText(TextForm::Format(h.power()));
    if (mTalentImg) mTalentImg->SetSprite(heroInfo ? store.GetHeroClassIcon(h) : "");
    for (std::size_t i = 0; i < list_star.size(); ++i) {
        const auto& star = list_star[i];
        if (!star) continue;
        auto t = star->transform();
        // The old tween must stop before the scale is reset, or it would go on writing its own
        // scale over the zero.
        TweenEngine::Instance().Kill(*t);
        t->SetLocalScale(Vector3(0, 0, 0));
        // With a star level of 3, indices 0 to 2 grow in and the rest stay hidden at scale zero;
        // index 2 starts after 0.35 + 2 * 0.075 = 0.5 seconds. The signed comparison makes a
        // negative level show no stars, and a level above 6 shows all six.
        if (static_cast<std::int64_t>(i) < h.starlevel()) {
            star->gameObject()->SetActive(true);
            TweenEngine::Scale(t, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack)->SetDelay(0.35f + 0.075f * static_cast<float>(i));
        }
    }
    auto set = [](const std::shared_ptr<engine::Text>& t, const std::string& s) {
        if (t) t->SetText(s);
    };
    set(mPowerTitle, HeroUiParts::Local("ui_hero_txt_property_01"));
    set(mHorsemanshipTitle, HeroUiParts::Local("ui_hero_txt_property_02"));
    set(mArcheryTitle, HeroUiParts::Local("ui_hero_txt_property_03"));
    set(mWisdomTitle, HeroUiParts::Local("ui_hero_txt_property_04"));
    set(mPowerNum, TextForm::Format(PropInt(h, 2003)));
    set(mHorsemanshipNum, TextForm::Format(PropInt(h, 2004)));
    set(mArcheryNum, TextForm::Format(PropInt(h, 2005)));
    set(mWisdomNum, TextForm::Format(PropInt(h, 2006)));
    ShowCost();
}

std::int32_t HeroDetailPage::HeldCount(std::int32_t itemId) const { return features::ItemInstance::Instance().GetItemCount(itemId); }

// Each redraw starts with nothing chosen, including one set off by a change to another hero.
void HeroDetailPage::ShowCost() {
    // mRewardItem is only the template: it stays hidden, and the copies made from it are switched
    // on one by one.
    HeroUiParts::SetActive(mRewardItem, false);
    Dic_ExpChoose.clear();
    // The cells are built once and reused by later shows. If the table was unavailable or gave no
    // matching row, the map is still empty and the next show tries again.
    if (Dic_ExpItem.empty() && mRewardItem) {
        const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Item>();
        if (table) {
            auto parent = mRewardItem->transform()->parent();
            std::weak_ptr<HeroDetailPage> weak = std::static_pointer_cast<HeroDetailPage>(shared_from_this());
            std::size_t index = 0;
            for (const auto& row : table.Rows()) {
                // The index must advance for skipped rows too, so this stands before the filter;
                // otherwise the keys after the first skipped row would belong to the wrong items.
                const std::int32_t id = table.KeyAt(index++);
                if (row.function() != kExpItemFunction) continue;
                auto cell = engine::GameObject::Instantiate(mRewardItem, parent, false);
                cell->SetActive(true);
                // The cell's name carries the item id: BtnExpAdd and BtnExpSub parse it back, so
                // renaming a cell breaks its buttons.
                cell->SetName(TextForm::Format(id));
                auto ct = cell->transform();
                if (auto icon = UIFind::Get<engine::Image>(ct, "mIcon")) icon->SetSprite(row.icon());
                if (auto bg = UIFind::Get<engine::Image>(ct, "mBG")) bg->SetSprite(features::ItemInstance::GetItemBG(row.color(), 1));
                if (auto num = UIFind::Get<engine::Text>(ct, "mNum")) num->SetText(TextForm::Format(HeldCount(id)));
                if (auto sel = UIFind::Get<engine::Image>(ct, "mSelectImg")) {
                    // The fade runs for good; whether the mark can be seen is decided by its scale
                    // in ShowExpChoose.
                    TweenEngine::Fade(sel, 0.5f, 0.5f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
                }
                // The listener is stored on a button inside the cell, so a strong reference to the
                // cell would form a cycle and keep it alive. The page is captured weakly for the
                // same reason.
                std::weak_ptr<engine::GameObject> weakCell = cell;
                if (auto b = UIFind::Get<engine::Button>(cell)) {
                    b->onClick.RemoveAllListeners();
                    b->onClick.AddListener([weak, weakCell] {
                        if (auto s = weak.lock()) s->BtnExpAdd(weakCell.lock());
                    }, GetLifeToken());
                }
                if (auto sub = UIFind::Get<engine::Button>(ct, "BtnSub")) {
                    sub->onClick.RemoveAllListeners();
                    sub->onClick.AddListener([weak, weakCell] {
                        if (auto s = weak.lock()) s->BtnExpSub(weakCell.lock());
                    }, GetLifeToken());
                }
                Dic_ExpItem.insert({id, cell});
            }
        }
    }
    ShowExpChoose();
}

// Redraws everything that depends on Dic_ExpChoose from scratch, so callers only change the map
// and call this. It never alters the choice itself.
void HeroDetailPage::ShowExpChoose() {
    static const msg::structs::HeroInfo kNone;
    const msg::structs::HeroInfo& h = heroInfo ? *heroInfo : kNone;
    auto& store = TroopInstance::Instance();
    auto& colors = app::ColorInstance::Instance();
    // Summed in 64 bits so that several large stacks can't overflow before the clamp below.
    std::int64_t gain = 0;
    for (const auto& [id, cell] : Dic_ExpItem) {
        auto chosen = Dic_ExpChoose.find(id);
        const std::int32_t c = chosen == Dic_ExpChoose.end() ? 0 : chosen->second;
        if (chosen != Dic_ExpChoose.end()) {
            const auto* row = ItemRow(id);
            const float value = static_cast<float>(c) * (row ? row->func_value1() : 0.0f);
            // The fraction is cut per item kind, not on the total: 3 items worth 2.5 give 7.5 and
            // count as 7. An item without a table row adds 0.
            gain += platform::Numeric::TruncateToInt32(value);
        }
        // Comes after the sum on purpose: a cell that is gone is not drawn, but its chosen items
        // still count.
        if (!engine::Alive(cell)) continue;
        auto ct = cell->transform();
        // Scale zero hides the minus button and the selection mark while none of this item is
        // chosen.
        const Vector3 scale = c != 0 ? Vector3(1, 1, 1) : Vector3(0, 0, 0);
        if (auto sub = UIFind::Node(ct, "BtnSub")) sub->SetLocalScale(scale);
        if (auto sel = UIFind::Node(ct, "mSelectImg")) sel->SetLocalScale(scale);
        if (auto num = UIFind::Get<engine::Text>(ct, "mNum")) {
            // Shows chosen over held, such as 2/15. The formatted temporaries live until the end
            // of this statement, which is long enough for the views passed to the formatter.
            const std::string text = app::CompositeFormat::Format(
                "{0}/{1}", {std::string_view(TextForm::Format(c)), std::string_view(TextForm::Format(HeldCount(id)))});
            num->SetText(colors.NameAddColor(text, c > 0 ? kHighlight : kWhite));
        }
    }
    const std::int32_t gain32 = static_cast<std::int32_t>(std::clamp<std::int64_t>(gain, INT32_MIN, INT32_MAX));
    const float need = static_cast<float>(store.HeroUpgradeNeedExp(h.level()));
    const float fill = Fill(static_cast<double>(h.exp()), need);
    if (slider_) slider_->SetValue(fill);
    if (gain32 != 0) {
        if (mExp) {
            // With 120 experience, a gain of 300 and a need of 1000 this reads 120+300/1000, with
            // only the +300 coloured.
            mExp->SetText(TextForm::Format(h.exp()) + Highlight("+" + TextForm::Format(gain32)) + "/" + TextForm::Format(need));
        }
        if (sliderAdd1_) {
            std::weak_ptr<engine::Slider> s = sliderAdd1_;
            // Quick presses can arrive within the 0.15 seconds of the last tween, so that one is
            // stopped first; two tweens would otherwise drive the same bar.
            TweenEngine::Instance().Kill(*sliderAdd1_);
            // The tween holds the slider weakly and reads 0 once it is gone. The target in the
            // example above is Fill(420, 1000) = 0.42; the sum is made in double, so it can't
            // overflow an integer.
            TweenEngine::To([s] { auto l = s.lock(); return l ? l->value() : 0.0f; },
                            [s](float v) { if (auto l = s.lock()) l->SetValue(v); },
                            Fill(static_cast<double>(h.exp()) + gain32, need), 0.15f)
                ->SetLink(*sliderAdd1_);
        }
        if (mDetailText) mDetailText->SetText("CLEAR");
    } else {
        if (mExp) mExp->SetText(TextForm::Format(h.exp()) + "/" + TextForm::Format(need));
        if (sliderAdd1_) {
            // A tween still running from the last choice would overwrite the value set next.
            TweenEngine::Instance().Kill(*sliderAdd1_);
            sliderAdd1_->SetValue(fill);
        }
        if (mDetailText) mDetailText->SetText("AUTO");
    }
    const std::int32_t levels = heroInfo ? store.GetHeroLevelByAddExp(h, gain32) : 0;
    const std::int64_t room = static_cast<std::int64_t>(store.HeroLevelLimit()) - h.level();
    // The preview stops at the level limit: at level 18 with a limit of 20, items worth 5 levels
    // give room 2 and add 2, so the title reads Lv.18+2 and TargetLevel is 20.
    const std::int32_t add = static_cast<std::int32_t>(std::min<std::int64_t>(levels, room));
    const std::string lv = "Lv." + TextForm::Format(h.level());
    if (add != 0) {
        if (mSliderTitle) mSliderTitle->SetText(lv + Highlight("+" + TextForm::Format(add)));
        if (sliderAdd2_) {
            std::weak_ptr<engine::Slider> s = sliderAdd2_;
            TweenEngine::Instance().Kill(*sliderAdd2_);
            TweenEngine::To([s] { auto l = s.lock(); return l ? l->value() : 0.0f; },
                            [s](float v) { if (auto l = s.lock()) l->SetValue(v); }, 1.0f, 0.15f)
                ->SetLink(*sliderAdd2_);
        }
    } else {
        if (mSliderTitle) mSliderTitle->SetText(lv);
        if (sliderAdd2_) {
            TweenEngine::Instance().Kill(*sliderAdd2_);
            sliderAdd2_->SetValue(0.0f);
        }
    }
    AddLevel = add;
    TargetLevel = h.level() + add;
    ShowUpgrade();
}

// Without a hero the level counts as 0, so the page is capped then only if the limit itself is 0
// or less.
bool HeroDetailPage::Capped() const {
    const std::int32_t level = heroInfo ? heroInfo->level() : 0;
    return level >= TroopInstance::Instance().HeroLevelLimit();
}

// IsShowUpgrade alone decides the cost panel and the auto/clear button; the level limit alone
// decides the notice and whether the level-up button can be pressed. OnHide leaves IsShowUpgrade
// as it is, so an opened panel is open again at the next show.
void HeroDetailPage::ShowUpgrade() {
    HeroUiParts::SetActive(mHeroDetailDetailBtn ? mHeroDetailDetailBtn->gameObject() : nullptr, IsShowUpgrade);
    HeroUiParts::SetActive(mConsume, IsShowUpgrade);
    const std::int32_t level = heroInfo ? heroInfo->level() : 0;
    auto notice = mLevelLimitText ? mLevelLimitText->gameObject() : nullptr;
    if (!Capped()) {
        HeroUiParts::SetActive(notice, false);
        HeroUiParts::SetActive(mUpBtn ? mUpBtn->gameObject() : nullptr, true);
        // Undoes the dimming below, since the same widgets serve a capped hero first and an
        // uncapped one later.
        if (upGroup_) upGroup_->SetAlpha(1.0f);
        if (mUpBtn) mUpBtn->SetInteractable(true);
        return;
    }
    HeroUiParts::SetActive(notice, true);
    const std::string tip = CapTip(level);
    if (mLevelLimitText) mLevelLimitText->SetText(tip);
    if (mLevelLimitText1) mLevelLimitText1->SetText(tip);
    auto& colors = app::ColorInstance::Instance();
    if (mLevelLimitBG) mLevelLimitBG->SetColor(colors.GetColor("red_02"));
    if (mLevelLimitText1) mLevelLimitText1->SetColor(colors.GetColor("white_03"));
    // Level 0, which includes having no hero, hides the notice again but leaves the button
    // disabled.
    if (level == 0) HeroUiParts::SetActive(notice, false);
    HeroUiParts::SetActive(mUpBtn ? mUpBtn->gameObject() : nullptr, true);
    if (upGroup_) upGroup_->SetAlpha(0.5f);
    if (mUpBtn) mUpBtn->SetInteractable(false);
}

void HeroDetailPage::BtnExpAdd(const std::shared_ptr<engine::GameObject>& cell) {
    if (!engine::Alive(cell)) return;
    // The visible notice stands for the level limit here, so this relies on ShowUpgrade having run
    // for the current hero.
    if (mLevelLimitText && mLevelLimitText->gameObject()->activeSelf()) return;
    std::int64_t parsed = 0;
    // A name that isn't a number, or doesn't fit 32 bits, is ignored; the range test must come
    // before the narrowing cast.
    if (!platform::TextParser::TryParseInt64(cell->GetName(), parsed) || !platform::Numeric::InRange<std::int32_t>(parsed)) return;
    const auto id = static_cast<std::int32_t>(parsed);
    auto found = Dic_ExpChoose.find(id);
    const std::int32_t c = found == Dic_ExpChoose.end() ? 0 : found->second;
    // No more can be chosen than are held: with 3 held, the fourth press does nothing, and with
    // none held the first one doesn't either.
    if (c >= HeldCount(id)) return;
    Dic_ExpChoose[id] = c + 1;
    ShowExpChoose();
}

void HeroDetailPage::BtnExpSub(const std::shared_ptr<engine::GameObject>& cell) {
    if (!engine::Alive(cell)) return;
    std::int64_t parsed = 0;
    if (!platform::TextParser::TryParseInt64(cell->GetName(), parsed) || !platform::Numeric::InRange<std::int32_t>(parsed)) return;
    const auto id = static_cast<std::int32_t>(parsed);
    auto found = Dic_ExpChoose.find(id);
    if (found == Dic_ExpChoose.end()) return;
    // The last piece removes the entry instead of storing 0, because both page buttons take an
    // empty map to mean that nothing is chosen.
    if (found->second <= 1) {
        Dic_ExpChoose.erase(found);
    } else {
        // Iterators of tsl::ordered_map give only const access through the arrow, so the change
        // goes through value().
        found.value() = found->second - 1;
    }
    ShowExpChoose();
}

// One button with two actions: with items chosen it empties the choice, otherwise it picks items
// automatically unless the hero is capped.
void HeroDetailPage::OnButtonClick_mHeroDetailDetailBtn() {
    if (!Dic_ExpChoose.empty()) {
        Dic_ExpChoose.clear();
        ShowExpChoose();
        return;
    }
    const std::int32_t level = heroInfo ? heroInfo->level() : 0;
    if (Capped()) {
        app::GameInstance::Instance().ShowTipNoLocal(CapTip(level));
        return;
    }
    // Experience already held is taken off the request: if the store names 5000 for this level and
    // the hero has 1200, items for 3800 are asked for.
    const float need = static_cast<float>(TroopInstance::Instance().HeroUpgradeMaxNeedExp(level)) -
                       static_cast<float>(heroInfo ? heroInfo->exp() : 0);
    Dic_ExpChoose = features::ItemInstance::Instance().GetExpItemForHeroUpgrade(need);
    ShowExpChoose();
}

void HeroDetailPage::OnButtonClick_mUpBtn() {
    // Asked again rather than left to the disabled button, which only reflects the limit at the
    // last draw.
    if (Capped()) return;
    if (!IsShowUpgrade) {
        IsShowUpgrade = true;
        ShowUpgrade();
        return;
    }
    if (Dic_ExpChoose.empty()) {
        app::GameInstance::Instance().ShowTipByLocal("tips_hero_upgrade_level_no_item");
        return;
    }
    auto& store = TroopInstance::Instance();
    auto req = std::make_shared<msg::troop::HeroLevelUpReq>();
    req->set_heroid(store.HeroAllChoose);
    for (const auto& [id, count] : Dic_ExpChoose) {
        // Choices made by hand start at 1, so this matters for a map filled by the automatic pick.
        if (count < 1) continue;
        auto* item = req->add_costitems();
        item->set_itemcfgid(id);
        item->set_count(count);
    }
    // The snapshot and the pending fields are set before sending, so they describe the hero as it
    // was before any answer could change the store.
    store.SaveHeroInfoBefore();
    pendingHero = store.HeroAllChoose;
    auto found = store.DicHeroAll.find(pendingHero);
    // Holding the old record keeps its address from being reused, so HeroLevelUp can tell a
    // replaced record by comparing pointers. If there was no record, the first one to appear
    // counts as new.
    pendingRecord = found == store.DicHeroAll.end() ? nullptr : found->second;
    app::MessageSender::Send(msg::MsgCode::Msg_Troop_HeroLevelUpReq, req);
    // Emptied at once, so another press before the store changes shows the no-item tip instead of
    // sending the same items twice.
    Dic_ExpChoose.clear();
    ShowExpChoose();
}

void HeroDetailPage::HeroLevelUp() {
    auto& store = TroopInstance::Instance();
    // The store publishes for a change of any hero: only the hero of the request in flight takes
    // the after-snapshot, once; any change redraws.
    if (pendingHero != 0) {
        auto found = store.DicHeroAll.find(pendingHero);
        if (found != store.DicHeroAll.end() && found->second && found->second != pendingRecord) {
            const auto record = found->second;
            // Cleared before the store is called, so an event raised during that call can't take
            // the snapshot again. The local copy of the record keeps it alive meanwhile.
            pendingHero = 0;
            pendingRecord.reset();
            store.SaveHeroInfoAfter(*record);
        }
    }
    // Redrawing through OnShow fetches the record anew; heroInfo would otherwise still point to
    // the one that was replaced.
    OnShow(NoData());
}

// Also the body of OnDestroy, so it can run twice in a row; the flag makes the second run skip the
// unsubscribing, which needs the page to be still owned by a shared_ptr.
void HeroDetailPage::OnHide() {
    if (mRewardItemBtn) mRewardItemBtn->onClick.RemoveAllListeners();
    HeroUiParts::Clear(mUpBtn);
    HeroUiParts::Clear(mHeroDetailDetailBtn);
    if (subscribed_) {
        core::EventManager::Instance().Unsubscribe(
            core::HeroLevelUp, core::MyEventAction<>::Bind<&HeroDetailPage::HeroLevelUp>(
                                   std::static_pointer_cast<HeroDetailPage>(shared_from_this())));
        subscribed_ = false;
    }
    TroopInstance::Instance().showTaskId = 0;
}

}  // namespace features::heroes::ui
