#pragma once

#include <string>
#include <unordered_set>

namespace app {

// The screens meant to open without a Table_Ui row (as overlays): opening one counts no
// screen-row miss. The composition names them; UIManager's reset forgets them. Main thread only.
void AllowWithoutRow(const std::string& name);
std::unordered_set<std::string>& ScreensWithoutRow();

}  // namespace app
