/*
 * Puts game state in place by direct writes, with no server reply or table file in between. Held
 * items go straight into the PlayerItems map of the ItemInstance singleton. Task and city rows are
 * built as protobuf messages and passed to AddRow under their table's name, keyed by the row's own
 * id.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/items/ItemInstance.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/City.pb.h"
#include "tables/task/Npc_task.pb.h"
#include "tests/support/AppFixture.h"

namespace taskstest {

// The app fixture with held items, NPC task rows and city rows written in the test.
class TasksFixture : public testsupport::AppFixture {
protected:
    // One bag stack per call (uids count up).
    void Hold(std::int32_t cfgId, std::int64_t count) {
        auto item = std::make_shared<msg::structs::ItemInfo>();
        // The increment comes first, so the first uid is 1. PlayerItems is keyed by uid, so two
        // calls with the same cfgId give two stacks instead of one overwriting the other.
        item->set_uid(++lastUid_);
        item->set_cfgid(cfgId);
        item->set_count(count);
        features::ItemInstance::Instance().PlayerItems[item->uid()] = item;
    }
    void AddNpcTask(std::int32_t id, std::int32_t type, std::vector<std::pair<std::int32_t, std::int32_t>> require = {}) {
        ExcelToProtobuf::Npc_task row;
        row.set_id(id);
        row.set_type(type);
        // Each pair is (item id, count).
        for (auto [item, count] : require) {
            auto* r = row.add_require();
            r->set_id(item);
            r->set_count(count);
        }
        AddRow("Table_Npc_task", tables_test::Entry(id, row));
    }
    void AddCity(std::int32_t id, std::vector<std::int32_t> specShow = {}, std::int32_t kingdom = 0, std::int32_t type = 2,
                 const std::string& name = "") {
        ExcelToProtobuf::City row;
        row.set_id(id);
        row.set_kingdom(kingdom);
        row.set_type(type);
        row.set_name(name);
        for (auto s : specShow) row.add_spec_show(s);
        AddRow("Table_City", tables_test::Entry(id, row));
    }

private:
    std::int64_t lastUid_ = 0;
};

}  // namespace taskstest
