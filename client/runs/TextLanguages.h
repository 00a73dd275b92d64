#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace client {

// What a text shown in one of the four languages (0 Chinese, 1 English, 2 French, 3 German) reads
// in another, so that the tour's width rule measures every screen in every language without
// playing it four times. A text is found by the key whose text it is, or by the key's composite
// format it fills ("Refreshes in {0}"), its arguments carried over (an argument that is itself a
// key's text in the other language's words), its colour tags dropped when only that way it is a
// key's. A text of no key (a name, a figure, words joined in code) reads alike in every language.
// Answers are kept: a screen's texts repeat from frame to frame. Reads the shipped language tables
// once, on construction. Main thread only.
class TextLanguages {
public:
    TextLanguages();

    // `words` as shown in language `from`, in language `to` (a language outside 0..3: as they are).
    const std::string& Reads(const std::string& words, std::int32_t from, std::int32_t to);

private:
    // A key's format cut at its placeholders: pieces[0] slot[0] pieces[1] ... pieces[n].
    struct Pattern {
        std::vector<std::string> pieces;
        std::vector<std::size_t> slots;
        std::size_t literal = 0;   // the bytes of its pieces
        std::size_t longest = 0;   // which piece is the longest, found first
        std::size_t key = 0;       // index into keys_
    };
    bool Match(const Pattern& pattern, const std::string& words, std::vector<std::string>& args) const;
    std::string Translate(const std::string& words, std::int32_t from, std::int32_t to) const;

    std::vector<std::string> keys_;
    std::array<std::vector<std::string>, 4> textOf_{};  // per language, by key index
    std::array<std::vector<bool>, 4> has_{};            // whether the language has the key
    std::array<std::unordered_map<std::string, std::size_t>, 4> keyOf_{};  // a text's first key
    std::array<std::vector<Pattern>, 4> patterns_{};
    std::array<std::array<std::unordered_map<std::string, std::string>, 4>, 4> kept_{};
};

}  // namespace client
