/*
 * Lays out a grid of hero cells and sizes the content to hold them. ShowHeroes is the entry point:
 * it finds the template when none is held, replaces dataList, destroys the old cells and calls
 * InitContainer, which clones one cell per hero and starts its pop-in. OnShow only rebuilds from
 * the heroes handed over last.
 */
#include "features/country/KingdomMemberIconScrollView.h"

#include "features/country/KingdomMemberIconNode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/UIFind.h"

namespace features::country {

void KingdomMemberIconScrollView::OnShow(const core::BoxedValue&) { ShowHeroes(dataList); }

void KingdomMemberIconScrollView::ShowHeroes(const std::vector<std::shared_ptr<msg::structs::HeroInfo>>& heroes) {
    // A build detaches the template and leaves cells as the content's children, so child 0 is the
    // template only before the first build; a live template is therefore kept and not looked up
    // again.
    if (!engine::Alive(template_)) {
        content_ = ui::UIFind::Node(transform(), "Viewport/Content");
        if (content_ && content_->childCount() > 0) template_ = content_->GetChild(0)->gameObject();
        if (engine::Alive(template_)) template_->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    }
    // OnShow passes dataList itself, and assigning a vector to itself leaves it unchanged.
    dataList = heroes;
    for (const auto& go : cacheObjs) engine::EngineObject::Destroy(go);
    cacheObjs.clear();
    InitContainer(dataList);
}

void KingdomMemberIconScrollView::InitContainer(const std::vector<std::shared_ptr<msg::structs::HeroInfo>>& list) {
    if (!content_ || !engine::Alive(template_)) return;
    template_->SetActive(true);
    auto grid = content_->gameObject()->GetComponent<engine::GridLayoutGroup>();
    auto rect = content_->gameObject()->GetComponent<engine::RectTransform>();
    const engine::Vector2 cell = grid ? grid->cellSize : engine::Vector2(100, 100);
    const engine::Vector2 spacing = grid ? grid->spacing : engine::Vector2();
    const float width = rect ? rect->sizeDelta().x : 0.0f;
    const float step = cell.x + spacing.x;
    // At least 1, which keeps the divisions below valid. With width 450, 100 by 100 cells and
    // spacing 10, the step is 110 and 4 cells fit; 10 heroes then take 3 lines and the content
    // becomes 330 high.
    std::size_t perLine = step > 0.0f && width / step >= 1.0f ? static_cast<std::size_t>(width / step) : 1;
    const std::size_t lines = list.size() / perLine + (list.size() % perLine != 0 ? 1 : 0);
    if (rect) rect->SetSizeDelta(engine::Vector2(rect->sizeDelta().x, static_cast<float>(lines) * (cell.y + spacing.y)));
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto go = engine::GameObject::Instantiate(template_, content_, true);
        if (auto node = go->GetComponent<KingdomMemberIconNode>()) {
            node->Show(list[i]);
            node->Creat(static_cast<std::int32_t>(i));
        }
        cacheObjs.push_back(go);
    }
    // The template outlives the build for the next ShowHeroes, but must not take a place in the
    // grid.
    template_->SetActive(false);
    template_->transform()->SetParent(nullptr);
}

void KingdomMemberIconScrollView::OnHide() {
    if (auto scroll = gameObject() ? gameObject()->GetComponent<engine::ScrollRect>() : nullptr) scroll->onValueChanged.RemoveAllListeners();
    engine::EngineObject::Destroy(template_);
}

}  // namespace features::country
