#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "protocol/public_structs.pb.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace features::country {

// The member screen's hero grid: one cell per hero, made at once, popping in 0.075 s apart. A grid
// narrower than one cell still makes one column. Main thread.
class KingdomMemberIconScrollView : public app::UIComponent {
public:
    KingdomMemberIconScrollView() = default;
    KingdomMemberIconScrollView(const KingdomMemberIconScrollView&) = default;

    void OnStart() override {}
    // The data is a list of HeroInfo (a repeated field carried as a message of its own is not
    // expected: the heroes are handed over with ShowHeroes).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowHeroes(const std::vector<std::shared_ptr<msg::structs::HeroInfo>>& heroes);
    void InitContainer(const std::vector<std::shared_ptr<msg::structs::HeroInfo>>& list);

    std::vector<std::shared_ptr<msg::structs::HeroInfo>> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> cacheObjs;

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<engine::Transform> content_;
    std::shared_ptr<engine::GameObject> template_;
};

}  // namespace features::country
