#pragma once

namespace world {

// Registers every class of the map's screens for their templates. A program that links the
// library as an archive calls it, which also keeps each screen's code in the program.
void RegisterWorldScreens();

}  // namespace world
