#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tables/TableData.h"
#include "tests/content/SourceScan.h"

namespace contentcheck {

// One name that does not resolve. Its line, "KIND NAME @ WHERE", is what the check prints and what
// tests/content/expected_misses.txt lists; WHERE carries no line number, so that edits elsewhere in a
// file leave it alone. Kinds: asset, builtin (a built-in resource), text-key, table-row, node-path,
// cjk-text (a Chinese text outside the Chinese table: a code literal, a template's, or another language's),
// en-text (a template's text with words and no key: it reads the same in every language), component, ui-class, screen-row,
// main-camera, table-column (an id rule of the check for a column its table lacks).
struct Miss {
    std::string kind;
    std::string name;
    std::string where;
    std::string Line() const { return kind + " " + name + " @ " + where; }
};

// What the check holds every name against, and the names it holds: read from the built pack and the
// source tree by LoadBuilt, or made small by a unit test.
struct Content {
    struct Asset {
        std::string kind;  // prefab, scene, material, mesh, texture, text, ...
        std::filesystem::path file;
    };
    std::map<std::string, Asset> pack;     // by asset name
    std::map<std::string, Asset> builtin;  // by path name
    std::map<std::string, nlohmann::json> templates;  // prefab and scene templates by name
    std::map<std::string, std::shared_ptr<const tables::TableData>> tables;  // "Table_City" -> rows
    std::optional<std::set<std::int32_t>> areaRegions;  // the regions of the area-block data

    // An asset a shipped data file names (the scenery files, the baked clip index): `kind` is what
    // the reader takes it as (prefab, mesh, texture), or empty where any asset will do.
    struct DataName {
        std::string name;
        std::string kind;
        std::string where;
    };
    std::vector<DataName> dataNames;

    struct NamedInCode {
        CodeName name;
        std::string file;  // relative to the source root
    };
    std::vector<NamedInCode> code;

    // A table row the code names by id (a list beside the code that uses it).
    struct CodeRow {
        std::string table;
        std::int32_t id;
        std::string where;
    };
    std::vector<CodeRow> codeRows;

    // A scene a module loads: it needs a main camera and the objects the module finds by path.
    struct SceneNeed {
        std::string scene;
        std::string where;
        std::vector<std::string> objects;
    };
    std::vector<SceneNeed> sceneNeeds;

    std::function<bool(const std::string&)> componentRegistered;
    std::function<bool(const std::string&)> uiClassRegistered;

    // What could not be read at all (a table that does not decode, a template that is not JSON).
    std::vector<std::string> errors;
};

// Reads the built pack below `buildDir` (asset_base/, builtin/) and the sources below `sourceDir`.
// The registries are the caller's to fill (the content check composes the client first).
Content LoadBuilt(const std::filesystem::path& sourceDir, const std::filesystem::path& buildDir);

// Every miss, each line once, in a stable order.
std::vector<Miss> Check(const Content& content);

}  // namespace contentcheck
