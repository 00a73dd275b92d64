/*
 * Puts a mail's parameters into its localised text in a single pass over the bytes.
 */
#include "features/mail/ui/MailText.h"

#include "app/util/Markup.h"

namespace features::mail {

std::string MailText::Fill(std::string_view localised, const google::protobuf::RepeatedPtrField<std::string>& params) {
    if (params.empty()) return std::string(localised);
    std::string out;
    out.reserve(localised.size());
    for (char c : localised) {
        const int digit = c - '0';
        // Each digit stands alone: with parameters "A" and "B", "1 met 0" gives "B met A", "10"
        // gives "BA" and "2" stays.
        if (digit >= 0 && digit <= 9 && digit < params.size()) {
            out += app::Markup::Neutralise(params.Get(digit));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace features::mail
