/*
 * Fills and animates a city's plate from two entry points. OnShow binds the plate to a city,
 * writes its names and picks one bar; DataChange later feeds it new values and damage. Both go
 * through ShowData for the bar and ShowKingdom for the owner. cityData is the state they share,
 * and Plate() views that same object through its CityPlateData side, so unlinking must come before
 * cityData is replaced. OnHide undoes the registration made by OnShow, and the next OnShow
 * rebuilds the bars.
 */
#include "world/ui/UICityLife.h"

#include <algorithm>
#include <string>

#include "app/state/GameInstance.h"
#include "app/tables/CityRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/ColorInstance.h"
#include "app/ui/UIClassRegistry.h"
#include "app/util/CompositeFormat.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "tables/city/City.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "ui/UIFind.h"
#include "platform/runtime/DroppedOnReset.h"

namespace world {

namespace {

using engine::TweenEngine;
using engine::Vector3;

UICityLifeHooks& Hooks() {
    return platform::DroppedOnReset<UICityLifeHooks>::Instance("world.UICityLife");
}

std::int64_t PlayerKingdom() { return Hooks().playerKingdomId ? Hooks().playerKingdomId() : 0; }
std::int32_t ReviveCity() { return Hooks().reviveCityId ? Hooks().reviveCityId() : 0; }

// The localised name of the city's row; empty when the table lacks it (the lookup logs once).
std::string CityName(std::int32_t cityCfgId) {
    const auto* row = app::CityRows::Find(cityCfgId);
    return row ? app::TableManager::Instance().GetLocalString(row->name()) : std::string();
}

// The localised name of the kingdom; empty for an id outside the table (0 included: no owner).
std::string KingdomName(std::int64_t kingdomId) {
    // Ids are 64-bit but the table key is 32-bit, so the range is checked before the cast:
    // 4294967297 would otherwise narrow to 1 and show the name of kingdom 1.
    if (kingdomId < 1 || kingdomId > INT32_MAX) return {};
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(static_cast<std::int32_t>(kingdomId));
    return row ? app::TableManager::Instance().GetLocalString(row->name()) : std::string();
}

std::shared_ptr<engine::CanvasGroup> GroupOf(const std::shared_ptr<engine::GameObject>& go) {
    return engine::Alive(go) ? go->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Fades the object's canvas group (when it has one); the tween is linked to the object.
void FadeTo(const std::shared_ptr<engine::GameObject>& go, float from, float to, float duration, float delay,
            std::function<void()> done = nullptr) {
    // Without a canvas group there is nothing to fade, yet done still runs, at once, because
    // callers put their cleanup in it, such as destroying the old bar.
    auto group = GroupOf(go);
    if (!group) {
        if (done) done();
        return;
    }
    // A negative start value means fading from whatever alpha the group has now.
    if (from >= 0.0f) group->SetAlpha(from);
    auto tw = TweenEngine::Fade(group, to, duration);
    tw->SetDelay(delay);
    if (done) tw->OnComplete(std::move(done));
}

// Takes the pointer by reference so the caller's field ends up empty even when the object was
// already destroyed.
void DestroyIfAlive(std::shared_ptr<engine::GameObject>& go) {
    if (engine::Alive(go)) engine::EngineObject::Destroy(go);
    go.reset();
}

// The template "UICityLife" attaches it; the HUD finds it as a screen part.
const bool kRegistered = (app::RegisterUIClassAndComponent<UICityLife>("UICityLife"), true);

}  // namespace

void UICityLife::InstallHooks(UICityLifeHooks hooks) { Hooks() = std::move(hooks); }

// Null both when no city is set and when the city does not implement CityPlateData, so one check
// covers the two cases.
CityPlateData* UICityLife::Plate() const { return dynamic_cast<CityPlateData*>(cityData.get()); }

// Runs again on each OnShow, which also replays the pop-in from scale 0 to 1.2 that OnHide
// cleared. startPos is taken from the damage template, which itself is never moved, so it stays
// the same from show to show.
void UICityLife::OnStart() {
    auto root = transform();
    mHurtFlyText = ui::UIFind::Get<engine::Text>(root, "Root/mHurtFly/mHurtFlyText");
    mHurtFly = ui::UIFind::Node(root, "Root/mHurtFly");
    mKingdom = ui::UIFind::Get<engine::Text>(root, "Root/mKingdom");
    mLife = ui::UIFind::Node(root, "Root/mLife");
    mName2 = ui::UIFind::Get<engine::Text>(root, "Root/mName1/mName2");
    mName1 = ui::UIFind::Get<engine::Text>(root, "Root/mName1");
    if (auto popIn = ui::UIFind::Node(root, "Root")) {
        TweenEngine::Instance().Kill(*popIn);
        popIn->SetLocalScale(Vector3(0, 0, 0));
        TweenEngine::Scale(popIn, 1.2f, 0.25f)->SetDelay(0.1f)->SetEase(engine::Ease::OutBack);
    }
    if (auto go = ui::UIFind::Object(mLife)) go->SetActive(false);
    if (auto go = ui::UIFind::Object(mHurtFly)) go->SetActive(false);
    if (mHurtFly) startPos = mHurtFly->localPosition();
}

void UICityLife::OnShow(const core::BoxedValue& data) {
    OnStart();
    // A plate taken from the pool for another city forgets the one it showed.
    Unlink();
    cityData = std::dynamic_pointer_cast<app::WorldCity>(data.ToObject());
    // From here on a set cityData implies a non-null Plate(), which the durability check below
    // relies on when it dereferences without a test.
    if (cityData && !Plate()) cityData.reset();
    if (!cityData) return;
    auto self = std::static_pointer_cast<UICityLife>(shared_from_this());
    // The link is written to the registered object found by its id, not directly to the object
    // handed in. Empty entries are skipped and the search ends at the first match.
    for (const auto& [id, obj] : app::GameInstance::Instance().allWorldObjDics) {
        if (!obj || obj->id != cityData->id) continue;
        if (auto* plate = dynamic_cast<CityPlateData*>(obj.get())) plate->SetCityLife(self);
        break;
    }
    const std::string name = CityName(cityData->cityCfgId);
    if (mName1) mName1->SetText(name);
    if (mName2) mName2->SetText(name);
    auto& widgets = app::GameInstance::Instance().List_Widgets;
    // Showing the plate again without a hide in between must not list it twice.
    if (std::find(widgets.begin(), widgets.end(), gameObject()) == widgets.end()) widgets.push_back(gameObject());
    DestroyIfAlive(Ga_TroopLife);
    DestroyIfAlive(Ga_CityLife);
    std::shared_ptr<engine::GameObject> bar;
    // Defenders take precedence: a city with power 500 and durability 300 gets the troop bar, and
    // the durability bar appears only once power is 0. With neither above 0 there is no bar, just
    // the names.
    if (cityData->nowPower > 0) {
        bar = Ga_TroopLife = NewBar();
    } else if (Plate()->PlateNowDurable() > 0) {
        bar = Ga_CityLife = NewBar();
    }
    if (bar) {
        ShowLife(bar, 0.4f);
        ShowData(bar, false);
    }
    // ShowData above may already have compared this city's owner with the one remembered from the
    // previous city and started the change animation. Resetting to 0 makes the second call stop
    // that tween and write the name at once.
    KingdomId = 0;
    ShowKingdom();
}

// Copies the hidden template under the template's own parent. The result is null when the template
// is missing, which ShowLife and ShowData accept.
std::shared_ptr<engine::GameObject> UICityLife::NewBar() {
    auto tmpl = ui::UIFind::Object(mLife);
    if (!tmpl) return nullptr;
    return engine::GameObject::Instantiate(tmpl, mLife->parent());
}

void UICityLife::ShowLife(const std::shared_ptr<engine::GameObject>& bar, float wait_time) {
    if (!engine::Alive(bar)) return;
    bar->SetActive(true);
    FadeTo(bar, 0.0f, 1.0f, 0.35f, wait_time);
    bar->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
    TweenEngine::Scale(bar->transform(), 1.0f, 0.35f)->SetDelay(wait_time);
}

void UICityLife::ShowData(const std::shared_ptr<engine::GameObject>& bar, bool change) {
    // Comes before the early returns so the owner is refreshed even for the troop bar, which gets
    // no durability values.
    ShowKingdom();
    if (!engine::Alive(bar) || bar == Ga_TroopLife || !Plate()) return;
    const std::int64_t now = Plate()->PlateNowDurable(), max = Plate()->PlateMaxDurable();
    // A city without durability keeps its bar as it is (no division by 0).
    if (max <= 0) return;
    // The cast comes before the division because integers would give 0 for any partial value: 150
    // of 200 yields 0.75. Durability above the maximum fills the slider to 1, while the text below
    // still prints the raw numbers.
    const float v = std::clamp(static_cast<float>(now) / static_cast<float>(max), 0.0f, 1.0f);
    auto root = bar->transform();
    auto hp = ui::UIFind::Get<engine::Slider>(root, "SliderHP");
    auto hpSub = ui::UIFind::Get<engine::Slider>(root, "SliderHP/SliderHPSub");
    auto fillSub = ui::UIFind::Get<engine::Image>(root, "SliderHP/SliderHPSub/Fill Area/FillHPSub");
    if (change) {
        if (hp) {
            engine::Slider* s = hp.get();
            // The lambdas hold a raw pointer, so the tween must stay linked to the slider and end
            // with it.
            TweenEngine::To([s] { return s->value(); }, [s](float x) { s->SetValue(x); }, v, 0.2f)->SetLink(*hp);
        }
        if (fillSub) {
            // The sub-slider still holds the old value here, so its white fill marks the loss. It
            // fades out between 0.2 and 0.5 seconds, and the slider jumps to the new value at 0.8,
            // when the fill is already transparent.
            fillSub->SetColor(engine::Color(1, 1, 1, 1));
            TweenEngine::Fade(fillSub, 0.0f, 0.3f)->SetDelay(0.2f);
        }
        if (hpSub) {
            engine::Slider* s = hpSub.get();
            TweenEngine::To([s] { return s->value(); }, [s](float x) { s->SetValue(x); }, v, 0.0f)
                ->SetDelay(0.8f)
                ->SetLink(*hpSub);
        }
    } else {
        if (hp) hp->SetValue(v);
        if (hpSub) hpSub->SetValue(v);
    }
    if (auto text = ui::UIFind::Get<engine::Text>(root, "SliderHP/HP")) {
        text->SetText(app::CompositeFormat::Format("{0}/{1}", {std::to_string(now), std::to_string(max)}));
    }
    if (auto des = ui::UIFind::Get<engine::Text>(root, "SliderSP/Des")) {
        des->SetText(app::TableManager::Instance().GetLocalString(max == now ? "ui_city_bar_txt_01" : "ui_city_bar_txt_02"));
    }
    // The second bar is never shown on a city.
    if (auto sp = ui::UIFind::Get<engine::RectTransform>(root, "SliderSP")) {
        sp->SetSizeDelta(engine::Vector2(sp->sizeDelta().x, 0.0f));
    }
}

void UICityLife::ShowKingdom() {
    if (!mKingdom || !Plate()) return;
    auto label = mKingdom->transform();
    label->SetAsLastSibling();
    TweenEngine::Instance().Kill(*label);
    const std::int64_t owner = Plate()->PlateKingdomId();
    // KingdomId is the owner last handled, and 0 means none yet. An unowned city keeps it at 0, so
    // when kingdom 7 takes that city the name switches at once, without the animation.
    if (KingdomId == 0) {
        KingdomId = owner;
        ShowKingdomName();
        return;
    }
    if (KingdomId == owner) return;
    // The owner changed: the old name stays a moment, then the label grows, switches and shrinks.
    KingdomId = owner;
    // The tween holds the plate weakly, so a pending switch does not keep it alive. The name
    // changes after 3.85 seconds and is read from the city at that moment.
    std::weak_ptr<UICityLife> weak = std::static_pointer_cast<UICityLife>(shared_from_this());
    TweenEngine::Scale(label, 4.0f, 0.35f)->SetDelay(3.5f)->SetEase(engine::Ease::OutBack)->OnComplete([weak, label] {
        auto self = weak.lock();
        if (!self || !self->IsAlive()) return;
        self->ShowKingdomName();
        TweenEngine::Scale(label, 1.0f, 0.35f)->SetDelay(0.2f);
    });
}

void UICityLife::ShowKingdomName() {
    if (!Plate()) return;
    const std::int64_t owner = Plate()->PlateKingdomId();
    const std::string k = KingdomName(owner);
    const std::string c = CityName(cityData->cityCfgId);
    auto& colors = app::ColorInstance::Instance();
    const std::int64_t player = PlayerKingdom();
    engine::Color color(1, 1, 1, 1);
    // Without this test a player kingdom of 0 would equal the owner 0 of an unowned city and
    // colour it as the player's own. In that case the names stay white.
    if (player != 0) {
        if (owner == player) {
            color = colors.GetColor("player_01");
        } else if (ReviveCity() == cityData->cityCfgId) {
            color = colors.GetColor("player_03");
            if (mKingdom) {
                mKingdom->SetText(app::TableManager::Instance().GetLocalString(kReviveLabel));
                mKingdom->SetColor(color);
            }
            if (mName2) {
                mName2->SetText(c);
                mName2->SetColor(color);
            }
            return;
        } else {
            color = colors.GetColor("player_02");
        }
    }
    if (mKingdom) mKingdom->SetText(colors.NameAddColor(k, color));
    if (mName2) mName2->SetText(colors.NameAddColor(c, color));
}

void UICityLife::FlyDamage(std::int64_t sub) {
    auto tmpl = ui::UIFind::Object(mHurtFly);
    if (!tmpl) return;
    // Each hit gets its own copy, so numbers from quick successive hits can overlap without
    // disturbing one another.
    auto fly = engine::GameObject::Instantiate(tmpl, mHurtFly->parent());
    fly->SetActive(true);
    auto t = fly->transform();
    t->SetLocalPosition(startPos);
    if (auto text = ui::UIFind::Get<engine::Text>(t, "mHurtFlyText")) text->SetText(std::to_string(sub));
    t->SetLocalScale(Vector3(10, 10, 10));
    TweenEngine::Scale(t, 5.0f, 0.35f)->SetEase(engine::Ease::OutCubic);
    FadeTo(fly, -1.0f, 0.0f, 0.35f, 0.8f);
    std::weak_ptr<engine::GameObject> weak = fly;
    // The move ends last, at 1.225 seconds against 1.15 for the fade, so its completion is where
    // the copy is destroyed.
    TweenEngine::LocalMoveY(t, startPos.y + 300.0f, 1.0f)->SetDelay(0.225f)->SetEase(engine::Ease::Linear)->OnComplete([weak] {
        if (auto go = weak.lock(); engine::Alive(go)) engine::EngineObject::Destroy(go);
    });
}

void UICityLife::DataChange(const std::shared_ptr<app::WorldCity>& city, std::int64_t sub) {
    // A city that is not a CityPlateData is ignored before cityData changes, which keeps Plate()
    // usable in the rest of the method.
    if (!city || !dynamic_cast<CityPlateData*>(city.get())) return;
    cityData = city;
    if (sub > 0) FlyDamage(sub);
    std::shared_ptr<engine::GameObject> bar;
    if (cityData->nowPower > 0) {
        bar = Ga_TroopLife;
    } else {
        if (Plate()->PlateMaxDurable() <= 0) return;
        // Ga_TroopLife is not cleared here and stays alive while it fades, so the test for a
        // living city bar is what stops a further update from swapping a second time.
        if (engine::Alive(Ga_TroopLife) && !engine::Alive(Ga_CityLife)) {
            // The defenders are gone: their bar fades out and the city's own bar comes in.
            auto old = Ga_TroopLife;
            FadeTo(old, -1.0f, 0.0f, 0.4f, 0.0f, [weak = std::weak_ptr<engine::GameObject>(old)] {
                if (auto go = weak.lock(); engine::Alive(go)) engine::EngineObject::Destroy(go);
            });
            Ga_CityLife = NewBar();
            ShowLife(Ga_CityLife, 0.4f);
        }
        bar = Ga_CityLife;
    }
    if (engine::Alive(bar)) {
        ShowData(bar, true);
    } else {
        ShowKingdom();
    }
}

void UICityLife::Unlink() {
    // Clears the link only if the city still points to this plate; a link already taken over by
    // another plate is left alone.
    if (auto* plate = Plate(); plate && plate->CityLife().get() == this) plate->SetCityLife(nullptr);
}

void UICityLife::OnHide() {
    if (auto root = ui::UIFind::Node(transform(), "Root")) {
        // A pop-in still running would scale the hidden root back up to 1.2, so it is stopped
        // before the scale is set to 0.
        TweenEngine::Instance().Kill(*root);
        root->SetLocalScale(Vector3(0, 0, 0));
    }
    auto& widgets = app::GameInstance::Instance().List_Widgets;
    std::erase(widgets, gameObject());
    // A pooled plate must not keep serving the city it no longer shows.
    Unlink();
}

// A plate destroyed without being hidden first must also leave List_Widgets and release its city.
void UICityLife::OnDestroy() { OnHide(); }

}  // namespace world
