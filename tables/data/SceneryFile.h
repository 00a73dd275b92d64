#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "tables/data/ClientDataReport.h"
#include "tables/data/client.pb.h"

namespace tables {

// The world scenery data file ("WorldObjs", "ArenaObjs"): one msg::client::TheWorldObjects.
//
// The reader parses a whole file into a fresh record, resets the streamer's run-time fields and then
// enforces the limits that the streamer's fixed-size tables rely on: what breaks them is skipped (or,
// for maxCount, clamped) and noted in the report, so that nothing a file holds is ever used as an
// out-of-range index. After Parse every asset id named by objs or an area is a valid position in
// assets, every instance number a valid position in that asset's objs list, every collider id a valid
// position in colliders whose collider has its placement. Pure functions; any thread.
class SceneryFile {
public:
    using Record = msg::client::TheWorldObjects;
    using Placement = msg::client::StaticSceneObjectTransform;

    static constexpr std::int32_t kAreaSize = 64;
    // The streamer keeps its grass and tree batches under the ids 250 and 251.
    static constexpr std::int32_t kMaxAssets = 250;
    // An area's instances of one asset are staged in buffers of 256.
    static constexpr std::int32_t kMaxInstancesPerArea = 256;
    // A batch holds 1023 instances in 9 area slots of maxCount each.
    static constexpr std::int32_t kAreaSlots = 9;
    static constexpr std::int32_t kBatchCapacity = 1023;
    static constexpr std::int32_t kMaxCount = kBatchCapacity / kAreaSlots;
    // A load pass covers 5 x 5 areas.
    static constexpr std::int32_t kPassSide = 5;
    static constexpr std::int32_t kPassAreas = kPassSide * kPassSide;

    // Throws platform::FormatException when the bytes are not a valid encoding of the record.
    static std::shared_ptr<Record> Parse(std::span<const std::uint8_t> bytes, ClientDataReport& report);

    // The streamer's fields 8 to 10: false, empty, 0.
    static void ResetStreamerState(Record& record);
    static void Validate(Record& record, ClientDataReport& report);

    // column * 65536 + row; column and row are clamped to +-32767 so the id always fits.
    static std::int32_t AreaId(std::int32_t column, std::int32_t row);
    // The area holding the point (floor(x / 64), floor(z / 64)); NaN counts as 0.
    static std::int32_t AreaIdAt(float x, float z);
    // The 25 areas of a pass around (x, z), rows ascending, columns ascending within a row; the pass
    // starts two areas below the point's column and row, never below 0.
    static std::array<std::int32_t, kPassAreas> PassAreaIds(float x, float z);

    // Starts a pass: loadAreaIds, updateing true, currLoadAssetId 0.
    static void StartLoadPass(Record& record, float x, float z);
    // Ends the pass: updateing false, loadAreaIds empty, currLoadAssetId 0.
    static void FinishLoadPass(Record& record);

    // The colliders of the current pass: the union of colliderIds over its areas that have an entry,
    // ascending.
    static std::vector<std::int32_t> PassColliderIds(const Record& record);
    // The placements of `assetId`'s instances in the area, in objIDs order; empty when the area has no
    // entry, the asset no instances there, or the asset no objs entry.
    static std::vector<const Placement*> AreaInstances(const Record& record, std::int32_t areaId,
                                                       std::int32_t assetId);
};

}  // namespace tables
