#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/util/DialogueSources.h"
#include "platform/runtime/Object.h"

namespace app {

// Number words, name rules and the arguments of NPC dialogue texts, shared by every screen.
class StringInstance {
public:
    static StringInstance& Instance();

    StringInstance(const StringInstance&) = delete;
    StringInstance& operator=(const StringInstance&) = delete;

    // The localised soldier-level label: the text of "soldier_level_" and the number, two digits below 10.
    std::string NumToRoman(std::int32_t number) const;
    // "零" to "十" for 0 to 10, else the empty text.
    std::string NumberToChinese(std::int32_t number) const;
    // The name reduced to its ASCII letters and digits, in order.
    std::string NameFilter(std::string_view name) const;
    // The text without its last character when that is "?" or outside ASCII.
    std::string StringWithOut63(std::string_view str_old) const;

    // One text per parameter code of `list`, read from the context objects `objs` (may be null): an
    // Npc_task row and an NpcTaskNtf (as platform::MessageObject) and a DialogueTroop; the last of each
    // kind counts. A code whose context is missing, or that is unknown, gives the empty text.
    std::vector<std::string> GetDialogueParam(const std::vector<std::int32_t>& list,
                                              const std::vector<platform::ObjectPtr>* objs) const;

    // What the dialogue arguments read of the game state; the stores fill it in at start-up.
    void SetDialogueSources(DialogueSources sources) { sources_ = std::move(sources); }
    const DialogueSources& GetDialogueSources() const { return sources_; }

private:
    StringInstance() = default;

    DialogueSources sources_;
};

}  // namespace app
