/*
 * Streams a scene's scenery, plants and colliders around a moving position.
 * UpdateCurrentPositionBatchGroup opens a pass: it settles the colliders at once and lists nine
 * scenery areas, and repeated UpdateLoad calls then write the assets' instances into them. Grass
 * and trees don't wait for a pass; UpdateCurrentPositionGrassBatchGroup fills their cells in one
 * go. Both paths take their batch group from GroupFor, which builds it on first use, and share
 * three scratch arrays. The pass's cursor and flag live in the shared scenery record, not in the
 * object.
 */
#include "world/scenery/MapRender.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/resources/ResourceManager.h"
#include "app/tables/ClientDataLoader.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/StateRegistry.h"

namespace world {

namespace {

// Shared by all MapRender objects: constructing one replaces the record but leaves the hooks as
// installed.
struct Statics {
    MapRenderHooks hooks;
    std::shared_ptr<msg::client::TheWorldObjects> twos;
};

// The second static registers the reset callback once, on the first call; the callback puts both
// fields back to their defaults.
Statics& S() {
    static Statics s;
    static const bool registered = [] {
        platform::StateRegistry::Register("world.MapRender", [] { s = Statics{}; });
        return true;
    }();
    (void)registered;
    return s;
}

// Truncation of a map coordinate; off the map (negative, huge or not finite) gives 0.
int Trunc(double v) {
    if (!(v >= 0.0) || !(v < 1.0e9)) return 0;
    return static_cast<int>(v);
}

// A 32-bit xorshift step. Zero maps to zero, so a zero state stays zero and Draw then gives its
// low bound each time.
std::uint32_t XorStep(std::uint32_t s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// A draw in [lo, hi) from the state before the step, then the step.
int Draw(std::uint32_t& s, int lo, int hi) {
    // Scales the 32-bit state onto the span by keeping the high half of a 64-bit product, so the
    // product must not be cut to 32 bits. With lo 0, hi 3 and state 2147483648 the result is 1.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::uint32_t>(hi - lo));
    const int r = lo + static_cast<int>((span * s) >> 32);
    s = XorStep(s);
    return r;
}

// An asset a template names, of the type asked; none (one log line) when the pack lacks it or
// holds something else under the name.
template <class T>
std::shared_ptr<T> LoadNamed(const std::string& name, const char* what) {
    std::shared_ptr<T> asset;
    try {
        asset = app::ResourceManager::Instance().LoadAsset<T>(name);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(what) + " " + name + ": " + e.what());
        return nullptr;
    }
    if (!asset) engine::Debug::LogWarning(std::string(what) + " " + name + " is not in the pack");
    return asset;
}

}  // namespace

void MapRender::InstallHooks(MapRenderHooks h) { S().hooks = std::move(h); }
MapRenderHooks& MapRender::hooks() { return S().hooks; }
std::shared_ptr<msg::client::TheWorldObjects>& MapRender::twos() { return S().twos; }

// Column in the high 16 bits, row in the low 16: x 130 and z 70 give column 2, row 1, so 131073.
// The passes below build their ids with the same formula, and the two must stay in step.
std::int32_t MapRender::AreaId(const engine::Vector3& p) {
    return Trunc(p.x / 64.0) * 65536 + Trunc(p.z / 64.0);
}

// The same packing with 8-unit cells: x 20 and z 9 give column 2, row 1. An area id and a cell id
// can therefore be equal and mean different places.
std::int32_t MapRender::PlantCellId(const engine::Vector3& p) {
    return (Trunc(p.x) / 8) * 65536 + Trunc(p.z) / 8;
}

float MapRender::Zoom() const {
    const auto& f = S().hooks.zoomValue;
    return f ? f() : 1.0f;
}

MapRender::MapRender(const std::string& path, std::shared_ptr<engine::Transform> env,
                     std::shared_ptr<engine::Transform> roadRoot)
    : envTran(std::move(env)), roadRootTran(std::move(roadRoot)) {
    // The loader resets the record's pass fields and releases the asset.
    S().twos = app::ClientDataLoader::LoadScenery(path);
    // The other methods dereference the record without a test, so a failed load leaves an empty
    // one.
    if (!S().twos) S().twos = std::make_shared<msg::client::TheWorldObjects>();
    if (envTran) {
        if (auto go = envTran->gameObject()) pg = go->GetComponent<PlantGenerater>();
    }
    // A scene template names the density texture; it is loaded here, once.
    if (pg && !pg->coverageDensityTex && !pg->coverageDensityTexName.empty()) {
        pg->coverageDensityTex = LoadNamed<engine::Texture2D>(pg->coverageDensityTexName, "plant density texture");
    }
    if (pg) CoverageDesityTex = pg->coverageDensityTex;
}

// Clearing the colliders here hands their live objects back to the collider pool. The scenery
// record is shared and stays.
MapRender::~MapRender() {
    OnDestroy();
    colliderDics.clear();
}

// Starts the pass from the first asset even when an earlier pass is still running, because the
// area list it was writing is replaced here.
void MapRender::UpdateCurrentPositionBatchGroup(const engine::Vector3& position) {
    auto& twos = *S().twos;
    const int ac = Trunc(position.x / 64.0), ar = Trunc(position.z / 64.0);
    twos.set_updateing(true);
    twos.clear_loadareaids();
    twos.set_currloadassetid(0);
    // Colliders: the 5 × 5 areas from (c0, r0).
    const int c0 = std::max(ac - 2, 0), r0 = std::max(ar - 2, 0);
    // A set, because neighbouring areas may list the same collider id and it must be built once.
    std::set<std::int32_t> wanted;
    for (int r = r0; r <= r0 + 4; ++r) {
        for (int c = c0; c <= c0 + 4; ++c) {
            const std::int32_t id = c * 65536 + r;
            twos.add_loadareaids(id);
            const auto it = twos.areastaticobjs().find(id);
            if (it != twos.areastaticobjs().end()) wanted.insert(it->second.colliderids().begin(), it->second.colliderids().end());
        }
    }
    // Scenery: the 3 × 3 areas around the troop's, one per slot of a 3 × 3 group.
    sceneryAreaIds.clear();
    const int s0 = std::max(ac - 1, 0), t0 = std::max(ar - 1, 0);
    for (int r = t0; r <= t0 + 2; ++r)
        for (int c = s0; c <= s0 + 2; ++c) sceneryAreaIds.push_back(c * 65536 + r);

    // Drop the unwanted colliders before building new ones: their destructors return objects to
    // the pool, and the loop below can take them from there.
    for (auto it = colliderDics.begin(); it != colliderDics.end();) {
        it = wanted.count(it->first) == 0 ? colliderDics.erase(it) : std::next(it);
    }
    for (const std::int32_t id : wanted) {
        if (colliderDics.count(id) != 0) continue;
        // An id outside the record's collider table is skipped, since it is used as an index.
        if (id < 0 || id >= twos.colliders_size()) continue;
        colliderDics[id] = std::make_unique<WorldCollider>(id, twos.colliders(id));
    }
}

// Handles at most kAssetsPerFrame assets per call. Twelve assets take three calls of 5, 5 and 2,
// and the third also closes the pass. Once closed, further calls return at once until a new pass
// is opened.
void MapRender::UpdateLoad(const engine::Vector3& position) {
    auto& twos = *S().twos;
    if (!twos.updateing()) return;
    for (int n = 0; n < kAssetsPerFrame; ++n) {
        // Catches a record without assets; otherwise the check after the increment has already
        // closed the pass.
        if (twos.currloadassetid() >= twos.assets_size()) {
            twos.set_updateing(false);
            twos.clear_loadareaids();
            twos.set_currloadassetid(0);
            return;
        }
        const std::int32_t assetId = twos.currloadassetid();
        HandleAsset(assetId);
        // HandleAsset may have failed to make a group, so it is looked up again, not assumed.
        if (auto it = BatchRenderGroups.find(assetId); it != BatchRenderGroups.end()) {
            it->second->UpdatePosition(position, Zoom());
        }
        twos.set_currloadassetid(assetId + 1);
        if (twos.currloadassetid() >= twos.assets_size()) {
            twos.set_updateing(false);
            twos.clear_loadareaids();
            twos.set_currloadassetid(0);
            return;
        }
    }
}

// Settings count only on the first successful call for an id; later calls return the stored group
// unchanged. A failure stores nothing, so the next call tries again. The returned pointer belongs
// to BatchRenderGroups and is valid until that map is cleared.
TheWorldBatchGroup* MapRender::GroupFor(std::int32_t batchId, const std::string& templateName, bool castShadows,
                                        std::int32_t interval, std::int32_t limit, std::int32_t perArea,
                                        float diameter) {
    if (auto it = BatchRenderGroups.find(batchId); it != BatchRenderGroups.end()) return it->second.get();
    std::shared_ptr<engine::GameObject> tmpl;
    try {
        tmpl = app::ResourceManager::Instance().LoadAsset<engine::GameObject>(templateName);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("scenery template " + templateName + ": " + e.what());
    }
    if (!tmpl) return nullptr;
    const auto filter = tmpl->GetComponentInChildren<engine::MeshFilter>(true);
    const auto renderer = tmpl->GetComponentInChildren<engine::MeshRenderer>(true);
    // A template from the pack names its mesh and materials; the cached template keeps what they
    // resolve to, so a later group of it loads nothing again.
    if (filter && !filter->sharedMesh() && !filter->meshName().empty()) {
        filter->SetSharedMesh(LoadNamed<engine::Mesh>(filter->meshName(), "scenery mesh"));
    }
    if (renderer && !renderer->sharedMaterial() && !renderer->materialNames().empty()) {
        std::vector<std::shared_ptr<engine::Material>> mats;
        for (const auto& name : renderer->materialNames()) mats.push_back(LoadNamed<engine::Material>(name, "scenery material"));
        renderer->SetSharedMaterials(std::move(mats));
    }
    // A mesh is required, while a missing renderer only means a null material is passed on.
    if (!filter || !filter->sharedMesh()) return nullptr;
    const auto& owner = S().hooks.owner;
    auto group = TheWorldBatchGroup::Create(filter->sharedMesh(), renderer ? renderer->sharedMaterial() : nullptr,
                                            castShadows, true, interval, limit, perArea, owner ? owner() : nullptr);
    if (!group) return nullptr;
    group->Diameter = diameter;
    // Taken before the move, which leaves the local pointer empty.
    auto* raw = group.get();
    BatchRenderGroups[batchId] = std::move(group);
    return raw;
}

void MapRender::HandleAsset(std::int32_t assetId) {
    auto& twos = *S().twos;
    const auto& asset = twos.assets(assetId);
    // The scratch arrays hold CacheLength entries, hence the upper bound. The limit of 9 ×
    // maxCount matches the 3 × 3 slots: a count of 40 asks for 360 instances. A count of 0 yields
    // no group.
    const std::int32_t maxCount = std::clamp(asset.maxcount(), 0, CacheLength);
    TheWorldBatchGroup* group = GroupFor(assetId, asset.templatename(), asset.castshadow() == 1, 3, 9 * maxCount,
                                         maxCount, asset.diameter());
    if (!group) return;
    const auto objsIt = twos.objs().find(assetId);
    for (const std::int32_t areaId : sceneryAreaIds) {
        // Only areas the group asks for are written, so the others cost no copying.
        if (!group->NeedUpdateArea(areaId)) continue;
        const auto areaIt = twos.areastaticobjs().find(areaId);
        const bool none = areaIt == twos.areastaticobjs().end() || objsIt == twos.objs().end() ||
                          !areaIt->second.tran().contains(assetId) ||
                          areaIt->second.tran().at(assetId).objids().empty();
        if (none) {
            // The slot takes the area all the same, empty: left as it was it would keep drawing the
            // area it held, one the troop passed before.
            group->UpdateBatchInstanceDefs(areaId, {}, {}, {}, 0);
            continue;
        }
        const auto tranIt = areaIt->second.tran().find(assetId);
        const auto& placed = objsIt->second.objs();
        int k = 0;
        // k counts the instances kept, not the ids visited, so a bad index leaves no gap in the
        // arrays. The group itself cuts the count to its slot size.
        for (const std::int32_t n : tranIt->second.objids()) {
            if (k >= CacheLength) break;
            if (n < 0 || n >= placed.size()) continue;
            const auto& t = placed.Get(n);
            posTmp[static_cast<std::size_t>(k)] = engine::Vector3(t.x(), t.y(), t.z());
            quaternionsTmp[static_cast<std::size_t>(k)] = engine::Quaternion(t.rotatex(), t.rotatey(), t.rotatez(), t.rotatew());
            scalesTmp[static_cast<std::size_t>(k)] = engine::Vector3(t.scalex(), t.scaley(), t.scalez());
            ++k;
        }
        group->UpdateBatchInstanceDefs(areaId, posTmp, quaternionsTmp, scalesTmp, k);
    }
}

// Seeds the count generator from the clock's whole seconds. Grass and trees draw from one running
// state, passed by reference, so the tree counts depend on how many draws the grass made. Without
// a grass group the trees are not tried.
void MapRender::UpdateCurrentPositionGrassBatchGroup(const engine::Vector3& position) {
    const auto& clock = S().hooks.gameSeconds;
    const double seconds = clock ? clock() : static_cast<double>(engine::Time::time());
    // The range check comes before the cast, which is undefined for values that don't fit; NaN
    // fails it too and gives 0.
    std::uint32_t rng = seconds >= 1.0 && seconds < 4294967296.0 ? static_cast<std::uint32_t>(seconds) : 0u;
    rng = XorStep(rng);
    if (!PlantKind(position, kGrassBatchId, "P_W_Grass_04", false, rng)) return;
    PlantKind(position, kTreeBatchId, "W_Tree_23", true, rng);
}

bool MapRender::PlantKind(const engine::Vector3& position, std::int32_t batchId, const char* templateName, bool trees,
                          std::uint32_t& rng) {
    // 9 × 9 slots of 8 plants need 648 instances, within the limit of 1023.
    TheWorldBatchGroup* group = GroupFor(batchId, templateName, trees, 9, 1023, 8, 1.0f);
    if (!group) return false;
    // Without a generator the scale is 0, so each cell the group asks for is written empty.
    const std::int32_t countScale = pg ? (trees ? pg->MaxCountInArea_Tree : pg->MaxCountInArea_Grass) : 0;
    const engine::Vector2 treeScale = pg ? pg->treeScale : engine::Vector2(0, 0);
    // The 9 × 7 cells around the troop's cell, one per slot of a 9 × 9 group.
    const int e = std::max(Trunc(position.x) / 8 - 4, 0);
    // Three rows either side against four columns: from cell row 20 the window runs from 17 to 23.
    const int d = std::max(Trunc(position.z) / 8 - 3, 0);
    for (int r = d; r <= d + 6; ++r) {
        for (int c = e; c <= e + 8; ++c) {
            if (c > 255 || r > 255) continue;  // off the density texture
            const std::int32_t cell = c * 65536 + r;
            if (!group->NeedUpdateArea(cell)) continue;
            int w = 0;
            if (CoverageDesityTex && CoverageDesityTex->width() > 0 && CoverageDesityTex->height() > 0) {
                // Maps the 256 cells over the texture's width, whatever its size: column 128 on a
                // 512-pixel texture reads pixel 256.
                const int px = std::clamp(static_cast<int>(c / 256.0 * CoverageDesityTex->width()), 0,
                                          CoverageDesityTex->width() - 1);
                const int pz = std::clamp(static_cast<int>(r / 256.0 * CoverageDesityTex->height()), 0,
                                          CoverageDesityTex->height() - 1);
                const engine::Color px32 = CoverageDesityTex->GetPixel(px, pz);
                // One texture serves both kinds: green holds the tree density, red the grass
                // density.
                const double density = trees ? px32.g : px32.r;
                std::int32_t rounded = 0;
                if (platform::Numeric::TryRoundToInteger(density * countScale, rounded)) w = rounded;
            }
            if (w < 1) {
                // The arrays still hold an earlier cell's plants; the count of 0 keeps them out,
                // and the slot is emptied for this cell.
                group->UpdateBatchInstanceDefs(cell, posTmp, quaternionsTmp, scalesTmp, 0);
                continue;
            }
            // Varies the count a little below the density: w 5 draws 3, 4 or 5, and w 1 draws 0 or
            // 1. The group keeps at most 8 of them.
            const int count = std::min(Draw(rng, std::max(w - 2, 0), w + 1), CacheLength);
            for (int k = 0; k < count; ++k) {
                engine::Quaternion rot = engine::Quaternion::identity();
                if (trees) {
                    // A random heading in the horizontal plane. Headings, offsets and sizes come
                    // from the engine's generator, so the clock seed fixes only the counts.
                    const float theta = engine::Random::Range(0.0f, 360.0f) * 3.14159265358979f / 180.0f;
                    rot = engine::Quaternion::LookRotation(engine::Vector3(std::cos(theta), 0, std::sin(theta)));
                }
                const float ox = engine::Random::Range(0.0f, 8.0f);
                const float oz = engine::Random::Range(0.0f, 8.0f);
                const auto i = static_cast<std::size_t>(k);
                // Offsets start at the cell's low corner: column 3 places plants from x 24 up to
                // 32. The height is fixed at 10.
                posTmp[i] = engine::Vector3(static_cast<float>(c * 8) + ox, 10.0f, static_cast<float>(r * 8) + oz);
                quaternionsTmp[i] = rot;
                const float s = trees ? engine::Random::Range(treeScale.x, treeScale.y) : 1.0f;
                scalesTmp[i] = engine::Vector3(s, s, s);
            }
            group->UpdateBatchInstanceDefs(cell, posTmp, quaternionsTmp, scalesTmp, count);
        }
    }
    group->UpdatePosition(position, Zoom());
    return true;
}

std::shared_ptr<engine::GameObject> MapRender::CreateRoad(std::int32_t roadId, const engine::Vector3& position) {
    auto mesh = LoadNamed<engine::Mesh>(std::to_string(roadId), "road mesh");
    auto mat = LoadNamed<engine::Material>("M_W_Road_03", "road material");
    auto go = engine::GameObject::Create("Road_" + std::to_string(roadId));
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(mat));
    renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
    if (roadRootTran) go->transform()->SetParent(roadRootTran, false);
    // Set after parenting, so the road root's transform is already in force.
    go->transform()->SetPosition(position);
    return go;
}

// The zoom is read once, so all groups get the same value for this move.
void MapRender::UpdatePosition(const engine::Vector3& position) {
    const float zoom = Zoom();
    for (auto& [id, g] : BatchRenderGroups) g->UpdatePosition(position, zoom);
}

// The numbers are those of SceneCameraLayer. Layer 1 keeps only groups wider than 16, which drops
// grass and trees, made with diameter 1. Only groups present at the call are changed; one made
// later starts enabled.
void MapRender::ChangeCameraLayer(std::int32_t layer) {
    for (auto& [id, g] : BatchRenderGroups) {
        switch (layer) {
            case 0: g->enable = true; break;
            case 1: g->enable = g->Diameter > 16.0f; break;
            case 2: g->enable = false; break;
            default: break;
        }
    }
}

// A second call finds no groups, so the destructor can follow an explicit call. Colliders are left
// in place here.
void MapRender::OnDestroy() {
    for (auto& [id, g] : BatchRenderGroups) g->OnDestroy();
    BatchRenderGroups.clear();
}

}  // namespace world
