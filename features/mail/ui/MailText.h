#pragma once

#include <string>
#include <string_view>

#include <google/protobuf/repeated_ptr_field.h>

namespace features::mail {

// The shown title or text of a mail: the localised template with the mail's parameters put in.
// The template is read once: a digit that names a parameter (0 for the first, 1 for the second, up
// to 9) takes that parameter's text; other digits stay. Put-in text is never read again, so a
// parameter that holds a digit shows as it is, and it is neutralised so that it carries no markup
// into the template's rich text. A text without parameters is shown unchanged.
class MailText {
public:
    static std::string Fill(std::string_view localised, const google::protobuf::RepeatedPtrField<std::string>& params);
};

}  // namespace features::mail
