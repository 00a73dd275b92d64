#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/tables/TableAssetSource.h"
#include "tables/Table.h"
#include "tables/TableData.h"

namespace app {

// Loads config tables by class name on first use and keeps them until released; looks up the localised
// texts of the current language. Main thread only.
//
//   auto tips = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Tips>();
//   const ExcelToProtobuf::Tips* row = tips.Find(code);
class TableManager {
public:
    // The package of every table class.
    static constexpr std::string_view TablePackageName = "ExcelToProtobuf";

    static TableManager& Instance();

    TableManager(const TableManager&) = delete;
    TableManager& operator=(const TableManager&) = delete;

    // The table named `name` (default: T's class name, e.g. "Table_Tips") as T. Loads and caches it on
    // first use. A missing asset, a class the registry lacks or bytes that do not decode throw and cache
    // nothing; a cached table of another class than T throws platform::InvalidCastException.
    template <class T>
    tables::Table<T> GetTable(std::string_view name = {}) {
        return tables::Table<T>(GetTableData(name.empty() ? std::string_view(T::descriptor()->name()) : name));
    }

    // The same, untyped, for readers that go by name and reflection.
    std::shared_ptr<const tables::TableData> GetTableData(std::string_view name);

    // Forgets the cached table named after T; holders of the old table keep it.
    template <class T>
    void ReleaseTable() {
        ReleaseTable(T::descriptor()->name());
    }
    void ReleaseTable(std::string_view name);
    bool IsCached(std::string_view name) const;

    // The current language: 0 Chinese, 1 English, 2 French, 3 German. Nothing is reloaded on a change.
    static void LanguageChange(std::int32_t language);
    static std::int32_t LocalType() { return localType_; }
    // The text tables of the languages, in the order of their numbers.
    static std::vector<std::string> LanguageTables();

    // The key's text in the current language; "ErrorKey:" and the key when the language lacks it; the
    // empty text for a language outside 0 to 3.
    std::string GetLocalString(std::string_view key);
    // The same, except that a missing key gives the key itself.
    std::string GetLocalName(std::string_view key);

    // Replaces where table bytes come from (tests install an in-memory source); none restores the asset
    // pack, read through ResourceManager.
    void SetAssetSource(std::shared_ptr<TableAssetSource> source);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    TableManager();
    std::shared_ptr<const tables::TableData> Load(const std::string& name);
    std::string LocalText(std::string_view key, bool missingAsKey);
    void Reset();

    static inline std::int32_t localType_ = 0;

    std::shared_ptr<TableAssetSource> source_;
    std::unordered_map<std::string, std::shared_ptr<const tables::TableData>, NameHash, std::equal_to<>> tables_;
};

}  // namespace app
