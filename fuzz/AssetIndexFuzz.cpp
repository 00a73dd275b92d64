// The asset index of a pack: its bytes are the index file of a small pack folder.
//  - The entries are those of a reference reading of the lines: exactly four '|'-separated fields,
//    a name and a kind, a relative path without "..", '\' or a zero byte; the first of a bundle and
//    name is kept.
//  - Reading any entry never yields a file outside the folder: not through "..", an absolute
//    path, or a link inside the folder that leads out of it.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/Debug.h"

namespace {

struct Folders {
    std::filesystem::path base;
    std::filesystem::path pack;
};

// base/secret.txt lies outside the pack; pack/ holds two files, a link out and a link in.
const Folders& Layout() {
    static const Folders folders = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "asset-index-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(tmpl.data()) != nullptr);
        Folders f{tmpl, std::filesystem::path(tmpl) / "pack"};
        std::filesystem::create_directories(f.pack / "tables");
        std::ofstream(f.base / "secret.txt") << "outside";
        std::ofstream(f.pack / "a.json") << "inside a";
        std::ofstream(f.pack / "tables" / "b.bytes") << "inside b";
        std::filesystem::create_symlink("../secret.txt", f.pack / "out");
        std::filesystem::create_symlink("../../secret.txt", f.pack / "tables" / "up");
        std::filesystem::create_symlink("a.json", f.pack / "in");
        return f;
    }();
    return folders;
}

bool SafePath(const std::string& p) {
    if (p.empty() || p[0] == '/') return false;
    for (char c : p) {
        if (c == '\\' || c == '\0') return false;
    }
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t slash = p.find('/', start);
        if (slash == std::string::npos) slash = p.size();
        if (p.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
        start = slash + 1;
    }
    return true;
}

std::vector<engine::AssetEntry> ReferenceEntries(const std::string& text) {
    std::vector<engine::AssetEntry> out;
    std::map<std::pair<std::string, std::string>, bool> seen;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == '|') fields.emplace_back();
            else fields.back().push_back(c);
        }
        if (fields.size() != 4 || fields[1].empty() || fields[2].empty() || !SafePath(fields[3])) continue;
        if (!seen.emplace(std::make_pair(fields[0], fields[1]), true).second) continue;
        out.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    const Folders& folders = Layout();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(folders.pack / "pack_index.txt", std::ios::binary | std::ios::trunc) << text;

    auto index = engine::AssetIndex::Load(folders.pack, "pack_index.txt");
    FUZZ_CHECK(index != nullptr);
    const auto expected = ReferenceEntries(text);
    FUZZ_CHECK(index->size() == expected.size());
    for (const auto& e : expected) {
        const engine::AssetEntry* found = index->Find(e.bundle, e.name);
        FUZZ_CHECK(found != nullptr);
        FUZZ_CHECK(found->kind == e.kind && found->path == e.path);
        FUZZ_CHECK(index->HasBundle(e.bundle));
        const engine::AssetEntry* any = index->FindAny(e.name, e.kind);
        FUZZ_CHECK(any != nullptr && any->name == e.name && any->kind == e.kind);

        // Whatever the path, only the two files inside the pack can be read.
        if (auto bytes = index->ReadBytes(*found)) {
            FUZZ_CHECK(*bytes == "inside a" || *bytes == "inside b" || found->path.find("pack_index") != std::string::npos ||
                       bytes->empty());
            FUZZ_CHECK(*bytes != "outside");
        }
    }
    return 0;
}
