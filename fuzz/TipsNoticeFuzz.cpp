// The server's tips notice (TipsNtf, 3001) as the global state shows it: a toast, or a broadcast that
// goes to the banner and to the tip queue. The format of every row is "\x01{0}\x01{1}\x01{2}\x01{3}\x01",
// so each piece between the \x01 marks is one argument. Properties:
//   - each piece is its parameter (after the row's look-up: a text key, a kingdom, a hero name) put in
//     once: a placeholder inside a parameter is never filled, a missing argument keeps "{n}";
//   - no markup comes from a parameter: past the colour tags of the broadcast itself, every "<" is
//     followed by a zero-width space;
//   - the shown text is at most 4 KiB, and a longer one is the start of the whole text.
// Input: one byte that picks the tip code, then up to six parameters separated by zero bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/TipInstance.h"
#include "app/state/GameInstance.h"
#include "app/state/TipRootHook.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "protocol/player.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Tips.pb.h"

namespace {

constexpr std::size_t kCap = 4096;
const std::string kZwsp = "\xE2\x80\x8B";
const std::string kOpen = "<color=#BEBEFFFF>";
const std::string kClose = "</color>";
const std::string kFormat = "\x01{0}\x01{1}\x01{2}\x01{3}\x01";

struct Code {
    std::int32_t id;
    std::int32_t type;
};
// A toast, the broadcasts that rewrite an argument, and one that rewrites none.
constexpr Code kCodes[] = {{42, 1}, {181, 7}, {182, 8}, {186, 7}, {188, 7}, {190, 7}, {208, 8}};

using Tables = app::MemoryTableSource;

class Shown final : public app::TipRootHook {
public:
    std::vector<std::string> tips;
    std::vector<std::string> broadcasts;
    void ShowTip(const std::string& text) override { tips.push_back(text); }
    void ShowBroadcast(const std::string& text) override { broadcasts.push_back(text); }
};

std::shared_ptr<Shown>& Hook() {
    static auto* hook = new std::shared_ptr<Shown>();
    return *hook;
}

void SetUp() {
    engine::Debug::SetListener([](const engine::LogEntry&) {});
    auto tables = std::make_shared<Tables>();
    ExcelToProtobuf::Table_Tips tips;
    ExcelToProtobuf::Table_Localen texts;
    for (const Code& c : kCodes) {
        auto& row = (*tips.mutable_data())[c.id];
        row.set_id(c.id);
        row.set_key("tip_" + std::to_string(c.id));
        row.set_type(c.type);
        auto& text = (*texts.mutable_data())[row.key()];
        text.set_id(row.key());
        text.set_en(kFormat);
    }
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"kd_101", "North <b>"}, {"gold", "Gold {0}"}}) {
        auto& text = (*texts.mutable_data())[key];
        text.set_id(key);
        text.set_en(value);
    }
    ExcelToProtobuf::Table_Kingdom kingdoms;
    (*kingdoms.mutable_data())[101].set_id(101);
    (*kingdoms.mutable_data())[101].set_name("kd_101");
    tables->assets["Table_Tips"] = tips.SerializeAsString();
    tables->assets["Table_Localen"] = texts.SerializeAsString();
    tables->assets["Table_Kingdom"] = kingdoms.SerializeAsString();
    app::TableManager::Instance().SetAssetSource(tables);
    app::TableManager::LanguageChange(1);
    Hook() = std::make_shared<Shown>();
    app::TipRootHook::Install(Hook());
    app::GameInstance::Instance().hooks().heroName = [](std::int32_t id) { return "<hero" + std::to_string(id) + ">"; };
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        out.push_back(c);
        if (c == '<') out += kZwsp;
    }
    return out;
}

std::optional<std::int32_t> Int32(const std::string& text) {
    std::int32_t value = 0;
    if (platform::TextParser::ParseInteger(text, value) != platform::ParseStatus::Ok) return std::nullopt;
    return value;
}

// The arguments after the row's look-ups; none when the handler gives up (a parameter missing or not
// a number, a kingdom without a row).
std::optional<std::vector<std::string>> Arguments(std::int32_t code, const std::vector<std::string>& params) {
    auto& tables = app::TableManager::Instance();
    std::vector<std::string> args = params;
    switch (code) {
        case 181: {
            const auto id = args.empty() ? std::nullopt : Int32(params[0]);
            if (!id) return std::nullopt;
            args[0] = "<hero" + std::to_string(*id) + ">";
            break;
        }
        case 182:
        case 208:
            if (args.size() < 2) return std::nullopt;
            args[1] = tables.GetLocalString(params[1]);
            break;
        case 186:
            if (args.empty()) return std::nullopt;
            args[0] = tables.GetLocalString(params[0]);
            break;
        case 188: {
            const auto id = args.empty() ? std::nullopt : Int32(params[0]);
            if (!id || *id != 101 || args.size() < 3) return std::nullopt;
            args[0] = tables.GetLocalString("kd_101");
            args[2] = tables.GetLocalString(params[2]);
            break;
        }
        default: break;
    }
    return args;
}

std::string Expected(bool broadcast, const std::vector<std::string>& args) {
    std::string out = "\x01";
    for (std::size_t i = 0; i < 4; ++i) {
        if (i < args.size()) {
            out += broadcast ? kOpen + Escaped(args[i]) + kClose : Escaped(args[i]);
        } else {
            out += "{" + std::to_string(i) + "}";
        }
        out += "\x01";
    }
    return out;
}

void CheckText(const std::string& got, const std::string& expected, bool broadcast) {
    const bool cut = expected.size() > kCap;
    if (!cut) {
        FUZZ_CHECK(got == expected);
    } else {
        FUZZ_CHECK(got.size() <= kCap && got.size() + 3 >= kCap);
        FUZZ_CHECK(expected.compare(0, got.size(), got) == 0);
    }
    // Markup: every "<" that is not one of the broadcast's own colour tags opens nothing. At a cut
    // the text may end inside a tag or right after a "<".
    for (std::size_t at = got.find('<'); at != std::string::npos; at = got.find('<', at + 1)) {
        const std::string_view rest = std::string_view(got).substr(at);
        if (broadcast) {
            bool own = false;
            for (const std::string& tag : {kOpen, kClose}) {
                own = own || rest.starts_with(tag) || (cut && std::string_view(tag).starts_with(rest));
            }
            if (own) continue;
        }
        FUZZ_CHECK((cut && rest.size() == 1) || rest.substr(1).starts_with(kZwsp));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (SetUp(), true);
    (void)ready;
    if (size == 0) return 0;
    const Code code = kCodes[data[0] % std::size(kCodes)];
    std::vector<std::string> params;
    if (size > 1) params.emplace_back();
    for (std::size_t i = 1; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0') {
            if (params.size() == 6) break;
            params.emplace_back();
        } else if (c != '\x01') {
            params.back().push_back(c);
        }
    }

    msg::player::TipsNtf ntf;
    ntf.set_code(code.id);
    for (const auto& p : params) ntf.add_param(p);
    auto& shown = *Hook();
    shown.tips.clear();
    shown.broadcasts.clear();
    auto& queue = app::TipInstance::Instance().listTip;
    queue.clear();
    core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(
        msg::MsgCode::Msg_Player_TipsNtf, std::make_shared<msg::player::TipsNtf>(ntf));

    const bool broadcast = code.type == 7 || code.type == 8;
    const auto args = Arguments(code.id, params);
    if (!broadcast) {
        FUZZ_CHECK(shown.broadcasts.empty() && queue.empty() && shown.tips.size() == 1);
        const std::string prefix = "Code:" + std::to_string(code.id) + " - ";
        FUZZ_CHECK(shown.tips[0].compare(0, prefix.size(), prefix) == 0);
        CheckText(shown.tips[0], prefix + Expected(false, *args), false);
        return 0;
    }
    FUZZ_CHECK(shown.tips.empty());
    if (!args) {
        FUZZ_CHECK(shown.broadcasts.empty() && queue.empty());
        return 0;
    }
    FUZZ_CHECK(shown.broadcasts.size() == 1 && queue.size() == 1 && queue.front() == shown.broadcasts[0]);
    CheckText(shown.broadcasts[0], Expected(true, *args), true);
    return 0;
}
