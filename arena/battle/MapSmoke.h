#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace arena::battle {

// One smoke ring of the arena's zone: five pieces (0 scaled only, 1 and 2 moved along x, 3 and 4
// along z) sized to a share of the ring's full size. Without a list from its owner it takes the
// first five children of its object, in template order.
class MapSmoke : public engine::Component {
public:
    static constexpr float kMaxSize = 228.48f;
    static constexpr float kTweenSeconds = 0.25f;

    std::vector<std::shared_ptr<engine::GameObject>> ListGa;
    float max_size = 0.0f;

    // Animates the pieces to `progress` of the full size (a ring without its pieces stays as it is).
    void SetSize(float progress);

protected:
    void Start() override;

private:
    void TakePieces();
};

}  // namespace arena::battle
