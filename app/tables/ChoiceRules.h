#pragma once

#include <cstdint>
#include <optional>

#include "tables/task/Choice.pb.h"

namespace app {

// What the columns of a Table_Choice row decide about the choice.
class ChoiceRules {
public:
    static constexpr std::int32_t kGoOn = 0;     // Triger_type: go on with Success_dialog[0]
    static constexpr std::int32_t kAskTask = 6;  // Triger_type: ask about a running task

    // Where a go-on choice leads.
    struct Next {
        enum class Kind { EndConversation, Nothing, Group };
        Kind kind = Kind::EndConversation;
        std::int32_t group = 0;
    };
    // For Triger_type 0: an empty Success_dialog ends the conversation, a first element of 0 does
    // nothing, any other first element is the group that follows (later elements are not read).
    static Next AfterGoOn(const ExcelToProtobuf::Choice& choice);

    // The kind of running delegation task a Triger_type 6 choice asks about: Order 1 an item task (1),
    // Order 2 a capture task (2); none for any other Order or kind, and such a choice is never offered.
    static std::optional<std::int32_t> AskedTaskType(const ExcelToProtobuf::Choice& choice);

    // Whether a trace succeeds for a uniform roll from 0 to 9999: roll at most 3 × Weight (computed
    // wide, so no Weight overflows it).
    static bool TraceSucceeds(const ExcelToProtobuf::Choice& choice, std::int32_t roll) {
        return static_cast<std::int64_t>(roll) <= 3 * static_cast<std::int64_t>(choice.weight());
    }
};

}  // namespace app
