/*
 * Keeps the open screens in two layers, each a stack for the order and an index by name, plus a
 * keyed collection of world-space screens. An opening reads the screen's table row, then raises
 * the record already open or copies the template; the asynchronous forms do this first and finish
 * at the end of the frame, when the bindings run and the callback is called. The stack and index
 * of a layer hold the same records and have to change together, with openVersion_ raised when an
 * index gains or loses one. InitManager has to come before the first opening, since copies are
 * placed under the HUD root.
 */
#include "app/ui/UIManager.h"

#include <algorithm>
#include <unordered_set>

#include "app/resources/ResourceManager.h"
#include "app/resources/SceneObjectPoolManager.h"
#include "app/tables/TableManager.h"
#include "app/ui/ScreenTapGuard.h"
#include "app/ui/ScreensWithoutRow.h"
#include "app/ui/UIBindingBase.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIRegistration.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Wait.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Ui.pb.h"

namespace app {
namespace {

constexpr std::int32_t kFullScreen = 0;
constexpr std::int32_t kTipLayer = 2;
// Under an unscaled root, 200 units of the screen's layout span one world unit (200 * 0.005 = 1).
constexpr float kPlaceScale = 0.005f;

void PublishCheckRedPoint(const std::string& name) {
    core::EventManager::Instance().Publish<std::string>(static_cast<std::int32_t>(core::GameEventID::CheckRedPoint),
                                                        name);
}

// Undoes the placement the template brings along: the copy sits at its parent's origin, unscaled,
// and last among the siblings, which puts it over the others.
void PlaceOnTop(engine::GameObject& go) {
    auto t = go.transform();
    t->SetAsLastSibling();
    t->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    t->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

// Throws for a missing or destroyed camera node. The world-space methods call it first, so that a
// bad camera stops them before an object is taken from the pool or a record changes.
engine::Vector3 Forward(const std::shared_ptr<engine::Transform>& camera) {
    if (!engine::Alive(camera)) throw platform::NullReferenceException("world-space screen without a camera node");
    return camera->forward();
}

}  // namespace

UIManager& UIManager::Instance() {
    // The initializer runs once, at the first call, and registers the screen classes before the
    // manager is made. The instance is never deleted, so references to it stay valid; a reset
    // empties it in place.
    static UIManager* instance = [] {
        UIRegistration::RegisterAll();
        auto* m = new UIManager();
        platform::StateRegistry::Register("app.UIManager", [] { UIManager::Instance().Reset(); });
        return m;
    }();
    return *instance;
}

// Names that may be shown without a table row: ShowUI leaves out its warning and its miss record
// for them.
std::unordered_set<std::string>& ScreensWithoutRow() {
    static std::unordered_set<std::string> names;
    return names;
}

void AllowWithoutRow(const std::string& name) { ScreensWithoutRow().insert(name); }

UIManager::UIManager() = default;

void UIManager::Reset() {
    // Counts on instead of going back to 1, so that a value a caller kept from before the reset
    // cannot match a later one. Clearing the collections only drops the records; it does not
    // destroy the screens' objects.
    ++openVersion_;
    uiStack_.clear();
    uiMap_.clear();
    uiTipStack_.clear();
    uiTipMap_.clear();
    ui3DDics_.clear();
    hudRoot_.reset();
    hud3DRoot_.reset();
    routineHost_.reset();
    cameraProvider_ = nullptr;
    openListener_ = nullptr;
    requiredScreens_.clear();
    onRequiredFailure_ = nullptr;
    ScreensWithoutRow().clear();
}

void UIManager::RequireScreens(std::vector<std::string> names, RequiredScreenFailure onFailure) {
    requiredScreens_ = std::move(names);
    onRequiredFailure_ = std::move(onFailure);
}

void UIManager::NoteScreenNotMade(const std::string& name, const std::string& why) const {
    if (!onRequiredFailure_) return;
    if (std::find(requiredScreens_.begin(), requiredScreens_.end(), name) == requiredScreens_.end()) return;
    onRequiredFailure_(name, why);
}

void UIManager::InitManager(const std::shared_ptr<engine::GameObject>& hudRoot,
                            const std::shared_ptr<engine::GameObject>& hud3DRoot) {
    hudRoot_ = hudRoot;
    hud3DRoot_ = hud3DRoot;
    // One tap, one press across the screens this manager opens and closes.
    ScreenTapGuard::Install();
    // Records of an earlier run are dropped without destroying their objects; the new version
    // tells callers to look their screens up again.
    ++openVersion_;
    uiStack_.clear();
    uiMap_.clear();
    uiTipStack_.clear();
    uiTipMap_.clear();
    ui3DDics_.clear();
}

std::optional<UIManager::ScreenRow> UIManager::FindRow(const std::string& name) {
    auto table = TableManager::Instance().GetTable<ExcelToProtobuf::Table_Ui>(kScreenTable);
    const ExcelToProtobuf::Ui* row = table.Find(name);
    if (!row) return std::nullopt;
    // The two columns are copied out, so the result does not depend on the row staying in memory.
    return ScreenRow{row->screen_type(), row->clear_stack()};
}

std::shared_ptr<engine::GameObject> UIManager::MakeCopy(const std::string& name) {
    if (!engine::Alive(hudRoot_)) throw platform::InvalidOperationException("UIManager has no HUDRoot; InitManager first");
    auto tmpl = ResourceManager::Instance().LoadAsset<engine::GameObject>(name);
    if (!tmpl) throw platform::NullReferenceException("no screen template named " + name);
    auto copy = engine::GameObject::Instantiate(tmpl, hudRoot_->transform());
    PlaceOnTop(*copy);
    return copy;
}

// Compares the pointers, not the names, and does nothing when the record is not in the stack.
void UIManager::RemoveFrom(UIRecords& stack, const std::shared_ptr<UIObj>& rec) {
    auto it = std::find(stack.begin(), stack.end(), rec);
    if (it != stack.end()) stack.erase(it);
}

std::shared_ptr<UIManager::UIObj> UIManager::RaiseOpen(UIIndex& index, UIRecords& stack, const std::string& name) {
    auto it = index.find(name);
    if (it == index.end()) return nullptr;
    // Keeps the record alive while it is out of the stack, also when the index entry is erased
    // below.
    auto rec = it->second;
    RemoveFrom(stack, rec);
    if (!engine::Alive(rec->ui)) {
        // Destroyed behind the manager's back: forget it, so that it opens afresh.
        index.erase(it);
        ++openVersion_;
        return nullptr;
    }
    // With A, B and C open, raising A leaves B, C, A. The version stays as it is, because no
    // screen opened or closed.
    stack.push_back(rec);
    rec->ui->transform()->SetAsLastSibling();
    // A full screen opened in the meantime may have deactivated it.
    rec->ui->SetActive(true);
    return rec;
}

std::shared_ptr<engine::GameObject> UIManager::OpenNew(UIIndex& index, UIRecords& stack, const std::string& name) {
    // Making the copy comes first: when the root or the template is missing it throws, and the
    // stack, the index and the version are still unchanged.
    auto copy = MakeCopy(name);
    auto rec = std::make_shared<UIObj>(UIObj{copy, name});
    // The screen is recorded before the listener is called, so the listener can find it by name or
    // close it. The local copy still holds the object to return.
    stack.push_back(rec);
    index[name] = rec;
    ++openVersion_;
    if (openListener_) {
        // A copy of the listener: it may replace itself.
        auto listener = openListener_;
        listener(name, copy);
    }
    return copy;
}

// Settles the other screens before the screen itself: the row may empty the normal stack, a full
// screen hides what is left there, and a tip goes to its own layer. With A open, a full screen B
// whose row clears nothing deactivates A but leaves it in the stack beneath B, so that closing B
// can show it again.
std::shared_ptr<engine::GameObject> UIManager::ShowUI(const std::string& name) {
    auto row = FindRow(name);
    if (!row && !ScreensWithoutRow().count(name)) {
        engine::Debug::LogWarning("UIManager: Table_Ui has no row " + name + "; opened as a plain screen");
        engine::Misses::Record(engine::MissKind::ScreenRow, name);
    }
    if (row) {
        // Comes ahead of the type check, so a tip's row can empty the normal stack too. A normal
        // screen that was open itself is destroyed here and opens below as a new copy.
        if (row->clearStack) CloseAllUI();
        if (row->screenType == kFullScreen) {
            // The screen being opened may be in this stack and is hidden with the rest; RaiseOpen
            // activates it again.
            for (const auto& rec : uiStack_) {
                if (engine::Alive(rec->ui)) rec->ui->SetActive(false);
            }
        } else if (row->screenType == kTipLayer) {
            return ShowTip(name);
        }
    }

    if (auto rec = RaiseOpen(uiMap_, uiStack_, name)) {
        // Undoes any move or scaling since the screen was opened. A raised tip, by contrast, keeps
        // its place and scale.
        rec->ui->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
        rec->ui->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        return rec->ui;
    }

    auto copy = OpenNew(uiMap_, uiStack_, name);
    // The new copy became the last sibling under the root it shares with the tips, so they are
    // moved over it again. Going from the bottom of their stack to the top keeps their own order.
    for (const auto& tip : uiTipStack_) {
        if (engine::Alive(tip->ui)) tip->ui->transform()->SetAsLastSibling();
    }
    return copy;
}

std::shared_ptr<engine::GameObject> UIManager::ShowTip(const std::string& name) {
    if (auto rec = RaiseOpen(uiTipMap_, uiTipStack_, name)) return rec->ui;
    return OpenNew(uiTipMap_, uiTipStack_, name);
}

void UIManager::CloseUI(const std::string& name) {
    // The normal layer is searched first, as in FindOpen; the tip layer is tried only when the
    // name is not there.
    if (auto it = uiMap_.find(name); it != uiMap_.end()) {
        auto rec = it->second;
        // The record leaves the index and the stack before the object is destroyed, so that any
        // code the destruction runs finds the name closed.
        uiMap_.erase(it);
        ++openVersion_;
        RemoveFrom(uiStack_, rec);
        engine::EngineObject::Destroy(rec->ui);
        // Show again from the top down, through the nearest full screen.
        auto below = uiStack_;
        for (auto r = below.rbegin(); r != below.rend(); ++r) {
            if (engine::Alive((*r)->ui)) (*r)->ui->SetActive(true);
            auto row = FindRow((*r)->name);
            if (row && row->screenType == kFullScreen) break;
        }
    } else if (auto tip = uiTipMap_.find(name); tip != uiTipMap_.end()) {
        auto rec = tip->second;
        uiTipMap_.erase(tip);
        ++openVersion_;
        RemoveFrom(uiTipStack_, rec);
        engine::EngineObject::Destroy(rec->ui);
    }
    PublishCheckRedPoint(name);
    engine::Resources::UnloadUnusedAssets();
}

void UIManager::CloseAllUI() {
    // The stack is moved out and the index emptied before the first object is destroyed: code that
    // runs during the loop sees a layer with nothing open and cannot disturb the iteration. The
    // version rises even if nothing was open.
    auto stack = std::move(uiStack_);
    uiStack_.clear();
    uiMap_.clear();
    ++openVersion_;
    for (const auto& rec : stack) engine::EngineObject::Destroy(rec->ui);
}

// Does not test whether the object is alive. A screen destroyed elsewhere stays recorded until its
// name is shown or closed again or its layer is emptied, so the caller has to check with
// engine::Alive.
std::shared_ptr<engine::GameObject> UIManager::FindOpen(const std::string& name) const {
    if (auto it = uiMap_.find(name); it != uiMap_.end()) return it->second->ui;
    if (auto it = uiTipMap_.find(name); it != uiTipMap_.end()) return it->second->ui;
    return nullptr;
}

// --- asynchronous openings -------------------------------------------------------------------

void UIManager::ShowUIAsync(const std::string& name, Callback callback) {
    StartRoutine(WaitLoadUIResource(name, std::move(callback)));
}

namespace {

// The routines are members of an empty helper rather than static members: clang 14 cannot emit a
// static or free coroutine when -fsanitize=function meets coverage instrumentation (the fuzz
// build). The helper holds nothing and the routines never touch it.
struct ScreenRoutines {
    using Callback = UIManager::Callback;
    // The parameters are values because the routine outlives the call that starts it: they are
    // kept in the coroutine's frame, while a reference to a caller's argument could dangle after
    // the wait.
    engine::Routine Show(std::string name, Callback callback) const;
    engine::Routine Show3D(std::string name, std::shared_ptr<engine::Transform> parent, std::int64_t id,
                           std::shared_ptr<engine::Transform> camera, Callback callback) const;
    engine::Routine Show3D(std::string name, engine::Vector3 position, std::int64_t id,
                           std::shared_ptr<engine::Transform> camera, Callback callback, std::int32_t offsetUp) const;
};

// The copy an opening made; a required screen that cannot be made is told to the manager's listener
// before the failure goes on.
template <class Open>
std::shared_ptr<engine::GameObject> Made(const std::string& name, Open&& open) {
    std::shared_ptr<engine::GameObject> go;
    try {
        go = open();
    } catch (const std::exception& e) {
        UIManager::Instance().NoteScreenNotMade(name, e.what());
        // Ends the routine, so neither its callback nor its event follows.
        throw;
    }
    // A copy that closed itself at once was made; only no copy at all is a failure.
    if (!go) UIManager::Instance().NoteScreenNotMade(name, "its opening made nothing");
    return go;
}

// The opening stands before the first wait, so that it happens within the call that starts the
// routine. What needs a bound screen comes after the wait.
engine::Routine ScreenRoutines::Show(std::string name, Callback callback) const {
    auto go = Made(name, [&name] { return UIManager::Instance().ShowUI(name); });
    co_await engine::Wait::EndOfFrame();
    // The screen is handed over started, whatever part of the frame it was opened in.
    if (engine::Alive(go)) UIBindingBase::BindTree(*go);
    // Called even when the screen was destroyed during the wait, so the callback has to test the
    // object before using it.
    if (callback) callback(go);
    PublishCheckRedPoint(name);
}

// Takes the same steps as Show, but publishes no CheckRedPoint at the end.
engine::Routine ScreenRoutines::Show3D(std::string name, std::shared_ptr<engine::Transform> parent, std::int64_t id,
                                       std::shared_ptr<engine::Transform> camera, Callback callback) const {
    auto go = Made(name, [&] { return UIManager::Instance().Show3DUI(name, parent, id, camera); });
    co_await engine::Wait::EndOfFrame();
    if (engine::Alive(go)) UIBindingBase::BindTree(*go);
    if (callback) callback(go);
}

engine::Routine ScreenRoutines::Show3D(std::string name, engine::Vector3 position, std::int64_t id,
                                       std::shared_ptr<engine::Transform> camera, Callback callback,
                                       std::int32_t offsetUp) const {
    auto go = Made(name, [&] { return UIManager::Instance().Show3DUI(name, position, id, camera, offsetUp); });
    co_await engine::Wait::EndOfFrame();
    if (engine::Alive(go)) UIBindingBase::BindTree(*go);
    if (callback) callback(go);
}

}  // namespace

engine::Routine UIManager::WaitLoadUIResource(std::string name, Callback callback) {
    return ScreenRoutines{}.Show(std::move(name), std::move(callback));
}

engine::Routine UIManager::WaitLoad3DUIResource(std::string name, std::shared_ptr<engine::Transform> parent,
                                                std::int64_t id, std::shared_ptr<engine::Transform> camera,
                                                Callback callback) {
    return ScreenRoutines{}.Show3D(std::move(name), std::move(parent), id, std::move(camera), std::move(callback));
}

engine::Routine UIManager::WaitLoad3DUIResource(std::string name, engine::Vector3 position, std::int64_t id,
                                                std::shared_ptr<engine::Transform> camera, Callback callback,
                                                std::int32_t offsetUp) {
    return ScreenRoutines{}.Show3D(std::move(name), position, id, std::move(camera), std::move(callback), offsetUp);
}

void UIManager::SetRoutineHost(const std::shared_ptr<engine::Component>& host) { routineHost_ = host; }

// Only a weak reference is stored, so the manager does not keep the host alive. A host still in
// memory but already destroyed by the engine counts as none.
std::shared_ptr<engine::Component> UIManager::RoutineHost() const {
    auto h = routineHost_.lock();
    return engine::Alive(h) ? h : nullptr;
}

int UIManager::StartRoutine(engine::Routine routine) {
    if (auto host = RoutineHost()) return host->StartRoutine(std::move(routine));
    return engine::RoutineScheduler::Instance().Start(std::move(routine));
}

// Asks the provider at each call and stores nothing; a canvas keeps the camera it was given until
// SetCanvasCamera runs for it again.
std::shared_ptr<engine::Component> UIManager::MainCamera() const {
    if (!cameraProvider_) return nullptr;
    return cameraProvider_();
}

// --- world-space screens ---------------------------------------------------------------------

std::string UIManager::Key3D(const std::string& name, std::int64_t id) { return name + std::to_string(id); }

void UIManager::Show3DUIAsyn(const std::string& name, const engine::Vector3& position, std::int64_t id,
                             const std::shared_ptr<engine::Transform>& camera, Callback callback,
                             std::int32_t offsetUp) {
    // Name "Hp" with id 42 has the key "Hp42". The opening records its key before this call
    // returns, so a second call within the same frame finds it and makes no second object.
    if (ui3DDics_.count(Key3D(name, id))) return;
    StartRoutine(WaitLoad3DUIResource(name, position, id, camera, std::move(callback), offsetUp));
}

void UIManager::Show3DUIAsyn(const std::string& name, const std::shared_ptr<engine::Transform>& parent,
                             std::int64_t id, const std::shared_ptr<engine::Transform>& camera, Callback callback) {
    if (ui3DDics_.count(Key3D(name, id))) return;
    StartRoutine(WaitLoad3DUIResource(name, parent, id, camera, std::move(callback)));
}

// Leaves the placement to the callers, which set position, facing and scale themselves.
std::shared_ptr<engine::GameObject> UIManager::CopyTemplate3D(const std::string& name,
                                                              const std::shared_ptr<engine::Transform>& parent) {
    auto tmpl = ResourceManager::Instance().LoadAsset<engine::GameObject>(name);
    if (!tmpl) throw platform::NullReferenceException("no world-space screen template named " + name);
    return engine::GameObject::Instantiate(tmpl, parent);
}

// With `enable` false the canvas is not switched off: its enabled state is left alone, and the
// camera is set in both cases.
void UIManager::SetCanvasCamera(engine::GameObject& go, bool enable) {
    // A template without a canvas has nothing to draw with a camera.
    auto canvas = go.GetComponent<engine::Canvas>();
    if (!canvas) return;
    if (enable) canvas->SetEnabled(true);
    canvas->SetWorldCamera(MainCamera());
}

std::shared_ptr<engine::GameObject> UIManager::Show3DUI(const std::string& name, const engine::Vector3& position,
                                                        std::int64_t id,
                                                        const std::shared_ptr<engine::Transform>& camera,
                                                        std::int32_t offsetUp) {
    const engine::Vector3 forward = Forward(camera);
    auto root = engine::Alive(hud3DRoot_) ? hud3DRoot_->transform() : nullptr;
    auto go = SceneObjectPoolManager::Instance().GetSceneObject(name);
    if (!go) {
        go = CopyTemplate3D(name, root);
        // Only a fresh copy is scaled; an object from the pool is used with the scale it comes
        // with.
        go->transform()->SetLocalScale(engine::Vector3(kPlaceScale, kPlaceScale, kPlaceScale));
    }
    // Position (3, 0, 5) with an offsetUp of 2 gives (3, 2, 5). The raised point is also what the
    // record keeps for Update3dUI.
    const engine::Vector3 raised = position + engine::Vector3(0.0f, static_cast<float>(offsetUp), 0.0f);
    auto t = go->transform();
    t->SetPosition(raised);
    // The target lies along the camera's forward direction, so the screen turns parallel to the
    // view and not toward the camera's position. The 10 only sets how far off the target is, not
    // the direction.
    t->LookAt(raised + forward * 10.0f, engine::Vector3(0.0f, 1.0f, 0.0f));
    ui3DDics_[Key3D(name, id)] = UI3DObj{nullptr, raised, go, false};
    SetCanvasCamera(*go, false);
    return go;
}

std::shared_ptr<engine::GameObject> UIManager::Show3DUI(const std::string& name,
                                                        const std::shared_ptr<engine::Transform>& parent,
                                                        std::int64_t id,
                                                        const std::shared_ptr<engine::Transform>& camera) {
    const engine::Vector3 forward = Forward(camera);
    auto go = SceneObjectPoolManager::Instance().GetSceneObject(name);
    if (!go) go = CopyTemplate3D(name, parent);
    // The offset of 2 is only recorded here: the screen starts at the parent's origin, and the
    // next Update3dUI moves it up. The last field makes that happen without updateAll too.
    ui3DDics_[Key3D(name, id)] = UI3DObj{parent, engine::Vector3(0.0f, 2.0f, 0.0f), go, true};
    auto t = go->transform();
    // An object from the pool may hang under another node. The parent has to be set before the
    // local position and scale below, which are relative to it.
    t->SetParent(parent);
    t->LookAt(t->position() + forward * 20.0f, engine::Vector3(0.0f, 1.0f, 0.0f));
    t->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    t->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    SetCanvasCamera(*go, true);
    return go;
}

void UIManager::Update3dUI(const std::shared_ptr<engine::Transform>& camera, bool updateAll) {
    const engine::Vector3 forward = Forward(camera);
    for (const auto& [key, rec] : ui3DDics_) {
        // A screen whose object was destroyed elsewhere is passed over; its record stays until
        // Close3DUI.
        if (!engine::Alive(rec.ui3d) || !(updateAll || rec.useOffset)) continue;
        auto t = rec.ui3d->transform();
        // Starting from the recorded position each time keeps the shift at the end of the loop
        // from adding up over repeated calls.
        t->SetLocalPosition(rec.position);
        t->LookAt(t->position() + forward * 20.0f, engine::Vector3(0.0f, 1.0f, 0.0f));
        t->Translate(t->forward() * -0.5f);
    }
}

void UIManager::Close3DUI(const std::string& name, std::int64_t id) {
    auto it = ui3DDics_.find(Key3D(name, id));
    if (it == ui3DDics_.end()) return;
    // Held in a local because OnHide runs the screen's own code, which may change the collection.
    // The iterator is not used after that; the erase at the end goes by key.
    auto go = it->second.ui3d;
    if (engine::Alive(go)) {
        // The screen is told before its object goes to the pool, from which a later Show3DUI of
        // the same name may take it. For a destroyed object both steps are left out and just the
        // record goes.
        if (auto screen = go->GetComponent<UIComponent>()) screen->OnHide();
        auto root = engine::Alive(hud3DRoot_) ? hud3DRoot_->transform() : nullptr;
        SceneObjectPoolManager::Instance().CacheObject(name, go, root);
    }
    ui3DDics_.erase(Key3D(name, id));
}

// --- image operations ------------------------------------------------------------------------

std::shared_ptr<engine::Shader> UIManager::GetShader(const std::string& materialName) {
    auto material = ResourceManager::Instance().LoadAsset<engine::Material>(materialName);
    return material ? material->shader() : nullptr;
}

void UIManager::SetImgGray(const std::shared_ptr<engine::Image>& image) {
    if (!image) return;
    // Each call makes a material of its own, so a later change to it does not reach other images
    // drawn with the same asset.
    image->SetMaterial(std::make_shared<engine::Material>(GetShader("Mat_Gray")));
}

void UIManager::SetImgGray(const std::shared_ptr<engine::RawImage>& image) {
    if (!image) return;
    image->SetMaterial(std::make_shared<engine::Material>(GetShader("Mat_Gray")));
}

void UIManager::SetImgNormal(const std::shared_ptr<engine::Image>& image) {
    if (!image) return;
    // Gives the image a new material with the default shader; the one it had before SetImgGray is
    // not brought back.
    image->SetMaterial(std::make_shared<engine::Material>(GetShader("Mat_Default")));
}

void UIManager::SetImgNormal(const std::shared_ptr<engine::RawImage>& image) {
    if (!image) return;
    image->SetMaterial(std::make_shared<engine::Material>(GetShader("Mat_Default")));
}

}  // namespace app
