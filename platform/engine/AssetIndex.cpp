/*
 * Parses a pack's index file into entries and later reads the files they name. Both ways of
 * building an index pass through Add, which fills three lookup maps holding positions in one entry
 * list. Entries are added only while the index is built, so the pointers handed out by the lookups
 * stay valid as long as the index lives. Paths are checked twice: as text when an entry is taken
 * in, and against the real file system when its bytes are read.
 */
#include "platform/engine/AssetIndex.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/Debug.h"

namespace engine {
namespace {

bool SafeRelativePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos) {
        return false;
    }
    std::filesystem::path path(p);
    for (const auto& part : path) {
        // Whole path parts are compared, so "a..b/c" passes while "a/../b" is refused.
        if (part == "..") return false;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& file, std::uintmax_t limit, std::string& out, std::string* error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        if (error) *error = "cannot read " + file.string();
        return false;
    }
    // Checked before the resize below, so the limit also bounds the memory taken.
    if (size > limit) {
        if (error) *error = file.string() + " is too large";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    // A file that shrank after its size was taken makes the read fail instead of leaving zero
    // bytes at the end.
    if (size > 0 && !in.read(out.data(), static_cast<std::streamsize>(size))) {
        if (error) *error = "cannot read " + file.string();
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AssetIndex> AssetIndex::Load(const std::filesystem::path& root, const std::string& indexFile,
                                             std::string* error) {
    std::string text;
    if (!ReadFile(root / indexFile, kMaxIndexBytes, text, error)) return nullptr;
    auto index = std::make_shared<AssetIndex>();
    index->root_ = root;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // Stripped before the empty check, so a blank line with a CRLF ending is skipped without a
        // warning.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        AssetEntry e;
        std::string* fields[] = {&e.bundle, &e.name, &e.kind, &e.path};
        std::size_t start = 0;
        std::size_t n = 0;
        for (; n < 4; ++n) {
            auto bar = line.find('|', start);
            if (n < 3 && bar == std::string::npos) break;
            // The last field takes the rest of the line: "ui|icon|texture|a|b" gives the path
            // "a|b", which the check below refuses. A line such as "ui|icon" stops at n = 1 and is
            // refused as well.
            if (n == 3) bar = line.size();
            *fields[n] = line.substr(start, bar - start);
            start = bar + 1;
        }
        if (n < 4 || e.name.empty() || e.kind.empty() || e.path.find('|') != std::string::npos ||
            !SafeRelativePath(e.path)) {
            Debug::LogWarning(indexFile + " line " + std::to_string(lineNo) + " is not a valid entry; skipped");
            continue;
        }
        index->Add(std::move(e));
    }
    return index;
}

std::shared_ptr<AssetIndex> AssetIndex::FromEntries(const std::filesystem::path& root, std::vector<AssetEntry> entries) {
    auto index = std::make_shared<AssetIndex>();
    index->root_ = root;
    for (auto& e : entries) {
        if (e.name.empty() || !SafeRelativePath(e.path)) continue;
        index->Add(std::move(e));
    }
    return index;
}

void AssetIndex::Add(AssetEntry e) {
    // A line break cannot occur inside a field read from a line, so bundle "a" with "bc" and
    // bundle "ab" with "c" get different keys.
    const std::string key = e.bundle + '\n' + e.name;
    if (byKey_.count(key)) {
        Debug::LogWarning("asset index: " + e.name + " is listed twice in bundle " + e.bundle + "; the first is kept");
        return;
    }
    const std::size_t i = entries_.size();
    byKey_[key] = i;
    byName_[e.name].push_back(i);
    bundles_[e.bundle].push_back(i);
    entries_.push_back(std::move(e));
}

const AssetEntry* AssetIndex::Find(const std::string& bundle, const std::string& name) const {
    auto it = byKey_.find(bundle + '\n' + name);
    return it == byKey_.end() ? nullptr : &entries_[it->second];
}

const AssetEntry* AssetIndex::FindAny(const std::string& name, const std::string& kind) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (auto i : it->second) {
        // Positions are in listing order, so the first listed match wins.
        if (kind.empty() || entries_[i].kind == kind) return &entries_[i];
    }
    return nullptr;
}

std::vector<const AssetEntry*> AssetIndex::EntriesOf(const std::string& bundle) const {
    std::vector<const AssetEntry*> out;
    auto it = bundles_.find(bundle);
    if (it == bundles_.end()) return out;
    for (auto i : it->second) out.push_back(&entries_[i]);
    return out;
}

std::optional<std::string> AssetIndex::ReadBytes(const AssetEntry& entry, std::string* error) const {
    std::error_code ec;
    const auto base = std::filesystem::weakly_canonical(root_, ec);
    const auto file = std::filesystem::weakly_canonical(root_ / entry.path, ec);
    if (ec) {
        if (error) *error = "cannot resolve " + entry.path;
        return std::nullopt;
    }
    // Links inside the pack must not lead out of it.
    auto rel = file.lexically_relative(base);
    // With the root /d/pack, a link to /d/other/f gives "../other/f" and is refused. The resolved
    // path checked here is the one opened below.
    if (rel.empty() || *rel.begin() == "..") {
        if (error) *error = entry.path + " lies outside the asset directory";
        return std::nullopt;
    }
    std::string out;
    if (!ReadFile(file, kMaxAssetBytes, out, error)) return std::nullopt;
    return out;
}

}  // namespace engine
