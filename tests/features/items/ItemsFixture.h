/*
 * Gives the item tests a common base: it writes item rows and their English texts, builds item
 * messages, and records each published gain batch. SetUp subscribes to the batch event, so a
 * derived fixture must call it before anything is published. A batch then lands in tips and, as
 * 31071, in the event log, where its place among other events can be checked. Batches are compared
 * as strings, one per row.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/HUDRewardTips.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/support/AppFixture.h"

namespace itemstest {

// The app fixture with item rows written in the test and a log of the gain batches published.
class ItemsFixture : public testsupport::AppFixture {
protected:
    // Tests fill this with designated initialisers, which must follow the declaration order, so
    // moving a field breaks their calls.
    struct ItemRow {
        std::int32_t id = 0;
        std::int32_t color = 1;
        std::string name = {};  // English text; the key is "item_name_<id>"
        std::int32_t function = 0;
        float funcValue = 0.0f;
        std::string desc = {};  // English text; the key is "item_desc_<id>"
        std::int32_t type = 1;
    };

    void SetUp() override {
        AppFixture::SetUp();
        core::EventManager::Instance().Subscribe(
            core::HUDRewardTips, core::MyEventAction<std::shared_ptr<features::HUDRewardTips>>::FromClosure(
                                     [this](std::shared_ptr<features::HUDRewardTips> tip) {
                                         tips.push_back(tip);
                                         events.push_back("31071");
                                     },
                                     this));
    }

    // The table row holds only text keys; the English text is added separately under the same key.
    // An empty description adds no text for its key.
    void AddItem(const ItemRow& r) {
        ExcelToProtobuf::Item row;
        row.set_type(r.type);
        row.set_color(r.color);
        row.set_name("item_name_" + std::to_string(r.id));
        row.set_desc("item_desc_" + std::to_string(r.id));
        row.set_function(r.function);
        row.set_func_value1(r.funcValue);
        row.set_icon("icon_" + std::to_string(r.id));
        AddRow("Table_Item", tables_test::Entry(r.id, row));
        AddText(row.name(), r.name);
        if (!r.desc.empty()) AddText(row.desc(), r.desc);
    }

    static msg::structs::ItemInfo Stack(std::int64_t uid, std::int32_t cfgId, std::int64_t count) {
        msg::structs::ItemInfo item;
        item.set_uid(uid);
        item.set_cfgid(cfgId);
        item.set_count(count);
        return item;
    }
    // Calling mutable_equipinfo marks the field as present, so has_equipinfo is true even for
    // quality 0 and level 0.
    static msg::structs::ItemInfo Piece(std::int64_t uid, std::int32_t cfgId, std::int32_t quality, std::int32_t level) {
        msg::structs::ItemInfo item = Stack(uid, cfgId, 1);
        item.mutable_equipinfo()->set_quality(quality);
        item.mutable_equipinfo()->set_level(level);
        return item;
    }

    // Asks the app for the colour, so the expectations follow its colours instead of repeating
    // codes.
    static std::string Coloured(const std::string& name, std::int32_t quality) {
        return "<color=" + app::ColorInstance::Instance().GetColor16ByQuality(quality, true) + ">" + name + "</color>";
    }

    // "name x count @icon q<quality>" for every row of a batch.
    static std::vector<std::string> Rows(const features::HUDRewardTips& tip) {
        std::vector<std::string> out;
        for (const auto& r : tip.rewards) {
            out.push_back(r->Name + " x" + std::to_string(r->Count) + " @" + r->Icon + " q" + std::to_string(r->Quality));
        }
        return out;
    }

    std::vector<std::shared_ptr<features::HUDRewardTips>> tips;
};

}  // namespace itemstest
