/*
 * Decodes tables from the built pack and checks that the rows and texts named here are really in
 * them. Shipped derives the file from the message class and returns a typed table, which the tests
 * then search by key, by position or by a column. One test compares the four language tables with
 * each other and with the tips; the other covers constants, sounds, switches and colours, and
 * takes one of the sound ids from a constant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <google/protobuf/descriptor.h>

#include "tables/Table.h"
#include "tables/Table_Keys.h"
#include "tables/system/Audio.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/system/Language.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tables/system/Localde.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Localfr.pb.h"
#include "tables/system/Localzh.pb.h"
#include "tables/system/Switch.pb.h"
#include "tables/system/Tips.pb.h"
#include "tests/support/BuiltPack.h"
#include "tests/tables/TableBytes.h"

namespace {

using namespace ExcelToProtobuf;

// A table of the built pack, decoded as the loader does.
template <class T>
tables::Table<T> Shipped() {
    // The message name is also the file name: Table_Tips is read from tables/Table_Tips.bytes.
    const std::string name = T::descriptor()->name();
    const auto bytes = testsupport::ReadBuiltPackFile("tables/" + name + ".bytes");
    EXPECT_TRUE(bytes) << name;
    // A missing file is recorded as a failure above but does not stop the test; decoding then goes
    // on with no bytes and gives a table without rows. The temporary string lasts until the end of
    // this return expression, so the span stays valid throughout the Decode call.
    return tables::Table<T>(tables::TableData::Decode(*T::descriptor(),
                                                      *google::protobuf::MessageFactory::generated_factory(),
                                                      tables_test::AsBytes(bytes.value_or(std::string()))));
}

TEST(ShippedTables, LanguagesAndEveryTipTextInEachLanguage) {
    auto languages = Shipped<Table_Language>();
    for (auto code : {Table_Keys::Language_Zh, Table_Keys::Language_En, Table_Keys::Language_Fr,
                      Table_Keys::Language_De}) {
        EXPECT_TRUE(languages.Contains(code)) << code;
    }

    auto tips = Shipped<Table_Tips>();
    EXPECT_TRUE(tips.Contains(Table_Keys::Tips_Ok));
    EXPECT_TRUE(tips.Contains(Table_Keys::Tips_Tips_player_troop_is_auto_farm));
    auto zh = Shipped<Table_Localzh>();
    auto en = Shipped<Table_Localen>();
    auto fr = Shipped<Table_Localfr>();
    auto de = Shipped<Table_Localde>();
    // Keys do not repeat within a decoded table, so equal counts plus the lookups from the English
    // rows below prove the same key set in all four languages, given that each row's id is its
    // key. Without the counts, a key that English lacks would go unnoticed.
    EXPECT_EQ(zh.Count(), en.Count());
    EXPECT_EQ(fr.Count(), en.Count());
    EXPECT_EQ(de.Count(), en.Count());
    // A tip names its text through its key column, so that column, not the tip's own table key, is
    // looked up in the languages.
    for (const Tips& tip : tips.Rows()) {
        EXPECT_TRUE(zh.Contains(tip.key()) && en.Contains(tip.key()) && fr.Contains(tip.key()) &&
                    de.Contains(tip.key()))
            << tip.key();
    }
    for (const Localen& row : en.Rows()) {
        EXPECT_TRUE(zh.Contains(row.id()) && fr.Contains(row.id()) && de.Contains(row.id())) << row.id();
        // Only the empty key's text is empty: labels filled later start from it.
        EXPECT_EQ(row.en().empty(), row.id().empty()) << row.id();
    }
    for (const char* key : {"ui_txt_common_time_day", "ui_txt_common_time_second", "soldier_level_01",
                            "dialog_txt_01", "ui_mail_tab_99"}) {
        EXPECT_TRUE(en.Contains(key)) << key;
    }
}

TEST(ShippedTables, ConstantsSwitchesColoursAndSounds) {
    auto constants = Shipped<Table_Const>();
    ASSERT_EQ(constants.Count(), 142u);
    // Stored order and numbering must agree without a gap: KeyAt(0) is 1 and KeyAt(141) is 142.
    for (std::size_t i = 0; i < constants.Count(); ++i) EXPECT_EQ(constants.KeyAt(i), static_cast<int>(i + 1));
    // Comparing the row's own key text ties the number in Table_Keys to the row it is meant to
    // name.
    EXPECT_EQ(constants.Get(Table_Keys::Const_Player_collect_target_param).key(), "player_collect_target_param");
    ASSERT_GE(constants.Get(Table_Keys::Const_Arena_zone_round_soldier_num).float_values_size(), 1);
    const auto& bgm = constants.Get(Table_Keys::Const_Player_init_bgm);
    // float_values(0) is read below, so an empty list has to end the test here.
    ASSERT_GE(bgm.float_values_size(), 1);

    auto sounds = Shipped<Table_Audio>();
    // The music id comes from a float column, so it is rounded to the nearest whole number before
    // the cast, which alone would cut off the fraction. The set absorbs it if it equals an id
    // already listed.
    std::set<int> ids = {2001001, 2001002, 2001003, 2001011, 2001012,
                         static_cast<int>(std::nearbyint(bgm.float_values(0)))};
    // Kills 2 to 8 give 2001004 to 2001010, which closes the gap between 2001003 and 2001011
    // above.
    for (int kills = 2; kills <= 8; ++kills) ids.insert(2001002 + kills);
    for (int i = 1; i <= 24; ++i) ids.insert(2002000 + i);
    for (int id : ids) {
        // Get throws on an absent key, so a missing sound stops the test here with its id in the
        // message.
        ASSERT_TRUE(sounds.Contains(id)) << id;
        EXPECT_FALSE(sounds.Get(id).asset().empty()) << id;
    }

    auto switches = Shipped<Table_Switch>();
    EXPECT_EQ(switches.Count(), 11u);
    for (const char* key : {"task_auto_finish", "visit_city_teleport", "chapter_finish_join_country",
                            "teleport_country_limit", "player_collect_cost_energy"}) {
        // The text is matched against the key column by scanning the rows; null means that no row
        // carries it.
        EXPECT_NE(switches.FindFirst([key](const Switch& row) { return row.key() == key; }), nullptr) << key;
    }

    auto colours = Shipped<Table_Local_color>();
    for (const char* key : {"white_03", "red_01", "red_02", "red_03", "green_02", "green_03", "player_01",
                            "player_02", "player_03", "number_up"}) {
        EXPECT_NE(colours.FindFirst([key](const Local_color& row) { return row.key() == key; }), nullptr) << key;
    }
}

}  // namespace
