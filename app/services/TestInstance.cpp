/*
 * Creates its single object on the first call to Instance.
 */
#include "app/services/TestInstance.h"

namespace app {

TestInstance& TestInstance::Instance() {
    static TestInstance instance;
    return instance;
}

}  // namespace app
