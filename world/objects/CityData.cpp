/*
 * Keeps a city's durability, its name plate and its fire and shield effects in step. Both change
 * methods lower the durability first and only then notify the plate, so the city it is handed
 * already carries the new value. The plate is held weakly on both paths, so a city does not keep a
 * closed one alive.
 */
#include "world/objects/CityData.h"

#include <limits>

#include "app/state/GameInstance.h"
#include "app/time/TimeInstance.h"
#include "world/ui/UICityLife.h"
#include "world/objects/CityLifeView.h"
#include "world/objects/Spawn.h"
#include "world/objects/WorldMapSeams.h"

namespace world {
namespace {

// Durability comes from the server: a subtraction that leaves the int64 range stops at its edge.
std::int64_t SubtractSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    // Only a negative b can overflow upwards: the lowest int64 minus 1 stays the lowest, the
    // highest minus -1 stays the highest.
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

// Hands a city's changes to its plate, with the city's own record as the plate keeps it.
class PlateView : public CityLifeView {
public:
    explicit PlateView(std::weak_ptr<UICityLife> plate) : plate_(std::move(plate)) {}
    void DataChange(CityData& city, std::int64_t loss) override {
        auto plate = plate_.lock();
        if (!plate) return;
        auto& objects = app::GameInstance::Instance().allWorldObjDics;
        const auto it = objects.find(city.id);
        // The pointer comparison also rejects another record stored under the same id, so the cast
        // below gets this very city.
        if (it == objects.end() || it->second.get() != &city) return;  // not on the map
        plate->DataChange(std::static_pointer_cast<app::WorldCity>(it->second), loss);
    }

private:
    std::weak_ptr<UICityLife> plate_;
};

}  // namespace

CityData::CityData() = default;

void CityData::SetCityLife(const std::shared_ptr<UICityLife>& plate) {
    plate_ = plate;
    uiCityLife = plate ? std::make_shared<PlateView>(plate) : nullptr;
}

void CityData::PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) {
    nowDurable = SubtractSaturated(nowDurable, damage);
    // The loss shown can exceed the durability taken: with damage 30 and power falling from 500 to
    // 450, durability drops by 30 but the plate gets 50.
    const std::int64_t loss = ChangeProperty(nowHP, count, createUi, static_cast<float>(damage));
    if (uiCityLife) uiCityLife->DataChange(*this, loss);
}

void CityData::CityLifeChange(std::int64_t damage) {
    nowDurable = SubtractSaturated(nowDurable, damage);
    if (uiCityLife) uiCityLife->DataChange(*this, damage);
}

void CityData::ModifyAvatarInfo() {
    // Both sides are cut to whole seconds, so an effect counts as over from the start of its last
    // second: an end of 10900 ms has passed at 10000 ms.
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
