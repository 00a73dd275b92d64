#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace app {

// Whether any of a few screens is open, for code that asks every frame: the names are looked up
// only after a screen of either layer has opened or closed since the last look. Main thread only.
class OpenScreenWatch {
public:
    OpenScreenWatch(std::initializer_list<const char*> names);
    template <std::size_t N>
    explicit OpenScreenWatch(const char* const (&names)[N]) : names_(names, names + N) {}

    // True while a screen of one of the names is open on either layer.
    bool AnyOpen();

private:
    std::vector<std::string> names_;
    std::uint64_t seen_ = 0;  // the screen manager's versions start above 0
    bool open_ = false;
};

}  // namespace app
