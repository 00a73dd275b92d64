#include "client/Tour.h"

#include "client/TourKit.h"

namespace client {
using namespace tourkit;

// The notices a live server sends.
void Tour::BuildNoticeSteps() {}

}  // namespace client
