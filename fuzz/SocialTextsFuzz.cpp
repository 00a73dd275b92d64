// Texts of the server and of other players put into the mail and chat-preview texts: a mail
// template with its parameters (one pass; a digit naming a parameter takes it, put-in text is
// never read again and carries no markup) and a preview line (name and line neutralised inside the
// client's colour markup). Checked against references written from those rules.
// Input: the template (or name), then the parameters, separated by zero bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "features/chat/ui/ChatPreview.h"
#include "features/mail/ui/MailText.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::string Neutral(std::string_view s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '<') out += "\xE2\x80\x8B";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> parts = SplitAtNul(input, 12);
    google::protobuf::RepeatedPtrField<std::string> params;
    for (std::size_t i = 1; i < parts.size(); ++i) *params.Add() = parts[i];
    std::string expected;
    if (params.empty()) {
        expected = parts[0];
    } else {
        for (char c : parts[0]) {
            const int d = c - '0';
            expected += d >= 0 && d <= 9 && d < params.size() ? Neutral(params.Get(d)) : std::string(1, c);
        }
    }
    FUZZ_CHECK(features::mail::MailText::Fill(parts[0], params) == expected);
    const std::string line = parts.size() > 1 ? parts[1] : std::string();
    FUZZ_CHECK(features::chat::ChatShrunkItemNode::LineText(parts[0], line) ==
               "<color=#CAA869>" + Neutral(parts[0]) + ":</color>" + Neutral(line));
    return 0;
}
