/*
 * Decodes a scenery record from protobuf bytes, cuts out or clamps entries that would index out of
 * range, and answers lookups by area. Parse clears the streamer fields and then runs Validate,
 * which trims assets first, then objs, then areas, because the later steps check against what the
 * earlier ones left. A load pass lives in the record itself: StartLoadPass writes the area ids,
 * PassColliderIds reads them, and FinishLoadPass clears them again.
 */
#include "tables/data/SceneryFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace tables {

namespace {

// With both parts at the limit the id is 32767 * 65536 + 32767 = 2147450879, still below the int32
// maximum of 2147483647.
constexpr std::int32_t kCoordinateLimit = 32767;

std::int32_t ClampCoordinate(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::clamp(value, low, high);
}

// floor(v / 64) as an area column or row, clamped; NaN reads as 0.
std::int32_t AreaCoordinate(float v, std::int32_t low, std::int32_t high) {
    // Floor, not truncation, so v = -1 falls in area -1 instead of sharing area 0 with v = 1.
    const double cell = std::floor(static_cast<double>(v) / SceneryFile::kAreaSize);
    if (std::isnan(cell)) return std::clamp(0, low, high);
    // The limits are compared as doubles before the cast, since casting an infinity or a huge
    // value to int32 is undefined.
    if (cell <= low) return low;
    if (cell >= high) return high;
    return static_cast<std::int32_t>(cell);
}

template <class Map>
std::vector<std::int32_t> SortedKeys(const Map& map) {
    // The keys are copied out because callers erase entries while they walk them. Sorting gives
    // the notes a fixed order, which a protobuf map's own iteration does not promise.
    std::vector<std::int32_t> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void ValidateArea(std::int32_t areaId, msg::client::AreaDef& area, const SceneryFile::Record& record,
                  ClientDataReport& report) {
    const std::string where = "area " + std::to_string(areaId);
    auto& tran = *area.mutable_tran();
    for (std::int32_t assetId : SortedKeys(tran)) {
        auto instances = record.objs().find(assetId);
        if (assetId < 0 || assetId >= record.assets_size() || instances == record.objs().end()) {
            report.Note(where + " names asset " + std::to_string(assetId) + " without instances");
            tran.erase(assetId);
            continue;
        }
        const int count = instances->second.objs_size();
        auto& ids = *tran[assetId].mutable_objids();
        // kept is the write position and never passes i, so the list is packed in place. With 6
        // instances, {5, 9, 0} becomes {5, 0, 0} with kept = 2, and Truncate(2) drops the stale
        // tail.
        int kept = 0;
        for (int i = 0; i < ids.size(); ++i) {
            const std::int32_t id = ids.Get(i);
            if (id < 0 || id >= count) {
                report.Note(where + " names instance " + std::to_string(id) + " of asset " + std::to_string(assetId) +
                            ", which has " + std::to_string(count));
                continue;
            }
            // Tested after the range, so bad ids use up none of the 256 places. The 257th valid id
            // adds one note and ends the loop, dropping the rest unnoted.
            if (kept == SceneryFile::kMaxInstancesPerArea) {
                report.Note(where + " holds more than " + std::to_string(SceneryFile::kMaxInstancesPerArea) +
                            " instances of asset " + std::to_string(assetId));
                break;
            }
            ids.Set(kept++, id);
        }
        ids.Truncate(kept);
    }

    auto& colliders = *area.mutable_colliderids();
    int kept = 0;
    for (int i = 0; i < colliders.size(); ++i) {
        const std::int32_t id = colliders.Get(i);
        if (id < 0 || id >= record.colliders_size()) {
            report.Note(where + " names collider " + std::to_string(id) + " of " +
                        std::to_string(record.colliders_size()));
            continue;
        }
        if (!record.colliders(id).has_tran()) continue;  // noted once for the collider itself
        colliders.Set(kept++, id);
    }
    colliders.Truncate(kept);
}

}  // namespace

std::shared_ptr<SceneryFile::Record> SceneryFile::Parse(std::span<const std::uint8_t> bytes,
                                                        ClientDataReport& report) {
    auto record = std::make_shared<Record>();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !record->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        throw platform::FormatException("The scenery file cannot be parsed.");
    }
    ResetStreamerState(*record);
    Validate(*record, report);
    return record;
}

void SceneryFile::ResetStreamerState(Record& record) {
    record.set_updateing(false);
    record.clear_loadareaids();
    record.set_currloadassetid(0);
}

void SceneryFile::Validate(Record& record, ClientDataReport& report) {
    if (record.assets_size() > kMaxAssets) {
        for (int id = kMaxAssets; id < record.assets_size(); ++id) {
            report.Note("asset " + std::to_string(id) + " beyond the " + std::to_string(kMaxAssets) + " assets");
        }
        // With 252 assets, 250 and 251 are noted and two entries deleted. Doing this first lets
        // the objs check below drop their instances too.
        record.mutable_assets()->DeleteSubrange(kMaxAssets, record.assets_size() - kMaxAssets);
    }
    for (int id = 0; id < record.assets_size(); ++id) {
        auto& asset = *record.mutable_assets(id);
        // kMaxCount is 1023 / 9 = 113 in whole numbers, so nine slots take 1017 of a batch's 1023.
        // A negative count becomes 0.
        const std::int32_t clamped = std::clamp(asset.maxcount(), 0, kMaxCount);
        if (clamped != asset.maxcount()) {
            report.Note("asset " + std::to_string(id) + " maxCount " + std::to_string(asset.maxcount()) + " clamped to " +
                        std::to_string(clamped));
            asset.set_maxcount(clamped);
        }
    }

    auto& objs = *record.mutable_objs();
    for (std::int32_t assetId : SortedKeys(objs)) {
        if (assetId < 0 || assetId >= record.assets_size()) {
            report.Note("instances of asset " + std::to_string(assetId) + ", which does not exist");
            objs.erase(assetId);
        }
    }

    // Only noted, not removed: deleting a collider would shift the positions that areas use as
    // ids. ValidateArea drops the references instead.
    for (int id = 0; id < record.colliders_size(); ++id) {
        if (!record.colliders(id).has_tran()) report.Note("collider " + std::to_string(id) + " without placement");
    }

    auto& areas = *record.mutable_areastaticobjs();
    for (std::int32_t areaId : SortedKeys(areas)) ValidateArea(areaId, areas[areaId], record, report);
}

std::int32_t SceneryFile::AreaId(std::int32_t column, std::int32_t row) {
    const std::int32_t c = ClampCoordinate(column, -kCoordinateLimit, kCoordinateLimit);
    const std::int32_t r = ClampCoordinate(row, -kCoordinateLimit, kCoordinateLimit);
    // Rows span 65535 values, fewer than the factor, so two different clamped pairs cannot share
    // an id: (2, 3) gives 131075 and (-1, 5) gives -65531.
    return c * 65536 + r;
}

std::int32_t SceneryFile::AreaIdAt(float x, float z) {
    return AreaId(AreaCoordinate(x, -kCoordinateLimit, kCoordinateLimit),
                  AreaCoordinate(z, -kCoordinateLimit, kCoordinateLimit));
}

std::array<std::int32_t, SceneryFile::kPassAreas> SceneryFile::PassAreaIds(float x, float z) {
    // The point's area less two, never below 0, and low enough that the pass's last area still fits.
    const std::int32_t high = kCoordinateLimit - (kPassSide - 1);
    // The clamp at 32765 less two gives 32763, whose fifth column is 32767; further out, AreaId
    // would clamp and repeat ids. For x = 200 the column is 3 and the pass covers 1 to 5; for x =
    // 10 it covers 0 to 4.
    const std::int32_t c0 = std::max(AreaCoordinate(x, -kCoordinateLimit, high + 2) - 2, 0);
    const std::int32_t r0 = std::max(AreaCoordinate(z, -kCoordinateLimit, high + 2) - 2, 0);
    std::array<std::int32_t, kPassAreas> ids{};
    std::size_t i = 0;
    for (std::int32_t r = r0; r < r0 + kPassSide; ++r) {
        for (std::int32_t c = c0; c < c0 + kPassSide; ++c) ids[i++] = AreaId(c, r);
    }
    return ids;
}

void SceneryFile::StartLoadPass(Record& record, float x, float z) {
    record.clear_loadareaids();
    for (std::int32_t id : PassAreaIds(x, z)) record.add_loadareaids(id);
    record.set_updateing(true);
    record.set_currloadassetid(0);
}

void SceneryFile::FinishLoadPass(Record& record) { ResetStreamerState(record); }

std::vector<std::int32_t> SceneryFile::PassColliderIds(const Record& record) {
    // The set merges a collider listed by several areas and yields the ascending order.
    std::set<std::int32_t> ids;
    for (std::int32_t areaId : record.loadareaids()) {
        auto area = record.areastaticobjs().find(areaId);
        if (area == record.areastaticobjs().end()) continue;
        ids.insert(area->second.colliderids().begin(), area->second.colliderids().end());
    }
    return {ids.begin(), ids.end()};
}

// The pointers lead into the record, so they hold only while it lives and its objs lists stay
// unchanged.
std::vector<const SceneryFile::Placement*> SceneryFile::AreaInstances(const Record& record, std::int32_t areaId,
                                                                      std::int32_t assetId) {
    std::vector<const Placement*> placements;
    auto area = record.areastaticobjs().find(areaId);
    if (area == record.areastaticobjs().end()) return placements;
    auto asset = area->second.tran().find(assetId);
    auto instances = record.objs().find(assetId);
    if (asset == area->second.tran().end() || instances == record.objs().end()) return placements;
    const auto& list = instances->second.objs();
    placements.reserve(static_cast<std::size_t>(asset->second.objids_size()));
    for (std::int32_t id : asset->second.objids()) {
        // Validated at parse time; checked again for records built or changed in code.
        if (id >= 0 && id < list.size()) placements.push_back(&list.Get(id));
    }
    return placements;
}

}  // namespace tables
