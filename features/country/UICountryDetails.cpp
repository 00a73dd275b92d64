/*
 * Fills the relations screen and compares the player's kingdom with the chosen one. Show rebuilds
 * the grouped list from the relation store, picks the first kingdom listed and subscribes to the
 * choice event, then calls the event's handler itself for the first drawing. The chosen id lives
 * in KingdomInstance, so the event carries no data and the handler reads the id from there. Each
 * drawing replaces the value rows with new clones of a row template.
 */
#include "features/country/UICountryDetails.h"

#include <string>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/country/KingdomWarComScrollView.h"
#include "features/country/CountryParts.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/combat/Hero.pb.h"
#include "ui/UIFind.h"

namespace features::country {
namespace {

using parts::Bind;

using Action = core::MyEventAction<>;

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

void SetText(const std::shared_ptr<engine::Transform>& root, const std::string& path, const std::string& text) {
    if (auto t = ui::UIFind::Get<engine::Text>(root, path)) t->SetText(text);
}
void SetSprite(const std::shared_ptr<engine::Transform>& root, const std::string& path, const std::string& sprite) {
    if (auto i = ui::UIFind::Get<engine::Image>(root, path)) i->SetSprite(sprite);
}

std::int64_t OwnedBy(std::int64_t kingdom) {
    std::int64_t n = 0;
    // Walks the whole owner map, each match adding 1: owners 7, 3 and 7 give 2 for kingdom 7.
    for (const auto& [city, owner] : CityInstance::Instance().DicCityOwner) n += owner == kingdom;
    return n;
}

// One head: name, flag and badge of a kingdom, or empty without its row.
void Head(const std::shared_ptr<engine::Transform>& root, const std::string& side, std::int64_t kingdom, const std::string& card) {
    // The table is keyed by 32-bit ids. An id outside that range counts as having no row, since
    // narrowing could turn it into another kingdom's id: 4294967297 would become 1.
    const auto* row = kingdom >= INT32_MIN && kingdom <= INT32_MAX
                          ? app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(static_cast<std::int32_t>(kingdom))
                          : nullptr;
    // Empty values are written too, not skipped, so that the head drawn for an earlier choice does
    // not stay on screen.
    SetText(root, side + "/mName", row ? Local(row->name()) : std::string());
    SetSprite(root, side + "/mFlagBG", row ? row->flag() : std::string());
    SetSprite(root, side + "/mFlagImg", row ? row->badge() : std::string());
    SetSprite(root, side + "/mCard", card);
}

}  // namespace

std::pair<float, float> UICountryDetails::Bars(std::int64_t mine, std::int64_t other) {
    // Adding in double avoids signed overflow for two very large values. 300 against 100 gives
    // 0.75 and 0.25, while 0 against 0 stops at the check below instead of dividing by zero.
    const double sum = static_cast<double>(mine) + static_cast<double>(other);
    if (!(sum >= 1.0)) return {0.0f, 0.0f};
    return {static_cast<float>(static_cast<double>(mine) / sum), static_cast<float>(static_cast<double>(other) / sum)};
}

void UICountryDetails::OnStart() {
    auto root = transform();
    list = ui::UIFind::Get<KingdomWarComScrollView>(root, "Root/mKingdomWarComScrollView");
    rowTemplate = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Compare/Rows/mRow"));
    // The template stays in place but hidden; the value rows are cloned beside it under the same
    // parent.
    if (engine::Alive(rowTemplate)) rowTemplate->SetActive(false);
    mBtn = ui::UIFind::Get<engine::Button>(root, "Root/Compare/mBtn");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    headerCollapse = ui::UIFind::Get<engine::Button>(root, "Root/mKingdomWarComScrollView/Viewport/Content/GroupTemplate/mCollapseBtn");
    headerUnfold = ui::UIFind::Get<engine::Button>(root, "Root/mKingdomWarComScrollView/Viewport/Content/GroupTemplate/mUnfoldBtn");
}

void UICountryDetails::OnShow(const core::BoxedValue&) {
    auto root = transform();
    SetText(root, "Root/mTitle", Local("ui_country_war_title"));
    SetText(root, "Root/Compare/mTitle", Local("ui_country_war_detail_title"));
    // The group template leaves the tree when the list starts: its titles are set once, before.
    const bool listStarted = list && engine::Alive(list->content());
    if (!listStarted) {
        const std::string group = "Root/mKingdomWarComScrollView/Viewport/Content/GroupTemplate/";
        SetText(root, group + "mTitle", Local("ui_country_war_txt_02"));
        SetText(root, group + "mCount", Local("ui_country_war_txt_03"));
    }
    SetText(root, "Root/Compare/Rows/mRow/mTitle", Local("ui_country_war_detail_txt_01"));
    auto self = std::static_pointer_cast<UICountryDetails>(shared_from_this());
    Bind(mReturnBtn, self, &UICountryDetails::OnButtonClick_mReturnBtn);
    Bind(mBtn, self, &UICountryDetails::OnButtonClick_None);
    Bind(headerCollapse, self, &UICountryDetails::OnButtonClick_None);
    Bind(headerUnfold, self, &UICountryDetails::OnButtonClick_None);
    auto& store = KingdomInstance::Instance();
    if (list) {
        // Shown again while open: the started list is emptied and filled anew.
        if (listStarted) {
            list->Clear();
        } else {
            list->OnStart();
        }
        // 0 stands for no choice yet, so the loop below takes the first relation it lists. The war
        // group is filled first: with kingdom 5 at peace and kingdom 9 at war, 9 is chosen even if
        // 5 comes first in the store.
        store.NowChooseKingdomRelationInfo = 0;
        for (std::int32_t key : {2, 1}) {
            auto g = list->AddGroupCanvas(core::BoxedValue::From<std::int32_t>(key));
            for (const auto& [kingdom, relation] : store.DicKingdomRelationInfo) {
                // A relation at war passes only for key 2 and one at peace only for key 1; null
                // entries go into neither group.
                if (!relation || relation->war() != (key == 2)) continue;
                if (store.NowChooseKingdomRelationInfo == 0) store.NowChooseKingdomRelationInfo = relation->kingdom();
                list->AddNodeCanvas(core::BoxedValue::FromObject(platform::MessageObject::Wrap(relation)), g);
            }
        }
        list->OnShow(NoData());
    }
    core::EventManager::Instance().Subscribe(core::KingdomWarListChoose, Action::Bind<&UICountryDetails::KingdomWarListChoose>(self));
    // Draws at once, without waiting for a choice. With an empty store no relation is found and
    // the other side gets zeros.
    KingdomWarListChoose();
}

void UICountryDetails::KingdomWarListChoose() {
    auto root = transform();
    auto& store = KingdomInstance::Instance();
    std::shared_ptr<msg::kingdom::KingdomRelationInfo> relation;
    // Looked up with find, so an id that is not in the store adds no entry to it.
    if (auto it = store.DicKingdomRelationInfo.find(store.NowChooseKingdomRelationInfo); it != store.DicKingdomRelationInfo.end()) {
        relation = it->second;
    }
    std::string myCard;
    if (store.PlayerKingdomInfo) {
        myCard = store.PlayerKingdomInfo->kingavatar();
        // 13 is the length of the prefix being replaced, and the rest of the name is kept:
        // UI_Hero_Head_12 becomes UI_Hero_Card_12. A name without the prefix is used unchanged.
        if (auto at = myCard.find("UI_Hero_Head_"); at != std::string::npos) myCard.replace(at, 13, "UI_Hero_Card_");
    }
    Head(root, "Root/Compare/Mine", store.PlayerKingdomId, myCard);
    const auto* hero = relation ? app::TableRows::Find<ExcelToProtobuf::Table_Hero>(relation->kingchiefid()) : nullptr;
    Head(root, "Root/Compare/Other", relation ? relation->kingdom() : 0, hero ? hero->card() : std::string());

    // The old rows go before the template is checked, so they are removed even when no new ones
    // can be made.
    for (const auto& go : list_ga) engine::EngineObject::Destroy(go);
    list_ga.clear();
    if (!engine::Alive(rowTemplate)) return;
    const std::int64_t myPower = store.PlayerKingdomInfo ? store.PlayerKingdomInfo->totalpower() : 0;
    struct Row {
        const char* title;
        std::int64_t mine, other;
    };
    // A row with 0 on both sides has a sum below 1, so both of its bars stay empty. Without a
    // relation the other side is 0, and any positive value of the player's fills the left bar.
    const Row rows[5] = {
        {"ui_country_war_detail_txt_total_power", myPower, relation ? relation->power() : 0},
        {"ui_country_war_detail_txt_kill_power", 0, 0},
        {"ui_country_war_detail_txt_captives", 0, 0},
        {"ui_country_war_detail_txt_cities", OwnedBy(store.PlayerKingdomId), relation ? OwnedBy(relation->kingdom()) : 0},
        {"ui_country_war_detail_txt_looted", 0, 0},
    };
    for (const auto& r : rows) {
        auto go = engine::GameObject::Instantiate(rowTemplate, rowTemplate->transform()->parent());
        // The template is inactive, so each clone is switched on explicitly.
        go->SetActive(true);
        list_ga.push_back(go);
        auto t = go->transform();
        SetText(t, "mTitle", app::TableManager::Instance().GetLocalString(r.title));
        SetText(t, "mLeft/mValue", std::to_string(r.mine));
        SetText(t, "mRight/mValue", std::to_string(r.other));
        const auto [left, right] = Bars(r.mine, r.other);
        if (auto s = ui::UIFind::Get<engine::Slider>(t, "mLeft")) s->SetValue(left);
        if (auto s = ui::UIFind::Get<engine::Slider>(t, "mRight")) s->SetValue(right);
    }
}

void UICountryDetails::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UICountryDetails::OnHide() {
    for (const auto& b : {mBtn, mReturnBtn, headerCollapse, headerUnfold}) {
        if (engine::Alive(b)) b->onClick.RemoveAllListeners();
    }
    // No handle is kept from subscribing; the action is built again from the same method and
    // object to name the subscription.
    core::EventManager::Instance().Unsubscribe(
        core::KingdomWarListChoose,
        Action::Bind<&UICountryDetails::KingdomWarListChoose>(std::static_pointer_cast<UICountryDetails>(shared_from_this())));
}

}  // namespace features::country
