#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "features/shop/ShopInstance.h"

namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
struct Vector2;
}  // namespace engine

namespace features::shop {

// The market's goods grid: cards for the store's current list (DicItemNowShow, in its order),
// columns × visible rows of them at most, re-bound to other rows as the view scrolls. Each show
// rebuilds the cards, sets the default choice (buy: the first entry with buys left; sell: the
// first entry) and announces it with ShopBuyChooseItem; it first wipes every subscriber of
// ShopBuyChooseItem and ShopBuyOrSell and re-registers the market screen's handler, then its own.
// A grid narrower than one cell counts as one column; a cell of no height shows no card. Main
// thread only.
class ShopItemScrollView : public app::UIComponent {
public:
    ShopItemScrollView() = default;
    ShopItemScrollView(const ShopItemScrollView&) = default;

    void OnStart() override;
    // The data is not read.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void GetDataList();
    void OnScroll(const engine::Vector2& position);

    std::vector<ShopInstance::EntryPtr> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> nodeList;
    std::int32_t xVisibleCount = 0, yVisibleCount = 0, templatePoolSize = 0, rowCount = 0, currRow = 0,
                 lastHideCount = 0, beginIndexByTemplatePool = 0, visibleCount = 0;

protected:
    void OnDestroy() override;

private:
    void ShowFirst();
    void BindCard(const std::shared_ptr<engine::GameObject>& card, std::size_t index);
    std::shared_ptr<engine::RectTransform> view_, content_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::GameObject> template_;
};

// One goods card: icon, quality background, remaining buys (or level, or owned count), sold-out
// and special marks, stars and wearer; a tap makes it the market's choice.
class ShopItemNode : public app::UIComponent {
public:
    ShopItemNode() = default;
    ShopItemNode(const ShopItemNode&) = default;

    void OnStart() override;
    // The data is not read; Draw takes the entry.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Create(std::int32_t index, std::int32_t once_line);
    void Draw(const ShopInstance::EntryPtr& entry);
    void ShowChoose();
    void OnButtonClick_mItem();
    void Subscribe();

    // The entrance delay of a card: cards on one anti-diagonal start together.
    static float EntranceDelay(std::int32_t index, std::int32_t once_line);

    ShopInstance::EntryPtr Info;
    std::int32_t Index = 0;
    std::int32_t less_number = 0;
    bool inited = false;
    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::Image> mIcon, mBG, mSelectImg, mHeroImg;
    std::shared_ptr<engine::Text> mText, mSellOutText;
    std::shared_ptr<engine::GameObject> mItemStar, mHeroItem, mNumBG, mSellOut, mSpecial, mItemNumRoot;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void Redraw();
    void DrawBuy();
    void DrawSell();
};

}  // namespace features::shop
