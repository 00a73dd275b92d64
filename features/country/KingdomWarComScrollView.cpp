/*
 * Draws the headers and cells of a list that sorts kingdom relations into war and peace. ShowGroup
 * fills a header from its group number, and ShowNode fills a cell from one relation and the
 * kingdom's table row. Both read the store on every call, so counts and selection follow its
 * current state. A touched cell writes the chosen kingdom to the store, publishes the event and
 * lays the list out again.
 */
#include "features/country/KingdomWarComScrollView.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/kingdom.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "ui/UIFind.h"

namespace features::country {
namespace {

// These three helpers look a child up by path and do nothing when it is missing, so a prefab may
// lack a widget.
void SetText(const std::shared_ptr<engine::Transform>& root, const char* path, const std::string& text) {
    if (auto t = ui::UIFind::Get<engine::Text>(root, path)) t->SetText(text);
}
void SetSprite(const std::shared_ptr<engine::Transform>& root, const char* path, const std::string& sprite) {
    if (auto i = ui::UIFind::Get<engine::Image>(root, path)) i->SetSprite(sprite);
}
void SetActive(const std::shared_ptr<engine::Transform>& root, const char* path, bool on) {
    if (auto n = ui::UIFind::Node(root, path)) n->gameObject()->SetActive(on);
}

}  // namespace

KingdomWarComScrollView::KingdomWarComScrollView() {
    options.emptyGroupTakesNodeRow = false;
    options.nodesOnlyWithHeaderInView = true;
}

void KingdomWarComScrollView::ShowGroup(engine::GameObject& ga, const core::BoxedValue& data) {
    auto root = ga.transform();
    // Group 2 is war; every other number is drawn as peace.
    const bool war = data.GetInteger() == 2;
    auto& tables = app::TableManager::Instance();
    SetText(root, "mTitle", tables.GetLocalString(war ? "ui_country_war_txt_war" : "ui_country_war_txt_peace"));
    SetSprite(root, "mIcon", war ? "UI_Icon_Attack" : "UI_Icon_Order");
    std::int64_t count = 0;
    // Each relation whose war flag matches this group adds 1, and a null one adds nothing to
    // either. With three relations, one of them at war, the war header counts 1 and the peace
    // header 2.
    for (const auto& [kingdom, relation] : KingdomInstance::Instance().DicKingdomRelationInfo) count += relation && relation->war() == war;
    SetText(root, "mCount", app::CompositeFormat::Format(tables.GetLocalString("ui_country_war_txt_count"), {std::to_string(count)}));
    auto group = FindGroup(data);
    // A group that is not found is drawn as unfolded.
    const bool unfolded = !group || group->unFold;
    SetActive(root, "mUnfoldBtn/mImg1", !unfolded);
    SetActive(root, "mCollapseBtn/mImg2", unfolded);
    BindFoldButton(ui::UIFind::Get<engine::Button>(root, "mCollapseBtn"), group);
}

void KingdomWarComScrollView::ShowNode(engine::GameObject& ga, const core::BoxedValue& data) {
    auto root = ga.transform();
    const auto* held = platform::MessageObject::HeldBy(data.ObjectVal.get());
    auto relation = held ? std::dynamic_pointer_cast<msg::kingdom::KingdomRelationInfo>(*held) : nullptr;
    // Data that is not a relation leaves the cell as it was.
    if (!relation) return;
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(relation->kingdom());
    // A kingdom without a table row still gets its cell, with an empty name and empty sprite
    // names, and can still be chosen.
    const std::string name = row ? app::TableManager::Instance().GetLocalString(row->name()) : std::string();
    SetText(root, "mBG/mNormal/mName", name);
    SetText(root, "mBG/mSelect/mName", name);
    SetSprite(root, "mBG/mFlagBG", row ? row->flag() : std::string());
    SetSprite(root, "mBG/mFlagImg", row ? row->badge() : std::string());
    const bool chosen = relation->kingdom() == KingdomInstance::Instance().NowChooseKingdomRelationInfo;
    if (auto select = ui::UIFind::Node(root, "mBG/mSelect")) {
        // The selected look is hidden by scale and not by deactivation, and carries its own copy
        // of the name, so both labels are written above.
        const float s = chosen ? 1.0f : 0.0f;
        select->SetLocalScale(engine::Vector3(s, s, s));
    }
    if (auto button = ui::UIFind::Get<engine::Button>(root, "mBG")) {
        // A cell object may be shown again for another kingdom; the old listener would still
        // choose the earlier one.
        button->onClick.RemoveAllListeners();
        std::weak_ptr<KingdomWarComScrollView> weak = std::static_pointer_cast<KingdomWarComScrollView>(shared_from_this());
        // The id is copied into the listener, so a touch does not depend on the relation message
        // still existing.
        const std::int32_t kingdom = relation->kingdom();
        button->onClick.AddListener(
            [weak, kingdom] {
                auto view = weak.lock();
                if (!view || !engine::Alive(view)) return;
                // Stored before the event goes out, so that its subscribers read the new choice.
                KingdomInstance::Instance().NowChooseKingdomRelationInfo = kingdom;
                core::EventManager::Instance().Publish(core::KingdomWarListChoose);
                // A subscriber may have destroyed the view, so it is tested a second time before
                // the layout.
                if (engine::Alive(view)) view->ReLayout();
            },
            GetLifeToken());
    }
}

}  // namespace features::country
