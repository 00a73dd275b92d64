/*
 * Checks that a text shown in one language can be read back in another, using four small tables
 * built in memory. A single key list feeds the Chinese, English, French and German tables through
 * one row builder, and the fixture hands them to the table manager before the test body creates
 * its reader. The test then runs a list of cases through that reader, asking each question twice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tables/TableManager.h"
#include "client/runs/TextLanguages.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Localde.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Localfr.pb.h"
#include "tables/system/Localzh.pb.h"
#include "tests/app/tables/MemoryTableSource.h"
#include "tests/tables/TableBytes.h"

namespace client {
namespace {

// One key's text in the four languages (an empty one: the language lacks the key).
struct Key {
    const char* id;
    const char* zh;
    const char* en;
    const char* fr;
    const char* de;
};

// The column pointer picks the text and the setter pointer stores it, so one body serves four row
// types whose text setters have different names.
template <class Row>
std::string Rows(const Key* keys, std::size_t n, const char* Key::*column, void (Row::*set)(const std::string&)) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // An empty text leaves the row out altogether: "english_only" gets an entry in the English
        // table only, which the "Only here" case from 1 to 3 relies on.
        if (!*(keys[i].*column)) continue;
        Row row;
        row.set_id(keys[i].id);
        (row.*set)(keys[i].*column);
        out += tables_test::Entry(keys[i].id, row);
    }
    return out;
}

class TextLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        // Some literals are split after a hex escape because the escape would otherwise take in a
        // following hex digit, such as the c of "cup". "level" and "level_max" overlap on purpose:
        // "Level 7 (highest)" fits both formats.
        static const Key keys[] = {
            {"claim", "\xE9\xA2\x86\xE5\x8F\x96", "Claim", "R\xC3\xA9" "cup\xC3\xA9rer", "Abholen"},
            {"refresh", "{0}\xE5\x90\x8E\xE5\x88\xB7\xE6\x96\xB0", "Refreshes in {0}", "Actualisation dans {0}", "Aktualisiert in {0}"},
            {"gift", "{0}\xE9\x80\x81\xE4\xBD\xA0{1}", "{0} sends you {1}", "{0} vous offre {1}", "{0} schenkt dir {1}"},
            {"book", "\xE7\xBB\x8F\xE9\xAA\x8C\xE4\xB9\xA6", "Experience Book", "Livre d'exp\xC3\xA9rience", "Erfahrungsbuch"},
            {"pair", "{0}/{1}", "{0}/{1}", "{0}/{1}", "{0}/{1}"},
            {"twice", "{0}\xE5\xAF\xB9{0}", "{0} versus {0}", "{0} contre {0}", "{0} gegen {0}"},
            {"level", "\xE7\xAD\x89\xE7\xBA\xA7{0}", "Level {0}", "Niveau {0}", "Stufe {0}"},
            {"level_max", "\xE7\xAD\x89\xE7\xBA\xA7{0}\xEF\xBC\x88\xE6\x9C\x80\xE9\xAB\x98\xEF\xBC\x89", "Level {0} (highest)",
             "Niveau {0} (maximum)", "Stufe {0} (h\xC3\xB6" "chste)"},
            {"english_only", "", "Only here", "", ""},
        };
        const std::size_t n = sizeof(keys) / sizeof(keys[0]);
        auto source = std::make_shared<tables_test::MemoryTableSource>();
        // Table name, row type and column must name the same language. The compiler rejects a
        // setter of another row type, but not a wrong column or table name.
        source->assets["Table_Localzh"] = Rows<ExcelToProtobuf::Localzh>(keys, n, &Key::zh, &ExcelToProtobuf::Localzh::set_zh);
        source->assets["Table_Localen"] = Rows<ExcelToProtobuf::Localen>(keys, n, &Key::en, &ExcelToProtobuf::Localen::set_en);
        source->assets["Table_Localfr"] = Rows<ExcelToProtobuf::Localfr>(keys, n, &Key::fr, &ExcelToProtobuf::Localfr::set_fr);
        source->assets["Table_Localde"] = Rows<ExcelToProtobuf::Localde>(keys, n, &Key::de, &ExcelToProtobuf::Localde::set_de);
        app::TableManager::Instance().SetAssetSource(source);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
};

// A text is found by its key or by the format it fills, and reads in the other language's words;
// what no key gives reads alike everywhere.
TEST_F(TextLanguagesTest, ATextReadsInAnotherLanguageByItsKeyOrItsFormat) {
    // One reader serves all the cases, so anything it keeps for "Claim" must depend on the
    // language pair: 1 to 3 gives "Abholen", 1 to 1 gives "Claim".
    TextLanguages languages;
    struct Case {
        const char* what;
        std::string words;
        // Languages go by number: 0 Chinese, 1 English, 2 French, 3 German. With -1 or 4 the words
        // are expected back unchanged.
        std::int32_t from, to;
        std::string reads;
    };
    // "Mira sends you Experience Book" fills "{0} sends you {1}"; "Mira" is no key's text and
    // stays, while "Experience Book" becomes "Erfahrungsbuch". In the colour tag case the expected
    // reading has no tags.
    const Case cases[] = {
        {"a key's text", "Claim", 1, 3, "Abholen"},
        {"from another language than the tour's", "Abholen", 3, 0, "\xE9\xA2\x86\xE5\x8F\x96"},
        {"a format's argument carried over", "Refreshes in 02:15:09", 1, 2, "Actualisation dans 02:15:09"},
        {"an argument that is itself a key's text reads in the other words", "Mira sends you Experience Book", 1, 3,
         "Mira schenkt dir Erfahrungsbuch"},
        {"colour tags the code put round a key's text", "<color=#53db34>Experience Book</color>", 1, 2,
         "Livre d'exp\xC3\xA9rience"},
        {"the format with the most words of its own wins", "Level 7 (highest)", 1, 2, "Niveau 7 (maximum)"},
        {"a format with no words of its own matches no figure", "3/10", 1, 3, "3/10"},
        {"the same placeholder twice takes the same words", "Rome versus Rome", 1, 2, "Rome contre Rome"},
        {"... and not different ones", "Rome versus Carthage", 1, 2, "Rome versus Carthage"},
        {"a key the other language lacks", "Only here", 1, 3, "Only here"},
        {"a name of no key", "Lady Mira", 1, 0, "Lady Mira"},
        {"the same language", "Claim", 1, 1, "Claim"},
        {"a language outside the four", "Claim", 1, 4, "Claim"},
        {"from a language outside the four", "Claim", -1, 3, "Claim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(languages.Reads(c.words, c.from, c.to), c.reads);
        // Kept, and the same the second time.
        EXPECT_EQ(languages.Reads(c.words, c.from, c.to), c.reads);
    }
}

}  // namespace
}  // namespace client
