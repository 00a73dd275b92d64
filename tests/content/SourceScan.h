#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace contentcheck {

// A name the code asks a loader for by literal, found by reading the source: the first argument of
// the known loader calls, when it is a string literal, a choice between literals, or a constant of
// the same file (`constexpr const char* kName = "..."`, or an array of them). A name built at run
// time (joined, or read from a table) is not found here; it is checked through its table.
struct CodeName {
    enum class Kind {
        Asset,         // LoadAsset / LoadAssetObject from the pack
        BuiltinAsset,  // the same with the built-in flag
        TextKey,       // GetLocalString / GetLocalName / a file's own Local(...) helper / ShowTipByLocal
        Screen,        // ShowUI / ShowUIAsync / OpenScreen / Open (a screen class) / ShowScreenWith
        Widget,        // Show3DUI / Show3DUIAsyn: a template shown in the 3-D interface root
        Scene,         // TravelToScene / LoadScene / LoadSceneAsync, or a scene name compared in the switcher
        ConstKey,      // GameInstance::GetConst: a Table_Const row by its Key column
        SwitchKey,     // GameInstance::GetSwitch: a Table_Switch row by its Key column
        ConstId,       // ConstValue(..., id): a Table_Const row by its id
        FramedScreen,  // the file's screen (its kName) plays the shared framed pop-up opening
        CjkText,       // a literal holding a Chinese character: a text a player in any language would see as it is
    };
    Kind kind;
    std::string name;
    std::size_t line;  // 1-based
};

// The names one source file asks for, in the order they occur; `header` (the file's own header, if
// any) adds the constants it declares.
std::vector<CodeName> ScanSource(std::string_view text, std::string_view header = {});

// Whether UTF-8 text holds a character of the Chinese script or its typography (ideographs, CJK
// symbols and punctuation, full-width forms). A byte sequence that is no UTF-8 counts as none.
bool HasCjk(std::string_view text);

}  // namespace contentcheck
