// The scenery reader on any bytes: it either refuses them or gives a record in which every index the
// streamer follows is in range, and the streamer's walks over it stay inside the record.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "platform/runtime/Exceptions.h"
#include "tables/data/SceneryFile.h"

using tables::SceneryFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tables::ClientDataReport report;
    std::shared_ptr<SceneryFile::Record> world;
    try {
        world = SceneryFile::Parse(std::span<const std::uint8_t>(data, size), report);
    } catch (const platform::FormatException&) {
        return 0;
    }
    FUZZ_CHECK(!world->updateing() && world->loadareaids_size() == 0 && world->currloadassetid() == 0);
    FUZZ_CHECK(world->assets_size() <= SceneryFile::kMaxAssets);
    for (const auto& asset : world->assets()) {
        FUZZ_CHECK(asset.maxcount() >= 0 && asset.maxcount() * SceneryFile::kAreaSlots <= SceneryFile::kBatchCapacity);
    }
    for (const auto& [assetId, list] : world->objs()) FUZZ_CHECK(assetId >= 0 && assetId < world->assets_size());
    for (const auto& [areaId, area] : world->areastaticobjs()) {
        for (const auto& [assetId, instances] : area.tran()) {
            auto list = world->objs().find(assetId);
            FUZZ_CHECK(list != world->objs().end());
            FUZZ_CHECK(instances.objids_size() <= SceneryFile::kMaxInstancesPerArea);
            for (std::int32_t id : instances.objids()) FUZZ_CHECK(id >= 0 && id < list->second.objs_size());
            FUZZ_CHECK(SceneryFile::AreaInstances(*world, areaId, assetId).size() ==
                       static_cast<std::size_t>(instances.objids_size()));
        }
        for (std::int32_t id : area.colliderids()) {
            FUZZ_CHECK(id >= 0 && id < world->colliders_size() && world->colliders(id).has_tran());
        }
    }

    // A pass around a point taken from the input's first bytes, whatever float they make.
    float x = 0;
    float z = 0;
    if (size >= 8) {
        std::memcpy(&x, data, 4);
        std::memcpy(&z, data + 4, 4);
    }
    SceneryFile::StartLoadPass(*world, x, z);
    FUZZ_CHECK(world->loadareaids_size() == SceneryFile::kPassAreas);
    for (std::int32_t id : world->loadareaids()) FUZZ_CHECK(id >= 0);
    for (std::int32_t id : SceneryFile::PassColliderIds(*world)) FUZZ_CHECK(id >= 0 && id < world->colliders_size());
    SceneryFile::FinishLoadPass(*world);
    return 0;
}
