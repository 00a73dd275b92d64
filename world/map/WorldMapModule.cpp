/*
 * Runs the world map scene from entry to exit. OnEnter finds the scene roots, builds the renderer
 * and connects input; Update then steps loadStep through the server requests and waits for the
 * player's own troop. CreatePlayerTroop ends that wait by setting currentControlCharacterMovement,
 * after which CompleteLoading announces the map and later frames stream scenery around the troop.
 * The Create methods give registry records their scene objects, and OnExit takes the scene down
 * again. Much of the state lives outside the module, in GameInstance, GameBoot, WorldObjects and
 * WorldTerrain, so it has to be reset here by hand.
 */
#include "world/map/WorldMapModule.h"

#include <cmath>
#include <utility>

#include "app/audio/AudioManager.h"
#include "app/boot/GameBoot.h"
#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/resources/ResourceManager.h"
#include "app/resources/SceneObjectPoolManager.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/ScreenCallbacks.h"
#include "app/tables/ClientDataLoader.h"
#include "app/tables/TableManager.h"
#include "app/ui/GetOrAddComponent.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "crowd/TroopManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/input/Gesture.h"
#include "platform/engine/input/GestureService.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/email.pb.h"
#include "protocol/map.pb.h"
#include "tables/map/MonsterRows.h"
#include "tables/map/Monster.pb.h"
#include "tables/map/TargetPriorityRows.h"
#include "tables/map/Target_priority.pb.h"
#include "tables/system/Audio.pb.h"
#include "tables/system/Const.pb.h"
#include "world/camera/CameraManager.h"
#include "world/map/WorldMapHooks.h"
#include "world/objects/CampJudgment.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MapWidget.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldMapSeams.h"
#include "world/map/MapHandlers.h"
#include "world/objects/WorldObjects.h"
#include "world/render/FogOfWar.h"
#include "world/scenery/MapRender.h"
#include "world/terrain/WorldTerrain.h"

namespace world {
namespace {

using Code = msg::MsgCode;

// Row ids of Table_Const read in OnEnter. The first row is read as the first entry of its
// float_values list, the other two through float_value.
constexpr std::int32_t kConstBgm = 22;
constexpr std::int32_t kConstZoom = 31;
constexpr std::int32_t kConstTargetParam = 34;

// Fits only requests that need no fields: T goes out as constructed, and the caller gets the
// message back after Send has already been called.
template <class T>
std::shared_ptr<T> Send(std::int32_t code) {
    auto request = std::make_shared<T>();
    app::MessageSender::Send(code, request);
    return request;
}

// A missing row does not stop the entry: it is logged, recorded as a miss and read as 0, which the
// caller can't tell from a row that really holds 0.
float ConstValue(const tables::Table<ExcelToProtobuf::Table_Const>& table, std::int32_t id) {
    const auto* row = table.Find(id);
    if (row == nullptr) {
        engine::Debug::LogWarning("Table_Const has no row " + std::to_string(id) + "; 0 is used");
        engine::Misses::Record(engine::MissKind::TableRow, "Table_Const " + std::to_string(id));
        return 0.0f;
    }
    return row->float_value();
}

std::shared_ptr<engine::Transform> MainCameraTransform() {
    auto camera = engine::Camera::main();
    if (!camera) return nullptr;
    return camera->transform();
}

}  // namespace

app::GameBootHooks::RequiredAssets WorldMapModule::Needs() {
    app::GameBootHooks::RequiredAssets needs;
    needs.scenes = {kSceneName};
    needs.templates = {kHud, kWidget};
    needs.assets = {app::ClientDataLoader::kWorldScenery, app::ClientDataLoader::kAreaBlock};
    // Taking the name from the protobuf descriptor ties it to the message type, so it can't drift
    // from the type that OnEnter loads.
    needs.tables = {ExcelToProtobuf::Table_Const::descriptor()->name()};
    return needs;
}

WorldMapModule::WorldMapModule() = default;
WorldMapModule::~WorldMapModule() = default;

// Exists() is asked before Instance(), so a call made while there is no MapManager gives null. The
// cast gives null too when the manager holds no module or one of another type; callers must test
// the result.
std::shared_ptr<WorldMapModule> WorldMapModule::Current() {
    if (!app::MapManager::Exists()) return nullptr;
    return std::dynamic_pointer_cast<WorldMapModule>(app::MapManager::Instance().WorldMapModule());
}

// --- entering ---

void WorldMapModule::OnEnter() {
    auto& screens = app::UIManager::Instance();
    auto& game = app::GameInstance::Instance();
    // Paired with CloseSession, the last step of OnExit; all work on world objects in between
    // falls inside the session.
    WorldObjects::OpenSession();
    screens.CloseUI("UILoading");
    // The HUD binds its map part itself when shown; its joystick is taken once it is there.
    std::weak_ptr<WorldMapModule> weak = std::static_pointer_cast<WorldMapModule>(shared_from_this());
    // The HUD may arrive after the module has gone. The weak pointer lets it still be shown while
    // the joystick step is skipped, and the callback does not keep the module alive.
    screens.ShowUIAsync(kHud, [weak](const std::shared_ptr<engine::GameObject>& hud) {
        app::ScreenCallbacks::ShowWithNoData()(hud);
        auto self = weak.lock();
        if (self && self->mapStatus > 0 && engine::Alive(hud)) self->SetUpJoystick(hud);
    });

    // The selection ring, placed and shown by the HUD.
    selCycle.reset();
    if (auto ring = TakeObject(kSelectionRing, engine::Vector3(0, 0, 0))) {
        ring->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        ring->SetActive(false);
        selCycle = ring->transform();
    }
    // Called even when no ring could be made, so that null replaces a ring left from an earlier
    // visit.
    WorldObjects::SetSelectionRing(selCycle);

    SetUpGestures();

    // The scene roots.
    movableObjectTran.reset();
    // The roots are cleared first because the loop below assigns only those it finds; otherwise a
    // scene lacking one would leave a transform of the previous scene in use.
    evnObjectRoot.reset();
    roadRoot.reset();
    WorldTerrain::terrainRoot().reset();
    if (auto scene = engine::SceneManager::Instance().GetActiveScene()) {
        for (const auto& root : scene->GetRootGameObjects()) {
            if (!root) continue;
            const std::string& name = root->GetName();
            if (name == "MovableObject") {
                movableObjectTran = root->transform();
            } else if (name == "CameraManager") {
                CameraManager::Instance().InitCameraManager(root->transform());
            } else if (name == "Environment") {
                evnObjectRoot = root->transform();
                WorldTerrain::terrainRoot() = evnObjectRoot->Find("Terrain");
                roadRoot = evnObjectRoot->Find("Road");
            }
        }
    }
    // Widgets, plates, chest pieces, markers and the crowd all project through the main camera;
    // a scene without one would leave them silently unopened.
    if (!engine::Camera::main()) {
        engine::Debug::LogError("Scene " + std::string(kSceneName) +
                                " has no main camera: the map's widgets, plates and markers cannot open");
        engine::Misses::Record(engine::MissKind::MainCamera, kSceneName);
    }
    // MapRender is handed roadRoot as it stands, so an Environment without a Road child gets an
    // empty one here. With no Environment at all, both roots stay null.
    if (evnObjectRoot && !roadRoot) {
        auto road = engine::GameObject::Create("Road");
        road->transform()->SetParent(evnObjectRoot, false);
        road->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
        roadRoot = road->transform();
    }

    // Must follow the root search, since the roots are passed as they are at this moment. The
    // assignment also frees the MapRender of an earlier entry, which OnExit leaves in place.
    mapRender = std::make_unique<MapRender>(app::ClientDataLoader::kWorldScenery, evnObjectRoot, roadRoot);

    game.curHitObjData.reset();
    currentControlCharacterMovement.reset();
    loadStep = 0;

    auto& tables = app::TableManager::Instance();
    {
        // The inner block ends the life of consts, audios and the row pointers before ReleaseTable
        // is called on both tables below; don't use a row after it.
        const auto consts = tables.GetTable<ExcelToProtobuf::Table_Const>();
        const auto audios = tables.GetTable<ExcelToProtobuf::Table_Audio>();
        const auto* bgm = consts.Find(kConstBgm);
        std::int32_t audioId = 0;
        // The order of the tests matters: float_values(0) may be read only once the row is known
        // to exist and its list to be non-empty. The float is then turned into a row id, so 7.0
        // selects Table_Audio row 7. A failure at any point costs only the music, not the entry.
        if (bgm == nullptr || bgm->float_values_size() == 0 ||
            !platform::Numeric::TryRoundToInteger(static_cast<double>(bgm->float_values(0)), audioId)) {
            engine::Debug::LogWarning("Table_Const row 22 names no background music");
        } else if (const auto* audio = audios.Find(audioId)) {
            auto clip = app::ResourceManager::Instance().LoadAsset<engine::AudioClip>(audio->asset());
            app::AudioManager::Instance().PlayerBGAudio(clip, app::AudioManager::PLayBGAudioType::Goon);
        } else {
            engine::Debug::LogWarning("Table_Audio has no row " + std::to_string(audioId));
            engine::Misses::Record(engine::MissKind::TableRow, "Table_Audio " + std::to_string(audioId));
        }

        app::GameBoot::player_collect_target_param = ConstValue(consts, kConstTargetParam);
        // The dictionary outlives a visit: OnExit empties it but keeps the object, so anyone
        // holding the shared pointer sees the entries filled in on the next entry.
        if (!app::GameBoot::targetPriorityDic) {
            app::GameBoot::targetPriorityDic = std::make_shared<std::unordered_map<std::int32_t, std::int32_t>>();
        }
        tables::TargetPriorityRows::FillLookup(tables.GetTable<ExcelToProtobuf::Table_Target_priority>(),
                                               *app::GameBoot::targetPriorityDic);
        CameraManager::Instance().SetZoomValue(ConstValue(consts, kConstZoom), true);
    }
    tables.ReleaseTable<ExcelToProtobuf::Table_Const>();
    tables.ReleaseTable<ExcelToProtobuf::Table_Audio>();

    // The closure captures nothing and so never touches the module. OnExit drops the subscription
    // through RemoveAllSubscribe.
    core::EventManager::Instance().Subscribe(
        core::Camera_Height_Change, core::MyEventAction<std::int32_t>::FromClosure(
                                        [](std::int32_t layer) {
                                            if (layer != static_cast<std::int32_t>(SceneCameraLayer::ShowHudmap)) return;
                                            app::UIManager::Instance().ShowUIAsync(
                                                "UIHudMap", app::ScreenCallbacks::ShowWithNoData());
                                        },
                                        this));

    colliderRootTran = engine::GameObject::Create("Collider Root")->transform();

    Send<msg::email::PullEmailReq>(Code::Msg_Email_PullEmailReq);
    if (!app::NetworkManager::Instance().CheckNetworkState(app::NetworkType::GameServer)) {
        core::EventManager::Instance().Publish(app::DisConnect);
    }

    areaBlock = app::ClientDataLoader::LoadAreaBlock();

    auto material = app::ResourceManager::Instance().LoadAsset<engine::Material>("PowerSliderMaterial", true);
    app::GameBoot::troopManager = std::make_shared<::crowd::TroopManager>(
        engine::Camera::main(), material, ::crowd::ModuleType::WorldMap, 1.0f, 1.0f, 1, 1);

    // mapStatus goes from 1 (entered) to 3 once CompleteLoading adds bit 2. It is set only here,
    // when the roots, the renderer and the crowd manager exist, because the scene objects made
    // next are parented to movableObjectTran.
    mapStatus = 1;
    // Notices that came between the travel and now registered their objects only.
    MapHandlers::MakeMissingSceneObjects(*this);
}

void WorldMapModule::SetUpGestures() {
    auto& gestures = engine::GestureService::Instance();
    gestures.AddBlockingKind<engine::Image>();
    gestures.AddBlockingKind<engine::Button>();
    joystickPan_.reset();

    // Kept as a member because OnExit has to hand this same gesture back to the service for
    // removal.
    scaleGesture = std::make_shared<engine::PinchGesture>();
    std::weak_ptr<WorldMapModule> weak = std::static_pointer_cast<WorldMapModule>(shared_from_this());
    // The service holds the gesture, so a strong pointer in this handler would keep the module
    // alive through it.
    scaleGesture->AddStateChanged([weak](engine::Gesture& g) {
        if (auto self = weak.lock()) self->ScaleGestureCallback(g);
    });
    gestures.Add(scaleGesture);
}

void WorldMapModule::SetUpJoystick(const std::shared_ptr<engine::GameObject>& hud) {
    // On a repeated call the handler on the earlier pan gesture is taken off by its token, so that
    // one press can't reach JoystickGestureCallback twice. A gesture that is no longer alive is
    // just let go.
    if (joystickPan_ && engine::Alive(joystickPan_)) joystickPan_->RemoveStateChanged(joystickPanToken_);
    joystickPan_.reset();
    auto joystick = hud->GetComponentInChildren<engine::Joystick>(true);
    if (joystick) {
        std::weak_ptr<WorldMapModule> weak = std::static_pointer_cast<WorldMapModule>(shared_from_this());
        // One joystick feeds the module by two routes: this callback brings the direction while
        // the stick is held, and the pan gesture below brings the press and the release. Steering
        // needs both.
        joystick->SetMoveCallback([weak](engine::Joystick& j, const engine::Vector2& d) {
            if (auto self = weak.lock()) self->JoystickExecuted(j, d);
        });
        joystickPan_ = joystick->panGesture();
        if (joystickPan_) {
            joystickPanToken_ = joystickPan_->AddStateChanged([weak](engine::Gesture& g) {
                if (auto self = weak.lock()) self->JoystickGestureCallback(g);
            });
            // Limits the pan gesture to the background's rectangle. A joystick without that child
            // still works, only with no mask set here.
            if (auto background = joystick->gameObject()->transform()->Find("JoystickBackground")) {
                joystickPan_->SetMask(
                    engine::GestureMask::OfRect(background->gameObject()->GetComponent<engine::RectTransform>()));
            }
        }
    } else {
        engine::Debug::LogWarning("the map HUD has no joystick; the troop is steered by the server only");
    }
}

// --- per frame ---

void WorldMapModule::Update() {
    // Runs before the load steps and the crowd update, so objects queued since the last frame are
    // gone before this frame's work.
    DrainDestroyQueue();
    // One step per frame: the first call only moves on, the second asks for the city list and adds
    // the fog, the third asks for the map view. The fourth is the earliest that can complete the
    // load, and streaming starts on the fifth.
    switch (loadStep) {
        case 0: loadStep = 1; break;
        case 1: {
            Send<msg::city::CityListReq>(Code::Msg_City_CityListReq);
            // Reconnect brings this step round again; get-or-add then finds the FogOfWar already
            // there instead of stacking a second one.
            if (evnObjectRoot) fow = app::GetOrAddComponent<FogOfWar>(evnObjectRoot->gameObject());
            loadStep = 2;
            break;
        }
        case 2: {
            Send<msg::map::OpenEyeshotReq>(Code::Msg_Map_OpenEyeshotReq);
            if (auto camera = engine::Camera::main()) camera->gameObject()->SetActive(true);
            loadStep = 3;
            break;
        }
        case 3:
            // There is no time limit: loading stays at this step until CreatePlayerTroop has run
            // for the main troop and found its movement component.
            if (currentControlCharacterMovement) {
                CompleteLoading();
                loadStep = 4;
            }
            break;
        default:
            if (currentControlCharacterMovement && mapRender) {
                mapRender->UpdateLoad(currentControlCharacterMovement->transform()->position());
            }
            // GameBoot holds the manager under a more general type, so the cast is needed to reach
            // Update; it also yields null when there is no manager.
            if (auto crowd = std::dynamic_pointer_cast<::crowd::TroopManager>(app::GameBoot::troopManager)) crowd->Update();
            break;
    }
}

void WorldMapModule::DrainDestroyQueue() {
    auto& game = app::GameInstance::Instance();
    if (game.toDestroyWorldObjList.empty()) return;
    // Taken first: a destroy may queue or touch the registry.
    const auto ids = std::move(game.toDestroyWorldObjList);
    // A moved-from container is valid but its content is unspecified, so it is set empty
    // explicitly. Ids queued while the loop runs land in this new list and are handled on the next
    // frame.
    game.toDestroyWorldObjList = {};
    for (std::int64_t id : ids) {
        auto found = game.allWorldObjDics.find(id);
        if (found != game.allWorldObjDics.end()) {
            // When the object about to go is the picked one, the ring is first detached, because a
            // ring parented to it would be destroyed along with it. The event with noSprite and id
            // 0 then tells its listeners that no target is left.
            if (game.curHitObjData && game.curHitObjData->id == id) {
                if (selCycle) selCycle->SetParent(nullptr, true);
                core::EventManager::Instance().Publish(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup,
                                                       msg::enums::noSprite,
                                                       std::int64_t{0}, std::int32_t{0});
            }
        }
        // Called for ids missing from the registry as well; only the selection handling above
        // depends on the lookup.
        WorldObjects::DestroyQueued(id);
    }
}

void WorldMapModule::CompleteLoading() {
    auto& game = app::GameInstance::Instance();
    const engine::Vector3 p = currentControlCharacterMovement->transform()->position();
    if (auto camera = MainCameraTransform()) app::UIManager::Instance().Update3dUI(camera, true);
    if (mapRender) {
        // Sets the area and plant cell the troop starts in and loads both batch groups around it
        // at once, ahead of the per-frame UpdateLoad, which begins on the next frame.
        mapRender->LastAreaId = MapRender::AreaId(p);
        mapRender->LastGrassIndexId = MapRender::PlantCellId(p);
        mapRender->UpdateCurrentPositionBatchGroup(p);
        mapRender->UpdateCurrentPositionGrassBatchGroup(p);
    }
    if (fow) fow->ModifyTexture(p, 255);
    WorldTerrain::UpdateTerran(game.worldMapBootStartPos, true);
    auto& bus = core::EventManager::Instance();
    // Published after the scenery, fog and terrain calls, so a listener that reacts at once finds
    // them done. The full progress value goes out before the completion event.
    bus.Publish(core::MapLoadingProgress, 1.0f);
    bus.Publish(core::WorldMapLoadCompleted);
    mapStatus |= 2;
    ChangeRegion();
}

// Makes the next Updates repeat the load steps, so both requests are sent again. If the own
// movement component is still set, the fourth Update runs CompleteLoading once more and its events
// are published a second time; listeners must cope with that.
void WorldMapModule::Reconnect() { loadStep = 0; }

// Empties the renderer but keeps the object, so mapRender stays non-null. OnExit calls the same
// OnDestroy, which can therefore run twice on one MapRender.
void WorldMapModule::ClearBatchGroups() {
    if (mapRender) mapRender->OnDestroy();
}

void WorldMapModule::HideOrShowAllBatch(bool, std::int32_t) {}

// Rebuilds the fog from a reset texture, so regions of a former kingdom don't stay marked. With no
// kingdom (0 or below) or no area data, the reset texture is the result.
void WorldMapModule::ChangeRegion() {
    if (!fow) return;
    fow->ResetFogTexture();
    const std::int64_t kingdom = MapHooks().playerKingdomId();
    if (kingdom <= 0 || !areaBlock) return;
    for (std::int32_t region : MapHooks().regionsInKingdom(kingdom)) {
        auto found = areaBlock->areas().find(region);
        // A region without area data is skipped, not treated as an error: for regions 3 and 9 with
        // data for 3 only, just the cells of 3 are set to 255.
        if (found == areaBlock->areas().end()) continue;
        // The span points into the protobuf's own storage without a copy. That holds because
        // areaBlock is a member and is not changed during the call.
        fow->ModifyTexture(std::span<const std::int32_t>(found->second.indexs().data(),
                                                         static_cast<std::size_t>(found->second.indexs_size())),
                           255);
    }
}

// --- leaving ---

void WorldMapModule::OnExit() {
    auto& game = app::GameInstance::Instance();
    // Input goes first, so no pinch can reach the module while the rest is being taken down.
    if (scaleGesture) engine::GestureService::Instance().Remove(scaleGesture);
    scaleGesture.reset();
    // Comes before the pool is cleared, so that anything handed back to the pool here is cleared
    // with it, and before the crowd manager is destroyed.
    WorldObjects::DestroyAll();
    game.curHitObjData.reset();
    if (joystickPan_ && engine::Alive(joystickPan_)) joystickPan_->RemoveStateChanged(joystickPanToken_);
    joystickPan_.reset();
    WorldTerrain::ReleaseAllTerrain();
    app::SceneObjectPoolManager::Instance().ClearAllPoolWhenExitMap();
    if (mapRender) mapRender->OnDestroy();
    // Drops the subscribers of this event without naming one, so a subscription made elsewhere
    // must not count on outliving the map.
    core::EventManager::Instance().RemoveAllSubscribe(core::Camera_Height_Change);
    if (app::GameBoot::targetPriorityDic) app::GameBoot::targetPriorityDic->clear();
    if (app::GameBoot::troopManager) app::GameBoot::troopManager->OnDestroy();
    app::GameBoot::troopManager.reset();
    // With this empty, loadStep 3 of a later visit waits for a new troop instead of using a
    // component of the scene being left.
    currentControlCharacterMovement.reset();
    fow.reset();
    WorldObjects::CloseSession();
}

// --- scene objects of world objects ---

std::shared_ptr<engine::GameObject> WorldMapModule::TakeObject(const std::string& asset, const engine::Vector3& at) {
    // Prefers a pooled object and loads the template only when the pool has none. The result is
    // null when there is no template either, so every caller has to check it.
    auto go = app::SceneObjectPoolManager::Instance().GetSceneObject(asset);
    if (!go) {
        auto original = app::ResourceManager::Instance().LoadAsset<engine::GameObject>(asset);
        if (!original) {
            engine::Debug::LogWarning("no scene object template \"" + asset + "\"");
            return nullptr;
        }
        go = engine::GameObject::Instantiate(original);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quaternion::identity());
    }
    // Needed for pooled objects, which skip the branch above. Their rotation is not reset here, so
    // a caller that depends on it must set it, as OnEnter does for the selection ring.
    go->transform()->SetPosition(at);
    return go;
}

// The widget arrives through a callback, by which time the record may have been removed or its id
// may belong to another kind of object. The callback therefore captures only the id, looks the
// record up again and checks its kind against monster. Without a main camera no widget is
// requested.
void WorldMapModule::OpenWidget(const std::shared_ptr<engine::Transform>& parent, std::int64_t id, bool monster) {
    auto camera = MainCameraTransform();
    if (!camera) return;
    app::UIManager::Instance().Show3DUIAsyn(
        kWidget, parent, id, camera, [id, monster](const std::shared_ptr<engine::GameObject>& go) {
            auto obj = WorldObjects::Get(id);
            const bool kindMatches = monster ? std::dynamic_pointer_cast<MonsterData>(obj) != nullptr
                                             : std::dynamic_pointer_cast<PlayerTroopData>(obj) != nullptr;
            if (!kindMatches || !engine::Alive(go)) return;
            auto widget = go->GetComponent<MapWidget>();
            MapSide(obj)->uiMapWidget = widget;
            if (widget) widget->ShowForObject(id);
        });
}

std::shared_ptr<engine::Transform> WorldMapModule::CreatePlayerTroop(const std::shared_ptr<PlayerTroopData>& troop) {
    if (!troop) return nullptr;
    troop->assetName = kTroopAsset;
    troop->isShowing = true;
    // Writes the height into the record itself, slightly above the ground: terrain at 4.0 gives y
    // = 4.1. The x and z from the server stay as they are.
    troop->pos.y = WorldTerrain::GetHeight(troop->pos) + 0.1f;
    auto go = TakeObject(kTroopAsset, troop->pos);
    if (!go) return nullptr;
    auto tran = go->transform();
    tran->SetParent(movableObjectTran, false);
    // SetParent with false keeps the local values, so a parent away from the origin would shift
    // the troop; setting the world position again puts it back on pos.
    tran->SetPosition(troop->pos);

    auto movement = go->GetComponent<CharacterMovement>();
    troop->ControlCharacterMovement = movement;
    if (movement) {
        movement->cType = CharacterType::PlayerTroop;
        movement->ObjID = troop->id;
        movement->moveSpeed = troop->moveSpeed;
        std::array<std::string, 5> soldiers;
        soldiers.fill(kTroopSoldierAsset);
        movement->CreateCTroop(soldiers, 0);
        movement->Temporary_ModifyCTroopSoldier(::crowd::SoldierType::Hero, kTroopSoldierAsset, 1);
        movement->PlayTroopAnimation(::crowd::AnimNameArray::Idle, 1);
    }
    OpenWidget(tran, troop->id, false);

    // Only the player's main troop goes through here. Besides its scene object it becomes the
    // camera target and the centre for streaming.
    if (troop->id == app::GameInstance::Instance().hooks().mainTroopId()) {
        auto& game = app::GameInstance::Instance();
        currentControlCharacterMovement = movement;
        CameraManager::Instance().SetCameraFollow(tran);
        // Overrides the PlayerTroop type given above, which every troop receives first.
        if (movement) movement->cType = CharacterType::MyTroop;
        WorldObjects::SetOwn(troop);
        game.SetOwnPlayerTroopData(troop);
        // Sent after both own-troop records are set, so that a listener can read them straight
        // away.
        core::EventManager::Instance().Publish(core::Load_PlayerTroopData_Complete);

        if (auto ring = TakeObject(kOwnRing, troop->pos)) {
            const float r = MapDistances::Current().player_collect_distance;
            ring->transform()->SetParent(tran, false);
            ring->transform()->SetLocalPosition(engine::Vector3(0, 0.1f, 0));
            // The distance is a radius while the scale spans the full width: a collect distance of
            // 3 gives 6 along x and z. The height stays at 1.
            ring->transform()->SetLocalScale(engine::Vector3(2 * r, 1, 2 * r));
            ring->SetActive(true);
            if (auto camp = ring->GetComponent<CampJudgment>()) camp->JudgmentColor(2);
            if (movement) movement->Arrows = ring->transform();
        }
        MapHooks().scaleMap(CameraManager::Instance().ZoomValue);
        // This seam can be empty and is tested before the call, unlike the MapHooks slots, which
        // have default bodies.
        if (auto& moveMap = WorldMapSeams::Current().hudMoveMap) moveMap(troop->pos);
    }
    return tran;
}

std::shared_ptr<engine::Transform> WorldMapModule::CreateMonster(const std::shared_ptr<MonsterData>& monster) {
    if (!monster) return nullptr;
    monster->pos.y = WorldTerrain::GetHeight(monster->pos);
    const auto table = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Monster>();
    const auto* row = table.Find(monster->cfgId);
    // Without its row a monster has no asset name, so the method gives up before taking an object.
    // The record remains, only without a scene object.
    if (row == nullptr) {
        // One per monster of a notice stream: summed up by the log.
        engine::Debug::LogRepeated(engine::LogType::Warning, "Table_Monster.missingRow",
                                   "Table_Monster has no row " + std::to_string(monster->cfgId) + "; the monster is not shown");
        engine::Misses::Record(engine::MissKind::TableRow, "Table_Monster " + std::to_string(monster->cfgId));
        return nullptr;
    }
    monster->assetName = row->asset();
    auto go = TakeObject(monster->assetName, monster->pos);
    if (!go) return nullptr;
    auto tran = go->transform();
    monster->monsterType = row->type();
    // Only moving kinds get a movement component and a widget; for the others
    // ControlCharacterMovement is left untouched. A moving kind whose template lacks the component
    // still gets its widget.
    if (tables::MonsterRows::IsMoving(row->type())) {
        auto movement = go->GetComponent<CharacterMovement>();
        monster->ControlCharacterMovement = movement;
        if (movement) {
            movement->cType = CharacterType::Monster;
            movement->ObjID = monster->id;
            movement->moveSpeed = monster->moveSpeed;
        }
        OpenWidget(tran, monster->id, true);
    }
    tran->SetParent(movableObjectTran, false);
    return tran;
}

std::shared_ptr<engine::Transform> WorldMapModule::CreatePickUpItem(const std::shared_ptr<PickUpItem>& item) {
    if (!item) return nullptr;
    item->pos.y = WorldTerrain::GetHeight(item->pos);
    // The chest follows the content: no item info gives SH_Chest_1, info with equipment
    // SH_Chest_3, other info SH_Chest_2. The null test has to come first, since the next one reads
    // through itemInfo.
    if (!item->itemInfo) {
        item->assetName = "SH_Chest_1";
    } else if (item->itemInfo->has_equipinfo()) {
        item->assetName = "SH_Chest_3";
    } else {
        item->assetName = "SH_Chest_2";
    }
    auto go = TakeObject(item->assetName, item->pos);
    if (!go) return nullptr;
    auto tran = go->transform();
    tran->SetParent(movableObjectTran, false);
    tran->SetPosition(item->pos);
    go->SetLayer(engine::LayerMask::kWalkableObject);
    return tran;
}

// --- gestures ---

void WorldMapModule::JoystickExecuted(engine::Joystick&, const engine::Vector2& direction) {
    // A zero direction is ignored rather than taken as a stop; stopping comes from the gesture's
    // Ended state in JoystickGestureCallback.
    if (currentControlCharacterMovement && direction.magnitude() > 0.0f) {
        currentControlCharacterMovement->MoveByJoystick(direction);
    }
}

void WorldMapModule::JoystickGestureCallback(engine::Gesture& gesture) {
    // DoMove announces the press and the release itself; publishing here as well would make the
    // HUD's stop handler attack twice.
    if (!currentControlCharacterMovement) return;
    // Only the two ends of a press matter here. Movement in between arrives through
    // JoystickExecuted.
    if (gesture.state() == engine::GestureState::Began) {
        currentControlCharacterMovement->DoMove(true, true);
    } else if (gesture.state() == engine::GestureState::Ended) {
        currentControlCharacterMovement->DoMove(false, true);
    }
}

void WorldMapModule::ScaleGestureCallback(engine::Gesture& gesture) {
    const auto state = gesture.state();
    if (state == engine::GestureState::Executing) {
        auto& camera = CameraManager::Instance();
        if (auto* pinch = dynamic_cast<engine::PinchGesture*>(&gesture)) {
            // Only the direction of the pinch counts, not its size: a multiplier of 1.1 gives a
            // step of 1, 0.95 gives -1, and exactly 1 gives 0.
            const float d = pinch->scaleMultiplier() - 1.0f;
            camera.ModifyZoomValue(d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f));
        }
        // Read after ModifyZoomValue, so the HUD map gets the new zoom rather than the one before
        // this step.
        MapHooks().scaleMap(camera.ZoomValue);
        if (auto own = WorldObjects::Own()) {
            if (auto& moveMap = WorldMapSeams::Current().hudMoveMap) moveMap(own->pos);
        }
    }
    // Ended is included so that the 3D widgets are lined up with the camera once more after the
    // last zoom step.
    if (state == engine::GestureState::Executing || state == engine::GestureState::Ended) {
        if (auto camera = MainCameraTransform()) app::UIManager::Instance().Update3dUI(camera, true);
    }
}

}  // namespace world
