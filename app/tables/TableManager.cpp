/*
 * Serves config tables from a cache keyed by name, and localised texts on top of them. A miss in
 * GetTableData goes to Load, which finds the message class, fetches bytes from the current source
 * and decodes them. Releases, source changes and resets raise a shared generation counter, which
 * tells readers to drop values they kept from rows.
 */
#include "app/tables/TableManager.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "app/tables/ResourceTableSource.h"
#include "app/tables/TableGeneration.h"
#include "platform/engine/Misses.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Localde.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Localfr.pb.h"
#include "tables/system/Localzh.pb.h"

namespace app {

namespace {
// Starts at 1 and only grows, so a reader can use 0 for "nothing read yet".
std::uint64_t g_generation = 1;
}  // namespace

std::uint64_t TablesGeneration() { return g_generation; }

namespace {

// Drops the asset reference however the decoding ends.
class AssetReference {
public:
    // Build this only after a successful Load, as the destructor always calls Unload. It stores
    // references, so the source and the name must outlive it.
    AssetReference(TableAssetSource& source, const std::string& name) : source_(source), name_(name) {}
    ~AssetReference() { source_.Unload(name_); }
    AssetReference(const AssetReference&) = delete;
    AssetReference& operator=(const AssetReference&) = delete;

private:
    TableAssetSource& source_;
    const std::string& name_;
};

// The result points into a row of the cached table, not a copy, so it must be used before that
// table is released.
template <class T, class Row>
const std::string* FindText(TableManager& manager, std::string_view key, const std::string& (Row::*column)() const) {
    const Row* row = manager.GetTable<T>().Find(key);
    return row == nullptr ? nullptr : &(row->*column)();
}

}  // namespace

TableManager& TableManager::Instance() {
    // Created on first use and never deleted, so it stays usable during program exit; the
    // registered callback resets this same object instead of replacing it.
    static TableManager* instance = [] {
        auto* created = new TableManager();
        platform::StateRegistry::Register("app::TableManager", [created] { created->Reset(); });
        return created;
    }();
    return *instance;
}

TableManager::TableManager() : source_(std::make_shared<ResourceTableSource>()) {}

void TableManager::Reset() {
    ++g_generation;
    tables_.clear();
    source_ = std::make_shared<ResourceTableSource>();
    localType_ = 0;
}

// Cached tables stay as they are; the new source serves only names loaded from now on, so release
// a table first to have it read again.
void TableManager::SetAssetSource(std::shared_ptr<TableAssetSource> source) {
    ++g_generation;
    source_ = source != nullptr ? std::move(source) : std::make_shared<ResourceTableSource>();
}

std::shared_ptr<const tables::TableData> TableManager::GetTableData(std::string_view name) {
    auto found = tables_.find(name);
    if (found != tables_.end()) return found->second;
    std::string key(name);
    // Load runs before the insertion, so a throw leaves no entry and the next call tries again.
    // The key is moved only afterwards, since Load reads it by reference.
    auto table = Load(key);
    tables_.emplace(std::move(key), table);
    return table;
}

std::shared_ptr<const tables::TableData> TableManager::Load(const std::string& name) {
    const std::string className = std::string(TablePackageName) + "." + name;
    const google::protobuf::Descriptor* descriptor =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(className);
    // Tested before the source is asked, so an unknown class takes no asset reference.
    if (descriptor == nullptr) {
        throw platform::InvalidOperationException("Table " + name + " cannot be loaded: no class " + className + ".");
    }
    std::optional<std::span<const std::uint8_t>> bytes = source_->Load(name);
    if (!bytes) {
        throw platform::InvalidOperationException("Table " + name + " cannot be loaded: no such asset.");
    }
    // From here the asset is given back on return and on a throw alike, so the decoded table must
    // not rely on these bytes afterwards.
    AssetReference reference(*source_, name);
    return tables::TableData::Decode(*descriptor, *google::protobuf::MessageFactory::generated_factory(), *bytes);
}

void TableManager::ReleaseTable(std::string_view name) {
    // Raised even when the name is not cached, which costs readers no more than a fresh lookup.
    ++g_generation;
    auto found = tables_.find(name);
    if (found != tables_.end()) tables_.erase(found);
}

bool TableManager::IsCached(std::string_view name) const { return tables_.find(name) != tables_.end(); }

// The generation stays the same because no table is replaced; text already fetched keeps its old
// language until it is asked for again.
void TableManager::LanguageChange(std::int32_t language) { localType_ = language; }

std::vector<std::string> TableManager::LanguageTables() {
    return {ExcelToProtobuf::Table_Localzh::descriptor()->name(), ExcelToProtobuf::Table_Localen::descriptor()->name(),
            ExcelToProtobuf::Table_Localfr::descriptor()->name(), ExcelToProtobuf::Table_Localde::descriptor()->name()};
}

std::string TableManager::GetLocalString(std::string_view key) { return LocalText(key, false); }

std::string TableManager::GetLocalName(std::string_view key) { return LocalText(key, true); }

std::string TableManager::LocalText(std::string_view key, bool missingAsKey) {
    const std::string* text = nullptr;
    switch (localType_) {
        case 0: text = FindText<ExcelToProtobuf::Table_Localzh>(*this, key, &ExcelToProtobuf::Localzh::zh); break;
        case 1: text = FindText<ExcelToProtobuf::Table_Localen>(*this, key, &ExcelToProtobuf::Localen::en); break;
        case 2: text = FindText<ExcelToProtobuf::Table_Localfr>(*this, key, &ExcelToProtobuf::Localfr::fr); break;
        case 3: text = FindText<ExcelToProtobuf::Table_Localde>(*this, key, &ExcelToProtobuf::Localde::de); break;
        // An unknown language returns before any table is loaded, and no miss is recorded.
        default: return std::string();
    }
    if (text != nullptr) return *text;
    if (missingAsKey) return std::string(key);
    // Reached only through GetLocalString; GetLocalName has already returned the key, without
    // recording a miss.
    engine::Misses::Record(engine::MissKind::TextKey, key);
    return "ErrorKey:" + std::string(key);
}

}  // namespace app
