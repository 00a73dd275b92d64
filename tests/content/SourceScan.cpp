#include "tests/content/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace contentcheck {

namespace {

using Kind = CodeName::Kind;

// Comments become spaces (newlines kept, so lines still count); string and character literals stay.
std::string StripComments(std::string_view in) {
    std::string out(in);
    std::size_t i = 0;
    while (i < out.size()) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            // A raw string literal R"(...)" is rare in this code; it is read as a plain one.
            for (++i; i < out.size() && out[i] != c; ++i) {
                if (out[i] == '\\') ++i;
            }
            ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            for (; i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/'); ++i) {
                if (out[i] != '\n') out[i] = ' ';
            }
            if (i < out.size()) out[i] = out[i + 1] = ' ', i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

// The string literals of a piece of code, unescaped for the simple escapes names could hold.
std::vector<std::string> Literals(std::string_view code) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\'') {
            for (++i; i < code.size() && code[i] != '\''; ++i) {
                if (code[i] == '\\') ++i;
            }
            continue;
        }
        if (code[i] != '"') continue;
        std::string s;
        for (++i; i < code.size() && code[i] != '"'; ++i) {
            if (code[i] == '\\' && i + 1 < code.size()) ++i;
            s += code[i];
        }
        found.push_back(std::move(s));
    }
    return found;
}

// The string literals outside any parentheses of an argument: "a", or both sides of c ? "a" : "b";
// a literal handed to another call inside it (f(g("x"))) is that call's, not this one's.
std::vector<std::string> TopLevelLiterals(std::string_view arg) {
    std::vector<std::string> found;
    int depth = 0;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        const char c = arg[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c != '"' && c != '\'') continue;
        const std::size_t start = i;
        for (++i; i < arg.size() && arg[i] != c; ++i) {
            if (arg[i] == '\\') ++i;
        }
        if (c == '"' && depth == 0) {
            auto literal = Literals(arg.substr(start, i - start + 1));
            found.insert(found.end(), literal.begin(), literal.end());
        }
    }
    return found;
}

// The top-level arguments of a call whose '(' is at `open`; none when the call does not close.
std::optional<std::vector<std::string_view>> Arguments(std::string_view text, std::size_t open) {
    std::vector<std::string_view> args;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                args.push_back(text.substr(start, i - start));
                return args;
            }
        } else if (c == ',' && depth == 1) {
            args.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return std::nullopt;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool IsIdentifier(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ':') return false;
    }
    return true;
}

bool IsInteger(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The file's named constants: `kName = "a"`, `kName[] = {"a", "b"}`, `kName = 12`, `kName{"a"}`.
struct Constants {
    std::map<std::string, std::vector<std::string>, std::less<>> text;
    std::map<std::string, std::string, std::less<>> number;
};

Constants ReadConstants(const std::string& code) {
    Constants c;
    auto skipSpace = [&](std::size_t i) {
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
        return i;
    };
    for (std::size_t at = code.find('k'); at != std::string::npos; at = code.find('k', at + 1)) {
        // kName: a 'k' that starts a word, then a capital.
        if ((at > 0 && IsWordChar(code[at - 1])) || at + 1 >= code.size() || !std::isupper(static_cast<unsigned char>(code[at + 1]))) {
            continue;
        }
        std::size_t i = at + 1;
        while (i < code.size() && IsWordChar(code[i])) ++i;
        const std::string name = code.substr(at, i - at);
        i = skipSpace(i);
        if (i < code.size() && code[i] == '[') {  // an array: kName[] or kName[N]
            const std::size_t close = code.find(']', i);
            if (close == std::string::npos) break;
            i = skipSpace(close + 1);
        }
        bool assigned = false;
        if (i < code.size() && code[i] == '=' && (i + 1 >= code.size() || code[i + 1] != '=')) {
            assigned = true;
            i = skipSpace(i + 1);
        }
        if (i >= code.size()) break;
        if (code[i] == '"' || code[i] == '{') {
            const std::size_t end = code.find(';', i);
            auto literals = Literals(std::string_view(code).substr(i, end == std::string::npos ? 0 : end - i));
            if (!literals.empty() && !c.text.count(name)) c.text.emplace(name, std::move(literals));
        } else if (assigned && std::isdigit(static_cast<unsigned char>(code[i]))) {
            std::size_t end = i;
            while (end < code.size() && std::isdigit(static_cast<unsigned char>(code[end]))) ++end;
            if (!c.number.count(name)) c.number.emplace(name, code.substr(i, end - i));
        }
    }
    return c;
}

struct Loader {
    std::string call;
    Kind kind;
    std::size_t argument;  // which argument names the asset
    // For a file's own wrapper of a loader: which of its arguments carries the built-in flag.
    std::optional<std::size_t> builtinArgument;
};

const std::vector<Loader>& BaseLoaders() {
    static const std::vector<Loader> loaders = {
        {"LoadAsset", Kind::Asset, 0, 1},         {"LoadAssetObject", Kind::Asset, 0, 1},
        {"GetLocalString", Kind::TextKey, 0, {}}, {"GetLocalName", Kind::TextKey, 0, {}},
        {"Local", Kind::TextKey, 0, {}},          {"ShowTipByLocal", Kind::TextKey, 0, {}},
        {"ShowUIAsync", Kind::Screen, 0, {}},     {"ShowUI", Kind::Screen, 0, {}},
        {"OpenScreen", Kind::Screen, 0, {}},      {"Open", Kind::Screen, 0, {}},
        {"ShowScreenWith", Kind::Screen, 0, {}},  {"Show3DUIAsyn", Kind::Widget, 0, {}},
        {"Show3DUI", Kind::Widget, 0, {}},        {"TravelToScene", Kind::Scene, 0, {}},
        {"LoadScene", Kind::Scene, 0, {}},        {"LoadSceneAsync", Kind::Scene, 0, {}},
        {"GetConst", Kind::ConstKey, 0, {}},      {"GetSwitch", Kind::SwitchKey, 0, {}},
        {"ConstValue", Kind::ConstId, 1, {}},     {"GetShader", Kind::Asset, 0, {}},
        {"SpawnAsset", Kind::Asset, 0, {}},       {"LocalFormat", Kind::TextKey, 0, {}},
    };
    return loaders;
}

std::size_t LineAt(const std::string& code, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < code.size(); ++i) line += code[i] == '\n';
    return line;
}

struct CallSite {
    const Loader* loader;
    std::size_t at;    // where the callee's name starts
    std::size_t open;  // its '('
};

std::size_t SkipSpace(const std::string& code, std::size_t i) {
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
    return i;
}

// Every call of the given loaders: the name as a whole word, then an optional template argument
// list, then '('. Found by plain search: the sources are large and the names few.
std::vector<CallSite> CallSites(const std::string& code, const std::vector<Loader>& loaders) {
    std::vector<CallSite> sites;
    for (const auto& loader : loaders) {
        const std::string& name = loader.call;
        for (std::size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
            if (at > 0 && IsWordChar(code[at - 1])) continue;
            std::size_t i = at + name.size();
            if (i < code.size() && IsWordChar(code[i])) continue;
            i = SkipSpace(code, i);
            if (i < code.size() && code[i] == '<') {
                int depth = 0;
                for (; i < code.size(); ++i) {
                    if (code[i] == '<') ++depth;
                    if (code[i] == '>' && --depth == 0) break;
                    if (code[i] == '(' || code[i] == ';' || code[i] == '"') break;
                }
                if (i >= code.size() || code[i] != '>') continue;
                i = SkipSpace(code, i + 1);
            }
            if (i < code.size() && code[i] == '(') sites.push_back({&loader, at, i});
        }
    }
    std::sort(sites.begin(), sites.end(), [](const CallSite& a, const CallSite& b) { return a.at < b.at; });
    return sites;
}

// A function defined in the file: its name, its parameters' names and the extent of its body.
struct Definition {
    std::string name;
    std::vector<std::string> parameters;
    std::size_t bodyStart;
    std::size_t bodyEnd;
};

// The last identifier of a parameter declaration ("const std::string& name = {}" -> "name").
std::string ParameterName(std::string_view declaration) {
    declaration = Trim(declaration.substr(0, declaration.find('=')));
    std::size_t end = declaration.size();
    std::size_t start = end;
    while (start > 0 && IsWordChar(declaration[start - 1])) --start;
    return std::string(declaration.substr(start, end - start));
}

// Functions of the file: a "name(params)" followed, past qualifiers, by a body "{...}".
std::vector<Definition> Definitions(const std::string& code) {
    std::vector<Definition> defs;
    for (std::size_t brace = code.find('{'); brace != std::string::npos; brace = code.find('{', brace + 1)) {
        std::size_t i = brace;
        while (i > 0 && (IsWordChar(code[i - 1]) || std::isspace(static_cast<unsigned char>(code[i - 1])) ||
                         code[i - 1] == ':' || code[i - 1] == '<' || code[i - 1] == '>' || code[i - 1] == '*' ||
                         code[i - 1] == '&' || code[i - 1] == '-')) {
            --i;
        }
        if (i == 0 || code[i - 1] != ')') continue;
        const std::size_t close = i - 1;
        int depth = 0;
        std::size_t open = close;
        for (std::size_t j = close + 1; j-- > 0;) {
            if (code[j] == ')') ++depth;
            if (code[j] == '(' && --depth == 0) {
                open = j;
                break;
            }
        }
        if (open == close) continue;
        std::size_t nameEnd = open;
        while (nameEnd > 0 && std::isspace(static_cast<unsigned char>(code[nameEnd - 1]))) --nameEnd;
        std::size_t nameStart = nameEnd;
        while (nameStart > 0 && IsWordChar(code[nameStart - 1])) --nameStart;
        const std::string name = code.substr(nameStart, nameEnd - nameStart);
        if (name.empty() || name == "if" || name == "for" || name == "while" || name == "switch" || name == "catch") continue;
        auto params = Arguments(code, open);
        if (!params) continue;
        Definition d{name, {}, brace, brace};
        for (auto p : *params) d.parameters.push_back(ParameterName(p));
        int body = 0;
        for (std::size_t j = brace; j < code.size(); ++j) {
            if (code[j] == '"' || code[j] == '\'') {
                const char q = code[j];
                for (++j; j < code.size() && code[j] != q; ++j) {
                    if (code[j] == '\\') ++j;
                }
                continue;
            }
            if (code[j] == '{') ++body;
            if (code[j] == '}' && --body == 0) {
                d.bodyEnd = j;
                break;
            }
        }
        defs.push_back(std::move(d));
    }
    return defs;
}

std::optional<std::size_t> IndexOf(const std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return i;
    }
    return std::nullopt;
}

class Scanner {
public:
    Scanner(std::string code, Constants constants) : code_(std::move(code)), constants_(std::move(constants)) {}

    std::vector<CodeName> Run() {
        // A function of the file that hands its own parameter to a loader is a loader too; its
        // callers in the file give the names.
        std::vector<Loader> wrappers;
        Scan(BaseLoaders(), &wrappers);
        if (!wrappers.empty()) Scan(wrappers, nullptr);
        ScanSwitcherScenes();
        ScanInterfaceKeys();
        ScanFramedOpening();
        ScanCjkLiterals();
        std::stable_sort(names_.begin(), names_.end(), [](const CodeName& a, const CodeName& b) { return a.line < b.line; });
        return std::move(names_);
    }

private:
    void Scan(const std::vector<Loader>& loaders, std::vector<Loader>* wrappers) {
        for (const CallSite& site : CallSites(code_, loaders)) {
            const Loader& loader = *site.loader;
            auto args = Arguments(code_, site.open);
            if (!args) continue;
            // ConstValue(id) takes its id first where it takes no table.
            std::size_t which = loader.argument;
            if (loader.kind == Kind::ConstId && args->size() == 1) which = 0;
            if (which >= args->size()) continue;
            const std::string_view arg = Trim((*args)[which]);
            Kind kind = loader.kind;
            if (kind == Kind::Asset && loader.builtinArgument && *loader.builtinArgument < args->size() &&
                Trim((*args)[*loader.builtinArgument]) == "true") {
                kind = Kind::BuiltinAsset;
            }
            bool bare = false;
            std::vector<std::string> found = NamesOf(kind, arg, bare);
            if (found.empty() && bare && wrappers) AddWrapper(loader, *args, arg, site.at, *wrappers);
            for (auto& name : found) {
                // Open(...) is a common name; only screen classes count there.
                if (loader.call == "Open" && name.rfind("UI", 0) != 0) continue;
                if (name.empty()) continue;
                names_.push_back({kind, std::move(name), LineAt(code_, site.at)});
            }
        }
    }

    std::vector<std::string> NamesOf(Kind kind, std::string_view arg, bool& bare) const {
        std::vector<std::string> found;
        if (kind == Kind::ConstId) {
            if (IsInteger(arg)) {
                found.emplace_back(arg);
            } else if (auto n = constants_.number.find(arg); n != constants_.number.end()) {
                found.push_back(n->second);
            } else {
                bare = IsIdentifier(arg);
            }
            return found;
        }
        if (arg.find('+') != std::string_view::npos || arg.find("<<") != std::string_view::npos) return found;  // joined at run time
        if (arg.find('"') != std::string_view::npos) return TopLevelLiterals(arg);
        // A constant, or an element of a constant array: kName or kName[i]. A member of an element
        // (kRows[i].key) is left out: the array holds the other members' texts too.
        std::string_view id = Trim(arg.substr(0, arg.find('[')));
        const auto close = arg.find(']');
        if (close != std::string_view::npos && !Trim(arg.substr(close + 1)).empty()) return found;
        if (const auto colon = id.rfind("::"); colon != std::string_view::npos) id = id.substr(colon + 2);
        if (!IsIdentifier(id)) return found;
        if (auto c = constants_.text.find(id); c != constants_.text.end()) return c->second;
        bare = close == std::string_view::npos;
        return found;
    }

    void AddWrapper(const Loader& loader, const std::vector<std::string_view>& args, std::string_view arg,
                    std::size_t at, std::vector<Loader>& wrappers) {
        if (!definitions_) definitions_ = Definitions(code_);
        const Definition* inner = nullptr;
        for (const auto& d : *definitions_) {
            if (d.bodyStart < at && at < d.bodyEnd && (!inner || d.bodyStart > inner->bodyStart)) inner = &d;
        }
        if (!inner) return;
        auto index = IndexOf(inner->parameters, arg);
        if (!index) return;
        Loader wrapper{inner->name, loader.kind, *index, {}};
        if (loader.builtinArgument && *loader.builtinArgument < args.size()) {
            wrapper.builtinArgument = IndexOf(inner->parameters, Trim(args[*loader.builtinArgument]));
        }
        for (const auto& w : wrappers) {
            if (w.call == wrapper.call) return;
        }
        for (const auto& base : BaseLoaders()) {
            if (base.call == wrapper.call) return;
        }
        wrappers.push_back(std::move(wrapper));
    }

    // The scene switcher compares the names of the scenes it has modules for: sceneName == "X".
    void ScanSwitcherScenes() {
        for (const char* word : {"SceneName", "sceneName"}) {
            for (std::size_t at = code_.find(word); at != std::string::npos; at = code_.find(word, at + 1)) {
                std::size_t i = at + std::string_view(word).size();
                if (i < code_.size() && IsWordChar(code_[i])) continue;
                i = SkipSpace(code_, i);
                if (code_.compare(i, 2, "==") != 0) continue;
                i = SkipSpace(code_, i + 2);
                if (i >= code_.size() || code_[i] != '"') continue;
                const std::size_t close = code_.find('"', i + 1);
                if (close == std::string::npos) continue;
                names_.push_back({Kind::Scene, code_.substr(i + 1, close - i - 1), LineAt(code_, at)});
            }
        }
    }

    // A literal of the interface's text-key form ("ui_" and lower-case words) is a text key wherever
    // it stands: screens hand such keys to their labels through tables of pairs, small lambdas and
    // helpers of other files that no loader call shows. A literal joined to more text is a prefix.
    void ScanInterfaceKeys() {
        std::set<std::pair<std::string, std::size_t>> seen;
        for (const auto& n : names_) {
            if (n.kind == Kind::TextKey) seen.emplace(n.name, n.line);
        }
        ForEachLiteral([&](std::string_view literal, std::size_t open, std::size_t close) {
            if (!IsInterfaceKey(literal)) return;
            std::size_t before = open;
            while (before > 0 && std::isspace(static_cast<unsigned char>(code_[before - 1]))) --before;
            const std::size_t after = SkipSpace(code_, close + 1);
            if ((before > 0 && code_[before - 1] == '+') || (after < code_.size() && code_[after] == '+')) return;
            const std::size_t line = LineAt(code_, open);
            if (seen.emplace(std::string(literal), line).second) names_.push_back({Kind::TextKey, std::string(literal), line});
        });
    }

    // Calls `take(literal, open, close)` for each string literal of the code (between the quotes
    // at `open` and `close`), stepping over character literals and escapes.
    template <class Take>
    void ForEachLiteral(Take take) const {
        for (std::size_t i = 0; i < code_.size(); ++i) {
            const char c = code_[i];
            if (c == '\'') {
                for (++i; i < code_.size() && code_[i] != '\''; ++i) {
                    if (code_[i] == '\\') ++i;
                }
                continue;
            }
            if (c != '"') continue;
            const std::size_t open = i;
            for (++i; i < code_.size() && code_[i] != '"'; ++i) {
                if (code_[i] == '\\') ++i;
            }
            if (i >= code_.size()) break;
            take(std::string_view(code_).substr(open + 1, i - open - 1), open, i);
        }
    }

    // Every literal holding a Chinese character: the texts of the screens come from the language
    // tables, so such a literal is a text no other language replaces.
    void ScanCjkLiterals() {
        ForEachLiteral([&](std::string_view literal, std::size_t open, std::size_t) {
            if (HasCjk(literal)) names_.push_back({Kind::CjkText, std::string(literal), LineAt(code_, open)});
        });
    }

    // A screen that plays the shared opening of a framed pop-up needs the frame's nodes; the screen
    // is the one the file's own kName names.
    void ScanFramedOpening() {
        const auto screen = constants_.text.find("kName");
        if (screen == constants_.text.end() || screen->second.size() != 1) return;
        for (const char* call : {"OpenUI_Start", "OpenUI_Show", "OpenUI_Next", "openUIStart", "openUIShow"}) {
            for (std::size_t at = code_.find(call); at != std::string::npos; at = code_.find(call, at + 1)) {
                const std::size_t end = at + std::string_view(call).size();
                if ((at > 0 && IsWordChar(code_[at - 1])) || (end < code_.size() && IsWordChar(code_[end]))) continue;
                names_.push_back({Kind::FramedScreen, screen->second.front(), LineAt(code_, at)});
                return;
            }
        }
    }

    static bool IsInterfaceKey(std::string_view s) {
        if (s.size() <= 3 || s.substr(0, 3) != "ui_" || s.back() == '_') return false;
        for (char c : s) {
            if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_')) return false;
        }
        return true;
    }

    const std::string code_;
    const Constants constants_;
    std::optional<std::vector<Definition>> definitions_;
    std::vector<CodeName> names_;
};

}  // namespace

bool HasCjk(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Radicals to the unified ideographs (CJK punctuation, kana and extension A among them), the
        // compatibility ideographs, the full-width forms and the supplementary ideograph planes.
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
            (cp >= 0x20000 && cp <= 0x3FFFF)) {
            return true;
        }
        i += length;
    }
    return false;
}

std::vector<CodeName> ScanSource(std::string_view text, std::string_view header) {
    std::string code = StripComments(text);
    Constants constants = ReadConstants(code);
    if (!header.empty()) {
        Constants declared = ReadConstants(StripComments(header));
        constants.text.merge(declared.text);
        constants.number.merge(declared.number);
    }
    return Scanner(std::move(code), std::move(constants)).Run();
}

}  // namespace contentcheck
