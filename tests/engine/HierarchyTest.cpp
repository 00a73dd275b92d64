/*
 * Exercises the object tree: turning local placement into world placement and back, ordering
 * children and finding them by path, copying, and what a scene load leaves alive. The tests build
 * small trees with Child, or six-level ones with Chain, change them and read the result back.
 * Remembered world values are compared with FromScratch, which repeats the same locals on new
 * objects and so cannot return a stale number. Child removal is compared with a plain vector for
 * order, and with the running counter Transform::childMoves() for cost. GameObject::Create adds to
 * the active scene's top level, so the scene tests count from what is already there.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <functional>
#include <vector>

#include "nlohmann/json.hpp"

#include "platform/engine/CloneContext.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Compares component by component with an absolute tolerance of 1e-4, enough for the rounding that
// rotations leave behind. A mismatch is not fatal, so the calling test carries on and reports its
// other values too.
void ExpectNear(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

// The object starts at the top level and is then moved under the parent with its local placement
// kept. It joins as the last child, so the order of the calls is the sibling order.
std::shared_ptr<GameObject> Child(const std::shared_ptr<GameObject>& parent, const std::string& name) {
    auto go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

}  // namespace

TEST_F(EngineTest, WorldPlacementFollowsTheParentChain) {
    auto parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition(Vector3(10, 0, 0));
    parent->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto child = Child(parent, "C");
    child->transform()->SetLocalPosition(Vector3(0, 0, 1));

    // Local +z turned 90 degrees about y is +x, scaled by 2.
    ExpectNear(child->transform()->position(), 12, 0, 0);
    // A direction is turned but not scaled: the parent's scale of 2 leaves the length at 1.
    ExpectNear(child->transform()->forward(), 1, 0, 0);
    ExpectNear(child->transform()->lossyScale(), 2, 2, 2);
    // The way back undoes the steps in reverse: 12 - 10 leaves (2, 0, 0), turning back gives (0,
    // 0, 2), and dividing by the scale of 2 gives (0, 0, 1).
    ExpectNear(parent->transform()->InverseTransformPoint(Vector3(12, 0, 0)), 0, 0, 1);

    // The world offset from the parent is (0, 4, 0). The turn about y does not touch it and the
    // scale of 2 halves it, so the local position becomes (0, 2, 0).
    child->transform()->SetPosition(Vector3(10, 4, 0));
    ExpectNear(child->transform()->localPosition(), 0, 2, 0);
}

TEST_F(EngineTest, SetParentKeepsWorldOrLocalPlacement) {
    auto a = GameObject::Create("A");
    a->transform()->SetLocalPosition(Vector3(5, 0, 0));
    auto b = GameObject::Create("B");
    b->transform()->SetLocalPosition(Vector3(1, 1, 1));

    // With true the world position stays and the local one is worked out anew: (1, 1, 1) - (5, 0,
    // 0) = (-4, 1, 1).
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), 1, 1, 1);
    ExpectNear(b->transform()->localPosition(), -4, 1, 1);

    // With false the local numbers stay as they are. Without a parent they are read as world
    // numbers, so the object jumps from (1, 1, 1) to (-4, 1, 1) and is a top-level object of the
    // active scene again.
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->position(), -4, 1, 1);
    EXPECT_EQ(b->scene(), SceneManager::Instance().GetActiveScene());
}

TEST_F(EngineTest, ChildrenKeepTheirOrderAndArePathAddressable) {
    auto root = GameObject::Create("Root");
    auto title = Child(root, "Title");
    auto body = Child(root, "Body");
    auto label = Child(title, "mTitle");

    EXPECT_EQ(root->transform()->Find("Title/mTitle"), label->transform());
    EXPECT_EQ(root->transform()->Find("Title/Missing"), nullptr);
    EXPECT_EQ(root->transform()->Find(""), root->transform());
    EXPECT_EQ(label->transform()->GetPath(), "Root/Title/mTitle");
    // A leading slash starts the path at a top-level object. Without it the path may start deeper,
    // as the next search does from Title, which is itself a child of Root.
    EXPECT_EQ(GameObject::Find("/Root/Title/mTitle"), label);
    EXPECT_EQ(GameObject::Find("Title/mTitle"), label);
    // An object called mTitle exists, but under Title. The whole path has to match, not just its
    // last name.
    EXPECT_EQ(GameObject::Find("Body/mTitle"), nullptr);

    title->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(0), body->transform());
    EXPECT_EQ(title->transform()->GetSiblingIndex(), 1);
    // A negative index is brought up to 0 instead of being refused, unlike GetChild below, which
    // throws for an index outside 0..childCount()-1. With two children here, 2 and -1 are the
    // nearest bad values on either side.
    title->transform()->SetSiblingIndex(-5);
    EXPECT_EQ(title->transform()->GetSiblingIndex(), 0);
    EXPECT_THROW(root->transform()->GetChild(2), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(root->transform()->GetChild(-1), platform::ArgumentOutOfRangeException);

    // Inactive objects are not found by the global search but are by the transform path.
    title->SetActive(false);
    EXPECT_EQ(GameObject::Find("Title/mTitle"), nullptr);
    EXPECT_EQ(root->transform()->Find("Title/mTitle"), label->transform());
}

// Parenting that would close a loop must leave the tree as it was: walks up the parents, like the
// one in FromScratch, end only when they reach an object without one. The refusal comes as a log
// line rather than an exception, hence the LogCapture made before the first attempt.
TEST_F(EngineTest, ParentingUnderOwnDescendantIsRefused) {
    LogCapture capture;
    auto a = GameObject::Create("A");
    auto b = Child(a, "B");
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
    // An object under itself is the shortest possible loop and is refused in the same way.
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(capture.Contains("cannot be placed under itself"));
}

namespace {

// Carries one reference into the copied tree and one out of it, so that a copy shows the two
// outcomes of Remap side by side. Remap works on the field in place: a reference to an object that
// was copied along is replaced by its copy, and one to an object outside the tree stays.
class Holder : public Component {
public:
    // Not mentioned in OnCloned, so the 7 found in the copy comes from the copying of the
    // component itself.
    int value = 0;
    std::shared_ptr<GameObject> target;  // a node of the same tree, or outside it
    std::shared_ptr<GameObject> outside;

    void OnCloned(const CloneContext& ctx) override {
        ctx.Remap(target);
        ctx.Remap(outside);
    }
};

}  // namespace

TEST_F(EngineTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    auto outside = GameObject::Create("Elsewhere");
    auto tpl = GameObject::CreateTemplate("UIShop");
    auto item = GameObject::CreateTemplate("Item");
    item->transform()->SetParent(tpl->transform(), false);
    item->transform()->SetLocalPosition(Vector3(1, 2, 3));
    // The switch belongs to the item alone, so the copy's item must be off as well, although the
    // copy as a whole is active.
    item->SetActive(false);
    auto h = tpl->AddComponent<Holder>();
    h->value = 7;
    h->target = item;
    h->outside = outside;

    auto parent = GameObject::Create("HUDRoot");
    auto copy = GameObject::Instantiate(tpl, parent->transform());
    EXPECT_EQ(copy->GetName(), "UIShop(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    // The template is never active in the hierarchy, but its copy is, because it stands under an
    // active parent in the scene.
    EXPECT_TRUE(copy->activeInHierarchy());
    auto copiedItem = copy->transform()->Find("Item");
    // Fatal on failure, since the lines below dereference the pointer.
    ASSERT_NE(copiedItem, nullptr);
    EXPECT_FALSE(copiedItem->gameObject()->activeSelf());
    ExpectNear(copiedItem->localPosition(), 1, 2, 3);
    auto ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, h);
    EXPECT_EQ(ch->value, 7);
    // The copied holder has to point at the copied item. If it still held the template's item, a
    // change made through the copy would reach the template and later copies of it.
    EXPECT_EQ(ch->target, copiedItem->gameObject());
    EXPECT_EQ(ch->outside, outside);
    // The template is untouched.
    EXPECT_EQ(tpl->transform()->childCount(), 1);
    EXPECT_EQ(h->target, item);

    // The shared_ptr still holds the destroyed object, so the call receives a non-null pointer to
    // something dead. That has to end in an ArgumentException and not in a copy.
    EngineObject::Destroy(outside);
    EXPECT_THROW(GameObject::Instantiate(outside), platform::ArgumentException);
}

namespace {

// Exists to be created from its name. LoadFields takes the JSON and ignores it, so the component
// has no fields to fill from data.
class Named : public Component {
public:
    std::string text;
    void LoadFields(const nlohmann::json&) override {}
};
// Ties the string "Named" to the type, which is what lets AddComponent, GetComponent and NameOf in
// the next test go from name to type and back.
ENGINE_REGISTER_COMPONENT(Named);

}  // namespace

TEST_F(EngineTest, RegisteredComponentsAreFoundByName) {
    auto go = GameObject::Create("A");
    auto c = go->AddComponent("Named");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Named>(c), nullptr);
    EXPECT_EQ(go->GetComponent("Named"), c);
    EXPECT_EQ(ComponentRegistry::Instance().NameOf(*c), "Named");
    LogCapture capture;
    // An unknown name gives nullptr and a log line that contains the name, not an exception, so a
    // caller has to check the result.
    EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
    EXPECT_TRUE(capture.Contains("NoSuchType"));
}

TEST_F(EngineTest, PersistentObjectsSurviveTheSceneWhileOthersGo) {
    auto keep = GameObject::Create("Boot");
    GameObject::DontDestroyOnLoad(keep);
    // Added after DontDestroyOnLoad was called on its parent: the child survives through its place
    // in the tree, not through a mark of its own.
    auto child = Child(keep, "HUDRoot");
    auto gone = GameObject::Create("Scenery");
    // Answers any scene name with an empty JSON object, so the load succeeds without files and
    // brings no objects of its own into the check.
    SceneManager::Instance().SetSceneSource([](const std::string&) {
        return std::make_shared<const nlohmann::json>(nlohmann::json::object());
    });
    ASSERT_TRUE(SceneManager::Instance().LoadScene("Next"));
    EXPECT_TRUE(keep->IsAlive());
    EXPECT_TRUE(child->activeInHierarchy());
    // The local shared_ptr keeps the C++ object in memory, so it can still be asked after the load
    // has destroyed it.
    EXPECT_FALSE(gone->IsAlive());
    EXPECT_EQ(SceneManager::Instance().GetActiveScene()->name(), "Next");
}

namespace {

// A chain of `depth` objects, each under the last, with placements that make every level matter.
std::vector<std::shared_ptr<GameObject>> Chain(int depth, float seed) {
    std::vector<std::shared_ptr<GameObject>> chain;
    for (int i = 0; i < depth; ++i) {
        auto go = GameObject::Create("L" + std::to_string(i));
        auto t = go->transform();
        // With seed 1 the object at i = 2 gets position (3, 1, -2.5), angles (20, 26, 20 / 2 = 10)
        // and scale (1.1, 0.92, 1). Different seeds keep two chains from agreeing by chance.
        t->SetLocalPosition(Vector3(seed + i, 0.5f * i, -1.25f * i));
        t->SetLocalEulerAngles(Vector3(10.0f * i, 25.0f + seed, 5.0f * i));
        t->SetLocalScale(Vector3(1.1f, 0.9f + 0.01f * i, 1.0f));
        // The locals are kept on parenting, so the levels build on one another and a level left
        // out of the calculation changes the result at the bottom.
        if (!chain.empty()) t->SetParent(chain.back()->transform(), false);
        chain.push_back(go);
    }
    return chain;
}

// The world values of `t` worked out from scratch: the same locals on fresh objects, which have
// nothing kept yet.
struct Fresh {
    Vector3 position, lossyScale;
    Quaternion rotation;
};
// Collects the transforms from `t` up to the top, then rebuilds them from the top down with the
// same local values. The collected pointers are raw, so the tree has to stay unchanged while this
// runs.
Fresh FromScratch(const Transform& t) {
    std::vector<const Transform*> up;
    for (const Transform* at = &t; at;) {
        up.push_back(at);
        auto p = at->parent();
        at = p.get();
    }
    std::shared_ptr<GameObject> last;
    std::vector<std::shared_ptr<GameObject>> copies;
    // Goes through the list backwards because a parent must exist before its child can be put
    // under it.
    for (auto it = up.rbegin(); it != up.rend(); ++it) {
        auto go = GameObject::Create("fresh");
        go->transform()->SetLocalPosition((*it)->localPosition());
        // Copies the quaternion and not the Euler angles: a conversion could change the last bits,
        // and the comparison is exact.
        go->transform()->SetLocalRotation((*it)->localRotation());
        go->transform()->SetLocalScale((*it)->localScale());
        if (last) go->transform()->SetParent(last->transform(), false);
        last = go;
        copies.push_back(go);
    }
    Fresh f{last->transform()->position(), last->transform()->lossyScale(), last->transform()->rotation()};
    // The values in `f` were read before this. Removing the copies keeps these helper objects from
    // piling up at the scene's top level from one check to the next.
    for (auto& c : copies) EngineObject::Destroy(c);
    return f;
}

void ExpectSameAsFromScratch(const Transform& t, const std::string& when) {
    const Fresh f = FromScratch(t);
    // Bit for bit: the kept values are the numbers the walk gives, not near ones (Vector3's ==
    // is approximate).
    const auto bits = [](std::initializer_list<float> values) {
        // Comparing the bit patterns also tells 0.0 from -0.0, which == on floats would call
        // equal.
        std::vector<std::uint32_t> out;
        for (float v : values) out.push_back(std::bit_cast<std::uint32_t>(v));
        return out;
    };
    const Vector3 p = t.position(), s = t.lossyScale();
    EXPECT_EQ(bits({p.x, p.y, p.z}), bits({f.position.x, f.position.y, f.position.z})) << when;
    EXPECT_EQ(bits({s.x, s.y, s.z}), bits({f.lossyScale.x, f.lossyScale.y, f.lossyScale.z})) << when;
    const Quaternion r = t.rotation();
    EXPECT_EQ(bits({r.x, r.y, r.z, r.w}), bits({f.rotation.x, f.rotation.y, f.rotation.z, f.rotation.w})) << when;
}

}  // namespace

TEST_F(EngineTest, KeptWorldPlacementFollowsEveryChangeAboveIt) {
    struct Case {
        const char* name;
        // Changes the chains (a: the watched one, b: another); returns the transform to check.
        std::function<std::shared_ptr<Transform>(std::vector<std::shared_ptr<GameObject>>&,
                                                 std::vector<std::shared_ptr<GameObject>>&)>
            change;
    };
    // The changes are made above the transform that is returned, whose own locals stay the same.
    // Its remembered world values are therefore wrong unless the change is passed down to it, or
    // to a copy of it.
    const std::vector<Case> cases = {
        {"the top moves", [](auto& a, auto&) { a[0]->transform()->SetLocalPosition(Vector3(7, 8, 9)); return a[5]->transform(); }},
        {"a middle level turns", [](auto& a, auto&) { a[2]->transform()->SetLocalEulerAngles(Vector3(0, 45, 0)); return a[5]->transform(); }},
        {"a middle level scales", [](auto& a, auto&) { a[3]->transform()->SetLocalScale(Vector3(3, 3, 3)); return a[5]->transform(); }},
        {"world position set above", [](auto& a, auto&) { a[1]->transform()->SetPosition(Vector3(-4, 2, 0)); return a[5]->transform(); }},
        {"world rotation set above", [](auto& a, auto&) { a[1]->transform()->SetRotation(Quaternion(0, 0.7071068f, 0, 0.7071068f)); return a[5]->transform(); }},
        {"moved to another chain, world kept", [](auto& a, auto& b) { a[3]->transform()->SetParent(b[4]->transform(), true); return a[5]->transform(); }},
        {"moved to another chain, local kept", [](auto& a, auto& b) { a[3]->transform()->SetParent(b[4]->transform(), false); return a[5]->transform(); }},
        {"moved to the top", [](auto& a, auto&) { a[3]->transform()->SetParent(nullptr, false); return a[5]->transform(); }},
        {"children detached", [](auto& a, auto&) { a[2]->transform()->DetachChildren(); return a[5]->transform(); }},
        {"a copy placed under the chain", [](auto& a, auto&) {
             // The copy starts at level 3, so its child's child is the copy of level 5. A copy
             // must not bring along world values that were worked out under the original's parent.
             auto copy = GameObject::Instantiate(a[3], a[1]->transform(), true);
             return copy->transform()->GetChild(0)->GetChild(0);
         }},
        {"the other chain moves after a move onto it", [](auto& a, auto& b) {
             // Moves, reads, then moves the new top. The read in between stores a value worked out
             // under chain b, so the last change goes unnoticed if only the old chain still tells
             // a[5] about changes.
             a[3]->transform()->SetParent(b[2]->transform(), false);
             (void)a[5]->transform()->position();
             b[0]->transform()->SetLocalPosition(Vector3(1, 2, 3));
             return a[5]->transform();
         }},
    };
    for (const auto& c : cases) {
        // New chains for each case, since the changes reshape them and may hang part of one under
        // the other.
        auto a = Chain(6, 1.0f);
        auto b = Chain(6, 3.0f);
        // Everything worked out (kept) before the change.
        for (auto& go : a) (void)go->transform()->position();
        // Without these reads there would be nothing remembered to go stale, and the checks would
        // pass even if no change were passed down. One chain is read by position and the other by
        // rotation.
        for (auto& go : b) (void)go->transform()->rotation();
        auto t = c.change(a, b);
        ASSERT_TRUE(t) << c.name;
        ExpectSameAsFromScratch(*t, c.name);
        // A second read gives the same and the levels above agree too.
        for (auto at = t; at; at = at->parent()) ExpectSameAsFromScratch(*at, std::string(c.name) + " (above)");
        // The copied subtree from the case above hangs under a[1], so it goes along with the
        // chain.
        for (auto& go : a) EngineObject::Destroy(go);
        for (auto& go : b) EngineObject::Destroy(go);
    }
}

// Children destroyed or moved away one by one, in any order, leave the others in their order with
// their sibling indices as a list that erases them would, and removing N children of one parent
// moves about N elements in all, not N * N / 2, even when its first and last child are read after
// each removal. A scene's top-level objects keep the same rules.
TEST_F(EngineTest, RemovingManyChildrenKeepsTheOrderAndMovesEachOnce) {
    struct Case {
        const char* name;
        // The order in which the children 0..n-1 go.
        std::function<std::vector<int>(int n)> order;
    };
    // The three orders open the gap at the front, at the back and all over the list. For n = 12
    // the last one gives 0, 2, ..., 10 and then 1, 3, ..., 11.
    const std::vector<Case> cases = {
        {"first to last", [](int n) { std::vector<int> v; for (int i = 0; i < n; ++i) v.push_back(i); return v; }},
        {"last to first", [](int n) { std::vector<int> v; for (int i = n; i-- > 0;) v.push_back(i); return v; }},
        {"every other, then the rest",
         [](int n) {
             std::vector<int> v;
             for (int i = 0; i < n; i += 2) v.push_back(i);
             for (int i = 1; i < n; i += 2) v.push_back(i);
             return v;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order and the sibling indices after each step, against a plain list.
        {
            auto parent = GameObject::Create("P");
            auto elsewhere = GameObject::Create("E");
            // `kids` keeps its positions, so the numbers from order() stay valid as indices.
            // `model` shrinks with the removals and holds the expected order.
            std::vector<std::shared_ptr<GameObject>> kids, model;
            for (int i = 0; i < 12; ++i) kids.push_back(Child(parent, "k" + std::to_string(i)));
            model = kids;
            int step = 0;
            for (int i : c.order(12)) {
                // Destroyed, moved under another parent, moved to the top level, in turn.
                if (step % 3 == 0) EngineObject::Destroy(kids[static_cast<std::size_t>(i)]);
                // Moving away takes a child out of the list just as destroying it does, but leaves
                // it alive. Those moved to the top level stay in the scene after this block.
                if (step % 3 == 1) kids[static_cast<std::size_t>(i)]->transform()->SetParent(elsewhere->transform());
                if (step % 3 == 2) kids[static_cast<std::size_t>(i)]->transform()->SetParent(nullptr);
                ++step;
                const auto gone = std::find(model.begin(), model.end(), kids[static_cast<std::size_t>(i)]);
                const auto at = static_cast<int>(gone - model.begin());
                model.erase(gone);
                const auto& t = *parent->transform();
                // Fatal on a mismatch, because the loops below use the model's size to index the
                // children.
                ASSERT_EQ(t.childCount(), static_cast<int>(model.size()));
                // The child that took the place of the one gone, read first while its hole is
                // still there (a middle one: the ends are read without closing holes).
                if (at > 0 && at + 1 < t.childCount()) {
                    EXPECT_EQ(t.GetChild(at), model[static_cast<std::size_t>(at)]->transform());
                }
                // Then every child, and only then the sibling indices (reading one closes the holes).
                for (std::size_t k = 0; k < model.size(); ++k) {
                    EXPECT_EQ(t.GetChild(static_cast<int>(k)), model[k]->transform());
                }
                for (std::size_t k = 0; k < model.size(); ++k) {
                    EXPECT_EQ(model[k]->transform()->GetSiblingIndex(), static_cast<int>(k));
                }
                // Five of twelve are gone here, which leaves 7. The late child makes 8, and the
                // seven removals still to come leave 1. It is number 12 in `kids`, and order(12)
                // stops at 11, so it is never picked.
                if (step == 5) {
                    // Reordering and adding between removals keep the list's rules.
                    model.back()->transform()->SetAsFirstSibling();
                    // The same move in the model: the last entry is copied to the front, then the
                    // old last one is dropped.
                    model.insert(model.begin(), model.back());
                    model.pop_back();
                    auto late = Child(parent, "late");
                    model.push_back(late);
                    kids.push_back(late);
                }
            }
            EXPECT_EQ(parent->transform()->childCount(), 1);  // the late one
        }
        // Many children: the element moves grow with N. At a quarter, a half and three quarters
        // of the way, a middle child is read among the holes the removals left (the moves of
        // that read are not counted: the ends alone are read as a loop would).
        auto moves = [&](int n) {
            auto parent = GameObject::Create("P");
            std::vector<std::shared_ptr<GameObject>> kids;
            for (int i = 0; i < n; ++i) kids.push_back(Child(parent, "k"));
            std::vector<bool> alive(static_cast<std::size_t>(n), true);
            std::uint64_t checks = 0;
            int removed = 0;
            // The counter is shared by all transforms and keeps running, so only the difference
            // between two readings says anything about this run.
            const std::uint64_t before = Transform::childMoves();
            for (int i : c.order(n)) {
                EngineObject::Destroy(kids[static_cast<std::size_t>(i)]);
                alive[static_cast<std::size_t>(i)] = false;
                ++removed;
                // Its ends read between removals, as a loop that takes the first child would.
                const auto& t = *parent->transform();
                if (t.childCount() > 0) {
                    EXPECT_TRUE(t.GetChild(0)->gameObject()->IsAlive());
                    EXPECT_TRUE(t.GetChild(t.childCount() - 1)->gameObject()->IsAlive());
                }
                if (removed * 4 == n || removed * 2 == n || removed * 4 == 3 * n) {
                    const int middle = t.childCount() / 2;
                    int seen = -1, expected = -1;
                    // Counts living children until number `middle` is reached. For n = 1000, first
                    // to last, after 250 removals 750 are left, the middle is 375, and the child
                    // expected there is 250 + 375 = 625.
                    for (int k = 0; k < n && seen < middle; ++k) {
                        if (alive[static_cast<std::size_t>(k)] && ++seen == middle) expected = k;
                    }
                    const std::uint64_t reading = Transform::childMoves();
                    if (expected >= 0) {
                        EXPECT_EQ(t.GetChild(middle), kids[static_cast<std::size_t>(expected)]->transform()) << removed << " removed";
                    }
                    // Takes the cost of the middle read out of the total, as closing the holes for
                    // it is not part of what the limit measures.
                    checks += Transform::childMoves() - reading;
                }
            }
            EXPECT_EQ(parent->transform()->childCount(), 0);
            return Transform::childMoves() - before - checks;
        };
        // The limit is two moves per child. Closing the gap after every removal would cost about
        // 1000 * 1000 / 2 = 500000 moves at this size. The second size shows that four times the
        // children need no more than four times the limit.
        EXPECT_LE(moves(1000), 2000u);
        EXPECT_LE(moves(4000), 8000u);
        // The scene's top-level objects keep the same rules: order and indices after each
        // removal, and moves that grow with N.
        {
            auto scene = SceneManager::Instance().GetActiveScene();
            // The blocks above leave their parents and the children moved to the top level in the
            // scene, so the new objects start at this index and not at 0.
            const auto earlier = scene->GetRootGameObjects().size();
            std::vector<std::shared_ptr<GameObject>> roots, model;
            for (int i = 0; i < 12; ++i) roots.push_back(GameObject::Create("r" + std::to_string(i)));
            model = roots;
            for (int i : c.order(12)) {
                EngineObject::Destroy(roots[static_cast<std::size_t>(i)]);
                model.erase(std::find(model.begin(), model.end(), roots[static_cast<std::size_t>(i)]));
                // Fetched again after each removal, so that the check sees the current list.
                const auto now = scene->GetRootGameObjects();
                ASSERT_EQ(now.size(), earlier + model.size());
                for (std::size_t k = 0; k < model.size(); ++k) {
                    EXPECT_EQ(now[earlier + k], model[k]);
                    EXPECT_EQ(model[k]->transform()->GetSiblingIndex(), static_cast<int>(earlier + k));
                }
            }
            // Reads nothing between the removals, so there is no reading cost to subtract as in
            // `moves`.
            auto rootMoves = [&](int n) {
                std::vector<std::shared_ptr<GameObject>> many;
                for (int i = 0; i < n; ++i) many.push_back(GameObject::Create("r"));
                const std::uint64_t before = Transform::childMoves();
                for (int i : c.order(n)) EngineObject::Destroy(many[static_cast<std::size_t>(i)]);
                // The twelve objects above are gone by now, so destroying the new ones must bring
                // the count back to where it stood before both.
                EXPECT_EQ(scene->rootCount(), static_cast<int>(earlier));
                return Transform::childMoves() - before;
            };
            EXPECT_LE(rootMoves(1000), 2000u);
            EXPECT_LE(rootMoves(4000), 8000u);
        }
    }
}
