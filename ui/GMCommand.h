#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tsl/ordered_map.h"

namespace ui {

// One command of the server's GM catalogue: its word, the text shown for it and the parameter
// names found in its comment ("{name}" placeholders of letters, digits, marks and connectors).
class GMCommand {
public:
    using Table = tsl::ordered_map<std::string, std::vector<GMCommand>>;

    GMCommand(std::string _name, std::string _title, const std::string& _comment);

    std::string Name;
    std::string showDesc;
    std::int32_t parameterCount = 0;
    // None when there is no placeholder.
    std::optional<std::vector<std::string>> paramList;

    // The whole catalogue, groups in the order the last notice first named them; none before the
    // first notice. Replaced whole by each notice.
    static std::shared_ptr<const Table>& commands();
    // Builds and installs a new table from (group, name, title, comment) rows in message order.
    struct Info {
        std::string group;
        std::string name;
        std::string title;
        std::string comment;
    };
    static void Rebuild(const std::vector<Info>& infos);

    // The placeholder words of a comment, in order, duplicates kept.
    static std::vector<std::string> Placeholders(const std::string& comment);
};

}  // namespace ui
