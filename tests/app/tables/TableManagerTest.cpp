/*
 * Pins how the table manager caches, fails, switches language and resets, using a source held in
 * memory whose counters show each read. SetUp clears the shared state and installs a source with
 * one row of tips and three small language tables; a test may then add or replace assets, which
 * the manager sees at its next load of that name. Since the manager is a singleton, both SetUp and
 * TearDown reset the registry, and no table or language passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Const.pb.h"
#include "tables/system/Localde.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Localzh.pb.h"
#include "tables/system/Tips.pb.h"
#include "tests/app/tables/MemoryTableSource.h"
#include "tests/tables/TableBytes.h"

namespace {

using app::TableManager;
using ExcelToProtobuf::Table_Const;
using ExcelToProtobuf::Table_Tips;

// One row of a localisation table: Id and the text column (field 2).
template <class Row>
std::string TextEntry(const std::string& id, const std::string& text) {
    Row row;
    row.set_id(id);
    // The text is set by field number through reflection, so one template serves each language's
    // row class whatever its text field is called.
    row.GetReflection()->SetString(&row, Row::descriptor()->FindFieldByNumber(2), text);
    return tables_test::Entry(id, row);
}

class TableManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the source is installed, so the manager starts with nothing
        // cached and asks this source for each table.
        platform::StateRegistry::ResetAll();
        source = std::make_shared<tables_test::MemoryTableSource>();
        ExcelToProtobuf::Tips tip;
        tip.set_id(7);
        tip.set_key("tips_seven");
        source->assets["Table_Tips"] = tables_test::Entry(7, tip);
        source->assets["Table_Localen"] =
            TextEntry<ExcelToProtobuf::Localen>("ui_ok", "OK");
        // Serialised protobuf messages can be joined end to end and parse as one, so two entries
        // in a row make a table with two rows.
        source->assets["Table_Localzh"] =
            TextEntry<ExcelToProtobuf::Localzh>("ui_ok", "好") +
            TextEntry<ExcelToProtobuf::Localzh>("zh_only", "只有");
        source->assets["Table_Localde"] =
            TextEntry<ExcelToProtobuf::Localde>("ui_ok", "Gut");
        manager().SetAssetSource(source);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    static TableManager& manager() { return TableManager::Instance(); }

    std::shared_ptr<tables_test::MemoryTableSource> source;
};

TEST_F(TableManagerTest, CachesOneTablePerNameUntilReleased) {
    auto first = manager().GetTable<Table_Tips>();
    auto second = manager().GetTable<Table_Tips>("Table_Tips");
    // Equal addresses show that the call with a name and the call without one share a single
    // parsed table.
    EXPECT_EQ(&first.Data(), &second.Data());
    EXPECT_EQ(source->loads, 1);
    EXPECT_EQ(source->references["Table_Tips"], 0) << "the asset reference is dropped right after parsing";

    manager().ReleaseTable<Table_Tips>();
    EXPECT_FALSE(manager().IsCached("Table_Tips"));
    auto third = manager().GetTable<Table_Tips>();
    // The first holder still keeps its table alive, so the new one cannot land on the same address
    // and the comparison is reliable.
    EXPECT_NE(&third.Data(), &first.Data());
    EXPECT_EQ(source->loads, 2);
    EXPECT_EQ(first.Get(7).key(), "tips_seven") << "the old holder keeps its rows";
    // Releasing a name that was never loaded must pass quietly.
    manager().ReleaseTable("Table_Never_loaded");
}

TEST_F(TableManagerTest, FailedLoadsRaiseAndCacheNothing) {
    EXPECT_THROW(manager().GetTable<Table_Const>(), platform::InvalidOperationException);  // no asset
    EXPECT_FALSE(manager().IsCached("Table_Const"));
    // Here it is the class that is unknown, not the asset, and the manager raises the same
    // exception for both.
    EXPECT_THROW(manager().GetTableData("Table_No_such_class"), platform::InvalidOperationException);

    source->assets["Table_Const"] = std::string("\x0a\x05\x08", 3);  // truncated entry
    // The asset now exists, so the failure moves from finding it to parsing it, and the exception
    // type changes with it.
    EXPECT_THROW(manager().GetTable<Table_Const>(), platform::FormatException);
    EXPECT_FALSE(manager().IsCached("Table_Const"));
    // Load raised the count to 1 and the failed parse still had to bring it back to 0; otherwise
    // each retry would hold on to the asset once more.
    EXPECT_EQ(source->references["Table_Const"], 0);

    ExcelToProtobuf::Const row;
    row.set_id(34);
    row.set_float_value(100.0f);
    source->assets["Table_Const"] = tables_test::Entry(34, row);  // the next call tries again
    EXPECT_EQ(manager().GetTable<Table_Const>().Get(34).float_value(), 100.0f);
}

TEST_F(TableManagerTest, AnotherClassUnderTheNameIsATypeErrorAfterCaching) {
    // The name decides which table is loaded and cached, and the requested class is checked only
    // afterwards. The cast fails, but the correct table stays and serves the next call, hence a
    // single load in total.
    EXPECT_THROW(manager().GetTable<Table_Const>("Table_Tips"), platform::InvalidCastException);
    EXPECT_TRUE(manager().IsCached("Table_Tips"));
    EXPECT_EQ(manager().GetTable<Table_Tips>().Get(7).key(), "tips_seven");
    EXPECT_EQ(source->loads, 1);
}

TEST_F(TableManagerTest, LocalisedTextInTheCurrentLanguageOnly) {
    struct Case {
        int language;
        const char* key;
        const char* text;
        const char* name;
    };
    // A missing key gives the key behind a prefix from GetLocalString and the bare key from
    // GetLocalName. A language outside 0 to 3 gives an empty text from both, even for a key that
    // exists elsewhere.
    const Case cases[] = {
        {1, "ui_ok", "OK", "OK"},
        {1, "zh_only", "ErrorKey:zh_only", "zh_only"},  // no fallback to another language
        {0, "zh_only", "只有", "只有"},
        {3, "ui_ok", "Gut", "Gut"},
        {3, "", "ErrorKey:", ""},
        {5, "ui_ok", "", ""},
        {-1, "ui_ok", "", ""},
    };
    for (const Case& c : cases) {
        TableManager::LanguageChange(c.language);
        // The language is stored as given, so LocalType returns 5 or -1 unchanged and the text
        // calls deal with the range.
        EXPECT_EQ(TableManager::LocalType(), c.language);
        EXPECT_EQ(manager().GetLocalString(c.key), c.text) << c.language << " " << c.key;
        EXPECT_EQ(manager().GetLocalName(c.key), c.name) << c.language << " " << c.key;
    }
}

TEST_F(TableManagerTest, LanguagesLoadOnFirstUseAndStayCached) {
    EXPECT_EQ(TableManager::LocalType(), 0);
    TableManager::LanguageChange(5);
    manager().GetLocalString("ui_ok");
    EXPECT_EQ(source->loads, 0) << "a language outside 0 to 3 reads no table";

    TableManager::LanguageChange(1);
    manager().GetLocalString("ui_ok");
    TableManager::LanguageChange(3);
    manager().GetLocalString("ui_ok");
    // Going back to language 1 finds its table still cached, so three switches cost only two
    // loads.
    TableManager::LanguageChange(1);
    EXPECT_EQ(manager().GetLocalString("ui_ok"), "OK");
    EXPECT_TRUE(manager().IsCached("Table_Localen"));
    EXPECT_TRUE(manager().IsCached("Table_Localde"));
    EXPECT_EQ(source->loads, 2);
}

TEST_F(TableManagerTest, ResetForgetsTablesAndLanguage) {
    // Any value other than the default 0 works here, as the reset has to be seen changing it back.
    TableManager::LanguageChange(2);
    manager().GetTable<Table_Tips>();
    platform::StateRegistry::ResetAll();
    EXPECT_EQ(TableManager::LocalType(), 0);
    EXPECT_FALSE(manager().IsCached("Table_Tips"));
}

// Labels given by key follow a saved switch; one given other words since, or gone, is left alone.
TEST_F(TableManagerTest, KeptLabelsFollowALanguageSwitch) {
    TableManager::LanguageChange(1);
    auto label = [](const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Text>(); };
    auto ok = label("mOk"), reused = label("mReused");
    // No game object owns this label, so resetting the pointer below really destroys it.
    auto gone = std::make_shared<engine::Text>();  // held by nothing but this test
    app::LocalLabels::Set(ok, "ui_ok");
    app::LocalLabels::Set(reused, "ui_ok");
    app::LocalLabels::Set(gone, "ui_ok");
    EXPECT_EQ(ok->text(), "OK");
    // The words are set past LocalLabels, so the label no longer shows what its key gave, and
    // Relabel must not overwrite them.
    reused->SetText("12 / 40");
    gone.reset();
    TableManager::LanguageChange(3);
    // The labels are refreshed by this call, which has to follow the switch so that the keys are
    // read in the new language.
    app::LocalLabels::Relabel();
    EXPECT_EQ(ok->text(), "Gut");
    EXPECT_EQ(reused->text(), "12 / 40");
    EXPECT_EQ(app::LocalLabels::Kept(), 2u);
    // Set again with another key, a label is kept once.
    app::LocalLabels::Set(ok, "zh_only");
    EXPECT_EQ(app::LocalLabels::Kept(), 2u);
}

}  // namespace
