#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace app {

// Labels that show the text of a key and follow a language switch: Set shows the key's text now and
// keeps the label, Relabel (after the switch is saved) shows each live label's key in the new
// language. A label that has since been given other words is left alone. Main thread only.
class LocalLabels {
public:
    static void Set(const std::shared_ptr<engine::Text>& label, std::string_view key);
    static void Relabel();
    // Labels kept (live or not yet pruned), for tests.
    static std::size_t Kept();
};

}  // namespace app
