#include "client/Tour.h"

#include "client/TourKit.h"

namespace client {
using namespace tourkit;

// The states a player meets: a lost battle, a refused connection, another language, the guided duel.
void Tour::BuildStateSteps() {}

}  // namespace client
