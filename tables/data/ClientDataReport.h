#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tables {

// What a client data file reader skipped or clamped because it broke the file's limits. The loader
// writes it as one log line per file, so a bad file never floods the log.
class ClientDataReport {
public:
    static constexpr std::size_t kExamples = 3;

    void Note(std::string what) {
        ++count_;
        if (examples_.size() < kExamples) examples_.push_back(std::move(what));
    }

    bool Clean() const { return count_ == 0; }
    std::size_t Count() const { return count_; }
    const std::vector<std::string>& Examples() const { return examples_; }

    // "<file>: 4 entries out of range skipped or clamped (asset 250 beyond the 250 assets; ...)".
    std::string Summary(std::string_view file) const {
        std::string line(file);
        line += ": " + std::to_string(count_) + (count_ == 1 ? " entry" : " entries") +
                " out of range skipped or clamped (";
        for (std::size_t i = 0; i < examples_.size(); ++i) {
            if (i > 0) line += "; ";
            line += examples_[i];
        }
        if (count_ > examples_.size()) line += "; ...";
        line += ")";
        return line;
    }

private:
    std::size_t count_ = 0;
    std::vector<std::string> examples_;
};

}  // namespace tables
