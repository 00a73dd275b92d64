/*
 * Checks how the readers of the client's data files treat good, damaged and out-of-range content.
 * Bytes that do not decode must throw FormatException, while a decodable entry outside its limits
 * is dropped or clamped and noted in a ClientDataReport. The scenery tests mostly start from
 * SmallWorld, change it, serialize it and parse it back, so that the reader works on real file
 * bytes. The animation clip test instead validates a message in place. The remaining checks cover
 * the arithmetic of area and cell ids and the wording of the report.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "tables/data/AnimationClipFile.h"
#include "tables/data/AreaBlockFile.h"
#include "tables/data/SceneryFile.h"
#include "tests/tables/TableBytes.h"

namespace {

using msg::client::TheWorldObjects;
using tables::AreaBlockFile;
using tables::ClientDataReport;
using tables::SceneryFile;
using tables_test::AsBytes;

// A placement with no rotation (w is 1, the rest stay 0) and unit scale; y stays at its default,
// as the tests tell placements apart by x.
msg::client::StaticSceneObjectTransform At(float x, float z) {
    msg::client::StaticSceneObjectTransform t;
    t.set_x(x);
    t.set_z(z);
    t.set_rotatew(1);
    t.set_scalex(1);
    t.set_scaley(1);
    t.set_scalez(1);
    return t;
}

// Two assets (0 with three instances, 1 with one), two colliders, areas 0 and 65537.
TheWorldObjects SmallWorld() {
    // Areas refer to instances and colliders by position in their lists, so the order of the add
    // calls matters: instance 2 of asset 0 is the one at x 70.
    TheWorldObjects world;
    world.add_assets()->set_templatename("Tree");
    world.add_assets()->set_templatename("Rock");
    for (float x : {10.0f, 20.0f, 70.0f}) *(*world.mutable_objs())[0].add_objs() = At(x, 10);
    *(*world.mutable_objs())[1].add_objs() = At(100, 100);
    *world.add_colliders()->mutable_tran() = At(10, 10);
    *world.add_colliders()->mutable_tran() = At(100, 100);
    auto& first = (*world.mutable_areastaticobjs())[SceneryFile::AreaId(0, 0)];
    (*first.mutable_tran())[0].add_objids(0);
    (*first.mutable_tran())[0].add_objids(1);
    first.add_colliderids(0);
    // Collider 0 is listed here as well as in the first area, which gives the load pass test a
    // duplicate to merge.
    auto& second = (*world.mutable_areastaticobjs())[SceneryFile::AreaId(1, 1)];
    (*second.mutable_tran())[0].add_objids(2);
    (*second.mutable_tran())[1].add_objids(0);
    second.add_colliderids(1);
    second.add_colliderids(0);
    return world;
}

// Reduces placements to their x values in the given order. The pointers lead into the parsed
// message, which must still be alive.
std::vector<float> Xs(const std::vector<const SceneryFile::Placement*>& placements) {
    std::vector<float> xs;
    for (const auto* p : placements) xs.push_back(p->x());
    return xs;
}

// These three fields are progress of a running load pass that can end up in a file. Parse clears
// them, and the clean report shows that doing so does not count as a fault.
TEST(SceneryFile, ParseResetsTheStreamerStateAndKeepsAValidFileWhole) {
    TheWorldObjects world = SmallWorld();
    world.set_updateing(true);
    world.add_loadareaids(5);
    world.set_currloadassetid(9);
    const std::string bytes = world.SerializeAsString();

    ClientDataReport report;
    auto parsed = SceneryFile::Parse(AsBytes(bytes), report);
    EXPECT_TRUE(report.Clean()) << report.Summary("test");
    EXPECT_FALSE(parsed->updateing());
    EXPECT_EQ(parsed->loadareaids_size(), 0);
    EXPECT_EQ(parsed->currloadassetid(), 0);
    EXPECT_EQ(parsed->areastaticobjs().size(), 2u);
    EXPECT_EQ(Xs(SceneryFile::AreaInstances(*parsed, SceneryFile::AreaId(0, 0), 0)), (std::vector<float>{10, 20}));
}

TEST(SceneryFile, DamagedBytesDoNotParse) {
    const std::string bytes = SmallWorld().SerializeAsString();
    ClientDataReport report;
    // The first sample is a valid file without its last three bytes.
    for (const std::string& damaged : {bytes.substr(0, bytes.size() - 3), std::string("\x08\xff\xff", 3),
                                       std::string("\x02\x05", 2)}) {
        EXPECT_THROW(SceneryFile::Parse(AsBytes(damaged), report), platform::FormatException);
    }
}

// Each fault breaks one limit the streamer relies on; the reader skips (or clamps) exactly it.
TEST(SceneryFile, EntriesOutOfRangeAreSkippedAndReported) {
    // `spoil` damages the world before it is serialized, and `check` looks at what the parser made
    // of it.
    struct Case {
        const char* name;
        void (*spoil)(TheWorldObjects&);
        void (*check)(const TheWorldObjects&);
    };
    const Case cases[] = {
        {"more than 250 assets",
         [](TheWorldObjects& w) {
             while (w.assets_size() < 252) w.add_assets()->set_templatename("Extra");
             (*w.mutable_objs())[251];
         },
         [](const TheWorldObjects& w) {
             // Of 252 assets those past the limit are cut, and the instance list under key 251
             // goes too, since its asset no longer exists.
             EXPECT_EQ(w.assets_size(), SceneryFile::kMaxAssets);
             EXPECT_EQ(w.objs().count(251), 0u);
         }},
        {"maxCount beyond nine slots and below zero",
         [](TheWorldObjects& w) {
             w.mutable_assets(0)->set_maxcount(500);
             w.mutable_assets(1)->set_maxcount(-3);
         },
         [](const TheWorldObjects& w) {
             // The clamp keeps a full set of slots within one batch: 113 times 9 slots is 1017. A
             // negative count becomes 0.
             EXPECT_EQ(w.assets(0).maxcount(), 113);
             EXPECT_EQ(w.assets(1).maxcount(), 0);
             EXPECT_LE(w.assets(0).maxcount() * SceneryFile::kAreaSlots, SceneryFile::kBatchCapacity);
         }},
        {"an area names an asset without instances or out of range",
         [](TheWorldObjects& w) {
             // Key 0 is AreaId(0, 0). SmallWorld has assets 0 and 1, so -1 and 7 name nothing, and
             // the valid entry for asset 0 must survive beside them.
             auto& tran = *(*w.mutable_areastaticobjs())[0].mutable_tran();
             tran[-1].add_objids(0);
             tran[7].add_objids(0);
         },
         [](const TheWorldObjects& w) {
             const auto& tran = w.areastaticobjs().at(0).tran();
             EXPECT_EQ(tran.size(), 1u);
             EXPECT_EQ(tran.count(0), 1u);
         }},
        {"instance numbers outside the asset's list",
         [](TheWorldObjects& w) {
             // Asset 0 has three instances, so 0 to 2 are valid. The list 0, 1, 3, -1, 2 becomes
             // 0, 1, 2: a bad number is removed without ending the list or disturbing its order.
             auto& ids = *(*(*w.mutable_areastaticobjs())[0].mutable_tran())[0].mutable_objids();
             ids.Add(3);
             ids.Add(-1);
             ids.Add(2);
         },
         [](const TheWorldObjects& w) {
             const auto& ids = w.areastaticobjs().at(0).tran().at(0).objids();
             EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), (std::vector<int>{0, 1, 2}));
         }},
        {"more than 256 instances of one asset in one area",
         [](TheWorldObjects& w) {
             // With the two ids already there this makes 302, and i % 3 keeps them in range, so
             // the length is the one limit broken. Repeated numbers are not merged, or three would
             // remain.
             auto& ids = *(*(*w.mutable_areastaticobjs())[0].mutable_tran())[0].mutable_objids();
             for (int i = 0; i < 300; ++i) ids.Add(i % 3);
         },
         [](const TheWorldObjects& w) {
             EXPECT_EQ(w.areastaticobjs().at(0).tran().at(0).objids_size(), SceneryFile::kMaxInstancesPerArea);
         }},
        {"collider ids outside the list, a collider without placement",
         [](TheWorldObjects& w) {
             // Id 2 is one past the two colliders. Collider 0 loses its placement, so its id must
             // vanish from both areas: 1, 0, 2, -5 becomes 1, and area 0 is left with none.
             auto& area = (*w.mutable_areastaticobjs())[SceneryFile::AreaId(1, 1)];
             area.add_colliderids(2);
             area.add_colliderids(-5);
             w.mutable_colliders(0)->clear_tran();
         },
         [](const TheWorldObjects& w) {
             const auto& ids = w.areastaticobjs().at(SceneryFile::AreaId(1, 1)).colliderids();
             EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), (std::vector<int>{1}));
             EXPECT_EQ(w.areastaticobjs().at(0).colliderids_size(), 0);
             EXPECT_EQ(w.colliders_size(), 2) << "collider ids stay positions in the list";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps one fault from hiding or causing another.
        TheWorldObjects world = SmallWorld();
        c.spoil(world);
        ClientDataReport report;
        auto parsed = SceneryFile::Parse(AsBytes(world.SerializeAsString()), report);
        EXPECT_FALSE(report.Clean());
        c.check(*parsed);
        const std::string line = report.Summary("WorldObjs");
        EXPECT_EQ(line.find("WorldObjs: "), 0u) << line;
    }
}

TEST(SceneryFile, AreaIdsAndThePassAroundAPoint) {
    // An area is 64 units wide, and its id is column * 65536 + row: 130 / 64 gives column 2 and 70
    // / 64 gives row 1. Division rounds down, so x = -1 lies in column -1, not 0.
    EXPECT_EQ(SceneryFile::AreaIdAt(130, 70), 2 * 65536 + 1);
    EXPECT_EQ(SceneryFile::AreaIdAt(2047.9f, 0), 31 * 65536);
    EXPECT_EQ(SceneryFile::AreaIdAt(-1, 70), -65536 + 1);

    // A pass covers five columns by five rows, two to either side of the point: columns 13 to 17
    // and rows 8 to 12. Index 5 is therefore the start of the second row.
    const auto pass = SceneryFile::PassAreaIds(1000, 700);  // column 15, row 10
    EXPECT_EQ(pass.front(), SceneryFile::AreaId(13, 8));
    EXPECT_EQ(pass[1], SceneryFile::AreaId(14, 8)) << "columns ascend within a row";
    EXPECT_EQ(pass[5], SceneryFile::AreaId(13, 9)) << "then the next row";
    EXPECT_EQ(pass.back(), SceneryFile::AreaId(17, 12));

    // Near the edges, and for values no position should hold, the pass never leaves 0 and never overflows.
    const float odd[] = {100, 0, -500, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f};
    // Pairing the values both ways also covers one bad coordinate beside a good one.
    for (float x : odd) {
        for (float z : odd) {
            const auto ids = SceneryFile::PassAreaIds(x, z);
            for (std::int32_t id : ids) {
                EXPECT_GE(id, 0) << x << "," << z;
                EXPECT_GE(id % 65536, 0);
            }
        }
    }
    // Both 100 and 127 fall in column or row 1, where two less would be -1, so the start is held
    // at 0.
    EXPECT_EQ(SceneryFile::PassAreaIds(100, 127).front(), 0) << "x and z below 128 start at column and row 0";
}

TEST(SceneryFile, ALoadPassGathersItsCollidersAndEnds) {
    ClientDataReport report;
    auto world = SceneryFile::Parse(AsBytes(SmallWorld().SerializeAsString()), report);
    // PassColliderIds gets no position, just the world, so it belongs between StartLoadPass and
    // FinishLoadPass. The pass around (10, 10) reaches both filled areas, whose lists 0 and 1, 0
    // merge into 0, 1.
    SceneryFile::StartLoadPass(*world, 10, 10);
    EXPECT_TRUE(world->updateing());
    EXPECT_EQ(world->loadareaids_size(), SceneryFile::kPassAreas);
    EXPECT_EQ(SceneryFile::PassColliderIds(*world), (std::vector<std::int32_t>{0, 1})) << "a union, each once";
    EXPECT_EQ(Xs(SceneryFile::AreaInstances(*world, SceneryFile::AreaId(1, 1), 1)), (std::vector<float>{100}));
    EXPECT_TRUE(SceneryFile::AreaInstances(*world, SceneryFile::AreaId(2, 2), 0).empty()) << "an area without entry";
    SceneryFile::FinishLoadPass(*world);
    EXPECT_FALSE(world->updateing());
    EXPECT_EQ(world->loadareaids_size(), 0);

    // With no area entries at all, a pass must still start and find nothing rather than fail on a
    // lookup.
    TheWorldObjects bare = SmallWorld();
    bare.clear_areastaticobjs();
    auto empty = SceneryFile::Parse(AsBytes(bare.SerializeAsString()), report);
    SceneryFile::StartLoadPass(*empty, 10, 10);
    EXPECT_TRUE(SceneryFile::PassColliderIds(*empty).empty());
    EXPECT_TRUE(SceneryFile::AreaInstances(*empty, 0, 0).empty());
}

TEST(AreaBlockFile, CellsOutsideTheFogAreDroppedAndRegionsFoundByKey) {
    msg::client::AreaBlock block;
    // Valid cells run from 0 to 65535, a grid of 256 by 256. The samples take both ends, the first
    // value beyond each, and 300, which shows that reading goes on after a bad cell.
    for (int cell : {0, 65535, 65536, -1, 300}) (*block.mutable_areas())[3].add_indexs(cell);
    (*block.mutable_areas())[4];
    ClientDataReport report;
    auto parsed = AreaBlockFile::Parse(AsBytes(block.SerializeAsString()), report);
    EXPECT_EQ(report.Count(), 2u);
    // A region without cells gives an empty list, an unknown key gives null, so callers must test
    // the pointer first.
    const auto* cells = AreaBlockFile::RegionCells(*parsed, 3);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(std::vector<int>(cells->begin(), cells->end()), (std::vector<int>{0, 65535, 300}));
    ASSERT_NE(AreaBlockFile::RegionCells(*parsed, 4), nullptr);
    EXPECT_TRUE(AreaBlockFile::RegionCells(*parsed, 4)->empty());
    EXPECT_EQ(AreaBlockFile::RegionCells(*parsed, 5), nullptr);

    // A cell index is row * 256 + column: 2 * 256 + 3 is 515. The column is the low part here,
    // while in an area id it is the high part.
    EXPECT_EQ(AreaBlockFile::CellIndex(3, 2), 515);
    EXPECT_EQ(AreaBlockFile::CellColumn(515), 3);
    EXPECT_EQ(AreaBlockFile::CellRow(515), 2);
    EXPECT_THROW(AreaBlockFile::Parse(AsBytes(std::string("\x0a\x09\x08", 3)), report), platform::FormatException);
}

TEST(AnimationClipFile, ModelsWithMoreSubMeshesThanATroopHoldsAreDropped) {
    msg::client::AnimationClipData data;
    // The accepted range is 0 to 8, both ends included; 9 and -1 lie just outside it.
    for (auto [name, count] : {std::pair<const char*, int>{"none", 0}, {"full", 8}, {"over", 9}, {"negative", -1}}) {
        (*data.mutable_anims())[name].set_submeshcount(count);
    }
    ClientDataReport report;
    tables::AnimationClipFile::Validate(data, report);
    EXPECT_EQ(report.Count(), 2u);
    // A map's count is 0 or 1 per key, so a sum of 2 means that both models are still there.
    EXPECT_EQ(data.anims().count("none") + data.anims().count("full"), 2u);
    EXPECT_EQ(data.anims().count("over") + data.anims().count("negative"), 0u);
}

TEST(ClientDataReport, OneLineNamesTheFileTheCountAndAFewExamples) {
    ClientDataReport report;
    // Five notes are counted in full, but the line quotes the first three and ends in dots, which
    // keeps it short for a badly damaged file.
    for (int i = 0; i < 5; ++i) report.Note("entry " + std::to_string(i));
    EXPECT_EQ(report.Summary("AreaBlock"),
              "AreaBlock: 5 entries out of range skipped or clamped (entry 0; entry 1; entry 2; ...)");
}

}  // namespace
