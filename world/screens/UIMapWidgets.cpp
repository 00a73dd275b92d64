/*
 * Drives the label that floats over a monster or troop: name, level, power counter, flag, speech
 * bubble and the numbers that fly off when power changes. World objects enter through ShowObject
 * and PropertyChange, arena troops through OnShow_Arena and PropertyChange_Arena. Both paths share
 * id, the object shown, and nowHP, the last power displayed, against which the next value is
 * compared to find a loss or, in the arena, a gain. A show call therefore has to come before the
 * change calls. Facts owned by other systems, such as the player's kingdom or arena state, are
 * read through installed hooks with fallbacks.
 */
#include "world/screens/UIMapWidgets.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <string>

#include "app/state/MessageSender.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIClassRegistry.h"
#include "app/util/ColorInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/kingdom.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/combat/Arena_soldier_color.pb.h"
#include "tables/map/Monster.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Npc_action.pb.h"
#include "ui/TextNumberChange.h"
#include "ui/UIFind.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "platform/runtime/DroppedOnReset.h"

namespace world {

namespace {

using engine::Color;
using engine::TweenEngine;
using engine::Vector3;

constexpr std::int32_t kFinish = 2;
const Color kWhite(1, 1, 1, 1);

// The helpers below and InstallHooks all reach the hooks through this one accessor, so a newly
// installed set takes effect at the next call.
UIMapWidgetsHooks& Hooks() {
    return platform::DroppedOnReset<UIMapWidgetsHooks>::Instance("world.UIMapWidgets");
}

// Without the hook the kingdom is 0, which ShowData treats as a player who belongs to none.
std::int64_t PlayerKingdom() { return Hooks().playerKingdomId ? Hooks().playerKingdomId() : 0; }
bool NpcHasTask(std::int64_t id) { return Hooks().npcHasTask && Hooks().npcHasTask(id); }
const ArenaTroopTable* ArenaTroops() { return Hooks().arenaTroops ? Hooks().arenaTroops() : nullptr; }
// A missing hook means not finished, so arena changes are still shown.
bool ArenaFinished() { return Hooks().arenaGameState && Hooks().arenaGameState() == kFinish; }
// An empty result means the power is unknown, which the arena code keeps apart from a power of 0.
std::optional<std::int32_t> TroopPower(std::int32_t index) {
    return Hooks().troopPower ? Hooks().troopPower(index) : std::nullopt;
}
std::string ShowPower(std::int64_t power) {
    return Hooks().showPower ? Hooks().showPower(power) : std::to_string(power);
}
std::int32_t RandomRange(std::int32_t min, std::int32_t max) {
    return Hooks().randomRange ? Hooks().randomRange(min, max) : engine::Random::Range(min, max);
}

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

void SetShown(const std::shared_ptr<engine::Transform>& t, bool shown) {
    if (auto go = ui::UIFind::Object(t)) go->SetActive(shown);
}
template <class C>
void SetShown(const std::shared_ptr<C>& c, bool shown) {
    if (c) SetShown(c->transform(), shown);
}
// False for a missing part as well as for one that is switched off. It looks at the object's own
// switch, not at those of its parents.
template <class C>
bool Shown(const std::shared_ptr<C>& c) {
    auto go = c ? ui::UIFind::Object(c->transform()) : nullptr;
    return go && go->activeSelf();
}
template <class C>
void SetScale(const std::shared_ptr<C>& c, float s) {
    if (c && c->transform()) c->transform()->SetLocalScale(Vector3(s, s, s));
}
// Being no template, this overload wins for a plain Transform; other parts take the template above
// and are scaled through their transform.
void SetScale(const std::shared_ptr<engine::Transform>& t, float s) {
    if (engine::Alive(t)) t->SetLocalScale(Vector3(s, s, s));
}

// The counter's start value: the digits the counter left as its object's name (0 when unreadable).
std::int64_t NameValue(const std::string& name) {
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    // The whole name must be a number: "120" gives 120, while "120x", an empty name or a value
    // beyond 64 bits gives 0.
    return ec == std::errc() && ptr == name.data() + name.size() ? v : 0;
}

const bool kRegistered = (app::RegisterUIClassAndComponent<UIMapWidgets>("UIMapWidgets"), true);

}  // namespace

// Replaces the whole set: a hook left empty in the new one goes back to its fallback, even if it
// was installed before.
void UIMapWidgets::InstallHooks(UIMapWidgetsHooks hooks) { Hooks() = std::move(hooks); }
UIMapWidgetsHooks& UIMapWidgets::hooks() { return Hooks(); }

// Entry points and delayed callbacks test this first, because they can be called after the scene
// object is gone.
bool UIMapWidgets::HasTransform() { return engine::Alive(transform()); }

void UIMapWidgets::OnStart() {
    auto root = transform();
    using ui::UIFind;
    mName = UIFind::Get<engine::Text>(root, "Root/mName");
    mLevelBG = UIFind::Get<engine::Image>(root, "Root/mName/mLevelBG");
    mLevel = UIFind::Get<engine::Text>(root, "Root/mName/mLevelBG/mLevel");
    mSoldierNumber = UIFind::Node(root, "Root/mSoldierNumber");
    mSoldierNumberText = UIFind::Get<engine::Text>(root, "Root/mSoldierNumber/mSoldierNumberText");
    mFlag = UIFind::Get<engine::Image>(root, "Root/mSoldierNumber/mSoldierNumberText/mFlag");
    mBadge = UIFind::Get<engine::Image>(root, "Root/mSoldierNumber/mSoldierNumberText/mFlag/mBadge");
    mFight = UIFind::Get<engine::Image>(root, "Root/mSoldierNumber/mSoldierNumberText/mFight");
    mPower = UIFind::Node(root, "Root/mPower");
    mPlayerHp = UIFind::Node(root, "Root/mPlayerHp");
    mArmor = UIFind::Node(root, "Root/mPlayerHp/mArmor");
    mArenaTroopTip = UIFind::Node(root, "Root/mArenaTroopTip");
    mArenaTroopBG = UIFind::Get<engine::Image>(root, "Root/mArenaTroopTip/mArenaTroopBG");
    mArenaTroopPower = UIFind::Get<engine::Text>(root, "Root/mArenaTroopTip/mArenaTroopPower");
    mHurtFly = UIFind::Node(root, "Root/mHurtFly");
    mActionBG = UIFind::Get<engine::Image>(root, "Root/mActionBG");
    mAction = UIFind::Get<engine::Text>(root, "Root/mActionBG/mMask/mAction");
    mNpc = UIFind::Node(root, "Root/mNpc");
    mTaskIcon = UIFind::Get<engine::Image>(root, "Root/mNpc/mTaskIcon");
    mUnionLegion = UIFind::Node(root, "Root/mUnionLegion");
    mEncourageBtn = UIFind::Get<engine::Button>(root, "Root/mUnionLegion/mEncourageBtn");
    mCohesionSlider = UIFind::Get<engine::Slider>(root, "Root/mUnionLegion/mCohesionSlider");

    if (mArenaTroopPower) mArenaTroopPower->SetText(Local(""));
    if (mSoldierNumberText) {
        mSoldierNumberText->SetText("0");
        // The object's name doubles as the counter's memory, so text and name are reset together;
        // SetProperty reads it back as the start value.
        if (auto go = mSoldierNumberText->gameObject()) go->SetName("0");
    }
    SetShown(mHurtFly, false);
    // The resting place of the template; Float puts its copies here.
    if (mHurtFly) startPos = mHurtFly->localPosition();
}

void UIMapWidgets::OnShow(const core::BoxedValue& data) {
    std::int64_t value = 0;
    try {
        value = data.ToLong();
    } catch (const std::exception&) {
        return;  // not an id
    }
    ShowObject(value);
}

void UIMapWidgets::ShowObject(std::int64_t objectId) {
    if (!HasTransform()) return;
    // Back to 0, so that a widget used again counts up from 0 and not from the power of the object
    // it showed before.
    if (mSoldierNumberText) {
        mSoldierNumberText->SetText("0");
        if (auto go = mSoldierNumberText->gameObject()) go->SetName("0");
    }
    auto self = transform();
    self->SetLocalPosition(Vector3(0, 4, 0));
    SetScale(self, 0.005f);
    SetScale(mName, 10.0f);
    SetScale(mArenaTroopTip, 2.0f);
    SetShown(mSoldierNumber, true);
    SetShown(mArenaTroopTip, false);
    if (mEncourageBtn) {
        // Showing again would otherwise add a second listener and send the request twice per
        // click.
        mEncourageBtn->onClick.RemoveAllListeners();
        std::weak_ptr<UIMapWidgets> weak = std::static_pointer_cast<UIMapWidgets>(shared_from_this());
        mEncourageBtn->onClick.AddListener([weak] {
            if (auto w = weak.lock()) w->OnButtonClick_mEncourageBtn();
        });
    }
    id = objectId;
    auto& game = app::GameInstance::Instance();
    auto& widgets = game.List_Widgets;
    // The search keeps the list free of duplicates when the same widget is shown more than once.
    if (std::find(widgets.begin(), widgets.end(), gameObject()) == widgets.end()) widgets.push_back(gameObject());

    auto found = game.allWorldObjDics.find(id);
    if (found != game.allWorldObjDics.end() && found->second) {
        const auto& obj = found->second;
        // The concrete type decides the layout: a monster takes name and level from its table row
        // and hides the flag, while a troop brings its own name and gets the armour node.
        if (auto* monster = dynamic_cast<MonsterData*>(obj.get())) {
            nowHP = monster->nowPower;
            if (const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Monster>(monster->cfgId)) {
                if (mName) mName->SetText(Local(row->name()));
                if (mLevel) mLevel->SetText("Lv." + std::to_string(row->level()));
            }
            SetShown(mFlag, false);
            SetShown(mLevelBG, true);
            SetShown(mPower, false);
            SetShown(mSoldierNumber, true);
            SetShown(mUnionLegion, false);
            SetShown(mArmor, false);
        } else if (auto* troop = dynamic_cast<app::WorldTroop*>(obj.get())) {
            nowHP = troop->nowPower;
            if (mName) mName->SetText(troop->name);
            SetShown(mPower, false);
            SetShown(mSoldierNumber, true);
            const auto& own = game.OwnPlayerTroopData();
            // Only the player's own troop asks the server for its legion; for other troops the
            // panel is hidden.
            if (own && own->id == id) {
                ShowUnionLegion();
            } else {
                SetShown(mUnionLegion, false);
            }
            SetShown(mArmor, true);
        }
        // The bar starts hidden for monsters and troops alike; PropertyChange switches it on when
        // called with createUi.
        SetShown(mPlayerHp, false);
    }
    // Needs nowHP from the branches above, so it comes after them; ShowData then adds colours,
    // flag and NPC parts.
    SetProperty();
    ShowData();
}

void UIMapWidgets::ShowData() {
    if (!HasTransform()) return;
    auto& game = app::GameInstance::Instance();
    auto& colors = app::ColorInstance::Instance();
    auto found = game.allWorldObjDics.find(id);
    if (found != game.allWorldObjDics.end() && found->second) {
        const auto& obj = found->second;
        if (dynamic_cast<MonsterData*>(obj.get())) {
            if (mName) mName->SetText(colors.NameAddColor(mName->text(), kWhite));
            if (mSoldierNumberText) mSoldierNumberText->SetColor(kWhite);
        } else if (auto* troop = dynamic_cast<app::WorldTroop*>(obj.get())) {
            const std::int64_t k = PlayerKingdom();
            const auto& own = game.OwnPlayerTroopData();
            // The own troop gets player_03, the player's kingdom player_01 and others player_02.
            // If the player has no kingdom, key stays null and the colour white. The test for the
            // own troop comes first, since that troop would also match its kingdom.
            const char* key = nullptr;
            if (own && own->id == id) {
                key = "player_03";
            } else if (k != 0) {
                key = troop->kingdom_id == k ? "player_01" : "player_02";
            }
            Color color = kWhite;
            std::string name = troop->name;
            if (key) {
                color = colors.GetColor(key);
                name = colors.NameAddColorKey(name, key);
            } else if (troop->kingdom_id == 0) {
                name = colors.NameAddColor(name, kWhite);
            }
            if (mName) mName->SetText(name);
            // Kingdom 0 has no flag, so the flag is hidden rather than left from an earlier troop.
            if (troop->kingdom_id != 0) {
                SetShown(mFlag, true);
                if (const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(troop->kingdom_id)) {
                    if (mFlag) mFlag->SetSprite(row->flag());
                    if (mBadge) mBadge->SetSprite(row->badge());
                }
            } else {
                SetShown(mFlag, false);
            }
            SetShown(mFight, true);
            SetShown(mLevelBG, true);
            if (mLevel) mLevel->SetText("Lv." + std::to_string(troop->level));
            if (mSoldierNumberText) mSoldierNumberText->SetColor(color);
            if (mLevelBG) mLevelBG->SetColor(color);
            if (mLevel) mLevel->SetColor(color);
        }
    }
    ShowNpc();
}

void UIMapWidgets::ShowNpc() {
    auto& game = app::GameInstance::Instance();
    std::string text;
    bool bubble = false;
    if (auto action = game.DicNpcAction.find(id); action != game.DicNpcAction.end()) {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Npc_action>(action->second);
        // An action without lines has nothing to say: no bubble.
        if (row && row->dialog_size() > 0) {
            // The clamp keeps the index inside the list even if an installed hook returns its
            // upper bound: with 3 lines, a 3 becomes 2.
            const std::int32_t pick = std::clamp(RandomRange(0, row->dialog_size()), 0, row->dialog_size() - 1);
            if (const auto* line = app::TableRows::Find<ExcelToProtobuf::Table_Dialog>(row->dialog(pick))) {
                text = Local(line->desc());
                // Rolls of 0 to 20 open the bubble, so an NPC speaks on roughly a fifth of the
                // refreshes.
                bubble = RandomRange(0, 100) < 21;
            }
        }
    }
    if (bubble) {
        ShowBubble(text);
    } else {
        // A refresh that does not speak also closes a bubble still open from an earlier one.
        SetShown(mActionBG, false);
    }
    SetShown(mNpc, NpcHasTask(id));
}

void UIMapWidgets::ShowBubble(const std::string& text) {
    if (mAction) {
        auto textNode = mAction->transform();
        // Fade and scrolling of the previous line are tweens on two different targets, the text
        // and its transform, so both are killed before the new line starts.
        TweenEngine::Instance().Kill(*mAction);
        if (textNode) TweenEngine::Instance().Kill(*textNode);
        mAction->SetText(text);
        mAction->SetColor(Color(1, 1, 1, 0));
        std::weak_ptr<engine::Text> weakText = mAction;
        TweenEngine::Fade(mAction, 1.0f, 0.15f)->SetDelay(0.1f)->OnComplete([weakText] {
            auto t = weakText.lock();
            if (!engine::Alive(t) || !t->transform()) return;
            const float width = t->preferredWidth();
            // A line that fits stays still. A longer one scrolls: 100 units too wide, it runs from
            // x = 60 to -60 in 0.5 s and starts over. Time grows with the excess, so the speed is
            // 240 units per second for any length.
            if (!(width > kBubbleWidth)) return;
            const float o = width - kBubbleWidth;
            auto node = t->transform();
            node->SetLocalPosition(Vector3(0.6f * o, 0, 0));
            TweenEngine::LocalMoveX(node, -0.6f * o, 0.005f * o)->SetEase(engine::Ease::Linear)->SetLoops(-1);
        });
    }
    if (mActionBG) {
        auto bg = mActionBG->transform();
        // A bubble that is already open keeps its size and just gets the new text; only a closed
        // one pops up from 0.
        if (!Shown(mActionBG)) {
            SetScale(bg, 0.0f);
            TweenEngine::Scale(bg, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
        }
        std::weak_ptr<engine::Image> weakBg = mActionBG;
        // After 10 s the bubble shrinks and is switched off, so the next call finds it closed and
        // pops it up again.
        TweenEngine::Scale(bg, 0.0f, 0.25f)->SetDelay(10.0f)->OnComplete([weakBg] {
            if (auto b = weakBg.lock()) SetShown(b, false);
        });
        SetShown(mActionBG, true);
    }
}

// Compares the new power with nowHP before overwriting it. From 500 to 380 a "-120" flies off and
// the counter runs down to 380; a gain moves the counter alone.
void UIMapWidgets::PropertyChange(std::int64_t power, std::int32_t soldierCount, bool createUi) {
    (void)soldierCount;
    if (!HasTransform()) return;
    if (createUi) {
        if (auto hp = ui::UIFind::Object(mPlayerHp); hp && !hp->activeSelf()) hp->SetActive(true);
    }
    if (power < nowHP) {
        // The server's power may be any value: a loss beyond the 64-bit range shows the largest.
        std::int64_t loss = 0;
        if (__builtin_sub_overflow(nowHP, power, &loss)) loss = INT64_MAX;
        ShowDamage(loss, false);
    }
    nowHP = power;
    SetProperty();
}

void UIMapWidgets::SetProperty() {
    if (!mSoldierNumberText) return;
    auto go = mSoldierNumberText->gameObject();
    if (!engine::Alive(go)) return;
    // The counter component is created on first use and then found again, so one object keeps one
    // counter.
    auto counter = go->GetComponent<ui::TextNumberChange>();
    if (!counter) counter = go->AddComponent<ui::TextNumberChange>();
    // Runs from the number last left in the object's name to nowHP, not from the previous nowHP,
    // so a change that arrives during a count continues from what is recorded there.
    counter->Change(NameValue(go->GetName()), nowHP, true);
}

void UIMapWidgets::HideHP() { SetShown(mPlayerHp, false); }

// The arena counterpart of ShowObject: the power is a plain label inside the tip instead of the
// running counter, and level, flag, bubble and NPC parts are hidden.
void UIMapWidgets::OnShow_Arena(std::int64_t troopId) {
    if (!HasTransform()) return;
    auto self = transform();
    self->SetLocalPosition(Vector3(0, 4, 0));
    SetScale(self, 0.005f);
    SetScale(mName, 10.0f);
    SetScale(mArenaTroopTip, 2.0f);
    SetShown(mSoldierNumber, false);
    SetShown(mArenaTroopTip, true);
    id = troopId;
    const auto* troops = ArenaTroops();
    if (!troops) return;
    auto found = troops->find(id);
    if (found == troops->end() || !found->second) return;
    auto& troop = *found->second;
    nowHP = troop.nowPower;
    if (mName) mName->SetText(troop.name);
    SetShown(mPower, false);
    SetShown(mActionBG, false);
    SetShown(mNpc, false);
    SetShown(mLevelBG, false);
    SetShown(mFlag, false);
    if (mArenaTroopPower) mArenaTroopPower->SetText(ShowPower(nowHP));
    // The position of the troop in the table, counted from 1, picks its colour row: the first
    // troop uses row 1.
    const auto n = static_cast<std::int32_t>(std::distance(troops->begin(), found)) + 1;
    Color color = kWhite, textColor = kWhite;
    // A position without a colour row stays white.
    if (const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Arena_soldier_color>(n)) {
        auto& colors = app::ColorInstance::Instance();
        color = colors.GetColorBy16(row->color());
        textColor = colors.GetColorBy16(row->text_color());
    }
    if (mName) mName->SetColor(color);
    if (mArenaTroopBG) mArenaTroopBG->SetColor(color);
    // Written back into the shared arena table, so its other readers can use the same colour as
    // this label.
    troop.color = color;
    if (mArenaTroopPower) mArenaTroopPower->SetColor(textColor);
}

void UIMapWidgets::PropertyChange_Arena(std::int32_t troopIndex, bool IsSkill) {
    if (ArenaFinished() || !HasTransform()) return;
    if (IsSkill) {
        // Read at once, before the timer below, so the hit can be measured from the power held
        // when the skill began.
        if (auto p = TroopPower(troopIndex)) BeforeSkill_HP = *p;
    }
    std::weak_ptr<UIMapWidgets> weak = std::static_pointer_cast<UIMapWidgets>(shared_from_this());
    // The new power is read 0.1 s later and not passed in. By then the widget may be gone or the
    // arena finished, so both are tested again inside; the life token ties the timer to this
    // component.
    app::TimeInstance::Instance().AddTimerCallback(
        0.1f,
        [weak, troopIndex, IsSkill] {
            auto w = weak.lock();
            if (!w || !w->HasTransform() || ArenaFinished()) return;
            const auto read = TroopPower(troopIndex);
            if (!read) return;
            std::int64_t p = *read;
            // Changes shown since the skill began are folded back in: with 1000 stored and 700
            // read now, the skill shows "-300!" even if nowHP had already dropped to 900.
            if (IsSkill) w->nowHP = w->BeforeSkill_HP;
            const std::int64_t old = w->nowHP;
            // With no positive power shown so far there is nothing to compare with, so the value
            // is taken over without a flying number.
            if (old <= 0) {
                w->nowHP = p;
            } else if (p > old) {
                w->ShowPowerUp(p - old);
                w->nowHP = p;
            } else if (p < old) {
                // Power below zero is cut to 0 before the subtraction, so a troop with 300 left
                // that reads -50 shows a loss of 300, not 350.
                p = std::max<std::int64_t>(p, 0);
                w->ShowDamage(old - p, IsSkill);
                w->nowHP = p;
            } else {
                return;
            }
            if (w->mArenaTroopPower) w->mArenaTroopPower->SetText(ShowPower(w->nowHP));
            // A beaten troop loses its name and tip by scaling them to 0; OnShow_Arena sets both
            // scales again.
            if (w->nowHP <= 0) {
                SetScale(w->mName, 0.0f);
                SetScale(w->mArenaTroopTip, 0.0f);
            }
            if (const auto* troops = ArenaTroops()) {
                if (auto found = troops->find(w->id); found != troops->end() && found->second) {
                    // Keeps the shared table in step with the label, under the id shown now.
                    found->second->nowPower = w->nowHP;
                }
            }
        },
        false, GetLifeToken());
}

void UIMapWidgets::ShowDamage(std::int64_t damage, bool IsSkill) {
    if (ArenaFinished() || !HasTransform() || !engine::Alive(mHurtFly)) return;
    auto& colors = app::ColorInstance::Instance();
    // Skill damage has its own colour, an exclamation mark and about twice the size, and looks the
    // same for every troop; a normal hit is marked in red_03 on the player's own troop.
    if (IsSkill) {
        Float("-" + std::to_string(damage) + "!", colors.GetColorBy16("D71AD4"), 20.0f, 6.0f, 0.25f, false, 300.0f);
        return;
    }
    const auto& own = app::GameInstance::Instance().OwnPlayerTroopData();
    const Color color = own && own->id == id ? colors.GetColor("red_03") : kWhite;
    Float("-" + std::to_string(damage), color, 8.0f, 3.0f, 0.25f, false, 300.0f);
}

void UIMapWidgets::ShowPowerUp(std::int64_t add) {
    if (ArenaFinished() || !HasTransform() || !engine::Alive(mHurtFly)) return;
    // A gain grows from 0 with an overshoot and stays in place, since its rise is 0.
    Float("+" + std::to_string(add) + "!", app::ColorInstance::Instance().GetColor("green_02"), 0.0f, 3.5f, 0.35f, true,
          0.0f);
}

// Shows one number on a fresh copy of the hidden template, so several can be in the air at once.
// The copy destroys itself at the end.
void UIMapWidgets::Float(const std::string& text, const Color& color, float startScale, float scaleTo,
                         float scaleTime, bool outBack, float rise) {
    auto tmpl = ui::UIFind::Object(mHurtFly);
    if (!tmpl) return;
    auto copy = engine::GameObject::Instantiate(tmpl, mHurtFly->parent());
    if (!copy) return;
    copy->SetActive(true);
    auto node = copy->transform();
    node->SetLocalPosition(startPos);
    if (auto label = ui::UIFind::Get<engine::Text>(node, "mHurtFlyText")) {
        label->SetText(text);
        label->SetColor(color);
    }
    SetScale(node, startScale);
    TweenEngine::Scale(node, scaleTo, scaleTime)->SetEase(outBack ? engine::Ease::OutBack : engine::Ease::OutCubic);
    // The fade is over at 1.15 s and the move at 1.225 s, so the copy is already invisible when it
    // is destroyed. With a rise of 0 the move still runs and serves as the timer for that.
    if (auto group = copy->GetComponent<engine::CanvasGroup>()) TweenEngine::Fade(group, 0.0f, 0.35f)->SetDelay(0.8f);
    std::weak_ptr<engine::GameObject> weak = copy;
    TweenEngine::LocalMoveY(node, startPos.y + rise, 1.0f)
        ->SetDelay(0.225f)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([weak] {
            if (auto go = weak.lock(); engine::Alive(go)) engine::EngineObject::Destroy(go);
        });
}

// Only sends the request; nothing in the panel changes here.
void UIMapWidgets::ShowUnionLegion() {
    app::MessageSender::Send(msg::MsgCode::Msg_Kingdom_LegionReq, std::make_shared<msg::kingdom::LegionReq>());
}

void UIMapWidgets::OnButtonClick_mEncourageBtn() {
    if (!IsLegionLeader) return;
    // A full slider stands for full cohesion, so the click shows a tip and sends nothing to the
    // server.
    if (mCohesionSlider && mCohesionSlider->value() >= 1.0f) {
        app::GameInstance::Instance().ShowTipByLocal(kCohesionFull);
        return;
    }
    app::MessageSender::Send(msg::MsgCode::Msg_Kingdom_AddLegionPointReq,
                                           std::make_shared<msg::kingdom::AddLegionPointReq>());
}

// Takes back what ShowObject set up, the click listener and the list entry. Running it twice does
// no harm, which matters because OnDestroy calls it again after a normal hide.
void UIMapWidgets::OnHide() {
    if (mEncourageBtn) mEncourageBtn->onClick.RemoveAllListeners();
    auto& widgets = app::GameInstance::Instance().List_Widgets;
    widgets.erase(std::remove(widgets.begin(), widgets.end(), gameObject()), widgets.end());
}

void UIMapWidgets::OnDestroy() { OnHide(); }

}  // namespace world
