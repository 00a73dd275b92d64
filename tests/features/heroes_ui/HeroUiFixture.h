/*
 * Prepares an app in which the hero screens can be opened and pressed like on a device. A derived
 * fixture calls SetUp, adds its table rows, calls UseScreens once with the screens it needs, and
 * then uses Open. Own and Hold write heroes and items straight into the shared stores without
 * publishing an event, so an open page sees the change only when it reads again. TextAt and
 * ActiveAt inspect the node tree by path, and Seconds moves time.
 */
#pragma once

// The hero fixture with the shipped hero screens: templates read from the source tree, the
// screen rows, the hero screens' classes and the kit's parts registered.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroesUiRegistration.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/item/Item.pb.h"
#include "tests/features/heroes/HeroFixture.h"
#include "ui/UIKitRegistration.h"

namespace heroesuitest {

using features::heroes::TroopInstance;

class HeroUiFixture : public heroestest::HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::heroes::ui::HeroesUiRegistration::RegisterAll();
        features::heroes::ui::HeroesUiRegistration::InstallHooks();
    }

    // Ships the named screens (and a recording reward pop-up) into the pack.
    void UseScreens(const std::vector<std::string>& names) {
        // UIReward has a row of its own, so callers leave it out of the names. UIHeroLevelUp gets
        // the same middle value as UIReward, other screens get 0.
        std::vector<uitest::ScreenRow> rows = {{"UIReward", 1, false}};
        for (const auto& name : names) rows.push_back({name, name == "UIHeroLevelUp" ? 1 : 0, false});
        SetRows(rows);
        for (const auto& name : names) {
            std::ifstream in(std::string(HEROES_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
            std::stringstream s;
            s << in.rdbuf();
            // A file that cannot be opened also reads as empty text, so this catches a wrong path
            // as well as an empty template. It leaves the function before the pack is put to use.
            ASSERT_FALSE(s.str().empty()) << name;
            AddTemplate(name, s.str());
        }
        AddScreen("UIReward");
        RegisterScreens({"UIReward"});
        UsePack();
        // Replaces the reward display with one that only records the list. The hook points to this
        // fixture, so it is meant for calls made during the test.
        features::RewardInstance::Instance().hooks().showOnScreen =
            [this](const std::shared_ptr<engine::GameObject>&, const features::RewardInstance::RewardList& list) {
                rewardShows.push_back(list);
            };
    }

    // Opens a screen by name, shows it with 0 and returns its object.
    std::shared_ptr<engine::GameObject> Open(const std::string& name) {
        // The callback writes to this local, so it has to run before the function returns; the two
        // steps give it the frames. A screen that fails to open comes back as null, without
        // OnShow.
        std::shared_ptr<engine::GameObject> opened;
        app::UIManager::Instance().ShowUIAsync(name, [&opened](const std::shared_ptr<engine::GameObject>& go) {
            opened = go;
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        return opened;
    }

    // Puts a hero into the store (the chief when `chief`), as the hero list would hold it.
    static TroopInstance::HeroPtr Own(const msg::structs::HeroInfo& h, bool chief = false) {
        // Stores its own constant copy, so later changes to the argument do not reach the store
        // and need another Own. For the chief, the map and MainHero share one object; without the
        // flag MainHero stays as it was, even for the same hero.
        auto& store = TroopInstance::Instance();
        auto held = std::make_shared<const msg::structs::HeroInfo>(h);
        store.DicHeroAll.insert_or_assign(h.cfgid(), held);
        if (chief) store.MainHero = held;
        return held;
    }
    // Without a uid the item id serves as one, so a second call for the same item replaces the
    // count instead of adding to it. Separate stacks need different uids.
    static void Hold(std::int32_t cfgId, std::int64_t count, std::int64_t uid = 0) {
        auto item = std::make_shared<msg::structs::ItemInfo>();
        item->set_uid(uid ? uid : cfgId);
        item->set_cfgid(cfgId);
        item->set_count(count);
        features::ItemInstance::Instance().PlayerItems.insert_or_assign(item->uid(), item);
    }
    void AddExpItem(std::int32_t id, float value) {
        ExcelToProtobuf::Item row;
        row.set_function(42);
        row.set_func_value1(value);
        row.set_icon("exp_" + std::to_string(id));
        AddRow("Table_Item", tables_test::Entry(id, row));
    }

    static std::string TextAt(const std::shared_ptr<engine::GameObject>& go, const std::string& path) {
        auto node = go->transform()->Find(path);
        auto t = node ? node->gameObject()->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // Looks at the node's own flag only, so a node under a hidden parent can still count as
    // active. A path that does not exist gives false.
    static bool ActiveAt(const std::shared_ptr<engine::GameObject>& go, const std::string& path) {
        auto node = go->transform()->Find(path);
        return node && node->gameObject()->activeSelf();
    }
    static bool Click(const std::shared_ptr<engine::GameObject>& go, const std::string& path) {
        auto node = go->transform()->Find(path);
        auto b = node ? node->gameObject()->GetComponent<engine::Button>() : nullptr;
        return b && b->Click();
    }
    // Runs many frames of 0.01 s instead of one long one, so delays and fades pass through their
    // middle states: 0.3 s is about thirty frames.
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s, 0.01f); }

    std::vector<features::RewardInstance::RewardList> rewardShows;
};

}  // namespace heroesuitest
