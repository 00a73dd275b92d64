/*
 * Places one marker for a troop whose widget lies outside the screen and writes the troop's power
 * on it. ShowFor does the work and may be called again and again: it finds the parts, picks the
 * colours on the first pass, then sets position, scale and text from the current widget. The
 * object is inactive when there is no own troop or no widget, and otherwise active, with scale 0
 * where the marker is not wanted.
 */
#include "arena/screens/ArenaTroopTip.h"

#include <iterator>

#include "app/state/GameInstance.h"
#include "app/tables/TableRows.h"
#include "app/util/ColorInstance.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/DuelParts.h"
#include "arena/screens/SoldierTip.h"
#include "features/arena/ArenaInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/combat/Arena_soldier_color.pb.h"
#include "ui/UIFind.h"
#include "world/screens/UIMapWidgets.h"

namespace arena::screens {

using engine::Vector3;

void ArenaTroopTip::OnStart() {
    auto root = transform();
    mMonsterDis = ui::UIFind::Get<engine::Text>(root, "mMonsterDis");
    mMonsterIcon = ui::UIFind::Get<engine::Image>(root, "mMonsterIcon");
    if (mMonsterDis) mMonsterDis->SetText(std::string());
}

void ArenaTroopTip::OnShow(const core::BoxedValue& data) {
    if (auto troop = std::dynamic_pointer_cast<world::PlayerTroopData>(data.ToObject())) ShowFor(*troop);
}

void ArenaTroopTip::ShowFor(const world::PlayerTroopData& troop) {
    // ShowFor can reach a copy that was only just made, so it finds the parts itself. This also
    // blanks the text until the power is written at the end.
    OnStart();
    auto go = gameObject();
    if (!engine::Alive(go)) return;
    auto self = transform();
    if (!app::GameInstance::Instance().OwnPlayerTroopData()) {
        go->SetActive(false);
        return;
    }
    if (!Inited) {
        // Set before the lookup, so the colours are tried once, even when no colour row is found.
        Inited = true;
        // The troop's place in the module's map, from 1: the same colour row as everywhere else.
        std::int64_t k = troop.id + 1;
        if (auto module = CurrentArena()) {
            if (auto found = module->troops.find(troop.id); found != module->troops.end())
                k = std::distance(module->troops.begin(), found) + 1;
        }
        // Keeps the 64-bit value within the table's key range before it is narrowed.
        if (k > 0 && k <= INT32_MAX) {
            if (const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Arena_soldier_color>(static_cast<std::int32_t>(k))) {
                auto& colors = app::ColorInstance::Instance();
                if (mMonsterIcon) mMonsterIcon->SetColor(colors.GetColorBy16(row->color()));
                if (mMonsterDis) mMonsterDis->SetColor(colors.GetColorBy16(row->text_color()));
            }
        }
    }
    go->SetActive(true);
    auto widget = WidgetOf(troop);
    if (!widget) {
        go->SetActive(false);
        return;
    }
    float x = 0, y = 0, w = 0, h = 0;
    // Without a camera there is no screen to pin to.
    if (!MarkerRect::Project(widget->transform()->position(), x, y, w, h)) {
        self->SetLocalScale(Vector3(0, 0, 0));
    } else {
        // A troop at power 0 gets no marker, wherever its widget is.
        if (MarkerRect::OnScreen(x, y, w, h) || widget->nowHP == 0) {
            self->SetLocalScale(Vector3(0, 0, 0));
        } else {
            self->SetLocalPosition(MarkerRect::Pinned(x, y, w, h));
            self->SetLocalScale(Vector3(1.2f, 1.2f, 1.2f));
        }
    }
    const auto troopTran = troop.tran();
    const Vector3 at = engine::Alive(troopTran) ? troopTran->position() : troop.pos;
    // Comes after the placing above so that it overrides the shown scale. Both limits are
    // inclusive: x 230 with z 20 is hidden, x 230 with z 21 is not.
    if (at.x >= 230.0f && at.z <= 20.0f) self->SetLocalScale(Vector3(0, 0, 0));
    if (mMonsterDis) mMonsterDis->SetText(features::ArenaInstance::ShowPower(widget->nowHP));
}

}  // namespace arena::screens
