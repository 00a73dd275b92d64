/*
 * Runs the source scanner over short pieces of C++ kept in strings and checks what it reports. One
 * test walks a table, scanning each piece with its optional header text and comparing the kinds
 * and names found with an expected list; the other checks the line number, which the table leaves
 * out. The pieces are data and are not compiled, so undeclared names such as r or t in them do no
 * harm.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/content/SourceScan.h"

namespace {

using contentcheck::CodeName;
using contentcheck::ScanSource;
using Kind = CodeName::Kind;

// A scan result without its line number, so that a row of the table need not count the lines of
// its snippet. The member order matters, because the rows fill it by position as kind, then name.
struct Found {
    Kind kind;
    std::string name;
    // Vector equality rests on this, so a comparison fails on a wrong order or a name reported
    // twice as well as on a missing name.
    bool operator==(const Found&) const = default;
};

std::vector<Found> Scan(const std::string& code, const std::string& header = {}) {
    std::vector<Found> out;
    for (const auto& n : ScanSource(code, header)) out.push_back({n.kind, n.name});
    return out;
}

// How the code names what it loads, and what the scan makes of it.
TEST(SourceScan, FindsTheNamesLoadersAreGivenByLiteralOrConstant) {
    struct Case {
        const char* what;
        std::string code;
        // In order of occurrence in the code. An empty list is a real check too: the scan must
        // report nothing for that snippet.
        std::vector<Found> expected;
        // Last and defaulted, so that rows without a header can leave it out.
        std::string header = {};
    };
    // Some results are less obvious than others. An array indexed by a run-time i yields each of
    // its elements, since the scan cannot know which one is used. A constant id is reported as
    // text: kConstZoom = 12 gives the name "12". Joining with + hides a key, so "ui_quality_0" + n
    // gives nothing, yet a Chinese literal in the same position is still reported, because that
    // part is shown as it stands. Being outside ASCII is not enough for that: "×10" and "Ünïcode"
    // give nothing.
    const Case cases[] = {
        {"typed load with spaces and a line break", "r.LoadAsset<engine::GameObject>(\n  \"Tombstone\");",
         {{Kind::Asset, "Tombstone"}}},
        {"nested template arguments", "r.LoadAsset<std::shared_ptr<X>>(\"A\");", {{Kind::Asset, "A"}}},
        {"built-in flag", "r.LoadAsset<engine::Material>(\"Materials/M\", true);", {{Kind::BuiltinAsset, "Materials/M"}}},
        {"a constant of the file", "constexpr const char* kTemplate = \"WorldCollider\";\n r.LoadAssetObject(kTemplate);",
         {{Kind::Asset, "WorldCollider"}}},
        {"an element of a constant array", "const char* kLabels[] = {\"a_1\", \"a_2\"};\n t.GetLocalString(kLabels[i]);",
         {{Kind::TextKey, "a_1"}, {Kind::TextKey, "a_2"}}},
        {"both sides of a choice", "t.GetLocalString(max == now ? \"x_1\" : \"x_2\");",
         {{Kind::TextKey, "x_1"}, {Kind::TextKey, "x_2"}}},
        {"a file's own helper", "std::string Local(const std::string& key);\n Set(Local(\"ui_duel_01\"));",
         {{Kind::TextKey, "ui_duel_01"}}},
        {"screens and the scene switch", "m.ShowUIAsync(\"UIReward\", cb); TravelToScene(\"Arena\", false);",
         {{Kind::Screen, "UIReward"}, {Kind::Scene, "Arena"}}},
        {"Open counts screen classes only", "s.Open(\"UIRecruit\"); file.Open(\"data.txt\");", {{Kind::Screen, "UIRecruit"}}},
        {"table rows by key and by id", "constexpr int kConstZoom = 12;\n g.GetConst(\"zoom\"); ConstValue(consts, kConstZoom); ConstValue(136);",
         {{Kind::ConstKey, "zoom"}, {Kind::ConstId, "12"}, {Kind::ConstId, "136"}}},
        {"a constant from the file's header", "r.LoadAsset<T>(kTroopAsset);", {{Kind::Asset, "AnimMapTroop"}},
         "static constexpr const char* kTroopAsset = \"AnimMapTroop\";"},
        {"a screen playing the framed opening", "void UIX::OnShow() { K::OpenUI_Show(transform()); hooks.openUIStart(root); }",
         {{Kind::FramedScreen, "UIX"}}, "static constexpr const char* kName = \"UIX\";"},
        {"the framed opening's names inside longer words",
         "MyOpenUI_Show(t); K::OpenUI_Showing(t);", {}, "static constexpr const char* kName = \"UIX\";"},
        {"the framed opening in a file of no screen", "K::OpenUI_Show(t);", {}},
        {"scene names the switcher compares", "if (toSceneName == \"InCityScene\") {}", {{Kind::Scene, "InCityScene"}}},
        {"a file's own wrapper of a loader", "std::shared_ptr<X> Ring(const std::string& asset, int n) {\n"
                                              "  return R().LoadAsset<X>(asset); }\n Ring(\"MapSmoke0\", 2);",
         {{Kind::Asset, "MapSmoke0"}}},
        {"a wrapper passing the built-in flag on", "template <class T> P<T> Load(const std::string& name, bool builtIn = false) {\n"
                                                   "  return R().LoadAsset<T>(name, builtIn); }\n Load<M>(\"Materials/M\", true); Load<M>(\"Mat\");",
         {{Kind::BuiltinAsset, "Materials/M"}, {Kind::Asset, "Mat"}}},
        {"shaders and spawned effects", "constexpr const char* kOutline = \"Mat_Glow\";\n m.GetShader(kOutline); SpawnAsset(t == 5 ? \"fx_a\" : \"fx_b\", pos);",
         {{Kind::Asset, "Mat_Glow"}, {Kind::Asset, "fx_a"}, {Kind::Asset, "fx_b"}}},
        // Interface keys are seen wherever a label gets them: a table of pairs, a small lambda.
        {"an interface key in a table of pairs", "const P texts[] = {{\"Root/mTitle\", \"ui_energy_title\"}};",
         {{Kind::TextKey, "ui_energy_title"}}},
        {"an interface key through a lambda", "auto set = [](T& t, const char* key) { t.SetText(L(key)); };\n set(a, \"ui_tab_01\");",
         {{Kind::TextKey, "ui_tab_01"}}},
        {"an interface key a loader takes is found once", "GetLocalString(\"ui_x_01\");", {{Kind::TextKey, "ui_x_01"}}},
        // Nothing to take: names built at run time, parameters, comments, other calls of the same word.
        {"joined at run time", "r.LoadAsset<T>(model + \".animMap_\" + k);", {}},
        {"a parameter", "std::shared_ptr<T> LoadAsset(const std::string& name, bool b);", {}},
        {"a comment", "// r.LoadAsset<T>(\"Old\");\n/* GetLocalString(\"gone\") */", {}},
        {"a literal handed to a call inside", "t.GetLocalString(TextColumn(*city, \"Name\"));", {}},
        {"a member of an array element", "const Row kRows[] = {{\"Root/A\", \"key_a\"}};\n Local(kRows[i].key);", {}},
        {"a longer word", "MyLoadAsset(\"X\"); LoadAssets(\"Y\"); ShowTipNoLocal(\"z\");", {}},
        {"an interface key prefix joined to a number", "L(\"ui_quality_0\" + n); L(s + \"ui_b\");", {}},
        {"not of the key form", "Find(\"ui_Root/mBtn\"); Set(\"ui_\"); Set(\"ui_end_\"); Set(\"UI_Item_BG\");", {}},
        // A Chinese literal is a text shown as it is, wherever it stands; one in a comment is none.
        {"Chinese literals", "// \"旧\"\n t.SetText(\"王国\"); Tip(\"数量：\" + n); Set(\"×10\"); Set(\"Ünïcode\");",
         {{Kind::CjkText, "王国"}, {Kind::CjkText, "数量："}}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the printed
    // description tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(Scan(c.code, c.header), c.expected) << c.what;
}

TEST(SourceScan, CountsLinesFromOne) {
    const auto names = ScanSource("int a;\n\n/* two\nlines */ GetLocalString(\"k\");");
    // Stops the test here on a wrong count, since names[0] on an empty vector would be undefined.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].line, 4u);
}

}  // namespace
