#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace features::country {

// A list of the store's kingdom summaries, one row each, made at once; every build chooses the
// first kingdom. No screen places it yet and nothing fills the store's kingdom list. Main thread.
class KingdomListScrollView : public app::UIComponent {
public:
    KingdomListScrollView() = default;
    KingdomListScrollView(const KingdomListScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void InitContainer(const std::vector<std::shared_ptr<msg::kingdom::KingdomViewInfo>>& list);

    std::vector<std::shared_ptr<msg::kingdom::KingdomViewInfo>> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> cacheObjs;

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<engine::Transform> content_;
    std::shared_ptr<engine::GameObject> template_;
};

}  // namespace features::country
