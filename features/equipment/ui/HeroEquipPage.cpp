/*
 * Draws the chosen hero's six equipment slots and stat sums, and carries out the one-tap upgrade
 * of all positions. OnStart finds the widgets and subscribes to the two equipment events; every
 * later change comes back through OnShow, which rereads the hero and hands each slot to ShowEquip.
 * DicEquip remembers the uid last drawn in each slot, so a refresh touches only slots whose piece
 * changed. The upgrade works through a queue of positions with one request in flight, and each
 * HeroWearEquip event moves it on. The tapped position is shared through HeroEquipInstance, where
 * the change dialog's list reads it.
 */
#include "features/equipment/ui/HeroEquipPage.h"

#include <algorithm>
#include <vector>

#include "app/state/MessageSender.h"
#include "app/state/RedPointInstance.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Property.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/BezierInstance.h"
#include "ui/UIFind.h"

namespace features::equipment {
namespace {

using engine::TweenEngine;
using Action = core::MyEventAction<>;

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(std::string(key)); }

// A label the layout does not have is skipped, so callers can pass lookup results unchecked.
void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

// Looked up afresh on each call, so a refresh sees the entry the hero store holds now; null when
// the chosen id is not in it.
std::shared_ptr<const msg::structs::HeroInfo> ChosenHero() {
    auto& troop = heroes::TroopInstance::Instance();
    auto found = troop.DicHeroAll.find(troop.HeroAllChoose);
    return found == troop.DicHeroAll.end() ? nullptr : found->second;
}

}  // namespace

// Adds up the worn pieces' properties in the order power, horsemanship, archery, wisdom. Sum types
// 1 to 4 go to one entry and type 5 to all four; other types and ids without a table row are
// ignored. A type 2 value of 30 and a type 5 value of 10 give 10, 40, 10, 10.
std::array<float, 4> HeroEquipPage::StatSums(const msg::structs::HeroInfo& hero) {
    std::array<float, 4> sums{};
    for (const auto& item : hero.equips()) {
        for (const auto& [id, value] : item.equipinfo().props()) {
            const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Property>(id);
            if (row == nullptr) continue;
            const std::int32_t type = row->sum_type();
            if (type >= 1 && type <= 4) sums[static_cast<std::size_t>(type - 1)] += value;
            if (type == 5) {
                for (auto& s : sums) s += value;
            }
        }
    }
    return sums;
}

void HeroEquipPage::OnStart() {
    auto root = transform();
    auto text = [&](const char* path) { return ui::UIFind::Get<engine::Text>(root, path); };
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        mEquipImg[i] = ui::UIFind::Get<engine::Button>(root, "Left/mEquipImg" + n);
        mEquipChoose[i] = ui::UIFind::Get<engine::Image>(root, "Left/mEquipImg" + n + "/mEquipChoose" + n);
    }
    mUpBtn = ui::UIFind::Get<engine::Button>(root, "mUpBtn");
    mHeroDetailDetailBtn = ui::UIFind::Get<engine::Button>(root, "mInfo/mHeroDetailDetailBtn");
    mHeroEquipDetailBtn = ui::UIFind::Get<engine::Button>(root, "Info/mHeroEquipDetailBtn");
    mPowerNum = text("mInfo/Power/mPowerNum");
    mHorsemanshipNum = text("mInfo/Horsemanship/mHorsemanshipNum");
    mArcheryNum = text("mInfo/Archery/mArcheryNum");
    mWisdomNum = text("mInfo/Wisdom/mWisdomNum");
    mAttackText = text("AttackTextRoot/mAttackText");
    mHeroName = text("mHeroName");
    const std::pair<const char*, const char*> texts[] = {
        {"Info/mHeroEquipDetailBtn/mDetailText", "ui_hero_btn_05"},
        {"mUpBtn/mUpText", "ui_hero_btn_02"},
        {"mInfo/mHeroDetailDetailBtn/mDetailText1", "ui_hero_btn_05"},
        {"mInfo/Power/mPowerTitle", "ui_hero_txt_property_01"},
        {"mInfo/Horsemanship/mHorsemanshipTitle", "ui_hero_txt_property_02"},
        {"mInfo/Archery/mArcheryTitle", "ui_hero_txt_property_03"},
        {"mInfo/Wisdom/mWisdomTitle", "ui_hero_txt_property_04"},
    };
    for (const auto& [path, key] : texts) SetText(text(path), Local(key));
    for (const char* path : {"mInfo/Power/mPowerNum", "mInfo/Horsemanship/mHorsemanshipNum", "mInfo/Archery/mArcheryNum",
                             "mInfo/Wisdom/mWisdomNum", "AttackTextRoot/mAttackText", "mHeroName", "Info/Vitality/mVitalityTitle",
                             "Info/Vitality/mVitalityNum", "Info/Attack/mAttackTitle", "Info/Attack/mAttackNum",
                             "Info/Defensive/mDefensiveTitle", "Info/Defensive/mDefensiveNum", "SetEffect/mSetEffectTitle",
                             "SetEffect/mSetEffectTitle2", "SetEffect/mDescText1", "SetEffect/mDescText2"}) {
        SetText(text(path), Local(""));
    }
    // Armed here so the entrance animation plays on the first show that has a hero to draw.
    first = true;
    auto self = std::static_pointer_cast<HeroEquipPage>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::HeroEquipChange, Action::Bind<&HeroEquipPage::HeroEquipChange>(self));
    bus.Subscribe(core::HeroWearEquip, Action::Bind<&HeroEquipPage::HeroWearEquipAck>(self));
    // Lets OnHide drop the two subscriptions exactly once, however often it is called.
    subscribed_ = true;
}

void HeroEquipPage::OnShow(const core::BoxedValue&) {
    auto& choice = HeroEquipInstance::Instance();
    // Position 0 stands for no choice yet and falls back to 24; an earlier choice is kept, so a
    // refresh does not move the mark.
    EquipClick(choice.ChooseEquipPosition == 0 ? 24 : choice.ChooseEquipPosition);
    std::weak_ptr<HeroEquipPage> weak = std::static_pointer_cast<HeroEquipPage>(shared_from_this());
    auto bind = [this](const std::shared_ptr<engine::Button>& button, std::function<void()> handler) {
        if (!button) return;
        // OnShow runs again on every equipment event, so the old handler goes first; otherwise one
        // tap would run the action several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(handler), GetLifeToken());
    };
    for (std::int32_t i = 0; i < 6; ++i) {
        bind(mEquipImg[static_cast<std::size_t>(i)], [weak, i] {
            if (auto s = weak.lock()) s->OnSlot(i);
        });
    }
    bind(mUpBtn, [weak] {
        if (auto s = weak.lock()) s->OnButtonClick_mUpBtn();
    });
    bind(mHeroDetailDetailBtn, [] {});
    bind(mHeroEquipDetailBtn, [] {});

    auto& troop = heroes::TroopInstance::Instance();
    // Another hero's pieces are not changes to this one. Clearing the record makes ShowEquip treat
    // all six slots as new and draw them without a flash. This must come before heroInfo is
    // replaced, since the old hero is what is compared.
    if (heroInfo && heroInfo->cfgid() != troop.HeroAllChoose) DicEquip.clear();
    heroInfo = ChosenHero();
    if (!heroInfo) return;  // the chosen hero is not held: nothing to draw (the hero store logs)
    SetText(mHeroName, "");
    SetText(mAttackText, std::to_string(heroInfo->power()));
    const auto sums = StatSums(*heroInfo);
    auto root = transform();
    const std::pair<const char*, const char*> titles[] = {
        {"mInfo/Power/mPowerTitle", "ui_hero_txt_property_01"},
        {"mInfo/Horsemanship/mHorsemanshipTitle", "ui_hero_txt_property_02"},
        {"mInfo/Archery/mArcheryTitle", "ui_hero_txt_property_03"},
        {"mInfo/Wisdom/mWisdomTitle", "ui_hero_txt_property_04"},
    };
    for (const auto& [path, key] : titles) SetText(ui::UIFind::Get<engine::Text>(root, path), Local(key));
    SetText(mPowerNum, platform::TextForm::Format(sums[0]));
    SetText(mHorsemanshipNum, platform::TextForm::Format(sums[1]));
    SetText(mArcheryNum, platform::TextForm::Format(sums[2]));
    SetText(mWisdomNum, platform::TextForm::Format(sums[3]));
    SetText(ui::UIFind::Get<engine::Text>(root, "mInfo/mHeroDetailDetailBtn/mDetailText1"), Local("ui_hero_btn_06"));

    std::array<msg::structs::ItemInfo, 6> byPosition;  // positions 21..26
    // Each entry starts as an empty piece that carries only its position, so a slot with nothing
    // worn has uid 0 and cfgid 0 and ShowEquip draws it empty. A worn piece then replaces its
    // entry: position 23 goes to index 2. Positions outside 21 to 26 are dropped, which keeps the
    // index in range.
    for (std::int32_t p = 0; p < 6; ++p) byPosition[static_cast<std::size_t>(p)].mutable_equipinfo()->set_position(21 + p);
    for (const auto& item : heroInfo->equips()) {
        const std::int32_t p = item.equipinfo().position();
        if (p >= 21 && p <= 26) byPosition[static_cast<std::size_t>(p - 21)] = item;
    }
    for (std::int32_t i = 0; i < 6; ++i) {
        // Slot index and position are different numberings: the widgets and DicEquip go by index,
        // while the pieces and the red dot go by position.
        const std::int32_t position = kSlotPositions[static_cast<std::size_t>(i)];
        const auto& button = mEquipImg[static_cast<std::size_t>(i)];
        ShowEquip(button ? button->gameObject() : nullptr, i, position, byPosition[static_cast<std::size_t>(position - 21)]);
    }
    if (first) {
        for (const char* path : {"Left/BG1", "Left/BG2"}) {
            auto bg = ui::UIFind::Node(root, path);
            if (!bg) continue;
            auto& tweens = TweenEngine::Instance();
            // Tweens still running on the background would fight the start pose set next, so they
            // are stopped first.
            tweens.Kill(*bg);
            bg->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
            TweenEngine::Scale(bg, 1.0f, 1.0f)->SetDelay(0.35f)->SetEase(engine::Ease::OutBack);
            bg->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, -180.0f));
            auto turn = TweenEngine::LocalRotate(bg, engine::Vector3(0.0f, 0.0f, 0.0f), 1.0f)->SetDelay(0.35f)->SetEase(engine::Ease::OutCubic);
            if (std::string_view(path) == "Left/BG2") {
                std::weak_ptr<engine::Transform> weakBg = bg;
                turn->OnComplete([weakBg] {
                    // Once the opening turn has ended at 0, this background keeps turning, ten
                    // seconds a round. The restart does not show, because -360 and 0 are the same
                    // angle and the speed is linear.
                    auto b = weakBg.lock();
                    if (!b) return;
                    TweenEngine::LocalRotate(b, engine::Vector3(0.0f, 0.0f, -360.0f), 10.0f, engine::Tweener::RotateMode::FastBeyond360)
                        ->SetEase(engine::Ease::Linear)
                        ->SetLoops(-1, engine::Tween::LoopType::Restart);
                });
            }
        }
    }
    // Cleared only after the slots are drawn, since ShowEquip reads it too. The early return for a
    // hero that is not held skips this, so the entrance is still to come.
    first = false;
}

void HeroEquipPage::ShowEquip(const std::shared_ptr<engine::GameObject>& slot, std::int32_t index, std::int32_t position,
                              const msg::structs::ItemInfo& item) {
    if (!slot) return;
    // Set only when the slot already had a record with another uid. A slot seen for the first time
    // is drawn without the flash and the icon's landing effect.
    bool changed = false;
    auto known = DicEquip.find(index);
    if (known != DicEquip.end()) {
        if (known->second == item.uid()) return;  // unchanged: not even the red dot is looked at again
        DicEquip[index] = item.uid();
        changed = true;
        ++flashes;
        if (const auto& tpl = mEquipChoose[0]) {
            auto flash = engine::GameObject::Instantiate(tpl->gameObject(), transform(), true);
            flash->SetName("EquipFlash");
            flash->SetActive(true);
            // The copy is made under the page rather than under the slot, so it is moved to the
            // slot's world position.
            flash->transform()->SetPosition(slot->transform()->position());
            flash->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
            TweenEngine::Scale(flash->transform(), 4.0f, 0.4f)->SetDelay(0.4f);
            auto image = flash->GetComponent<engine::Image>();
            if (image) {
                const bool real = item.cfgid() != 0 && item.has_equipinfo();
                // The selection mark being copied may have been faded out by EquipClick, so the
                // alpha is set outright. A slot that was just emptied has cfgid 0 and gets alpha
                // 0, which leaves its flash invisible.
                image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, real ? 1.0f : 0.0f));
                std::weak_ptr<engine::GameObject> weakFlash = flash;
                // The fade starts at 0.6 s, lasts 0.15 s and ends by destroying the copy, so
                // repeated changes do not pile up flashes.
                TweenEngine::Fade(image, 0.0f, 0.15f)->SetDelay(0.6f)->OnComplete([weakFlash] {
                    if (auto f = weakFlash.lock()) engine::EngineObject::Destroy(f);
                });
            }
        }
    } else {
        DicEquip.insert_or_assign(index, item.uid());
    }
    // Slots 0 to 4 circle around slot 5, which stays in place as the centre. The five starts are
    // 72 apart and so share 360 evenly, and each slot sweeps 180: index 2 goes from 234 to 414.
    if (first && index != 5 && mEquipImg[5]) {
        ui::BezierInstance::Instance().CircleMove(slot->transform(), mEquipImg[5]->transform()->localPosition(), 0.0f, 315.0f,
                                                  72 * index + 90, 72 * index + 270, 1.0f, 0.35f, engine::Ease::OutCubic, nullptr);
    }
    if (first) {
        slot->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        TweenEngine::Scale(slot->transform(), 1.0f, 1.0f)->SetDelay(0.35f)->SetEase(engine::Ease::OutBack);
    }
    auto icon = ui::UIFind::Get<engine::Image>(slot->transform(), "Icon");
    auto frame = ui::UIFind::Get<engine::Image>(slot->transform(), "BG0");
    if (icon) {
        // Stops a landing effect still running from the last change, then restores full size,
        // which also undoes the zero scale an empty slot was given.
        TweenEngine::Instance().Kill(*icon->transform());
        icon->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    }
    if (item.cfgid() != 0) {
        const auto* row = app::ItemRows::Find(item.cfgid());
        auto& items = ItemInstance::Instance();
        const std::int32_t quality = item.equipinfo().quality();
        if (icon) {
            icon->SetSprite(row ? row->icon() : std::string());
            if (auto rect = icon->gameObject()->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(engine::Vector2(200.0f, 200.0f));
        }
        if (frame) {
            frame->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
            frame->SetSprite(ItemInstance::GetItemBG(quality, 5));
        }
        items.AddSweepLight(icon, quality, false, false);
        items.AddSweepLight(frame, quality, true, false);
        if (changed && icon) {
            // A replaced piece lands: the icon starts at double size and shrinks to normal in 0.35
            // s. This has to come after the reset to full size above.
            icon->transform()->SetLocalScale(engine::Vector3(2.0f, 2.0f, 2.0f));
            TweenEngine::Scale(icon->transform(), 1.0f, 0.35f)->SetDelay(0.05f)->SetEase(engine::Ease::InCubic);
        }
    } else {
        // An empty slot hides its picture by scale and its frame by alpha, leaving both objects
        // active; the filled branch reverses both.
        if (icon) icon->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        if (frame) frame->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
    // Asked by position, not slot index. Without a hero the dot is off.
    const bool better = heroInfo && heroes::TroopInstance::Instance().IsHeroEquipBetter(*heroInfo, position);
    app::RedPointInstance::Instance().AddRedPoint(slot, better, 0);
}

// Stores the choice for the change dialog and fades all six marks, the matching one to full and
// the others out, so the previous mark needs no separate record.
void HeroEquipPage::EquipClick(std::int32_t position) {
    HeroEquipInstance::Instance().ChooseEquipPosition = position;
    for (std::size_t i = 0; i < 6; ++i) {
        if (!mEquipChoose[i]) continue;
        TweenEngine::Fade(mEquipChoose[i], kSlotPositions[i] == position ? 1.0f : 0.0f, 0.25f);
    }
}

void HeroEquipPage::OnSlot(std::int32_t index) {
    if (index < 0 || index >= 6) return;
    // The position is stored before the dialog is opened because its list filters the bag by
    // ChooseEquipPosition.
    EquipClick(kSlotPositions[static_cast<std::size_t>(index)]);
    OpenEquipList();
}

void HeroEquipPage::OpenEquipList() {
    app::UIManager::Instance().ShowUIAsync("UICompanionChangeEquip", [](const std::shared_ptr<engine::GameObject>& go) {
        // The dialog arrives later through this callback, so the object is checked for being alive
        // before its component is used.
        if (auto s = engine::Alive(go) ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(NoData());
    });
}

// A full show is cheap enough to repeat on each event because ShowEquip returns early for slots
// whose uid is the same.
void HeroEquipPage::HeroEquipChange() { OnShow(NoData()); }

void HeroEquipPage::HeroWearEquipAck() {
    // The refresh comes first: it renews heroInfo, and SendEquip compares the next position with
    // what that hero wears. After a single change from the dialog the queue is empty, so SendEquip
    // sends nothing.
    HeroEquipChange();
    SendEquip();
    core::EventManager::Instance().Publish(core::RefreshRedPoint_Equip);
}

void HeroEquipPage::OnButtonClick_mUpBtn() {
    allEquip = true;
    // Called before the first request goes out, while the hero still wears the old pieces;
    // SaveHeroInfoAfter closes the pair when the queue runs dry.
    heroes::TroopInstance::Instance().SaveHeroInfoBefore();
    List_AllEquip.assign({21, 22, 23, 24, 25, 26});
    SendEquip();
}

// Takes positions off the queue until one has a better piece, sends that one request and returns;
// the acknowledgement calls it again. If 21 has nothing better and 22 does, both are removed, the
// request is for 22, and 23 to 26 wait.
void HeroEquipPage::SendEquip() {
    auto& troop = heroes::TroopInstance::Instance();
    auto& bag = ItemInstance::Instance().PlayerItems;
    const auto& who = HeroEquipInstance::Instance();
    while (!List_AllEquip.empty()) {
        const std::int32_t p = List_AllEquip.front();
        List_AllEquip.pop_front();
        const auto* worn = heroInfo ? HeroEquipInstance::GetHeroEquipByPosition(*heroInfo, p) : nullptr;
        // An empty position counts as power 0 and the comparison is strict, so a piece of power 0
        // is not put on and an equal piece is not swapped.
        const float current = worn ? static_cast<float>(worn->equipinfo().power()) : 0.0f;
        const std::int32_t limit = troop.HeroEquipLevelLimit();
        std::shared_ptr<msg::structs::ItemInfo> best;
        for (const auto& [uid, item] : bag) {
            if (!item || !item->has_equipinfo()) continue;
            const auto& e = item->equipinfo();
            if (e.position() != p || !(static_cast<float>(e.power()) > current) || e.level() > limit) continue;
            // A piece that belongs to any hero is passed over, so the upgrade does not strip one
            // hero to dress another. With 500 worn and free pieces of 480, 620 and 620, the first
            // 620 is chosen.
            if (who.GetEquipHero(*item)->cfgid() != 0) continue;
            if (!best || e.power() > best->equipinfo().power()) best = item;  // ties keep bag order
        }
        if (best && best->uid() != 0) {
            auto req = std::make_shared<msg::troop::WearEquipReq>();
            req->set_heroid(troop.HeroAllChoose);
            req->set_position(p);
            req->set_itemuid(best->uid());
            app::MessageSender::Send(msg::MsgCode::Msg_Troop_WearEquipReq, std::move(req));
            return;
        }
    }
    // Reached only with an empty queue. The flag limits the closing snapshot to a run started by
    // the button and to one time; the hero is looked up again so that it includes the last change.
    if (allEquip) {
        if (auto hero = ChosenHero()) troop.SaveHeroInfoAfter(*hero);
        allEquip = false;
    }
}

void HeroEquipPage::OnHide() {
    for (const auto& b : mEquipImg) {
        if (b) b->onClick.RemoveAllListeners();
    }
    for (const auto& b : {mUpBtn, mHeroDetailDetailBtn, mHeroEquipDetailBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // Button handlers are cleared on every call, but a repeated hide, or one before OnStart, stops
    // here.
    if (!subscribed_) return;
    subscribed_ = false;
    auto self = std::static_pointer_cast<HeroEquipPage>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(core::HeroEquipChange, Action::Bind<&HeroEquipPage::HeroEquipChange>(self));
    bus.Unsubscribe(core::HeroWearEquip, Action::Bind<&HeroEquipPage::HeroWearEquipAck>(self));
}

}  // namespace features::equipment
