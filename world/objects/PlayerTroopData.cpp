/*
 * Keeps a troop's map presence in step with its record: name, captive models, visibility, healing
 * effects and removal. State changes are stored first and then pushed to the movement and the
 * widget, either of which may not exist yet. Visibility changes that arrive before the movement
 * repeat themselves after a second, while the other calls simply skip what is absent. Captive
 * models are spawned after a delay, so their conditions are checked again when the delay ends.
 */
#include "world/objects/PlayerTroopData.h"

#include <algorithm>

#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "crowd/TroopManager.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapWidget.h"
#include "world/objects/Spawn.h"
#include "world/objects/WorldCaptive.h"
#include "world/objects/WorldObjects.h"

namespace world {

PlayerTroopData::PlayerTroopData() = default;

void PlayerTroopData::SetName(const std::string& value) {
    const std::string previous = name;
    // Stored before the redraw, because ShowData reads the name back from the bound object.
    name = app::TableManager::Instance().GetLocalName(value);
    if (!previous.empty() && previous != value && uiMapWidget) uiMapWidget->ShowData();
}

void PlayerTroopData::ShowRefresh() {
    if (uiMapWidget) uiMapWidget->ShowData();
}

void PlayerTroopData::PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) {
    (void)damage;  // only a city shows its damage
    ChangeProperty(nowHP, count, createUi, 0.0f);
}

void PlayerTroopData::RefreshCaptive(const std::vector<std::int64_t>& ids) {
    const auto own = WorldObjects::Own();
    if (!own || own->id != id) return;
    // Collected first, since erasing from ListCaptive inside a loop over it would invalidate the
    // iteration. With ListCaptive {11, 12, 13} and ids {12, 14}, gone is {11, 13}, the list
    // shrinks to {12}, and 14 is then added with index 2.
    std::vector<std::int64_t> gone;
    for (std::int64_t held : ListCaptive) {
        if (std::find(ids.begin(), ids.end(), held) == ids.end()) gone.push_back(held);
    }
    for (std::int64_t held : gone) {
        ListCaptive.erase(std::find(ListCaptive.begin(), ListCaptive.end(), held));
        // The newest model goes, whichever id it was made for: the models are all alike.
        if (!ListCaptiveGa.empty()) {
            DestroyIfAlive(ListCaptiveGa.back());
            ListCaptiveGa.pop_back();
        }
    }
    for (std::int64_t captive : ids) {
        if (std::find(ListCaptive.begin(), ListCaptive.end(), captive) != ListCaptive.end()) continue;
        ListCaptive.push_back(captive);
        PlaceCaptive(static_cast<std::int32_t>(ListCaptive.size()), captive);
    }
}

void PlayerTroopData::PlaceCaptive(std::int32_t index, std::int64_t captiveId) {
    Defer(0.5f, [this, index, captiveId] {
        // The own troop may have changed during the half second, so the test made in
        // RefreshCaptive is repeated.
        const auto own = WorldObjects::Own();
        if (!own || own->id != id) return;
        // A captive released during the wait gets no model.
        if (std::find(ListCaptive.begin(), ListCaptive.end(), captiveId) == ListCaptive.end()) return;
        auto model = SpawnAsset("MaidenKingVera", engine::Vector3::zero(), engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        if (!model) return;
        model->SetActive(true);
        const auto troop = tran();
        if (troop) model->transform()->SetPosition(troop->position());
        auto captive = model->AddComponent<WorldCaptive>();
        captive->Target = troop;
        captive->Index = index;
        ListCaptiveGa.push_back(model);
    });
}

void PlayerTroopData::DestroyPlayerObject() {
    if (tran()) {
        // Only a linked crowd troop has an entry to take out of the crowd manager, and leaving the
        // map may already have taken the manager away.
        if (ControlCharacterMovement && ControlCharacterMovement->cTroop && ControlCharacterMovement->cTroop->Linked()) {
            if (auto* crowd = CurrentCrowd()) crowd->RemoveTroop(ControlCharacterMovement->cTroop->troopIndex);
        }
    }
    app::UIManager::Instance().Close3DUI("UIMapWidgets", id);
}

void PlayerTroopData::DestroyObject() {
    // Read before the clean-up, so that the decision to destroy rests on the state at entry.
    const bool hadObject = tran() != nullptr;
    DestroyPlayerObject();
    if (hadObject) DestroyIfAlive(gameObject);
}

void PlayerTroopData::LegionChanged(std::int64_t legionId) {
    LegionLeaderId = legionId;
    if (ControlCharacterMovement) {
        ShowOrHide();
        return;
    }
    // The retry reads LegionLeaderId when it fires, so a value that arrived in the meantime is
    // kept.
    Defer(1.0f, [this] { LegionChanged(LegionLeaderId); });
}

void PlayerTroopData::InCityChange(std::int64_t inCityId) {
    InCityId = inCityId;
    if (ControlCharacterMovement) {
        ShowOrHide();
        return;
    }
    Defer(1.0f, [this, inCityId] { InCityChange(inCityId); });
}

void PlayerTroopData::ShowOrHide() {
    std::int32_t state = CharacterState::Normal;
    bool shown = true;
    // The city is tested first and wins: with both InCityId and LegionLeaderId set, the state is
    // InCity. The troop is shown only when both are 0.
    if (InCityId != 0) {
        state = CharacterState::InCity;
        shown = false;
    } else if (LegionLeaderId != 0) {
        state = CharacterState::Inlegion;
        shown = false;
    }
    if (ControlCharacterMovement) {
        ControlCharacterMovement->charState = state;
        ControlCharacterMovement->ShowOrHide(shown);
    }
    if (uiMapWidget) {
        if (auto go = uiMapWidget->gameObject()) go->SetActive(shown);
    }
    isShowing = shown;
}

void PlayerTroopData::PlayReturnBloodParticle() {
    const auto parent = tran();
    if (!parent) return;
    auto effect = SpawnAsset("hero_huixue", parent->position(), parent->rotation(), parent);
    if (!effect) return;
    // Held weakly so that the waiting timer does not keep the effect object in memory; the timer
    // is also tied to the effect's own life.
    std::weak_ptr<engine::GameObject> weak = effect;
    app::TimeInstance::Instance().AddTimerCallback(
        1.6f, [weak] { DestroyIfAlive(weak.lock()); }, false, effect->GetLifeToken());
}

void PlayerTroopData::ReBirth() {
    if (ControlCharacterMovement) ControlCharacterMovement->ReBirth();
}

void PlayerTroopData::AddContinuousReturnBloodParticle() {
    const auto parent = tran();
    // At most one continuous effect runs at a time; repeated calls while it is alive change
    // nothing.
    if (!parent || engine::Alive(continuousReturnBloodParticle)) return;
    continuousReturnBloodParticle = SpawnAsset("minion_huixue", parent->position(), parent->rotation(), parent);
}

void PlayerTroopData::RemoveContinuousReturnBloodParticle() {
    DestroyIfAlive(continuousReturnBloodParticle);
    continuousReturnBloodParticle = nullptr;
}

void PlayerTroopData::SendMovePB(bool isStop) {
    if (ControlCharacterMovement) ControlCharacterMovement->SendMovePB(isStop);
}

}  // namespace world
