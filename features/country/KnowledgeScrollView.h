#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace features::country {

// A grid of knowledge items: one entry per element of its layout's dataList, all shown with the
// same data. A content narrower than one cell still makes one column. Main thread.
class KnowledgeScrollView : public app::UIComponent {
public:
    KnowledgeScrollView() = default;
    KnowledgeScrollView(const KnowledgeScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void InitContainer(const std::vector<std::int32_t>& list);
    // "dataList": the layout's list of ints.
    void LoadFields(const nlohmann::json& fields) override;

    std::vector<std::int32_t> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> entries;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Transform> content_;
    std::shared_ptr<engine::GameObject> template_;
};

}  // namespace features::country
