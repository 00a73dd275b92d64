#include "client/Tour.h"

#include "client/TourKit.h"

namespace client {
using namespace tourkit;

// The market and the heroes.
void Tour::BuildMarketHeroActions() {}

}  // namespace client
