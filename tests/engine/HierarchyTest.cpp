#include <cmath>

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

void ExpectNear(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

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
    ExpectNear(child->transform()->forward(), 1, 0, 0);
    ExpectNear(child->transform()->lossyScale(), 2, 2, 2);
    ExpectNear(parent->transform()->InverseTransformPoint(Vector3(12, 0, 0)), 0, 0, 1);

    child->transform()->SetPosition(Vector3(10, 4, 0));
    ExpectNear(child->transform()->localPosition(), 0, 2, 0);
}

TEST_F(EngineTest, SetParentKeepsWorldOrLocalPlacement) {
    auto a = GameObject::Create("A");
    a->transform()->SetLocalPosition(Vector3(5, 0, 0));
    auto b = GameObject::Create("B");
    b->transform()->SetLocalPosition(Vector3(1, 1, 1));

    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), 1, 1, 1);
    ExpectNear(b->transform()->localPosition(), -4, 1, 1);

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
    EXPECT_EQ(GameObject::Find("/Root/Title/mTitle"), label);
    EXPECT_EQ(GameObject::Find("Title/mTitle"), label);
    EXPECT_EQ(GameObject::Find("Body/mTitle"), nullptr);

    title->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(0), body->transform());
    EXPECT_EQ(title->transform()->GetSiblingIndex(), 1);
    title->transform()->SetSiblingIndex(-5);
    EXPECT_EQ(title->transform()->GetSiblingIndex(), 0);
    EXPECT_THROW(root->transform()->GetChild(2), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(root->transform()->GetChild(-1), platform::ArgumentOutOfRangeException);

    // Inactive objects are not found by the global search but are by the transform path.
    title->SetActive(false);
    EXPECT_EQ(GameObject::Find("Title/mTitle"), nullptr);
    EXPECT_EQ(root->transform()->Find("Title/mTitle"), label->transform());
}

TEST_F(EngineTest, ParentingUnderOwnDescendantIsRefused) {
    LogCapture capture;
    auto a = GameObject::Create("A");
    auto b = Child(a, "B");
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(capture.Contains("cannot be placed under itself"));
}

namespace {

class Holder : public Component {
public:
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
    item->SetActive(false);
    auto h = tpl->AddComponent<Holder>();
    h->value = 7;
    h->target = item;
    h->outside = outside;

    auto parent = GameObject::Create("HUDRoot");
    auto copy = GameObject::Instantiate(tpl, parent->transform());
    EXPECT_EQ(copy->GetName(), "UIShop(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_TRUE(copy->activeInHierarchy());
    auto copiedItem = copy->transform()->Find("Item");
    ASSERT_NE(copiedItem, nullptr);
    EXPECT_FALSE(copiedItem->gameObject()->activeSelf());
    ExpectNear(copiedItem->localPosition(), 1, 2, 3);
    auto ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, h);
    EXPECT_EQ(ch->value, 7);
    EXPECT_EQ(ch->target, copiedItem->gameObject());
    EXPECT_EQ(ch->outside, outside);
    // The template is untouched.
    EXPECT_EQ(tpl->transform()->childCount(), 1);
    EXPECT_EQ(h->target, item);

    EngineObject::Destroy(outside);
    EXPECT_THROW(GameObject::Instantiate(outside), platform::ArgumentException);
}

namespace {

class Named : public Component {
public:
    std::string text;
    void LoadFields(const nlohmann::json&) override {}
};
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
    EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
    EXPECT_TRUE(capture.Contains("NoSuchType"));
}

TEST_F(EngineTest, PersistentObjectsSurviveTheSceneWhileOthersGo) {
    auto keep = GameObject::Create("Boot");
    GameObject::DontDestroyOnLoad(keep);
    auto child = Child(keep, "HUDRoot");
    auto gone = GameObject::Create("Scenery");
    SceneManager::Instance().SetSceneSource([](const std::string&) {
        return std::make_shared<const nlohmann::json>(nlohmann::json::object());
    });
    ASSERT_TRUE(SceneManager::Instance().LoadScene("Next"));
    EXPECT_TRUE(keep->IsAlive());
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(gone->IsAlive());
    EXPECT_EQ(SceneManager::Instance().GetActiveScene()->name(), "Next");
}
