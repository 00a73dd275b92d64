#include "client/Tour.h"

#include "client/TourKit.h"

namespace client {
using namespace tourkit;

// The troops, the mail and the family.
void Tour::BuildTroopMailActions() {}

}  // namespace client
