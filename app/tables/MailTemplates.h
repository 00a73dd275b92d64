#pragma once

#include <cstdint>
#include <optional>

namespace app {

// Where the mailbox files a received mail: the Group of its template's Table_Mail row. A mail whose
// template has no row, or a group outside 0 to 3, has no place: it is skipped with one log line and the
// rest of its batch is kept.
class MailTemplates {
public:
    static constexpr std::int32_t kGroupCount = 4;  // 0 personal, 1 alliance, 2 system, 3 collection

    // The mailbox group of a template id, none when the mail has no place.
    static std::optional<std::int32_t> GroupOf(std::int32_t templateId);
};

}  // namespace app
