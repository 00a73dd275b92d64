/*
 * Turns a text shown in one language into its wording in another by going back to the localisation
 * key behind it. Construction reads the four language tables into arrays that share one key index,
 * then builds per language a map from text to key and a list of formats cut at their placeholders.
 * A lookup first asks the cache, then the exact texts, then the formats, and last tries again
 * without rich text tags. The tables are not read again afterwards, so later lookups change
 * nothing but the cache.
 */
#include "client/runs/TextLanguages.h"

#include <algorithm>
#include <cctype>

#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "platform/engine/ui/Text.h"
#include "tables/system/Localde.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Localfr.pb.h"
#include "tables/system/Localzh.pb.h"

namespace client {
namespace {

constexpr std::size_t kKeptCap = 1u << 14;  // answers kept per pair of languages

// A format's pieces between its placeholders, read as CompositeFormat reads it: "{{" and "}}" are
// braces, "{n}", "{n,w}" and "{n:f}" placeholders; false when it has none.
bool Cut(const std::string& format, std::vector<std::string>& pieces, std::vector<std::size_t>& slots) {
    // Starting with one empty piece and adding another per placeholder keeps pieces one longer
    // than slots, which Match relies on. "{0} of {1}" gives "", " of ", "" and slots 0, 1.
    pieces.assign(1, std::string());
    slots.clear();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            pieces.back() += c;
            ++i;
            continue;
        }
        if (c == '{' && i + 1 < format.size() && std::isdigit(static_cast<unsigned char>(format[i + 1]))) {
            const auto close = format.find('}', i);
            if (close == std::string::npos) {
                pieces.back() += c;
                continue;
            }
            std::size_t slot = 0;
            std::size_t j = i + 1;
            // Digits stop once the slot reaches 100, so it never passes 999 and Match's argument
            // list stays small. "{123}" is slot 123, while "{1234}" stops at the 4 and its brace
            // is kept as plain text.
            for (; j < close && std::isdigit(static_cast<unsigned char>(format[j])) && slot < 100; ++j) slot = slot * 10 + (format[j] - '0');
            if (j < close && format[j] != ',' && format[j] != ':') {
                pieces.back() += c;
                continue;
            }
            slots.push_back(slot);
            pieces.emplace_back();
            i = close;
            continue;
        }
        pieces.back() += c;
    }
    return !slots.empty();
}

// Words of its own: a format such as "{0}/{1}" would match any figure.
std::size_t Letters(const std::vector<std::string>& pieces) {
    std::size_t n = 0;
    for (const auto& p : pieces) {
        n += static_cast<std::size_t>(std::count_if(p.begin(), p.end(), [](char c) {
            // Bytes are counted, not characters: one Chinese character in UTF-8 counts three and
            // alone passes the constructor's minimum of two. The cast matters because isalpha is
            // undefined for negative values.
            const auto u = static_cast<unsigned char>(c);
            return (u & 0x80) || std::isalpha(u);
        }));
    }
    return n;
}

// The index is shared by the four calls, so an id gets the same position in each language
// whichever table names it first. Empty texts are skipped and leave the language without the key;
// a repeated id keeps its last text.
template <class T, class Row>
void ReadTable(const std::string& (Row::*column)() const, std::int32_t language, std::unordered_map<std::string, std::size_t>& index,
               std::vector<std::string>& keys, std::array<std::vector<std::string>, 4>& textOf, std::array<std::vector<bool>, 4>& has) {
    for (const Row& row : app::TableManager::Instance().GetTable<T>().Rows()) {
        const std::string& text = (row.*column)();
        if (text.empty()) continue;
        auto [it, added] = index.emplace(row.id(), keys.size());
        if (added) keys.push_back(row.id());
        auto& texts = textOf[static_cast<std::size_t>(language)];
        auto& present = has[static_cast<std::size_t>(language)];
        if (texts.size() <= it->second) {
            texts.resize(it->second + 1);
            present.resize(it->second + 1, false);
        }
        texts[it->second] = text;
        present[it->second] = true;
    }
}

}  // namespace

TextLanguages::TextLanguages() {
    std::unordered_map<std::string, std::size_t> index;
    ReadTable<ExcelToProtobuf::Table_Localzh>(&ExcelToProtobuf::Localzh::zh, 0, index, keys_, textOf_, has_);
    ReadTable<ExcelToProtobuf::Table_Localen>(&ExcelToProtobuf::Localen::en, 1, index, keys_, textOf_, has_);
    ReadTable<ExcelToProtobuf::Table_Localfr>(&ExcelToProtobuf::Localfr::fr, 2, index, keys_, textOf_, has_);
    ReadTable<ExcelToProtobuf::Table_Localde>(&ExcelToProtobuf::Localde::de, 3, index, keys_, textOf_, has_);
    for (std::size_t language = 0; language < 4; ++language) {
        // Later tables may have added keys after this language was read, so its arrays are brought
        // to the full length before being indexed by key.
        textOf_[language].resize(keys_.size());
        has_[language].resize(keys_.size(), false);
        for (std::size_t key = 0; key < keys_.size(); ++key) {
            if (!has_[language][key]) continue;
            const std::string& text = textOf_[language][key];
            keyOf_[language].emplace(text, key);
            Pattern p;
            // Formats with fewer than two letter bytes are left out of the patterns but can still
            // be found as exact texts.
            if (!Cut(text, p.pieces, p.slots) || Letters(p.pieces) < 2) continue;
            for (std::size_t i = 0; i < p.pieces.size(); ++i) {
                p.literal += p.pieces[i].size();
                if (p.pieces[i].size() > p.pieces[p.longest].size()) p.longest = i;
            }
            p.key = key;
            patterns_[language].push_back(std::move(p));
        }
    }
}

bool TextLanguages::Match(const Pattern& pattern, const std::string& words, std::vector<std::string>& args) const {
    const auto& pieces = pattern.pieces;
    // Besides rejecting most candidates cheaply, the length test keeps the subtraction below from
    // wrapping and the first and last pieces from overlapping.
    if (words.size() < pattern.literal || words.find(pieces[pattern.longest]) == std::string::npos) return false;
    if (words.compare(0, pieces.front().size(), pieces.front()) != 0) return false;
    const std::size_t end = words.size() - pieces.back().size();
    if (words.compare(end, std::string::npos, pieces.back()) != 0) return false;
    // Each argument up to the next piece's first place (at least one byte each).
    std::vector<std::string> found;
    // For "{0} of {1}" on "3 of 10", end is 7: " of " is found at 1, giving "3", then at becomes 5
    // and the rest gives "10". There is no backtracking to a later place of a piece.
    std::size_t at = pieces.front().size();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        std::size_t next = end;
        if (i + 1 < pieces.size()) {
            next = words.find(pieces[i], at + 1);
            if (next == std::string::npos || next > end) return false;
        }
        if (next <= at) return false;
        found.push_back(words.substr(at, next - at));
        at = next + (i + 1 < pieces.size() ? pieces[i].size() : 0);
    }
    // Sized by the highest slot, since placeholders may come in any order or skip a number; a
    // skipped one stays empty. Found arguments are never empty, so an empty entry below means not
    // yet filled.
    args.assign(pattern.slots.empty() ? 0 : *std::max_element(pattern.slots.begin(), pattern.slots.end()) + 1, std::string());
    for (std::size_t i = 0; i < pattern.slots.size(); ++i) {
        // The same placeholder twice takes the same words.
        auto& arg = args[pattern.slots[i]];
        if (!arg.empty() && arg != found[i]) return false;
        arg = found[i];
    }
    return true;
}

std::string TextLanguages::Translate(const std::string& words, std::int32_t from, std::int32_t to) const {
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    // An exact text settles the answer even when the target language lacks the key: the words then
    // come back unchanged and no format is tried.
    if (auto it = keyOf_[f].find(words); it != keyOf_[f].end()) {
        return has_[t][it->second] ? textOf_[t][it->second] : words;
    }
    // The format that matches with the most words of its own.
    const Pattern* best = nullptr;
    std::vector<std::string> args, bestArgs;
    for (const auto& p : patterns_[f]) {
        // On equal literal length the earlier pattern stays.
        if (best && p.literal <= best->literal) continue;
        if (!has_[t][p.key] || !Match(p, words, args)) continue;
        best = &p;
        bestArgs = args;
    }
    if (!best) {
        // A key's text the code wrapped in colour tags ("<color=#53db34>Small Experience Book</color>"):
        // the width rule measures it without them anyway.
        if (words.find('<') == std::string::npos) return words;
        // When the bare text matches nothing either, it is the bare text that is returned, without
        // its tags.
        const std::string bare = engine::Text::StripRichText(words);
        return bare == words ? words : Translate(bare, from, to);
    }
    // Arguments are looked up as exact texts only; one that itself fills a format is carried over
    // as it is.
    for (auto& arg : bestArgs) {
        if (auto it = keyOf_[f].find(arg); it != keyOf_[f].end() && has_[t][it->second]) arg = textOf_[t][it->second];
    }
    return app::CompositeFormat::Format(textOf_[t][best->key], bestArgs);
}

// The result may be a reference to the caller's own string or to a cache entry. The latter
// survives further insertions but not the clearing of its language pair, so copy it if it must
// outlast later calls.
const std::string& TextLanguages::Reads(const std::string& words, std::int32_t from, std::int32_t to) {
    if (from < 0 || from > 3 || to < 0 || to > 3 || from == to) return words;
    auto& kept = kept_[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
    auto it = kept.find(words);
    if (it != kept.end()) return it->second;
    // A countdown reads anew every second: the kept answers are a cache, not a record.
    if (kept.size() >= kKeptCap) kept.clear();
    return kept.emplace(words, Translate(words, from, to)).first->second;
}

}  // namespace client
