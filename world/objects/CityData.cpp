#include "world/objects/CityData.h"

#include <limits>

#include "app/time/TimeInstance.h"
#include "world/objects/CityLifeView.h"
#include "world/objects/Spawn.h"
#include "world/objects/WorldMapSeams.h"

namespace world {
namespace {

// Durability comes from the server: a subtraction that leaves the int64 range stops at its edge.
std::int64_t SubtractSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Shows the effect while `on`, keeping one that already shows; clears it otherwise.
void ShowWhile(bool on, std::shared_ptr<engine::GameObject>& effect, const char* asset, const engine::Vector3& at) {
    if (on) {
        if (engine::Alive(effect)) return;
        auto& seams = WorldMapSeams::Current();
        effect = SpawnAsset(asset, at, engine::Quaternion::identity(),
                            seams.environmentRoot ? seams.environmentRoot() : nullptr);
    } else {
        DestroyIfAlive(effect);
        effect = nullptr;
    }
}

}  // namespace

CityData::CityData() = default;

void CityData::PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) {
    nowDurable = SubtractSaturated(nowDurable, damage);
    const std::int64_t loss = ChangeProperty(nowHP, count, createUi, static_cast<float>(damage));
    if (uiCityLife) uiCityLife->DataChange(*this, loss);
}

void CityData::CityLifeChange(std::int64_t damage) {
    nowDurable = SubtractSaturated(nowDurable, damage);
    if (uiCityLife) uiCityLife->DataChange(*this, damage);
}

void CityData::ModifyAvatarInfo() {
    const std::int64_t now = app::TimeInstance::DateTimeToLong(app::TimeInstance::GetTimeNow()) / 1000;
    ShowWhile(now < burnEndTime / 1000, cityFireTran, "CityFireParticle", pos);
    ShowWhile(now < protectEndTime / 1000, cityProtectTran, "CityShield", pos);
}

void CityData::DestroyObject() {
    DestroyIfAlive(cityFireTran);
    cityFireTran = nullptr;
    DestroyIfAlive(cityProtectTran);
    cityProtectTran = nullptr;
}

}  // namespace world
