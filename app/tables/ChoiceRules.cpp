/*
 * Turns the columns of a choice row into a decision, without touching any table or state.
 */
#include "app/tables/ChoiceRules.h"

namespace app {

ChoiceRules::Next ChoiceRules::AfterGoOn(const ExcelToProtobuf::Choice& choice) {
    // The default Next means EndConversation, so an empty list must be caught before element 0 is
    // read.
    if (choice.success_dialog_size() == 0) return Next{};
    const std::int32_t group = choice.success_dialog(0);
    if (group == 0) return Next{Next::Kind::Nothing, 0};
    return Next{Next::Kind::Group, group};
}

std::optional<std::int32_t> ChoiceRules::AskedTaskType(const ExcelToProtobuf::Choice& choice) {
    if (choice.triger_type() != kAskTask || (choice.order() != 1 && choice.order() != 2)) return std::nullopt;
    return choice.order();
}

}  // namespace app
