/*
 * Answers which held hero wears a piece and draws a single equipment slot from a piece's record.
 * The wearer queries read the hero store on each call and cache nothing, so they follow its
 * current state. ShowItem finds the slot's parts by path, picks the filled or the empty look by
 * whether cfgId is 0, then adds the pop-in and the wearer's badge. FadeTo kills a group's running
 * tweens before it sets a new target, so a slot can be redrawn while it is still animating.
 */
#include "features/equipment/HeroEquipInstance.h"

#include <string>

#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIComponent.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Color.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/Easing.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Numeric.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::equipment {

HeroEquipInstance& HeroEquipInstance::Instance() {
    return platform::DroppedOnReset<HeroEquipInstance>::Instance("features.HeroEquipInstance");
}

HeroEquipInstance::HeroPtr HeroEquipInstance::GetEquipHero(const msg::structs::ItemInfo& item) const {
    return GetEquipHeroByUid(item.uid());
}

// WearerOf gives a raw pointer, but callers get shared ownership, so the method looks for the map
// entry that owns that very record.
HeroEquipInstance::HeroPtr HeroEquipInstance::GetEquipHeroByUid(std::int64_t uid) const {
    const auto& troop = heroes::TroopInstance::Instance();
    const msg::structs::HeroInfo* wearer = troop.WearerOf(uid);
    if (wearer != nullptr) {
        auto held = troop.DicHeroAll.find(wearer->cfgid());
        // The lookup by cfgId is the quick path. Comparing the pointers makes sure the entry is
        // the wearer itself and not another record stored under that key; if it is not, the loop
        // below searches the whole map by identity.
        if (held != troop.DicHeroAll.end() && held->second.get() == wearer) return held->second;
        for (const auto& [cfgId, hero] : troop.DicHeroAll) {
            if (hero.get() == wearer) return hero;  // held under another key
        }
    }
    // A fresh record each time: callers may keep it, and it must never read as a real hero.
    return std::make_shared<const msg::structs::HeroInfo>();
}

// Null map entries are skipped, and a uid worn twice appears once in the set.
std::unordered_set<std::int64_t> HeroEquipInstance::WornUids() const {
    std::unordered_set<std::int64_t> worn;
    for (const auto& [cfgId, hero] : heroes::TroopInstance::Instance().DicHeroAll) {
        if (!hero) continue;
        for (const msg::structs::ItemInfo& piece : hero->equips()) worn.insert(piece.uid());
    }
    return worn;
}

const msg::structs::ItemInfo* HeroEquipInstance::GetHeroEquipByPosition(const msg::structs::HeroInfo& hero,
                                                                        std::int32_t position) {
    return heroes::TroopInstance::EquipAt(hero, position);
}

}  // namespace features::equipment

namespace features::equipment {
namespace {

using ui::UIFind;

constexpr float kStepDelay = 0.085f;
constexpr float kRefreshFade = 0.25f;
constexpr float kFadeIn = 0.5f;
constexpr float kPop = 0.35f;
constexpr float kIconScale = 0.65f;
constexpr float kBadgeScale = 0.25f;

std::shared_ptr<engine::GameObject> Part(const std::shared_ptr<engine::GameObject>& slot, const char* path) {
    return UIFind::Object(UIFind::Node(slot->transform(), path));
}

template <class T>
std::shared_ptr<T> PartOf(const std::shared_ptr<engine::GameObject>& slot, const char* path) {
    return UIFind::Get<T>(slot->transform(), path);
}

// Parts are shown and hidden by uniform scale, 0 being hidden; a null object is ignored.
void Scale(const std::shared_ptr<engine::GameObject>& go, float s) {
    if (go) go->transform()->SetLocalScale(engine::Vector3(s, s, s));
}

// Stops the group's running fades and fades it to `alpha` over `seconds` (0: at once).
void FadeTo(const std::shared_ptr<engine::CanvasGroup>& group, float alpha, float seconds) {
    if (!group) return;
    // A tween left running would go on writing alpha and override the value set here.
    engine::TweenEngine::Instance().Kill(*group);
    if (seconds <= 0.0f) {
        group->SetAlpha(alpha);
    } else {
        engine::TweenEngine::Fade(group, alpha, seconds);
    }
}

// Sets the group transparent at once, so nothing shows during the delay. It kills no tween itself:
// ShowItem calls FadeTo on the same group first, which does.
void FadeInLater(const std::shared_ptr<engine::CanvasGroup>& group, float delay) {
    if (!group) return;
    group->SetAlpha(0.0f);
    engine::TweenEngine::Fade(group, 1.0f, kFadeIn)->SetDelay(delay);
}

void ShowStars(const std::shared_ptr<engine::GameObject>& slot, std::int32_t n) {
    auto row = Part(slot, "mNormal/mItemStar");
    if (!row) return;
    if (auto stars = row->GetComponent<app::UIComponent>()) stars->OnShow(core::BoxedValue::From<std::int32_t>(n));
}

}  // namespace

// An unlisted position returns before the lookup, so key is never null when it reaches
// GetLocalString.
std::string HeroEquipInstance::EmptyCaption(std::int32_t position) {
    const char* key = nullptr;
    switch (position) {
        case 21: key = "ui_hero_equip_slot_21"; break;
        case 22: key = "ui_hero_equip_slot_22"; break;
        case 23: key = "ui_hero_equip_slot_23"; break;
        case 24: key = "ui_hero_equip_slot_24"; break;
        case 25: key = "ui_hero_equip_slot_25"; break;
        case 26: key = "ui_hero_equip_slot_26"; break;
        default: return std::string();
    }
    return app::TableManager::Instance().GetLocalString(key);
}

void HeroEquipInstance::ShowItem(const msg::structs::ItemInfo& item, const std::shared_ptr<engine::GameObject>& slot,
                                 bool refresh) const {
    if (!engine::Alive(slot)) return;
    const auto& equip = item.equipinfo();
    // Staggers the slots: position 21 waits 1 × 0.085 = 0.085 s and position 26 waits 6 × 0.085 =
    // 0.51 s.
    const float d = platform::Numeric::ToSingle(static_cast<double>(equip.position() - 20) * kStepDelay);
    // With 0 seconds FadeTo sets the alpha directly, which gives the pop-in a fixed starting
    // state.
    const float f = refresh ? kRefreshFade : 0.0f;
    auto normal = Part(slot, "mNormal");
    auto add = Part(slot, "mAdd");
    auto normalGroup = normal ? normal->GetComponent<engine::CanvasGroup>() : nullptr;
    auto addGroup = add ? add->GetComponent<engine::CanvasGroup>() : nullptr;
    auto icon = PartOf<engine::Image>(slot, "mNormal/mIcon");
    auto frame = PartOf<engine::Image>(slot, "mNormal/mBG");
    auto level = PartOf<engine::Text>(slot, "mNormal/mText");
    auto& items = ItemInstance::Instance();

    if (item.cfgid() != 0) {
        const auto* row = app::ItemRows::Find(item.cfgid());
        if (row == nullptr) engine::Debug::LogWarning("equipment slot: item " + std::to_string(item.cfgid()) + " has no row; drawn without icon");
        ShowStars(slot, equip.quality());
        if (icon) {
            // A piece without a row gets an empty sprite name, so a reused slot does not keep the
            // previous piece's icon name.
            icon->SetSprite(row ? row->icon() : std::string());
            icon->SetNativeSize();
            icon->transform()->SetLocalScale(engine::Vector3(kIconScale, kIconScale, kIconScale));
            // The empty look sets the icon's alpha to 0, so a slot being filled again needs its
            // full colour back.
            icon->SetColor(engine::Color(1, 1, 1, 1));
        }
        if (level) level->SetText("Lv." + std::to_string(equip.level()));
        if (frame) frame->SetSprite(ItemInstance::GetItemBG(equip.quality(), 2));
        items.AddSweepLight(icon, equip.quality(), false, false);
        items.AddSweepLight(frame, equip.quality(), true, false);
        Scale(normal, 1.0f);
        FadeTo(normalGroup, 1.0f, f);
        if (add) {
            Scale(add, 1.0f);
            FadeTo(addGroup, 0.0f, f);
        }
        // Must follow the FadeTo above: that call kills old fades and sets alpha 1, then this one
        // drops it to 0 and fades it in after the slot's delay. In the other order FadeTo would
        // kill the delayed fade.
        if (!refresh) FadeInLater(normalGroup, d);
    } else {
        ShowStars(slot, 0);
        if (icon) icon->SetColor(engine::Color(1, 1, 1, 0));
        if (level) level->SetText(app::TableManager::Instance().GetLocalString("ui_hero_equip_txt_none"));
        if (frame) frame->SetSprite(ItemInstance::GetItemBG(1, 2));
        // The normal look is faded out only when there is an "mAdd" part to replace it; without
        // one, the slot keeps its frame and the "none" text.
        if (add) {
            FadeTo(normalGroup, 0.0f, f);
            Scale(add, 1.0f);
            FadeTo(addGroup, 1.0f, f);
            if (!refresh) FadeInLater(addGroup, d);
            if (auto caption = PartOf<engine::Text>(slot, "mAdd/mText")) caption->SetText(EmptyCaption(equip.position()));
        }
    }
    if (!refresh) {
        auto t = slot->transform();
        // Kills a pop still running on this transform before the scale returns to 0, so two scale
        // tweens do not compete.
        engine::TweenEngine::Instance().Kill(*t);
        t->SetLocalScale(engine::Vector3(0, 0, 0));
        engine::TweenEngine::Scale(t, 1.0f, kPop)->SetDelay(d)->SetEase(engine::Ease::OutBack);
    }
    // Runs for both looks, because a reused slot may still show the badge of an earlier wearer.
    // GetEquipHero never returns null, so cfgId 0 is the test for "nobody wears it".
    if (auto badge = Part(slot, "mNormal/mHeroItem")) {
        const auto wearer = GetEquipHero(item);
        if (wearer->cfgid() != 0) {
            Scale(badge, kBadgeScale);
            if (auto avatar = UIFind::Get<engine::Image>(badge->transform(), "Mask/mImg")) {
                avatar->SetSprite(heroes::TroopInstance::Instance().GetHeroIcon(*wearer));
            }
        } else {
            Scale(badge, 0.0f);
        }
    }
}

}  // namespace features::equipment
