/*
 * Builds the six-slot equipment list for a hero and keeps each slot current. Show maps positions
 * 21 to 26 to the hero's pieces or to placeholders, and InitContainer clones one node per position
 * from a template, naming it after that position. The nodes then work through events: a position
 * choice moves the highlight, and an equipment change makes the chosen node fetch its record again
 * and animate the swap. The chosen position is shared through HeroEquipInstance, which must be set
 * before the choice is published.
 */
#include "features/equipment/ui/EquipScrollView.h"

#include <charconv>
#include <cmath>

#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "ui/UIFind.h"

namespace features::equipment {
namespace {

using engine::TweenEngine;

// A record with cfgId left at 0, which ShowItem draws as an empty slot. The position is set
// because the caption and the pop-in delay come from it.
EquipScrollView::ItemPtr Placeholder(std::int32_t position) {
    auto p = std::make_shared<msg::structs::ItemInfo>();
    p->mutable_equipinfo()->set_position(position);
    return p;
}

}  // namespace

void EquipScrollView::OnStart() {
    content_ = ui::UIFind::Get<engine::RectTransform>(transform(), "Viewport/Content");
    grid_ = content_ ? content_->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
    scroll_ = gameObject()->GetComponent<engine::ScrollRect>();
    // The first child serves as the template for the slots. This has to run before Show, because
    // InitContainer does nothing without a template.
    if (content_ && content_->transform()->childCount() > 0) template_ = content_->transform()->GetChild(0)->gameObject();
}

void EquipScrollView::Show(const std::shared_ptr<const msg::structs::HeroInfo>& hero) {
    for (const auto& node : cacheObjs) {
        if (!node) continue;
        // The event subscriptions go before the object does, so a node being destroyed no longer
        // reacts to choices or changes.
        node->Unsubscribe();
        engine::EngineObject::Destroy(node->gameObject());
    }
    cacheObjs.clear();
    heroInfo = hero;
    dataList.clear();
    DicEquips.clear();
    // Every position starts with a placeholder, so the list has six entries even for a null hero.
    for (std::int32_t p = 21; p <= 26; ++p) {
        DicEquips.insert_or_assign(p, Placeholder(p));
        dataList.push_back(p);
    }
    if (hero) {
        for (const auto& piece : hero->equips()) {
            const std::int32_t p = piece.equipinfo().position();
            // Pieces in other positions are ignored, and of two pieces in one position the later
            // stays. The pointer shares ownership of the hero record, so the piece lives as long
            // as a node holds it.
            if (DicEquips.count(p) != 0) DicEquips.insert_or_assign(p, ItemPtr(hero, &piece));
        }
    }
    InitContainer(dataList);
}

void EquipScrollView::InitContainer(const std::vector<std::int32_t>& list) {
    if (!engine::Alive(template_) || !content_) return;
    // Copies are made from an active template, so they start out active; it is switched off again
    // at the end.
    template_->SetActive(true);
    const engine::Vector2 cell = grid_ ? grid_->cellSize : engine::Vector2();
    const engine::Vector2 spacing = grid_ ? grid_->spacing : engine::Vector2();
    const double across = static_cast<double>(cell.x) + spacing.x;
    double fit = across > 0.0 ? std::floor(content_->sizeDelta().x / across) : 1.0;
    // Written as a negation so that NaN also ends up as 1. At least one column is needed, since
    // the row count divides by it, and the cap on the next line keeps the cast in range.
    if (!(fit >= 1.0)) fit = 1.0;
    const auto columns = static_cast<std::size_t>(std::min(fit, 1.0e6));
    const std::size_t rows = list.size() / columns + (list.size() % columns != 0 ? 1 : 0);
    // The height covers whole rows. With a width of 700 and 140 per column there are 5 columns, so
    // 6 slots need 6 / 5 = 1 full row plus 1 for the remainder, 2 rows in all.
    content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, static_cast<float>(rows) * (cell.y + spacing.y)));
    for (std::int32_t position : list) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        // The name is data: NamedPosition reads it back to decide the highlight and the chosen
        // position.
        copy->SetName(std::to_string(position));
        auto node = copy->GetComponent<EquipNode>();
        if (!node) continue;
        cacheObjs.push_back(node);
        auto found = DicEquips.find(position);
        node->Show(found != DicEquips.end() ? found->second : Placeholder(position));
    }
    // Comes after the loop, so every node has subscribed and the first one receives the choice and
    // lights up.
    if (!list.empty()) {
        HeroEquipInstance::Instance().ChooseEquipPosition = list.front();
        core::EventManager::Instance().Publish<std::int32_t>(core::HeroEquipPositionChoose, list.front());
    }
    template_->SetActive(false);
    // Taken out of the content so that it does not occupy a grid cell. It is then no longer
    // destroyed along with the content, which is why OnDestroy destroys it explicitly.
    template_->transform()->SetParent(nullptr, true);
}

void EquipScrollView::OnHide() {
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
}

void EquipScrollView::OnDestroy() {
    engine::EngineObject::Destroy(template_);
    OnHide();
}

void EquipNode::OnStart() {
    auto root = transform();
    mEquipItem = ui::UIFind::Object(ui::UIFind::Node(root, "mEquipItem"));
    mSelectImg = ui::UIFind::Object(ui::UIFind::Node(root, "mSelectImg"));
    mIcon = ui::UIFind::Get<engine::Image>(root, "mEquipItem/mNormal/mIcon");
}

// The whole name must be a number: "21" gives 21, while an empty name or "21x" gives 0, which
// matches none of the listed positions.
std::int32_t EquipNode::NamedPosition() const {
    const std::string& name = gameObject()->GetName();
    std::int32_t p = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), p);
    return error == std::errc() && end == name.data() + name.size() ? p : 0;
}

void EquipNode::Show(const EquipScrollView::ItemPtr& item) {
    itemInfo = item;
    // Looks up the parts right away, because the button and the drawing below need them before the
    // engine may have called OnStart.
    OnStart();
    auto self = std::static_pointer_cast<EquipNode>(shared_from_this());
    if (auto button = mEquipItem ? mEquipItem->GetComponent<engine::Button>() : nullptr) {
        std::weak_ptr<EquipNode> weak = self;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mEquipItem();
        }, GetLifeToken());
    }
    auto& bus = core::EventManager::Instance();
    // Both subscriptions must be matched in Unsubscribe; OnHide removes only the click listener.
    bus.Subscribe(core::HeroEquipPositionChoose, core::MyEventAction<std::int32_t>::Bind<&EquipNode::OnChoose>(self));
    bus.Subscribe(core::HeroEquipChange, core::MyEventAction<>::Bind<&EquipNode::OnEquipChange>(self));
    ShowData(false);
}

void EquipNode::ShowData(bool refresh) {
    if (!itemInfo) return;
    Position = itemInfo->equipinfo().position();
    const std::string icon = ItemInstance::Instance().GetEquipPositionIcon(Position);
    // Both looks carry the position icon, so both are set and the icon is right whichever one is
    // visible.
    for (const char* path : {"mEquipItem/mNormal/mPositionIcon", "mEquipItem/mAdd/mPositionIcon"}) {
        if (auto image = ui::UIFind::Get<engine::Image>(transform(), path)) image->SetSprite(icon);
    }
    HeroEquipInstance::Instance().ShowItem(*itemInfo, mEquipItem, refresh);
}

// Each node receives the event and compares it with its own name, so the new slot lights up and
// the previous one goes dark without either knowing the other.
void EquipNode::OnChoose(std::int32_t position) {
    if (mSelectImg) mSelectImg->SetActive(position == NamedPosition());
}

void EquipNode::OnEquipChange() {
    auto& choice = HeroEquipInstance::Instance();
    // The event carries no position, so only the node at the chosen position reacts.
    if (!itemInfo || choice.ChooseEquipPosition != itemInfo->equipinfo().position()) return;
    auto& troop = heroes::TroopInstance::Instance();
    auto hero = troop.DicHeroAll.find(troop.HeroAllChoose);
    const auto* worn = hero != troop.DicHeroAll.end() && hero->second
                           ? HeroEquipInstance::GetHeroEquipByPosition(*hero->second, choice.ChooseEquipPosition)
                           : nullptr;
    // Reads the uid from the chosen hero and the record from the item store. No worn piece, uid 0
    // or an unknown uid all end in a placeholder.
    EquipScrollView::ItemPtr record = worn && worn->uid() != 0 ? ItemInstance::Instance().GetItemByID(worn->uid()) : nullptr;
    if (!record) record = Placeholder(Position);
    itemInfo = record;
    // The redraw below hangs on the icon's tween, so without an icon it is done at once.
    if (!mIcon) {
        ShowData(true);
        return;
    }
    // The old icon fades and grows for 0.25 s after a 0.1 s delay, the slot is redrawn at 0.35 s,
    // and the new icon takes another 0.35 s to settle: about 0.7 s in all.
    TweenEngine::Fade(mIcon, 0.0f, 0.25f)->SetDelay(0.1f);
    std::weak_ptr<EquipNode> weak = std::static_pointer_cast<EquipNode>(shared_from_this());
    TweenEngine::Scale(mIcon->transform(), 1.0f, 0.25f)->SetDelay(0.1f)->OnComplete([weak] {
        auto s = weak.lock();
        if (!s || !s->IsAlive()) return;
        s->ShowData(true);
        // An emptied slot stops here, since ShowItem has already made its icon transparent and
        // fading it in would show it again.
        if (!s->itemInfo || s->itemInfo->cfgid() == 0 || !s->mIcon) return;
        // ShowItem has just left the icon opaque at 0.65. It is set back to transparent and full
        // size so that the new icon can shrink into place.
        s->mIcon->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        TweenEngine::Fade(s->mIcon, 1.0f, 0.25f)->SetDelay(0.1f);
        s->mIcon->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        TweenEngine::Scale(s->mIcon->transform(), 0.65f, 0.25f)->SetDelay(0.1f);
    });
}

void EquipNode::OnButtonClick_mEquipItem() {
    const std::int32_t position = NamedPosition();
    // Stored before the event and before the screen opens, so whoever reads the choice in response
    // finds the new position.
    HeroEquipInstance::Instance().ChooseEquipPosition = position;
    core::EventManager::Instance().Publish<std::int32_t>(core::HeroEquipPositionChoose, position);
    app::UIManager::Instance().ShowUIAsync("UICompanionChangeEquip", [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s = engine::Alive(go) ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(NoData());
    });
}

void EquipNode::Unsubscribe() {
    auto self = std::static_pointer_cast<EquipNode>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(core::HeroEquipPositionChoose, core::MyEventAction<std::int32_t>::Bind<&EquipNode::OnChoose>(self));
    bus.Unsubscribe(core::HeroEquipChange, core::MyEventAction<>::Bind<&EquipNode::OnEquipChange>(self));
}

void EquipNode::OnHide() {
    if (auto button = mEquipItem ? mEquipItem->GetComponent<engine::Button>() : nullptr) button->onClick.RemoveAllListeners();
}

// Finds the buttons that OnShow and OnHide work on, so it has to run first; until then both skip
// them as null.
void EquipSell::OnStart() {
    auto root = transform();
    mSellBtn = ui::UIFind::Get<engine::Button>(root, "mSellBtn");
    mCloseBtn = ui::UIFind::Get<engine::Button>(root, "mCloseBtn");
    auto& tables = app::TableManager::Instance();
    if (auto t = ui::UIFind::Get<engine::Text>(root, "mSellBtn/mSellText")) t->SetText(tables.GetLocalString("ui_quick_equip_btn_01"));
    if (auto t = ui::UIFind::Get<engine::Text>(root, "mTimeText")) t->SetText(tables.GetLocalString("ui_quick_equip_txt_01"));
}

void EquipSell::OnShow(const core::BoxedValue&) {
    for (const auto& b : {mSellBtn, mCloseBtn}) {
        if (!b) continue;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] {}, GetLifeToken());
    }
}

void EquipSell::OnHide() {
    for (const auto& b : {mSellBtn, mCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

}  // namespace features::equipment
