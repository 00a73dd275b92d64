/*
 * Drives HeroEquipInstance::ShowItem on slot trees built by hand and reads the result back from
 * the nodes: sprites, texts, scales and alphas. The fixture loads one item row, one hero row and
 * the captions, then injects a hero list in which hero 7 wears uid 900. The tests build a slot,
 * pass a piece with the flag that separates a refresh (true) from coming into view (false), and
 * step the frame loop to watch the animation part way and at its end. The node names created in
 * Slot have to match the paths the tests look up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/tables/TableManager.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::equipment::HeroEquipInstance;
using msg::structs::ItemInfo;

// Returns the new node rather than the parent, so calls can be nested to build a path from the
// inside out, as Slot does for mHeroItem/Mask/mImg.
std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& parent, const std::string& name) {
    auto go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

class EquipSlotTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The number at the end of a slot key is the equip position, so an empty slot at position
        // 21 reads "Helmet". Position 0 has no key here, which the last test relies on.
        for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"ui_hero_equip_slot_21", "Helmet"}, {"ui_hero_equip_slot_22", "Amulet"}, {"ui_hero_equip_slot_23", "Weapon"},
                 {"ui_hero_equip_slot_24", "Armour"}, {"ui_hero_equip_slot_25", "Boots"},  {"ui_hero_equip_slot_26", "Ring"},
                 {"ui_hero_equip_txt_none", "No equipment"}}) {
            AddText(key, text);
        }
        ExcelToProtobuf::Item row;
        row.set_type(2);
        row.set_color(2);
        row.set_icon("icon_sword");
        AddRow("Table_Item", tables_test::Entry(400, row));
        ExcelToProtobuf::Hero hero;
        hero.set_id(7);
        hero.set_avatar("avatar_7");
        AddRow("Table_Hero", tables_test::Entry(7, hero));
        // Init comes before the injected list so that the hero store is ready to take the message.
        features::heroes::TroopInstance::Instance().Init();
        msg::troop::HeroListNtf list;
        auto* h = list.add_heroes();
        h->set_cfgid(7);
        *h->add_equips() = Piece(900, 400, 23);
        server->Inject(msg::MsgCode::Msg_Troop_HeroListNtf, list);
    }
    // Quality 3 and level 12 are set even for the empty piece Piece(0, 0, p). An empty slot
    // therefore has to be recognised by its ids: a slot that went by the level would show "Lv.12"
    // instead of the "none" text.
    static ItemInfo Piece(std::int64_t uid, std::int32_t cfgId, std::int32_t position) {
        ItemInfo item;
        item.set_uid(uid);
        item.set_cfgid(cfgId);
        item.mutable_equipinfo()->set_position(position);
        item.mutable_equipinfo()->set_quality(3);
        item.mutable_equipinfo()->set_level(12);
        return item;
    }
    // A slot with every part; `withAdd` and `withBadge` leave the optional ones out.
    static std::shared_ptr<engine::GameObject> Slot(bool withAdd = true, bool withBadge = true) {
        auto slot = engine::GameObject::Create("slot");
        slot->AddComponent<engine::RectTransform>();
        auto normal = Child(slot, "mNormal");
        normal->AddComponent<engine::CanvasGroup>();
        Child(normal, "mIcon")->AddComponent<engine::Image>();
        Child(normal, "mBG")->AddComponent<engine::Image>();
        Child(normal, "mItemStar");
        Child(normal, "mText")->AddComponent<engine::Text>();
        // The badge picture sits two levels below mHeroItem. Scaling mHeroItem is enough to hide
        // or show the whole badge, so the tests measure the scale there and the sprite on mImg.
        if (withBadge) Child(Child(Child(normal, "mHeroItem"), "Mask"), "mImg")->AddComponent<engine::Image>();
        if (withAdd) {
            auto add = Child(slot, "mAdd");
            add->AddComponent<engine::CanvasGroup>();
            Child(add, "mText")->AddComponent<engine::Text>();
        }
        return slot;
    }
    // Gives null both for a path that does not exist and for a node without a T. The tests
    // dereference the result directly, so ask only for parts that the chosen Slot flags have
    // built.
    template <class T>
    static std::shared_ptr<T> Get(const std::shared_ptr<engine::GameObject>& slot, const std::string& path) {
        auto node = slot->transform()->Find(path);
        return node ? node->gameObject()->GetComponent<T>() : nullptr;
    }
    // An empty path measures the slot itself, where the pop animation shows; any other path has to
    // exist. Only x is read, which stands for the whole scale as long as scaling is uniform.
    static float ScaleOf(const std::shared_ptr<engine::GameObject>& slot, const std::string& path = "") {
        auto t = path.empty() ? slot->transform() : slot->transform()->Find(path);
        return t->localScale().x;
    }
    // Advances time in steps of 0.01 s, so Run(0.3f) is about 30 frames and tweens pass through
    // their middle values instead of jumping to the end.
    static void Run(float seconds) { engine::FrameLoop::Instance().StepSeconds(seconds, 0.01f); }
};

TEST_F(EquipSlotTest, AWornPieceShowsItsLookAndItsWearer) {
    auto slot = Slot();
    HeroEquipInstance::Instance().ShowItem(Piece(900, 400, 23), slot, true);
    EXPECT_EQ(Get<engine::Image>(slot, "mNormal/mIcon")->sprite(), "icon_sword");
    EXPECT_FLOAT_EQ(ScaleOf(slot, "mNormal/mIcon"), 0.65f);
    EXPECT_EQ(Get<engine::Text>(slot, "mNormal/mText")->text(), "Lv.12");
    // The suffix 03 follows the piece's quality of 3; the item row's colour is 2 and would give a
    // different number.
    EXPECT_EQ(Get<engine::Image>(slot, "mNormal/mBG")->sprite(), "UI_Item_BG2_03");
    EXPECT_FLOAT_EQ(ScaleOf(slot, "mNormal/mHeroItem"), 0.25f);
    EXPECT_EQ(Get<engine::Image>(slot, "mNormal/mHeroItem/Mask/mImg")->sprite(), "avatar_7");
    EXPECT_FLOAT_EQ(ScaleOf(slot), 1.0f);  // a refresh does not pop
    Run(0.3f);
    EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>(slot, "mNormal")->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>(slot, "mAdd")->alpha(), 0.0f);

    // Nobody wears this one: no badge.
    HeroEquipInstance::Instance().ShowItem(Piece(901, 400, 23), slot, true);
    // The slot is reused, so the badge left at 0.25 by the first piece has to be actively scaled
    // to 0.
    EXPECT_FLOAT_EQ(ScaleOf(slot, "mNormal/mHeroItem"), 0.0f);
}

TEST_F(EquipSlotTest, AnEmptySlotCrossFadesOnRefreshAndPopsLateWhenComingIntoView) {
    auto slot = Slot();
    // Starts the add group hidden, otherwise its fade to 1 could not be observed.
    Get<engine::CanvasGroup>(slot, "mAdd")->SetAlpha(0.0f);
    HeroEquipInstance::Instance().ShowItem(Piece(0, 0, 21), slot, true);
    EXPECT_EQ(Get<engine::Text>(slot, "mAdd/mText")->text(), app::TableManager::Instance().GetLocalString("ui_hero_equip_slot_21"));
    EXPECT_EQ(Get<engine::Text>(slot, "mNormal/mText")->text(), app::TableManager::Instance().GetLocalString("ui_hero_equip_txt_none"));
    EXPECT_EQ(Get<engine::Image>(slot, "mNormal/mBG")->sprite(), "UI_Item_BG2_01");
    EXPECT_FLOAT_EQ(Get<engine::Image>(slot, "mNormal/mIcon")->color().a, 0.0f);
    // Stops inside the fade. The strict bounds below need a fade longer than 0.12 s, and the next
    // check needs it finished by 0.32 s in total.
    Run(0.12f);
    const float mid = Get<engine::CanvasGroup>(slot, "mAdd")->alpha();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>(slot, "mAdd")->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(slot), 1.0f);

    // Position 26 coming into view: nothing moves before 0.51 s.
    auto late = Slot();
    HeroEquipInstance::Instance().ShowItem(Piece(0, 0, 26), late, false);
    EXPECT_EQ(Get<engine::Text>(late, "mAdd/mText")->text(), app::TableManager::Instance().GetLocalString("ui_hero_equip_slot_26"));
    EXPECT_FLOAT_EQ(ScaleOf(late), 0.0f);
    // Ends 0.01 s short of the 0.51 s delay, so both scale and alpha must still be 0. The later
    // Run brings the total to 1.1 s, by which time pop and fade must both be over.
    Run(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(late), 0.0f);
    EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>(late, "mAdd")->alpha(), 0.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(ScaleOf(late), 1.0f);
    EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>(late, "mAdd")->alpha(), 1.0f);
}

TEST_F(EquipSlotTest, MissingPartsAndRowsAreSkipped) {
    auto bare = Slot(false, false);
    // Hero 7 wears uid 900, so there is a wearer to show but no badge node to show it on, and no
    // mAdd to fade. The level text must still be written.
    HeroEquipInstance::Instance().ShowItem(Piece(900, 400, 22), bare, true);
    EXPECT_EQ(Get<engine::Text>(bare, "mNormal/mText")->text(), "Lv.12");
    HeroEquipInstance::Instance().ShowItem(Piece(0, 0, 0), bare, true);
    EXPECT_EQ(Get<engine::Text>(bare, "mNormal/mText")->text(), app::TableManager::Instance().GetLocalString("ui_hero_equip_txt_none"));
    // A piece without an item row: drawn without icon instead of keeping the last one.
    auto slot = Slot();
    HeroEquipInstance::Instance().ShowItem(Piece(900, 400, 23), slot, true);
    // Row 999 does not exist, so the icon must be cleared, while the level comes from the piece
    // itself and stays "Lv.12".
    HeroEquipInstance::Instance().ShowItem(Piece(902, 999, 23), slot, true);
    EXPECT_EQ(Get<engine::Image>(slot, "mNormal/mIcon")->sprite(), "");
    EXPECT_EQ(Get<engine::Text>(slot, "mNormal/mText")->text(), "Lv.12");
    EXPECT_EQ(HeroEquipInstance::EmptyCaption(0), std::string());
}

}  // namespace
