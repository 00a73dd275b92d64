// The GM catalogue the server sends: rows of (group, name, title, comment) separated by zero bytes,
// four fields a row. Every placeholder word found must stand in its comment as "{word}", in order
// and without overlapping; the count matches the list; the groups keep the order they were named.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "ui/GMCommand.h"

namespace {

std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            out.emplace_back();
        } else {
            out.back().push_back(static_cast<char>(data[i]));
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields = Fields(data, size);
    std::vector<ui::GMCommand::Info> infos;
    for (std::size_t i = 0; i + 3 < fields.size(); i += 4) {
        infos.push_back({fields[i], fields[i + 1], fields[i + 2], fields[i + 3]});
    }
    ui::GMCommand::Rebuild(infos);
    const auto table = ui::GMCommand::commands();
    FUZZ_CHECK(table != nullptr);

    std::vector<std::string> groups;
    for (const auto& info : infos) {
        bool seen = false;
        for (const auto& g : groups) seen = seen || g == info.group;
        if (!seen) groups.push_back(info.group);
    }
    FUZZ_CHECK(table->size() == groups.size());
    std::size_t at = 0;
    std::size_t rows = 0;
    for (const auto& [group, commands] : *table) {
        FUZZ_CHECK(at < groups.size() && group == groups[at]);
        ++at;
        rows += commands.size();
    }
    FUZZ_CHECK(rows == infos.size());

    for (const auto& info : infos) {
        const auto words = ui::GMCommand::Placeholders(info.comment);
        std::size_t from = 0;
        for (const auto& w : words) {
            FUZZ_CHECK(!w.empty());
            FUZZ_CHECK(w.find('{') == std::string::npos && w.find('}') == std::string::npos);
            const auto pos = info.comment.find("{" + w + "}", from);
            FUZZ_CHECK(pos != std::string::npos);
            from = pos + w.size() + 2;
        }
        const ui::GMCommand command(info.name, info.title, info.comment);
        FUZZ_CHECK(static_cast<std::size_t>(command.parameterCount) == words.size());
        FUZZ_CHECK(command.paramList.has_value() == !words.empty());
        if (command.paramList) FUZZ_CHECK(*command.paramList == words);
    }
    return 0;
}
