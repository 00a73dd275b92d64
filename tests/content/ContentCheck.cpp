/*
 * Gathers what a built client ships and what its sources ask for, then lists the names that
 * resolve to nothing. LoadBuilt fills a Content in order: the two indexes, the templates and
 * tables they name, the area regions, the names inside data files and the names scanned from the
 * sources. Check hands that Content to a Checker, which indexes the node paths of the templates,
 * runs its groups of checks and returns the misses sorted and without repeats. Files that cannot
 * be read or parsed go to Content::errors and not among the misses, so a caller has to look at
 * both.
 */
#include "tests/content/ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <optional>
#include <sstream>
#include <string_view>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "crowd/CrowdModel.h"
#include "tables/combat/ArenaRows.h"
#include "tables/data/AreaBlockFile.h"
#include "tables/data/ClientDataReport.h"
#include "tables/data/client.pb.h"

namespace contentcheck {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Binary mode keeps the bytes as they are, which the protobuf files read through here need. An
// empty file gives an empty string, and a file that cannot be opened gives nullopt, so callers can
// tell the two apart.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// pack_index.txt: bundle|name|kind|path; builtin_index.txt: |name|kind|path.
void ReadIndex(const std::filesystem::path& dir, const char* indexName, std::map<std::string, Content::Asset>& into,
               std::vector<std::string>& errors) {
    auto text = ReadFile(dir / indexName);
    // The map stays as it was, so a lost index shows as one error here and then as misses for the
    // names that would have resolved through it.
    if (!text) {
        errors.push_back("cannot read " + (dir / indexName).string());
        return;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Takes the piece before each bar; the piece after the last bar is pushed below the loop.
        // "|Cube|mesh|m/cube.bin" gives "", "Cube", "mesh" and "m/cube.bin", four parts with an
        // empty bundle, which is how a built-in line passes the count.
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
            parts.push_back(line.substr(start, bar - start));
        }
        parts.push_back(line.substr(start));
        if (parts.size() != 4) {
            errors.push_back(std::string(indexName) + ": not bundle|name|kind|path: " + line);
            continue;
        }
        // Names are the key across bundles and the bundle part is dropped, so when a name is
        // listed twice the later line replaces the earlier one. The path is taken from the index's
        // own folder.
        into[parts[1]] = Content::Asset{parts[2], dir / parts[3]};
    }
}

// The pieces of the sources that ask for names: the layers above the engine and the program.
constexpr const char* kSourceFolders[] = {"app", "ui", "crowd", "world", "arena", "features", "client"};

// Config-table columns that hold text keys (the code passes them to the text lookup); besides them
// the Key column of Table_Tips and the requirement texts of the city's task orders (Table_Task).
const std::set<std::string, std::less<>> kTextColumns = {"Name",         "Desc",        "Title",  "Content",
                                                         "Story",        "Tab_desc",    "Button", "Prefix",
                                                         "Unlock_title", "Unlock_desc", "Abbreviation"};

// Columns naming assets the code loads, by table; the crowd's soldier models are checked through the
// meshes the crowd loads for them.
struct AssetColumn {
    const char* table;
    const char* column;
    // True when the cell is a model's name: the asset looked up is then the cell plus
    // ".animMap_Mesh_0" instead of the cell itself.
    bool crowdModel;
};
// WalkRow matches these by exact table and column name, on the string columns of a row itself and
// not of its nested entries. CheckIdColumnsExist goes through kIdColumns alone, so a name here
// must be kept in step with its schema by hand.
constexpr AssetColumn kAssetColumns[] = {
    {"Table_Audio", "Asset", false},          {"Table_Monster", "Asset", false},
    {"Table_Plant", "Asset_stage1", false},   {"Table_Plant", "Asset_stage2", false},
    {"Table_Plant", "Asset_stage3", false},   {"Table_Arena_soldier", "Model", true},
    // Sprites the kingdom store loads by the names its rows give.
    {"Table_Kingdom", "Flag", false},         {"Table_Kingdom", "Badge", false},
    {"Table_Kingdom_flag", "Icon", false},
};

// Text keys the code builds from a table's number: the prefix, then the number in two digits.
struct NumberedKeyColumn {
    const char* table;
    const char* column;
    // Builds the text key from the cell's number. It is a plain function pointer to the ArenaRows
    // builder, so a change of the key's form there reaches this check without an edit here.
    std::string (*key)(std::int32_t);
};
constexpr NumberedKeyColumn kNumberedKeyColumns[] = {
    {"Table_Arena", "Rank", &tables::ArenaRows::RankKey},
    {"Table_Arena", "Rank", &tables::ArenaRows::OnlyRankKey},
    {"Table_Arena", "Grade", &tables::ArenaRows::GradeKey},
};

// The scenery files the map and the arena stream.
constexpr const char* kSceneryFiles[] = {"WorldObjs", "ArenaObjs"};
// The baked clip index: every model it lists has its meshes and animation textures.
constexpr const char* kClipIndex = "acd";

// Columns holding the id of another table's row (0 is none).
struct IdColumn {
    // WalkRow applies these to int32 columns at the top level of a row. A repeated column is
    // checked entry by entry, and entries of 0 are passed over.
    const char* table;
    const char* column;
    const char* target;
};
// Every column whose value a reader looks up as another row, or that the tables' own notes give as
// another table's key, is here; a column here that its table's schema lacks is a miss of its own.
constexpr IdColumn kIdColumns[] = {
    {"Table_Arena", "Soldier_id", "Table_Arena_soldier"},
    {"Table_Arena", "Refresh_soldier", "Table_Arena_soldier"},
    {"Table_Book", "Item_id", "Table_Item"},
    {"Table_Building", "Officer", "Table_Officer"},
    {"Table_Building", "City_type", "Table_City_type"},
    {"Table_Building", "Type", "Table_Building_type"},
    {"Table_Building", "Buttons", "Table_Building_button"},
    {"Table_Building_init", "Building", "Table_Building"},
    {"Table_Building_level", "Building_id", "Table_Building"},
    {"Table_Chapter_task", "Type", "Table_Task_type"},
    {"Table_Chapter_task", "Assist", "Table_Assit_type"},
    {"Table_Chapter_task", "Assist_target", "Table_Target_priority"},
    {"Table_Choice", "Dialog_type", "Table_Dialog_type"},
    {"Table_Choice", "Desc_param", "Table_Dialog_param"},
    {"Table_City", "Type", "Table_City_type"},
    {"Table_City", "Kingdom", "Table_Kingdom"},
    {"Table_City", "Border_city", "Table_City"},
    {"Table_City", "Zone_id", "Table_Zone"},
    {"Table_City", "Airdrop_id", "Table_Airdrop"},
    {"Table_City", "Spec_show", "Table_Item"},
    {"Table_Dialog", "Type", "Table_Dialog_type"},
    {"Table_Dialog", "Desc_param", "Table_Dialog_param"},
    {"Table_Dialog", "Choice", "Table_Choice"},
    {"Table_Dialog", "Npc_limit", "Table_Npc"},
    {"Table_Equip", "Prefix", "Table_Equip_prefix"},
    {"Table_Equip_attacher", "Property", "Table_Property"},
    {"Table_Gacha_item", "Item", "Table_Item"},
    {"Table_Guide", "Next_guide", "Table_Guide"},
    {"Table_Guide", "Sign_com", "Table_Guide_button_path"},
    {"Table_Guide", "Show_com", "Table_Guide_button_path"},
    {"Table_Guide_red_point", "Button_path", "Table_Guide_button_path"},
    {"Table_Hero", "Country", "Table_Kingdom"},
    {"Table_Hero", "Soldier", "Table_Hero_type"},
    {"Table_Hero", "Star_cost", "Table_Item"},
    {"Table_Kingdom", "Hero", "Table_Hero"},
    {"Table_Kingdom", "Banner", "Table_Kingdom_flag"},
    {"Table_Npc", "Major_id", "Table_Hero"},
    {"Table_Hero_skill", "Hero", "Table_Hero"},
    {"Table_Item", "Type", "Table_Item_type"},
    {"Table_Item", "Function", "Table_Item_function"},
    {"Table_Mail", "Group", "Table_Mail_group"},
    {"Table_Npc", "City", "Table_City"},
    {"Table_Npc", "Kingdom", "Table_Kingdom"},
    {"Table_Npc", "Type", "Table_Npc_type"},
    {"Table_Npc_action", "Dialog", "Table_Dialog"},
    {"Table_Npc_action", "Pre_action", "Table_Npc_action"},
    {"Table_Npc_task", "Quest_choice", "Table_Choice"},
    {"Table_Shop", "Item", "Table_Item"},
    {"Table_Shop", "Type", "Table_Shop_type"},
    {"Table_Soldier", "Upgrade_id", "Table_Soldier"},
    {"Table_Soldier", "Type", "Table_Soldier_type"},
    {"Table_Soldier", "Series", "Table_Soldier_series"},
    {"Table_Task", "Type", "Table_Task_type"},
    {"Table_Tips", "Type", "Table_Tips_type"},
    {"Table_Zone_item", "Item", "Table_Item"},
};

// Columns naming a dialogue group: a value of Table_Dialog's Group column, not a row id (0 is none).
struct DialogGroupColumn {
    const char* table;
    const char* column;
};
// Kept apart from kIdColumns because many rows can share one group: the value is looked for among
// the Group values by NeedDialogGroup, not among the row keys by NeedRow.
constexpr DialogGroupColumn kDialogGroupColumns[] = {
    {"Table_Choice", "Fail_dialog"},
    {"Table_Choice", "Success_dialog"},
    {"Table_Npc_task", "Claim_dialog"},
    {"Table_Npc_task", "Finish_dialog"},
};

// Columns holding a path to an object of a shipped screen: "UIRoot/<screen>/<path in it>", or the
// path from the screen's "Root" down without the screen.
struct PathColumn {
    const char* table;
    const char* column;
};
// Both columns go to NeedObjectPath, which chooses between the two forms by whether the value
// starts with "UIRoot/".
constexpr PathColumn kPathColumns[] = {{"Table_Guide_button_path", "Path"}, {"Table_Guide_panel", "Button_path"}};

// The nodes the shared opening of a framed pop-up fades and resizes.
constexpr const char* kFrameNodes[] = {"Root", "Root/BG", "Root/BG/Arrow1", "Root/BG/Arrow2", "Root/BG/Arrow3", "Root/BG/Arrow4"};

// Template component fields that name assets.
struct AssetField {
    const char* type;
    const char* field;
};
// The value may be one name or an array of names; WalkNode handles both forms, and an array's
// entries that are not strings are passed over.
constexpr AssetField kAssetFields[] = {
    {"MeshFilter", "mesh"}, {"MeshRenderer", "materials"}, {"MeshRenderer", "material"}, {"PlantGenerater", "coverageDensityTex"}};

// Names a row in a miss whichever kind of key its table has: an int key 1001 of Table_City becomes
// the "1001" in "Table_City 1001".
std::string RowKey(const tables::TableData& t, std::size_t i) {
    return t.HasStringKeys() ? std::string(t.StringKeyAt(i)) : std::to_string(t.IntKeyAt(i));
}

// The shipped languages: every Table_Local<xx> of the pack.
std::vector<std::pair<std::string, const tables::TableData*>> Languages(const Content& c) {
    std::vector<std::pair<std::string, const tables::TableData*>> langs;
    for (const auto& [name, table] : c.tables) {
        constexpr std::string_view prefix = "Table_Local";
        // The prefix has 11 characters, so a language table's name has 13: "Table_Localzh" gives
        // "zh", while a longer name such as "Table_LocalText" is not taken for a language.
        if (name.rfind(prefix, 0) != 0 || name.size() != prefix.size() + 2) continue;
        langs.emplace_back(name.substr(prefix.size()), table.get());
    }
    return langs;
}

// Resolves the names of one Content and collects the misses. It keeps a reference to the Content
// and raw pointers to its tables, so the Content must outlive it and keep its tables while it
// runs.
class Checker {
public:
    // The node paths are indexed before any check runs, because CheckTemplates, CheckTables,
    // CheckCode and CheckScenes all look paths up, and a path without its screen may end in any of
    // the templates.
    explicit Checker(const Content& c) : c_(c), langs_(Languages(c)) { IndexTemplates(); }

    std::vector<Miss> Run() {
        CheckTemplates();
        CheckTables();
        CheckCode();
        CheckScenes();
        CheckDataFiles();
        // Sorting makes the report independent of the order of the checks and puts equal misses
        // side by side, which std::unique needs since it drops neighbours only. A template with
        // ten nodes lacking the same mesh yields ten equal misses, and one of them stays.
        std::sort(misses_.begin(), misses_.end(),
                  [](const Miss& a, const Miss& b) { return std::tie(a.kind, a.where, a.name) < std::tie(b.kind, b.where, b.name); });
        misses_.erase(std::unique(misses_.begin(), misses_.end(),
                                  [](const Miss& a, const Miss& b) { return a.Line() == b.Line(); }),
                      misses_.end());
        // A member is not moved by a plain return, hence the std::move. It empties the collected
        // list out of the checker, so Run is meant for one call per Checker.
        return std::move(misses_);
    }

private:
    void Add(std::string kind, std::string name, std::string where) {
        misses_.push_back({std::move(kind), std::move(name), std::move(where)});
    }

    // --- names and what they resolve against ---

    bool InPack(const std::string& name) const { return c_.pack.count(name) != 0; }
    // A name present under another kind fails here: a texture that shares a screen's name does not
    // stand in for the screen's prefab.
    bool InPackAs(const std::string& name, std::string_view kind) const {
        auto it = c_.pack.find(name);
        return it != c_.pack.end() && it->second.kind == kind;
    }

    void NeedAsset(const std::string& name, const std::string& where) {
        // An empty name means that nothing is asked for, so it is no miss. A name is accepted
        // whatever its kind; callers that care about the kind use InPackAs.
        if (!name.empty() && !InPack(name)) Add("asset", name, where);
    }
    // Materials are found in the pack or, loaded with the built-in flag, among the built-in resources.
    void NeedAssetAnywhere(const std::string& name, const std::string& where) {
        if (!name.empty() && !InPack(name) && !c_.builtin.count(name)) Add("asset", name, where);
    }

    void NeedTextKey(const std::string& key, const std::string& where) {
        // With no language table loaded there is nothing to compare with, so no key is reported
        // rather than every one of them.
        if (key.empty() || langs_.empty()) return;
        std::vector<std::string> lacking;
        for (const auto& [lang, table] : langs_) {
            if (!table->Find(std::string_view(key))) lacking.push_back(lang);
        }
        if (lacking.empty()) return;
        // A key that no language has is reported bare; one that some languages have is reported
        // with those that lack it. With de, en and zh shipped, a key found in en alone becomes
        // "<key> in de, zh".
        if (lacking.size() == langs_.size()) {
            Add("text-key", key, where);
            return;
        }
        std::string name = key + " in";
        for (std::size_t i = 0; i < lacking.size(); ++i) name += (i ? ", " : " ") + lacking[i];
        Add("text-key", name, where);
    }

    // Null when the table is not in the pack or did not decode. NeedRow and NeedKeyRow turn that
    // into a miss, while the checks that walk a table of their own return without one.
    const tables::TableData* Table(const std::string& name) const {
        auto it = c_.tables.find(name);
        return it == c_.tables.end() ? nullptr : it->second.get();
    }

    void NeedRow(const std::string& table, std::int32_t id, const std::string& where) {
        const tables::TableData* t = Table(table);
        // A missing table counts like a missing row, so it shows at the places that refer to it.
        // An id of 0 gets no special treatment here: a caller for which 0 means none has to test
        // it first.
        if (!t || !t->Find(id)) Add("table-row", table + " " + std::to_string(id), where);
    }

    // A dialogue group: at least one Table_Dialog row with that Group.
    void NeedDialogGroup(std::int32_t group, const std::string& where) {
        if (!dialogGroups_) {
            // The set is made before the table is looked up, so a missing table or Group column
            // leaves it empty but marked as read. Every group asked for is then a miss, and the
            // search is not repeated.
            dialogGroups_.emplace();
            if (const tables::TableData* t = Table("Table_Dialog")) {
                if (const auto* field = t->RowDescriptor().FindFieldByName("Group")) {
                    for (std::size_t i = 0; i < t->Count(); ++i) {
                        const Message& row = t->RowAt(i);
                        dialogGroups_->insert(row.GetReflection()->GetInt32(row, field));
                    }
                }
            }
        }
        if (!dialogGroups_->count(group)) Add("table-row", "Table_Dialog group " + std::to_string(group), where);
    }

    // A row found by the value of its Key column (Table_Const, Table_Switch).
    void NeedKeyRow(const std::string& table, const std::string& key, const std::string& where) {
        const tables::TableData* t = Table(table);
        bool found = false;
        if (t) {
            const auto* field = t->RowDescriptor().FindFieldByName("Key");
            // The row's own key is another column, so the rows are searched one after the other
            // until the first match. Where the schema has no Key column, field is null, the loop
            // does not start and the key counts as missing.
            for (std::size_t i = 0; field && i < t->Count() && !found; ++i) {
                const Message& row = t->RowAt(i);
                found = row.GetReflection()->GetString(row, field) == key;
            }
        }
        if (!found) Add("table-row", table + " Key " + key, where);
    }

    void NeedScreen(const std::string& name, const std::string& where) {
        // The prefab and the Table_Ui row are tested separately, so a screen that lacks both gives
        // two misses, of the kinds "asset" and "screen-row".
        if (!InPackAs(name, "prefab")) Add("asset", name, where);
        const tables::TableData* ui = Table("Table_Ui");
        if (!ui || !ui->Find(std::string_view(name))) Add("screen-row", name, where);
    }

    // --- templates ---

    // Node paths of every template: "UIMain" -> {"", "Root", "Root/mOuterCity", ...}.
    void IndexTemplates() {
        for (const auto& [name, root] : c_.templates) {
            auto& paths = paths_[name];
            // The two shapes of template start differently. A file with a "roots" array gives
            // paths that begin with a root's name; any other has a single root, which is the empty
            // path, and its children's paths leave the root's name out.
            if (root.contains("roots") && root["roots"].is_array()) {
                for (const auto& r : root["roots"]) IndexNode(r, "", paths);
            } else {
                paths.insert("");
                IndexChildren(root, "", paths);
            }
        }
    }
    static std::string NodeName(const nlohmann::json& node) {
        // A node without a string name gets an empty one, so the walk goes on below it: under
        // "Root" its path is "Root/".
        auto it = node.find("name");
        return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    static void IndexNode(const nlohmann::json& node, const std::string& parent, std::set<std::string>& paths) {
        // WalkNode and its callers join names by the same rule. The two must stay alike, because
        // the path built there for a ScrollRect target is looked up in the set filled here.
        const std::string path = parent.empty() ? NodeName(node) : parent + "/" + NodeName(node);
        paths.insert(path);
        IndexChildren(node, path, paths);
    }
    static void IndexChildren(const nlohmann::json& node, const std::string& path, std::set<std::string>& paths) {
        auto it = node.find("children");
        if (it == node.end() || !it->is_array()) return;
        for (const auto& child : *it) {
            if (child.is_object()) IndexNode(child, path, paths);
        }
    }

    void CheckTemplates() {
        for (const auto& [name, root] : c_.templates) {
            if (root.contains("roots") && root["roots"].is_array()) {
                for (const auto& r : root["roots"]) {
                    // The walk starts from the root's name here and from the empty path below,
                    // matching what IndexTemplates stored for the two shapes.
                    if (r.is_object()) WalkNode(name, r, NodeName(r));
                }
            } else if (root.is_object()) {
                WalkNode(name, root, "");
            }
        }
    }

    void WalkNode(const std::string& tmpl, const nlohmann::json& node, const std::string& path) {
        const std::string where = tmpl;
        if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
            for (const auto& comp : *comps) {
                if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) continue;
                const std::string type = comp["type"];
                // The registry test is a function supplied with the Content. While it is unset,
                // component types are not checked at all, and the same holds for the class names
                // of UIPanelBinding.
                if (c_.componentRegistered && !c_.componentRegistered(type)) Add("component", type, where);
                auto fields = comp.find("fields");
                if (fields == comp.end() || !fields->is_object()) continue;
                if (type == "UIPanelBinding") {
                    auto cls = fields->find("ClassName");
                    if (cls != fields->end() && cls->is_string() && c_.uiClassRegistered &&
                        !c_.uiClassRegistered(cls->get<std::string>())) {
                        Add("ui-class", cls->get<std::string>(), where);
                    }
                }
                for (const auto& f : kAssetFields) {
                    if (type != f.type) continue;
                    auto v = fields->find(f.field);
                    if (v == fields->end()) continue;
                    if (v->is_string()) NeedAssetAnywhere(*v, where);
                    if (v->is_array()) {
                        for (const auto& e : *v) {
                            if (e.is_string()) NeedAssetAnywhere(e, where);
                        }
                    }
                }
                // A scroll area's content and viewport are found below its own node.
                if (type == "ScrollRect") {
                    for (const char* f : {"content", "viewport"}) {
                        auto v = fields->find(f);
                        if (v == fields->end() || !v->is_string()) continue;
                        // The field's value is relative to the node that carries the ScrollRect:
                        // on "Root/mList" the content "Viewport/Content" must exist as
                        // "Root/mList/Viewport/Content". On the template's root, whose path is
                        // empty, the value is used alone, without a leading slash.
                        const std::string target = path.empty() ? v->get<std::string>() : path + "/" + v->get<std::string>();
                        if (!paths_[tmpl].count(target)) Add("node-path", target, tmpl + " ScrollRect " + f);
                    }
                }
            }
        }
        if (auto children = node.find("children"); children != node.end() && children->is_array()) {
            for (const auto& child : *children) {
                if (!child.is_object()) continue;
                WalkNode(tmpl, child, path.empty() ? NodeName(child) : path + "/" + NodeName(child));
            }
        }
    }

    // "UIRoot/UIMain/Root/mOuterCity/mFamilyBtn": the screen UIMain, its object Root/mOuterCity/mFamilyBtn.
    // A path without the "UIRoot/" start is looked up as the engine's Find does: it names any object
    // whose path ends with it, in any shipped template.
    void NeedObjectPath(const std::string& path, const std::string& where) {
        std::string_view rest = path;
        constexpr std::string_view root = "UIRoot/";
        // rfind with position 0 can match at the start alone, so it serves as a starts-with test
        // and does not search the rest of the string.
        if (rest.rfind(root, 0) != 0) {
            // Without the screen the path names the end of the control's full path, so any shipped
            // template holding it at its own end resolves it.
            if (!EndsSomeTemplatePath(path)) Add("node-path", path, where);
            return;
        }
        rest.remove_prefix(root.size());
        // "UIRoot/UIMain/Root/mBag" splits into the screen "UIMain" and the inner path
        // "Root/mBag". "UIRoot/UIMain" has no further slash and gives the empty inner path, which
        // stands for the screen's root and is in its index.
        const auto slash = rest.find('/');
        const std::string screen(rest.substr(0, slash));
        const std::string inside = slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash + 1));
        auto it = paths_.find(screen);
        if (it == paths_.end() || !it->second.count(inside)) Add("node-path", path, where);
    }

    bool EndsSomeTemplatePath(const std::string& path) const {
        if (path.empty()) return false;
        // The slash makes a match begin at a whole node name: "Bag" is found at the end of
        // "Root/Bag" but not of "Root/mBag". A path equal to the whole of a template path has no
        // slash before it, which is why that case is tested separately with count.
        const std::string tail = "/" + path;
        for (const auto& [name, paths] : paths_) {
            if (paths.count(path)) return true;
            for (const auto& p : paths) {
                if (p.size() > tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) return true;
            }
        }
        return false;
    }

    // --- tables ---

    // The texts of a language other than Chinese hold no Chinese character.
    void CheckForeignTexts() {
        for (const auto& [lang, table] : langs_) {
            if (lang == "zh") continue;
            // The text is taken by position, as the second field the message declares, so the
            // order of the fields in a language table's schema matters. A table with fewer fields,
            // or with another type there, is passed over.
            const auto* field = table->RowDescriptor().field_count() > 1 ? table->RowDescriptor().field(1) : nullptr;
            if (!field || field->type() != google::protobuf::FieldDescriptor::TYPE_STRING) continue;
            for (std::size_t i = 0; i < table->Count(); ++i) {
                const Message& row = table->RowAt(i);
                // The miss names the row's key and the language table, not the text itself, so the
                // row can be found from the report.
                if (HasCjk(row.GetReflection()->GetString(row, field))) Add("cjk-text", RowKey(*table, i), "Table_Local" + lang);
            }
        }
        for (const auto& [name, root] : c_.templates) WalkTemplateTexts(root, name);
        // A template's literal with words shows those words in every language, whatever the
        // player chose: a caption goes through its key (UILocalText), and a text the screen's code
        // fills is left empty in the template.
        for (const auto& [name, root] : c_.templates) WalkTemplateCaptions(root, name, std::string());
    }
    void WalkTemplateCaptions(const nlohmann::json& node, const std::string& where, const std::string& path) {
        if (!node.is_object()) return;
        bool keyed = false;
        // The literal and the key are judged after all components of the node have been seen, so a
        // UILocalText counts whether it stands before or after the Text. With several Text
        // components on one node, the last literal is the one judged.
        std::string literal;
        if (auto components = node.find("components"); components != node.end() && components->is_array()) {
            for (const auto& component : *components) {
                if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) continue;
                const auto& type = component["type"].get_ref<const std::string&>();
                const auto fields = component.find("fields");
                const bool hasFields = fields != component.end() && fields->is_object();
                if (type == "UILocalText") {
                    keyed = true;
                    if (hasFields && fields->contains("key") && (*fields)["key"].is_string()) {
                        NeedTextKey((*fields)["key"].get<std::string>(), where);
                    } else {
                        // A UILocalText without a string key still sets keyed, so the node gives
                        // this miss and not a second one for its literal.
                        Add("text-key", "(none)", where);
                    }
                } else if (type == "Text" && hasFields && fields->contains("text") && (*fields)["text"].is_string()) {
                    literal = (*fields)["text"].get<std::string>();
                }
            }
        }
        // Figures and signs read alike in every language; a name or sign kept as it is in every
        // language goes through a key whose texts say so.
        const bool words = std::count_if(literal.begin(), literal.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }) >= 2;
        // Two letters are enough to count as words: "OK" is reported on a node without a key,
        // while "x5" and "10/20" are not. The node's path is added to the template's name, since
        // one screen can hold many captions.
        if (!keyed && words) Add("en-text", literal, path.empty() ? where : where + " " + path);
        if (auto children = node.find("children"); children != node.end() && children->is_array()) {
            for (const auto& child : *children) {
                if (child.is_object()) WalkTemplateCaptions(child, where, path.empty() ? NodeName(child) : path + "/" + NodeName(child));
            }
        }
    }
    void WalkTemplateTexts(const nlohmann::json& node, const std::string& where) {
        // Looks at every string value at any depth, node names and component fields alike.
        // Iterating a JSON object yields its values, so the member names themselves are not
        // tested.
        if (node.is_string()) {
            if (HasCjk(node.get_ref<const std::string&>())) Add("cjk-text", node.get<std::string>(), where);
        } else if (node.is_structured()) {
            for (const auto& child : node) WalkTemplateTexts(child, where);
        }
    }

    void CheckTables() {
        CheckForeignTexts();
        for (const auto& [name, table] : c_.tables) {
            // The language tables have been dealt with by CheckForeignTexts just above, and the
            // column rules of WalkRow are meant for the config tables.
            if (name.rfind("Table_Local", 0) == 0) continue;
            for (std::size_t i = 0; i < table->Count(); ++i) {
                const std::string where = name + " " + RowKey(*table, i);
                WalkRow(name, table->RowAt(i), where, 0);
            }
        }
        // Every screen row has its template.
        if (const tables::TableData* ui = Table("Table_Ui")) {
            for (std::size_t i = 0; i < ui->Count(); ++i) {
                const std::string key = RowKey(*ui, i);
                // The other direction of NeedScreen: there a screen the code names must have a
                // row, here a row must have a prefab even when no source names it.
                if (!InPackAs(key, "prefab")) Add("asset", key, "Table_Ui " + key);
            }
        }
        CheckUnlockRules();
        CheckGuideSoldiers();
        CheckCityRegions();
        CheckStarSteps();
        CheckIdColumnsExist();
    }

    // A hero with a star item can spend it: the step after its start (star 0 stage 0) has a row,
    // stage 1 of star 0 where star 0 has more than one row, else stage 0 of star 1. Without it the
    // star-up page reads "MAX" at 0 stars.
    void CheckStarSteps() {
        const tables::TableData* heroes = Table("Table_Hero");
        if (!heroes || heroes->HasStringKeys()) return;
        const auto* cost = heroes->RowDescriptor().FindFieldByName("Star_cost");
        // The reflection getters abort the program when a field has another type or is repeated,
        // so the schema is tested before any row is read.
        if (!cost || cost->cpp_type() != FieldDescriptor::CPPTYPE_INT32 || cost->is_repeated()) return;
        const tables::TableData* skills = Table("Table_Hero_skill");
        const FieldDescriptor* hero = nullptr;
        const FieldDescriptor* star = nullptr;
        const FieldDescriptor* stage = nullptr;
        if (skills) {
            const auto& rd = skills->RowDescriptor();
            hero = rd.FindFieldByName("Hero");
            star = rd.FindFieldByName("Star");
            stage = rd.FindFieldByName("Stage");
            for (const auto* f : {hero, star, stage}) {
                // Any one of the three columns missing or of another type clears hero, and a null
                // hero keeps the scan below from starting. Every hero with a Star_cost is then
                // reported, as when the whole skill table is missing.
                if (!f || f->cpp_type() != FieldDescriptor::CPPTYPE_INT32 || f->is_repeated()) hero = nullptr;
            }
        }
        for (std::size_t i = 0; i < heroes->Count(); ++i) {
            const Message& row = heroes->RowAt(i);
            if (row.GetReflection()->GetInt32(row, cost) == 0) continue;
            const std::int32_t id = heroes->IntKeyAt(i);
            // Counts the hero's rows at star 0; the count decides below which of the two next
            // steps has to exist.
            int startRows = 0;
            bool nextStage = false, nextStar = false;
            for (std::size_t k = 0; hero && k < skills->Count(); ++k) {
                const Message& step = skills->RowAt(k);
                const auto* r = step.GetReflection();
                if (r->GetInt32(step, hero) != id) continue;
                const std::int32_t s = r->GetInt32(step, star), t = r->GetInt32(step, stage);
                if (s == 0) ++startRows;
                nextStage = nextStage || (s == 0 && t == 1);
                nextStar = nextStar || (s == 1 && t == 0);
            }
            // With rows at star 0 stages 0 and 1, startRows is 2 and stage 1 satisfies the check.
            // With one row at star 0, a row at star 1 stage 0 is needed. A hero without any rows
            // has a count of 0 and both flags false, and is reported.
            if (!(startRows > 1 ? nextStage : nextStar)) {
                Add("table-row", "Table_Hero_skill star-up of hero " + std::to_string(id), "Table_Hero " + RowKey(*heroes, i) + " Star_cost");
            }
        }
    }

    // A rule for a column its table does not have would hold nothing.
    void CheckIdColumnsExist() {
        for (const auto& idc : kIdColumns) {
            const tables::TableData* t = Table(idc.table);
            // A table that did not load has no schema to compare with and is passed over here.
            if (t && !t->RowDescriptor().FindFieldByName(idc.column)) {
                Add("table-column", std::string(idc.table) + " " + idc.column, "the content check's id columns");
            }
        }
    }

    // A guide step of Enemy_type 3 lays out arena soldiers by their Arena_soldier rows; other types
    // list arena troop ids, which no table holds.
    void CheckGuideSoldiers() {
        const tables::TableData* guide = Table("Table_Guide");
        if (!guide) return;
        const auto& rd = guide->RowDescriptor();
        const auto* type = rd.FindFieldByName("Enemy_type");
        const auto* ids = rd.FindFieldByName("Enemy_id");
        // Enemy_id must be a repeated int32 column for the repeated getter used below; with any
        // other schema the check does nothing.
        if (!type || !ids || !ids->is_repeated() || ids->cpp_type() != FieldDescriptor::CPPTYPE_INT32) return;
        for (std::size_t i = 0; i < guide->Count(); ++i) {
            const Message& row = guide->RowAt(i);
            const auto* r = row.GetReflection();
            if (r->GetInt32(row, type) != 3) continue;
            for (int k = 0; k < r->FieldSize(row, ids); ++k) {
                const std::int32_t v = r->GetRepeatedInt32(row, ids, k);
                if (v != 0) NeedRow("Table_Arena_soldier", v, "Table_Guide " + RowKey(*guide, i) + " Enemy_id");
            }
        }
    }

    // `column` is the column a nested entry stands in (empty for a row).
    void WalkRow(const std::string& table, const Message& row, const std::string& where, int depth,
                 const std::string& column = {}) {
        const auto* d = row.GetDescriptor();
        const auto* r = row.GetReflection();
        // A list of {id, count} (or {id, num}) is a reward of items; the entries of a Property column
        // name Table_Property rows.
        if (depth > 0) {
            const FieldDescriptor* id = d->FindFieldByName("id");
            if (id && id->cpp_type() == FieldDescriptor::CPPTYPE_INT32 && !id->is_repeated()) {
                const std::int32_t v = r->GetInt32(row, id);
                // What an entry's id refers to is read from its neighbours: {id: 5, count: 10}
                // needs row 5 of Table_Item. Without count or num, the same id under a Property
                // column needs row 5 of Table_Property, and under any other column it is not
                // checked.
                const bool reward = d->FindFieldByName("count") || d->FindFieldByName("num");
                if (v != 0 && reward) NeedRow("Table_Item", v, where);
                if (v != 0 && !reward && column == "Property") NeedRow("Table_Property", v, where);
            }
        }
        for (int f = 0; f < d->field_count(); ++f) {
            const FieldDescriptor* field = d->field(f);
            const std::string& name = field->name();
            // A single field is handled as a list of one, so the cases below serve both kinds. An
            // unset field then reads as its default, "" or 0, which the cases have to expect.
            const int n = field->is_repeated() ? r->FieldSize(row, field) : 1;
            for (int k = 0; k < n; ++k) {
                switch (field->cpp_type()) {
                    case FieldDescriptor::CPPTYPE_STRING: {
                        const std::string v = field->is_repeated() ? r->GetRepeatedString(row, field, k) : r->GetString(row, field);
                        // Nested strings are left alone because the rules go by a table's own
                        // columns. The break leaves the switch and not the loop, so a blank entry
                        // in a list does not hide those after it.
                        if (v.empty() || depth > 0) break;
                        const std::string at = where + " " + name;
                        // The text columns count in every config table that has one of these
                        // names, while Key and Require_desc are text keys in one table each. A new
                        // column that takes one of the shared names is therefore checked as a text
                        // key at once.
                        if (kTextColumns.count(name) || (table == "Table_Tips" && name == "Key") ||
                            (table == "Table_Task" && name == "Require_desc")) {
                            NeedTextKey(v, at);
                        }
                        for (const auto& a : kAssetColumns) {
                            if (table != a.table || name != a.column) continue;
                            if (a.crowdModel) {
                                // The first mesh stands for the whole model here; the further
                                // meshes and the textures are checked from the clip index, where
                                // the number of sub-meshes is known.
                                if (!InPack(v + ".animMap_Mesh_0")) Add("asset", v + ".animMap_Mesh_0", at);
                            } else {
                                NeedAsset(v, at);
                            }
                        }
                        for (const auto& p : kPathColumns) {
                            if (table == p.table && name == p.column) NeedObjectPath(v, at);
                        }
                        break;
                    }
                    case FieldDescriptor::CPPTYPE_INT32: {
                        if (depth > 0) break;
                        const std::int32_t v = field->is_repeated() ? r->GetRepeatedInt32(row, field, k) : r->GetInt32(row, field);
                        // A numbered key is built for 0 as well (the unranked row's names).
                        for (const auto& nk : kNumberedKeyColumns) {
                            if (table == nk.table && name == nk.column) NeedTextKey(nk.key(v), where + " " + name);
                        }
                        // This has to stay below the numbered keys, which are wanted for 0 too,
                        // and above the id rules, for which 0 means that nothing is referred to.
                        if (v == 0) break;
                        for (const auto& idc : kIdColumns) {
                            if (table == idc.table && name == idc.column) NeedRow(idc.target, v, where + " " + name);
                        }
                        for (const auto& g : kDialogGroupColumns) {
                            if (table == g.table && name == g.column) NeedDialogGroup(v, where + " " + name);
                        }
                        break;
                    }
                    case FieldDescriptor::CPPTYPE_MESSAGE: {
                        // Bounds the recursion, as a message type may contain itself: the row is
                        // depth 0, and the deepest entry still looked at is depth 4.
                        if (depth >= 4) break;
                        const Message& sub = field->is_repeated() ? r->GetRepeatedMessage(row, field, k) : r->GetMessage(row, field);
                        // Passes the field's name down as the column, which is how the nested call
                        // tells a Property entry from other lists. The location grows with each
                        // level, for example "Table_Item 5 Property".
                        WalkRow(table, sub, where + " " + name, depth + 1, name);
                        break;
                    }
                    default: break;
                }
            }
        }
    }

    // A feature button's unlock rule: type 1 waits for the arena row of that order, type 3 for that
    // chapter task; type 2 reads the family level, which has no row.
    void CheckUnlockRules() {
        const tables::TableData* paths = Table("Table_Guide_button_path");
        if (!paths) return;
        const auto& rd = paths->RowDescriptor();
        const auto* type = rd.FindFieldByName("Unlock_type");
        const auto* param = rd.FindFieldByName("Unlock_param");
        if (!type || !param) return;
        // Collected once, since Order is an ordinary column and not the row key. If Table_Arena or
        // the column is missing the set stays empty, and every rule of type 1 is reported.
        std::set<std::int32_t> arenaOrders;
        if (const tables::TableData* arena = Table("Table_Arena")) {
            if (const auto* order = arena->RowDescriptor().FindFieldByName("Order")) {
                for (std::size_t i = 0; i < arena->Count(); ++i) {
                    const Message& row = arena->RowAt(i);
                    arenaOrders.insert(row.GetReflection()->GetInt32(row, order));
                }
            }
        }
        for (std::size_t i = 0; i < paths->Count(); ++i) {
            const Message& row = paths->RowAt(i);
            const std::int32_t t = row.GetReflection()->GetInt32(row, type);
            const std::int32_t p = row.GetReflection()->GetInt32(row, param);
            const std::string where = "Table_Guide_button_path " + RowKey(*paths, i) + " Unlock_param";
            if (t == 1 && !arenaOrders.count(p)) Add("table-row", "Table_Arena Order " + std::to_string(p), where);
            // The parameter is not tested for 0 first, so a rule of type 3 with no task set is a
            // miss as well.
            if (t == 3) NeedRow("Table_Chapter_task", p, where);
        }
    }

    void CheckCityRegions() {
        const tables::TableData* cities = Table("Table_City");
        // Without a parsed AreaBlock there are no regions to compare with, and the check is left
        // out instead of reporting every city.
        if (!cities || !c_.areaRegions) return;
        const auto* region = cities->RowDescriptor().FindFieldByName("Region");
        if (!region) return;
        for (std::size_t i = 0; i < cities->Count(); ++i) {
            const Message& row = cities->RowAt(i);
            const std::int32_t v = row.GetReflection()->GetInt32(row, region);
            if (v != 0 && !c_.areaRegions->count(v)) {
                Add("table-row", "AreaBlock region " + std::to_string(v), "Table_City " + RowKey(*cities, i) + " Region");
            }
        }
    }

    // --- the code's names ---

    void CheckCode() {
        using Kind = CodeName::Kind;
        for (const auto& named : c_.code) {
            const std::string& name = named.name.name;
            const std::string& where = named.file;
            switch (named.name.kind) {
                case Kind::Asset: NeedAsset(name, where); break;
                case Kind::BuiltinAsset:
                    // Looked for among the built-in resources alone: a pack asset of the same name
                    // does not satisfy a name of this kind.
                    if (!c_.builtin.count(name)) Add("builtin", name, where);
                    break;
                case Kind::TextKey: NeedTextKey(name, where); break;
                case Kind::Screen: NeedScreen(name, where); break;
                case Kind::Widget:
                    if (!InPackAs(name, "prefab")) Add("asset", name, where);
                    break;
                case Kind::Scene:
                    if (!InPackAs(name, "scene") && !c_.builtin.count(name)) Add("asset", name, where);
                    break;
                case Kind::FramedScreen:
                    // The six nodes go through the full "UIRoot/" form, so they must sit in this
                    // very screen, and each missing one is a miss of its own. A screen that has no
                    // template gives six.
                    for (const char* node : kFrameNodes) NeedObjectPath("UIRoot/" + name + "/" + node, where);
                    break;
                // There is nothing to resolve: the text found in the source is itself the miss.
                case Kind::CjkText: Add("cjk-text", name, where); break;
                case Kind::ConstKey: NeedKeyRow("Table_Const", name, where); break;
                case Kind::SwitchKey: NeedKeyRow("Table_Switch", name, where); break;
                case Kind::ConstId: {
                    std::int32_t id = 0;
                    try {
                        // stoi throws for text that does not start with a number and for one
                        // outside the range of int; such a name is passed over, since there is no
                        // id to look up.
                        id = std::stoi(name);
                    } catch (const std::exception&) {
                        break;
                    }
                    NeedRow("Table_Const", id, where);
                    break;
                }
            }
        }
        for (const auto& row : c_.codeRows) {
            // Rows the caller listed directly, with their table and id; like the id columns, 0
            // stands for no row.
            if (row.id != 0) NeedRow(row.table, row.id, row.where);
        }
    }

    // --- scenes the modules need ---

    static bool HasMainCamera(const nlohmann::json& node) {
        if (!node.is_object()) return false;
        // An inactive node rules out everything below it, so an active camera under it does not
        // count. A node without the field is taken as active.
        if (auto active = node.find("active"); active != node.end() && active->is_boolean() && !active->get<bool>()) return false;
        if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
            for (const auto& comp : *comps) {
                if (!comp.is_object() || comp.value("type", std::string()) != "Camera") continue;
                if (comp.value("enabled", true) == false) continue;
                auto fields = comp.find("fields");
                // A missing "enabled" counts as true but a missing "main" as false, so a camera
                // has to be marked as main in its fields to be found.
                if (fields != comp.end() && fields->is_object() && fields->value("main", false)) return true;
            }
        }
        // A scene's top level holds "roots" and a node holds "children"; trying both lets one
        // function serve the top and every level below it.
        for (const char* list : {"children", "roots"}) {
            auto it = node.find(list);
            if (it == node.end() || !it->is_array()) continue;
            for (const auto& child : *it) {
                if (HasMainCamera(child)) return true;
            }
        }
        return false;
    }

    void CheckScenes() {
        for (const auto& need : c_.sceneNeeds) {
            auto it = c_.templates.find(need.scene);
            if (it == c_.templates.end()) {
                Add("asset", need.scene, need.where);
                // A scene that is absent is one miss; its camera and objects are not reported on
                // top.
                continue;
            }
            if (!HasMainCamera(it->second)) Add("main-camera", need.scene, need.where);
            for (const auto& object : need.objects) {
                // The object must match a whole path from one of the scene's roots, not just the
                // end of one as in EndsSomeTemplatePath.
                if (!paths_[need.scene].count(object)) Add("node-path", need.scene + ":" + object, need.where);
            }
        }
    }

    // --- names the shipped data files hold ---

    void CheckDataFiles() {
        for (const auto& named : c_.dataNames) {
            if (named.name.empty()) continue;
            // An entry without a kind accepts an asset of any kind under that name, and one with a
            // kind needs exactly that kind.
            const bool found = named.kind.empty() ? InPack(named.name) : InPackAs(named.name, named.kind);
            if (!found) Add("asset", named.name, named.where);
        }
    }

    const Content& c_;
    // Each language's two letters with a pointer into the Content's tables, which own the data.
    std::vector<std::pair<std::string, const tables::TableData*>> langs_;
    // Template name to the node paths inside it. It is filled once in the constructor and serves
    // both the exact lookups and the search by path end.
    std::map<std::string, std::set<std::string>> paths_;
    std::vector<Miss> misses_;
    std::optional<std::set<std::int32_t>> dialogGroups_;  // the Group values of Table_Dialog, read once
};

std::optional<std::string> ReadPackAsset(const Content& c, const std::string& name) {
    auto it = c.pack.find(name);
    if (it == c.pack.end()) return std::nullopt;
    // A listed file that cannot be opened gives nullopt just as an unlisted name does, so callers
    // cannot tell the two apart.
    return ReadFile(it->second.file);
}

// The names the scenery files and the clip index hold. The scenery's mesh and material names are
// what its templates draw with; the streamer reads the templates, the collider builder the meshes.
void ReadDataNames(Content& c) {
    for (const char* file : kSceneryFiles) {
        auto bytes = ReadPackAsset(c, file);
        if (!bytes) continue;  // the code's name of the file is checked with the code
        msg::client::TheWorldObjects scenery;
        if (!scenery.ParseFromString(*bytes)) {
            c.errors.push_back(std::string(file) + " does not parse");
            continue;
        }
        for (int i = 0; i < scenery.assets_size(); ++i) {
            const auto& asset = scenery.assets(i);
            // The entry's position in the file is its only label in a miss, so it refers to the
            // order in which the data file lists its assets.
            const std::string where = std::string(file) + " asset " + std::to_string(i);
            c.dataNames.push_back({asset.templatename(), "prefab", where});
            c.dataNames.push_back({asset.meshname(), "mesh", where});
            c.dataNames.push_back({asset.matname(), "material", where});
        }
        for (int i = 0; i < scenery.colliders_size(); ++i) {
            const auto& collider = scenery.colliders(i);
            if (collider.type() != 4) continue;  // only a mesh collider reads its mesh
            // The kind is fixed to "mesh", so a collider that names a texture or a prefab is a
            // miss even though the name is in the pack.
            c.dataNames.push_back({collider.mesh(), "mesh", std::string(file) + " collider " + std::to_string(i)});
        }
    }
    if (auto bytes = ReadPackAsset(c, kClipIndex)) {
        msg::client::AnimationClipData clips;
        if (!clips.ParseFromString(*bytes)) {
            c.errors.push_back(std::string(kClipIndex) + " does not parse");
            // Names collected from the scenery files before this point stay in the Content and are
            // still checked.
            return;
        }
        // Ordered, so that the misses come in a stable order; a count beyond any model's is cut.
        const std::map<std::string, msg::client::AnimationClipMap> models(clips.anims().begin(), clips.anims().end());
        for (const auto& [model, map] : models) {
            const std::string where = std::string(kClipIndex) + " " + model;
            // A negative count gives no names and one above 64 is treated as 64, so a damaged
            // number cannot flood the list. A count of 3 asks for the meshes and textures 0, 1 and
            // 2.
            for (std::int32_t k = 0; k < std::clamp(map.submeshcount(), 0, 64); ++k) {
                c.dataNames.push_back({crowd::CrowdModel::MeshName(model, k), "mesh", where});
                c.dataNames.push_back({crowd::CrowdModel::TextureName(model, k), "texture", where});
            }
        }
    }
}

}  // namespace

Content LoadBuilt(const std::filesystem::path& sourceDir, const std::filesystem::path& buildDir) {
    Content c;
    const auto packDir = buildDir / "asset_base";
    // Both indexes come first because all reading below, ReadDataNames included, finds its files
    // through them.
    ReadIndex(packDir, "pack_index.txt", c.pack, c.errors);
    ReadIndex(buildDir / "builtin", "builtin_index.txt", c.builtin, c.errors);

    for (const auto* assets : {&c.pack, &c.builtin}) {
        for (const auto& [name, asset] : *assets) {
            if (asset.kind == "prefab" || asset.kind == "scene") {
                auto text = ReadFile(asset.file);
                if (!text) {
                    c.errors.push_back("cannot read " + asset.file.string());
                    continue;
                }
                // With exceptions turned off, a text that is not JSON yields a discarded value, so
                // one bad template becomes an error entry and the loading goes on.
                auto json = nlohmann::json::parse(*text, nullptr, false);
                if (json.is_discarded()) {
                    c.errors.push_back("template " + name + " is not JSON");
                    continue;
                }
                // emplace keeps an entry that is already there, and the pack is read before the
                // built-ins, so on a shared name the pack's template is the one checked.
                c.templates.emplace(name, std::move(json));
            } else if (name.rfind("Table_", 0) == 0 && asset.kind == "text") {
                // The generated pool knows only message types whose generated code is linked into
                // this program. A table without one cannot be decoded and is reported as having no
                // class, which tells it from a file that cannot be read.
                const auto* descriptor = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
                    "ExcelToProtobuf." + name);
                auto bytes = ReadFile(asset.file);
                if (!descriptor || !bytes) {
                    c.errors.push_back("table " + name + (descriptor ? " cannot be read" : " has no class"));
                    continue;
                }
                try {
                    c.tables.emplace(name, tables::TableData::Decode(
                                               *descriptor, *google::protobuf::MessageFactory::generated_factory(),
                                               std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())));
                } catch (const std::exception& e) {
                    // The failed table stays out of c.tables, so besides this error each id that
                    // points into it will be reported as a missing row.
                    c.errors.push_back("table " + name + " does not decode: " + e.what());
                }
            }
        }
    }

    if (auto area = c.pack.find("AreaBlock"); area != c.pack.end()) {
        if (auto bytes = ReadFile(area->second.file)) {
            try {
                tables::ClientDataReport report;
                auto record = tables::AreaBlockFile::Parse(
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), report);
                // Filled on the side and stored once parsing has succeeded, so a failure leaves
                // areaRegions unset, which is the state CheckCityRegions tests for, and not an
                // empty set that no city would match.
                std::set<std::int32_t> regions;
                for (const auto& [id, cells] : record->areas()) regions.insert(id);
                c.areaRegions = std::move(regions);
            } catch (const std::exception& e) {
                c.errors.push_back(std::string("AreaBlock does not parse: ") + e.what());
            }
        }
    }

    ReadDataNames(c);

    for (const char* folder : kSourceFolders) {
        const auto dir = sourceDir / folder;
        // A folder that is not there adds no names and no error.
        if (!std::filesystem::is_directory(dir)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
        }
        // The order of a directory walk is unspecified, so sorting keeps the scanned names in the
        // same order from one run to the next.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            auto text = ReadFile(file);
            if (!text) continue;
            std::string header;
            if (file.extension() == ".cpp") {
                auto h = file;
                h.replace_extension(".h");
                // A .cpp file is scanned together with the header of the same name beside it, or
                // with an empty string when there is none. Headers are also scanned on their own,
                // as they are in the file list too.
                if (auto ht = ReadFile(h)) header = std::move(*ht);
            }
            // Relative to the source folder and with forward slashes on every platform, so a miss
            // reads the same wherever the check runs.
            const std::string rel = std::filesystem::relative(file, sourceDir).generic_string();
            for (auto& name : ScanSource(*text, header)) c.code.push_back({std::move(name), rel});
        }
    }
    return c;
}

// The Checker lives for this one call, and so do the references it holds; the returned misses are
// strings of their own and may outlive the content.
std::vector<Miss> Check(const Content& content) { return Checker(content).Run(); }

}  // namespace contentcheck
