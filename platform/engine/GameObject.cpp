/*
 * Builds, switches, finds, copies and destroys trees of objects whose callbacks may change the
 * tree mid-walk. An object holds its components, and its Transform holds the parent link and the
 * children. RefreshActive turns a change of flag, parent or scene into lifecycle calls down the
 * subtree. Copies are assembled outside any scene and switched on only once complete. DestroyNow
 * first takes the object out of the hierarchy, then runs callbacks, then destroys the children,
 * and hands the memory to the ReleaseQueue.
 */
#include "platform/engine/GameObject.h"

#include <vector>

#include "platform/engine/CloneContext.h"
#include "platform/engine/ComponentLifecycle.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/InlineList.h"
#include "platform/engine/LayoutChanges.h"
#include "platform/engine/Misses.h"
#include "platform/engine/ReleaseQueue.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"

namespace engine {

GameObject::GameObject(Key, std::string name) : EngineObject(std::move(name)) {}

GameObject::~GameObject() = default;

// Called after make_shared rather than from the constructor, because the back link is taken from
// shared(). The Transform goes to the front of the list: activation reaches it first, and the
// backward walk in DestroyNow reaches it last.
void GameObject::InstallTransform(const std::shared_ptr<Transform>& t) {
    transform_ = t;
    t->owner_ = shared();
    components_.insert(components_.begin(), t);
}

// The result has neither scene nor parent, so ParentActiveInHierarchy answers false and
// RefreshActive cannot switch it on until it is placed somewhere.
std::shared_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    auto go = std::make_shared<GameObject>(Key{}, std::move(name));
    go->InstallTransform(std::make_shared<Transform>());
    return go;
}

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
    auto go = CreateTemplate(std::move(name));
    SceneManager::Instance().GetActiveScene()->AddRoot(go);
    // Must follow AddRoot: without a loaded scene the object would count as inactive and its
    // components would not be activated.
    go->RefreshActive();
    return go;
}

std::shared_ptr<Scene> GameObject::scene() const {
    if (!IsAlive()) return nullptr;
    const GameObject* top = this;
    // Only the topmost object's scene_ counts, so a child answers with the scene of its root. A
    // template's root has none and gives null.
    while (true) {
        auto p = top->transform_->parent_.lock();
        if (!p) break;
        top = p.get();
    }
    auto s = top->scene_.lock();
    return (s && s->isLoaded()) ? s : nullptr;
}

bool GameObject::ParentActiveInHierarchy() const {
    // One step up is enough: the parent's flag already covers its own ancestors. The scene is
    // asked only when there is no parent.
    if (auto p = transform_->parent_.lock()) return p->activeInHierarchy_;
    auto s = scene_.lock();
    return s && s->isLoaded();
}

void GameObject::SetActive(bool value) {
    if (!IsAlive() || activeSelf_ == value) {
        // A destroyed object still records the value, but no callback runs for it.
        activeSelf_ = value;
        return;
    }
    activeSelf_ = value;
    LayoutChanges::Note();
    // May change nothing: a child switched on under an inactive parent keeps activeInHierarchy_
    // false and gets its callbacks when the parent is switched on.
    RefreshActive();
}

namespace {

// The plain pointers a list held, on the stack for short lists.
template <class T>
using Snapshot = InlineList<T*, 16>;
template <class T>
T* Plain(const std::shared_ptr<T>& p) {
    return p.get();
}

// The children a list held, each held for the walk.
using HeldChildren = InlineList<std::shared_ptr<GameObject>, 16>;
template <class T>
const std::shared_ptr<T>& Same(const std::shared_ptr<T>& p) {
    return p;
}

}  // namespace

void GameObject::RefreshActive() {
    if (!IsAlive()) return;
    const bool now = activeSelf_ && ParentActiveInHierarchy();
    // Ends the recursion early: the children depend on this flag and their own, so if it did not
    // change, neither did they.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // A callback may drop the last outside reference to this object, whose members are still read
    // below.
    auto keep = shared();
    // Callbacks may add or remove components and children: walk what the lists held when the
    // switch began, in that order. Components by plain pointer: one that a callback destroys
    // stays in memory until the end of the frame (ReleaseQueue), and the one being called is
    // held.
    const Snapshot<Component> comps(components_, Plain<Component>);
    for (Component* c : comps) {
        // A callback may switch the object back, and the nested RefreshActive then walks the whole
        // list for the new state. With components A, B and C, if B calls SetActive(false) while
        // being activated, the inner call deactivates what it finds and this walk must stop, or C
        // would be activated on an inactive object.
        if (!IsAlive() || activeInHierarchy_ != now) return;
        if (!c->IsAlive()) continue;
        const auto hold = c->shared_from_this();
        if (now) ComponentLifecycle::Activate(*c);
        else ComponentLifecycle::Deactivate(*c);
    }
    // Children are held: a callback may take one out of every scene without destroying it (to
    // the top level of a scene being unloaded, or under a template it then lets go), and then
    // nothing else holds it.
    const HeldChildren children(transform_->Children(), Same<GameObject>);
    for (const auto& child : children) {
        // Leaves only this loop, not the method: the loop below must still let go of children that
        // nothing else holds.
        if (!IsAlive() || activeInHierarchy_ != now) break;
        // A child moved elsewhere by a callback takes its state from its new parent, not from this
        // walk.
        if (!child->IsAlive() || child->transform_->parent_.lock().get() != this) continue;
        child->RefreshActive();
    }
    // One that only the walk still holds is let go as a destroy would let it go: its destroy
    // callbacks run, and its memory waits for the end of the frame.
    for (const auto& child : children) {
        if (child.use_count() == 1 && child->IsAlive()) child->DestroyNow();
    }
}

std::shared_ptr<Component> GameObject::AddComponent(const std::string& typeName) {
    auto c = ComponentRegistry::Instance().Create(typeName);
    if (!c) {
        Debug::LogWarning("AddComponent: no component type named " + typeName);
        Misses::Record(MissKind::Component, typeName);
        return nullptr;
    }
    AttachComponent(c);
    return c;
}

void GameObject::AttachComponent(const std::shared_ptr<Component>& component) {
    if (!component) throw platform::ArgumentException("AddComponent: no component given");
    // Refused during a destroy too: DestroyNow works from a copy of the component list, so one
    // added by a callback would miss its own Destroy call.
    if (!IsAlive() || IsDestroying()) throw platform::InvalidOperationException("AddComponent on a destroyed object");
    if (!component->owner_.expired() || !component->IsAlive()) {
        throw platform::InvalidOperationException("the component already belongs to an object");
    }
    component->owner_ = shared();
    components_.push_back(component);
    LayoutChanges::Note();
    // On an inactive object the component just waits in the list; the next RefreshActive that
    // switches the object on activates it.
    if (activeInHierarchy_) ComponentLifecycle::Activate(*component);
}

std::shared_ptr<Component> GameObject::GetComponent(const std::string& typeName) const {
    auto& registry = ComponentRegistry::Instance();
    for (const auto& c : components_) {
        // The first match in list order wins, so with two components of a type the one attached
        // earlier is returned.
        if (c->IsAlive() && registry.IsInstance(*c, typeName)) return c;
    }
    return nullptr;
}

// Parents come before children. False means the visitor asked to stop, and it travels up through
// every level; a skipped object returns true, so only its own subtree is left out and its siblings
// are still visited.
bool GameObject::VisitTreeImpl(bool includeInactive, const std::function<bool(const GameObject&)>& f) const {
    if (!IsAlive()) return true;
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!f(*this)) return false;
    for (const auto& child : transform_->Children()) {
        if (!child->VisitTreeImpl(includeInactive, f)) return false;
    }
    return true;
}

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test is <= so that a trailing slash yields a last empty part: "a/" gives "a" and "". An
    // empty path gives one empty part, so callers can use parts[0] and back() without a check.
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Compares from the last part upward and ignores what lies above the first: "b/c" matches an
// object c under b at any depth. A path longer than the chain of parents runs into a null cur and
// fails.
bool MatchesUpward(const GameObject& go, const std::vector<std::string>& parts) {
    const GameObject* cur = &go;
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (!cur || cur->GetName() != parts[i]) return false;
        auto p = cur->transform()->parent();
        cur = p ? p->gameObject().get() : nullptr;
    }
    return true;
}

}  // namespace

std::shared_ptr<GameObject> GameObject::Find(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& sm = SceneManager::Instance();
    // A leading slash ties the path to a root: "/A/B/C" needs a root named A, and "B/C" is then
    // looked up below it. If that fails, the search goes on with the next root of the same name.
    if (path[0] == '/') {
        auto parts = SplitPath(path.substr(1));
        for (const auto& scene : sm.GetLoadedScenes()) {
            for (const auto& root : scene->GetRootGameObjects()) {
                if (!root->activeInHierarchy() || root->GetName() != parts[0]) continue;
                std::string rest;
                for (std::size_t i = 1; i < parts.size(); ++i) rest += (i > 1 ? "/" : "") + parts[i];
                auto t = rest.empty() ? root->transform() : root->transform()->Find(rest);
                if (t && t->gameObject() && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        }
        return nullptr;
    }
    auto parts = SplitPath(path);
    std::shared_ptr<GameObject> found;
    for (const auto& scene : sm.GetLoadedScenes()) {
        for (const auto& root : scene->GetRootGameObjects()) {
            root->VisitTree(false, [&](const GameObject& go) {
                // The last name is compared first, so the climb through the parents is made only
                // for objects that could match.
                if (go.GetName() == parts.back() && MatchesUpward(go, parts)) {
                    found = const_cast<GameObject&>(go).shared();
                    return false;
                }
                return true;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// Fields and links are written directly, not through SetActive, AttachComponent or SetParent, so
// nothing is activated while the copy is half built. Each original is recorded in ctx with its
// copy for the later OnCloned calls.
std::shared_ptr<GameObject> GameObject::CopyTree(const GameObject& src, CloneContext& ctx) {
    auto copy = CreateTemplate(src.GetName());
    copy->activeSelf_ = src.activeSelf_;
    copy->layer_ = src.layer_;
    ctx.Add(&src, copy);
    ctx.Add(src.transform_.get(), copy->transform_);
    copy->transform_->localPosition_ = src.transform_->localPosition_;
    copy->transform_->localRotation_ = src.transform_->localRotation_;
    copy->transform_->localScale_ = src.transform_->localScale_;
    auto& registry = ComponentRegistry::Instance();
    for (const auto& c : src.components_) {
        // CreateTemplate has already made the copy's Transform; copying it here would add a second
        // one.
        if (c == src.transform_ || !c->IsAlive()) continue;
        auto cc = registry.Copy(*c);
        if (!cc) {
            Debug::LogWarning("Instantiate: component of an unregistered type left out on " + src.GetName());
            Misses::Record(MissKind::Component, src.GetName());
            continue;
        }
        cc->owner_ = copy;
        copy->components_.push_back(cc);
        ctx.Add(c.get(), cc);
    }
    for (const auto& child : src.transform_->Children()) {
        if (!child->IsAlive()) continue;
        auto cc = CopyTree(*child, ctx);
        cc->transform_->parent_ = copy;
        cc->transform_->MarkWorldStale();  // in case a copied part read it before it had a parent
        copy->transform_->AddChild(cc);
    }
    return copy;
}

namespace {

// A second pass, run once the whole tree exists, so that a component can ask ctx about an object
// or component that was copied after itself.
void NotifyCloned(GameObject& go, const CloneContext& ctx) {
    for (const auto& c : go.components()) c->OnCloned(ctx);
    for (int i = 0; i < go.transform()->childCount(); ++i) {
        NotifyCloned(*go.transform()->GetChild(i)->gameObject(), ctx);
    }
}

}  // namespace

std::shared_ptr<GameObject> GameObject::Instantiate(const std::shared_ptr<GameObject>& original) {
    if (!Alive(original)) throw platform::ArgumentException("The Object you want to instantiate is null.");
    CloneContext ctx;
    auto copy = CopyTree(*original, ctx);
    copy->SetName(original->GetName() + "(Clone)");
    NotifyCloned(*copy, ctx);
    // At the top level the copy keeps the original's world placement.
    copy->transform_->localPosition_ = original->transform_->position();
    copy->transform_->localRotation_ = original->transform_->rotation();
    copy->transform_->MarkWorldStale();  // the copy's own parts may have read it while it was made
    SceneManager::Instance().GetActiveScene()->AddRoot(copy);
    // Comes last, so that activation callbacks see the copy named, notified, placed and in its
    // scene.
    copy->RefreshActive();
    return copy;
}

std::shared_ptr<GameObject> GameObject::Instantiate(const std::shared_ptr<GameObject>& original,
                                                    const std::shared_ptr<Transform>& parent,
                                                    bool worldPositionStays) {
    // With no parent, worldPositionStays has no effect: the top-level overload always keeps the
    // world placement.
    if (!parent) return Instantiate(original);
    if (!Alive(original)) throw platform::ArgumentException("The Object you want to instantiate is null.");
    if (!Alive(parent)) throw platform::ArgumentException("Instantiate: the parent is destroyed");
    CloneContext ctx;
    auto copy = CopyTree(*original, ctx);
    copy->SetName(original->GetName() + "(Clone)");
    NotifyCloned(*copy, ctx);
    // The copy has no parent yet, so world values can stand in its local fields until SetParent is
    // asked to keep them. For an original at local x 1 and world x 5, true starts from 5, while
    // false leaves 1 to be read relative to the new parent.
    if (worldPositionStays) {
        copy->transform_->localPosition_ = original->transform_->position();
        copy->transform_->localRotation_ = original->transform_->rotation();
        copy->transform_->MarkWorldStale();
    }
    copy->transform_->SetParent(parent, worldPositionStays);
    return copy;
}

void GameObject::DontDestroyOnLoad(const std::shared_ptr<GameObject>& obj) {
    if (!Alive(obj)) return;
    if (obj->transform_->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for top-level objects: " + obj->GetName());
        return;
    }
    auto persistent = SceneManager::Instance().PersistentScene();
    auto old = obj->scene_.lock();
    if (old == persistent) return;
    // Taken off the old scene's list first, so that the object is not a root of two scenes.
    if (old) old->RemoveRoot(obj.get());
    persistent->AddRoot(obj);
    obj->transform_->NoteParentChanged();
    obj->RefreshActive();
}

void GameObject::DestroyNow() {
    if (!BeginDestroy()) return;
    // The memory stays until the end of the frame: the destroy may come from code of this object.
    auto& release = ReleaseQueue::Instance();
    release.Keep(shared());
    // Out of the hierarchy at once, so that the parent no longer finds it.
    if (auto p = transform_->parent_.lock()) {
        p->transform_->RemoveChild(this);
        transform_->parent_.reset();
        transform_->MarkWorldStale();
    } else if (auto s = scene_.lock()) {
        s->RemoveRoot(this);
    }
    scene_.reset();
    // Lowered directly, without a Deactivate call here. An activating RefreshActive of this object
    // that is still on the stack sees the change and stops.
    activeInHierarchy_ = false;
    // Held for the callbacks, on the stack for the usual few.
    const InlineList<std::shared_ptr<Component>, 8> comps(components_, Same<Component>);
    // Last attached goes first: a list of Transform, A, B is destroyed as B, A, Transform. The
    // step back comes before the use because end() points past the last entry.
    for (auto it = comps.end(); it != comps.begin();) {
        --it;
        if ((*it)->IsAlive()) ComponentLifecycle::Destroy(**it);
    }
    auto children = transform_->children_.Take();
    for (auto& child : children) {
        if (!child) continue;  // a hole
        // Cut before the child's own DestroyNow, which would otherwise look for itself in this
        // object's child list.
        child->transform_->parent_.reset();
        child->transform_->MarkWorldStale();
        if (child->IsAlive()) child->DestroyNow();
    }
    // Handed over rather than freed, because a component's own method may be what called this
    // destroy, and RefreshActive may still hold plain pointers to them.
    for (auto& c : components_) release.Keep(std::move(c));
    components_.clear();
    LayoutChanges::Note();
    MarkDestroyed();
}

}  // namespace engine
