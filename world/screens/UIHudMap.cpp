/*
 * Shows the world map as a zoomable picture with a point for the own troop and points for the
 * cities, a details page for a chosen city and a mode that colours regions by owner. OnShow
 * attaches the handlers, builds a fresh point layer and schedules the city points, which appear
 * from the troop outwards. A click on a point fills the page and stores the city that the teleport
 * button hands to a hook. Ownership and similar answers come from installed hooks, with table
 * values or plain defaults in their place. Pinching moves the zoom slider, whose listener resizes
 * the map.
 */
#include "world/screens/UIHudMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/state/GameInstance.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"
#include "world/camera/CameraManager.h"
#include "world/objects/MapObject.h"
#include "platform/runtime/DroppedOnReset.h"

namespace world {

namespace {

using engine::TweenEngine;
using engine::Vector2;
using engine::Vector3;

// One set of hooks serves the whole screen and is looked up at each use, so hooks installed while
// the map is open count from the next read.
UIHudMapHooks& Hooks() {
    return platform::DroppedOnReset<UIHudMapHooks>::Instance("world.UIHudMap");
}

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

const ExcelToProtobuf::City* CityRow(std::int32_t id) { return app::TableRows::Find<ExcelToProtobuf::Table_City>(id); }

// The hook's answer is final when one is installed. Without it the city's own kingdom column
// stands in, and an unknown city gives 0.
std::int64_t CityOwner(std::int32_t id) {
    if (Hooks().cityOwner) return Hooks().cityOwner(id);
    const auto* row = CityRow(id);
    return row ? row->kingdom() : 0;
}
// Without a hook, each city counts as reachable. The two defaults of 0 below mean no revive city
// and no known kingdom for the player.
bool CanTransmit(std::int32_t id) { return !Hooks().canTransmit || Hooks().canTransmit(id); }
std::int32_t ReviveCity() { return Hooks().reviveCityId ? Hooks().reviveCityId() : 0; }
std::int64_t PlayerKingdom() { return Hooks().playerKingdomId ? Hooks().playerKingdomId() : 0; }
std::string ItemBG(std::int32_t quality) {
    if (Hooks().itemBG) return Hooks().itemBG(quality, 1);
    // Quality 3 gives UI_Item_BG1_03. The 0 is fixed text and not padding, so 12 would give
    // UI_Item_BG1_012.
    return app::CompositeFormat::Format("UI_Item_BG1_0{0}", {std::to_string(quality)});
}
std::string ItemName(std::int32_t id) {
    if (Hooks().itemName) return Hooks().itemName(id);
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(id);
    return row ? Local(row->name()) : std::string();
}

void SetShown(const std::shared_ptr<engine::Transform>& t, bool shown) {
    if (auto go = ui::UIFind::Object(t)) go->SetActive(shown);
}
// Lets callers pass a bound component directly; one the layout lacks is null and is skipped.
template <class C>
void SetShown(const std::shared_ptr<C>& c, bool shown) {
    if (c) SetShown(c->transform(), shown);
}

// The copy is switched on here because the templates are kept hidden. A missing template or a dead
// parent gives null, which callers have to check.
std::shared_ptr<engine::GameObject> Copy(const std::shared_ptr<engine::Transform>& tmpl,
                                         const std::shared_ptr<engine::Transform>& parent) {
    auto go = ui::UIFind::Object(tmpl);
    if (!go || !engine::Alive(parent)) return nullptr;
    auto copy = engine::GameObject::Instantiate(go, parent);
    if (copy) copy->SetActive(true);
    return copy;
}

void SetSprite(const std::shared_ptr<engine::Transform>& root, const std::string& path, const std::string& sprite) {
    if (auto image = ui::UIFind::Get<engine::Image>(root, path)) image->SetSprite(sprite);
}

const bool kRegistered = (app::RegisterUIClassAndComponent<UIHudMap>(UIHudMap::kName), true);

}  // namespace

// Replaces the whole set, so a hook left empty in the new one falls back to its default even if it
// was installed before.
void UIHudMap::InstallHooks(UIHudMapHooks hooks) { Hooks() = std::move(hooks); }

void UIHudMap::OnStart() {
    auto root = transform();
    using ui::UIFind;
    mHudMapScrollRect = UIFind::Get<engine::ScrollRect>(root, "mHudMapScrollRect");
    mMapContent = UIFind::Get<engine::RectTransform>(root, "mHudMapScrollRect/mMapContent");
    mHudMap = UIFind::Get<engine::Image>(root, "mHudMapScrollRect/mMapContent/mHudMap");
    mMapPlayerPointRoot = UIFind::Node(root, "mHudMapScrollRect/mMapContent/mMapPlayerPointRoot");
    mLightParent = UIFind::Node(root, "mHudMapScrollRect/mMapContent/mMapPlayerPointRoot/mLightParent");
    mLight = UIFind::Node(root, "mHudMapScrollRect/mMapContent/mMapPlayerPointRoot/mLightParent/mLight");
    mCapitalRoot = UIFind::Get<engine::Button>(root, "mHudMapScrollRect/mMapContent/mCapitalRoot");
    mResRoot = UIFind::Node(root, "mHudMapScrollRect/mMapContent/mResRoot");
    mAirDropRoot = UIFind::Node(root, "mHudMapScrollRect/mMapContent/mAirDropRoot");
    mLeftSlider = UIFind::Get<engine::Slider>(root, "mLeft/mLeftSlider");
    mSubBtn = UIFind::Get<engine::Button>(root, "mLeft/mSubBtn");
    mAddBtn = UIFind::Get<engine::Button>(root, "mLeft/mAddBtn");
    mModeSwitchBtn1 = UIFind::Get<engine::Slider>(root, "mModes/mModeSwitchBtn1");
    mModeSwitchBtn2 = UIFind::Get<engine::Slider>(root, "mModes/mModeSwitchBtn2");
    mModeSwitchTitle2 = UIFind::Get<engine::Text>(root, "mModes/mModeSwitchBtn2/mModeSwitchTitle2");
    mIcon1 = UIFind::Node(root, "mModes/mModeSwitchBtn2/Handle/mIcon1_f4f31030608440a8a3c445a2ea70cb0f");
    mIcon2 = UIFind::Node(root, "mModes/mModeSwitchBtn2/Handle/mIcon2_5cbe1d77f91e4685b0fa413938896b4e");
    mReturnBtn = UIFind::Get<engine::Button>(root, "mReturnBtn");
    mMapPopPage = UIFind::Get<engine::RectTransform>(root, "mMapPopPage");
    mMapPopCloseBtn = UIFind::Get<engine::Button>(root, "mMapPopPage/mMapPopCloseBtn");
    mTitleText = UIFind::Get<engine::Text>(root, "mMapPopPage/mTitleText");
    mCityName = UIFind::Get<engine::Text>(root, "mMapPopPage/mClanName_17ab2ca81e4a40009749860d967387f5");
    mTopImgName = UIFind::Get<engine::Text>(root, "mMapPopPage/mTopImg/mTopImgName");
    mFightingText = UIFind::Get<engine::Text>(root, "mMapPopPage/mFighting/mFightingText");
    mDesc = UIFind::Get<engine::Text>(root, "mMapPopPage/mDesc");
    mRewardTitle = UIFind::Get<engine::Text>(root, "mMapPopPage/mRewardTitle");
    mRewardItem = UIFind::Node(root, "mMapPopPage/mRewards/mRewardItem");
    mTeleportBtn = UIFind::Get<engine::Button>(root, "mMapPopPage/mTeleportBtn");
    mTeleportText = UIFind::Get<engine::Text>(root, "mMapPopPage/mTeleportBtn/mTeleportText");
    mLimitText = UIFind::Node(root, "mMapPopPage/mLimitText");
    mLimitTextText = UIFind::Get<engine::Text>(root, "mMapPopPage/mLimitText");
    mLimitText1 = UIFind::Get<engine::Text>(root, "mMapPopPage/mLimitText/mLimitText1");
    mLimitBG = UIFind::Get<engine::Image>(root, "mMapPopPage/mLimitText/mLimitBG");
    // Only buttons that were found go in, which lets the later loops over this list do without a
    // null check.
    resourceAddButtons.clear();
    for (const char* path : {"mTop/mPhysical/mAddBtn_cd628b8fc0ba44e9afe0e4cd897d4a6d",
                             "mTop/mDiamond/mAddBtn_cfb834ec840b4818bf4b8da4680a0b53",
                             "mTop/mCoin/mAddBtn_ac97a3ab27e54602b416d903684642bb",
                             "mTop/mRecruit/mAddBtn_0359e8ab7ba948c48436c3499084582d"}) {
        if (auto b = UIFind::Get<engine::Button>(root, path)) resourceAddButtons.push_back(b);
    }
    if (mModeSwitchTitle2) mModeSwitchTitle2->SetText(Local("ui_map_btn_02"));
    // The pinch adapter has no template name of its own: the screen carries it.
    if (auto go = gameObject(); go && !go->GetComponent<HUDMapScaleGesture>()) go->AddComponent<HUDMapScaleGesture>();
}

// Empties each listener list before adding to it, so running this on every opening leaves one
// handler per button. Listeners that other code put on these controls are dropped too. The window
// is held weakly, so its controls do not keep it alive.
void UIHudMap::BindHandlers() {
    std::weak_ptr<UIHudMap> weak = std::static_pointer_cast<UIHudMap>(shared_from_this());
    auto bind = [&weak](const std::shared_ptr<engine::Button>& b, void (UIHudMap::*fn)()) {
        if (!b) return;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([weak, fn] {
            if (auto self = weak.lock(); engine::Alive(self)) (self.get()->*fn)();
        });
    };
    bind(mReturnBtn, &UIHudMap::OnButtonClick_mReturnBtn);
    bind(mTeleportBtn, &UIHudMap::OnButtonClick_mTeleportBtn);
    bind(mMapPopCloseBtn, &UIHudMap::OnButtonClick_mMapPopCloseBtn);
    // The zoom buttons, the point template and the resource bar's add buttons do nothing here.
    for (const auto& b : {mSubBtn, mAddBtn, mCapitalRoot}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    for (const auto& b : resourceAddButtons) b->onClick.RemoveAllListeners();
    // A null fn only clears the slider. mModeSwitchBtn1 is passed that way, so moving it does
    // nothing here.
    auto bindSlider = [&weak](const std::shared_ptr<engine::Slider>& s, void (UIHudMap::*fn)(float)) {
        if (!s) return;
        s->onValueChanged.RemoveAllListeners();
        if (!fn) return;
        s->onValueChanged.AddListener([weak, fn](float v) {
            if (auto self = weak.lock(); engine::Alive(self)) (self.get()->*fn)(v);
        });
    };
    bindSlider(mLeftSlider, &UIHudMap::OnLeftSliderValueChange);
    bindSlider(mModeSwitchBtn1, nullptr);
    bindSlider(mModeSwitchBtn2, &UIHudMap::OnModeSwitchBTn2ValueChange);
}

void UIHudMap::OnShow(const core::BoxedValue& data) {
    (void)data;
    BindHandlers();
    if (mMapContent) mMapDefaultSize = mMapContent->sizeDelta();
    // Both switches are set without notifying and the handler is then called directly, so it runs
    // once for mode 0 even if the slider already stood there.
    if (mModeSwitchBtn1) mModeSwitchBtn1->SetValueWithoutNotify(0.0f);
    if (mModeSwitchBtn2) mModeSwitchBtn2->SetValueWithoutNotify(0.0f);
    OnModeSwitchBTn2ValueChange(0.0f);
    SetShown(mCapitalRoot, false);
    SetShown(mResRoot, false);
    SetShown(mAirDropRoot, false);
    SetShown(mMapPlayerPointRoot, false);
    if (mMapPopPage) {
        // The mode handler above has just started a slide-out. It is stopped and the page put one
        // screen width to the right at once, so the page is not seen sliding away as the map
        // opens.
        TweenEngine::Instance().Kill(*mMapPopPage);
        mMapPopPage->SetAnchoredPosition(Vector2(static_cast<float>(engine::Screen::width()), 0));
    }
    if (mMapContent) mMapContentSize = mMapContent->sizeDelta();

    // A second opening replaces the point layer: its points and waiting routines go with it.
    if (engine::Alive(Ga_PointParent)) {
        // CreatPlayerPoint moved this layout node into the old layer. It has to come out before
        // the layer is destroyed, or it would go too and later openings would have no marker for
        // the own troop.
        if (engine::Alive(mMapPlayerPointRoot)) mMapPlayerPointRoot->SetParent(mMapContent->transform(), false);
        engine::EngineObject::Destroy(Ga_PointParent);
    }
    // MakeCityPoint appends without looking for an existing id, so the list must be empty before
    // new points are made.
    DicCityPoint.clear();
    Ga_PointParent = engine::GameObject::Create("Ga_PointParent");
    auto layer = Ga_PointParent->AddComponent<engine::RectTransform>();
    if (mMapContent) Ga_PointParent->transform()->SetParent(mMapContent->transform(), false);
    if (layer) layer->SetAnchoredPosition(Vector2(0, 0));
    Ga_PointParent->transform()->SetLocalScale(Vector3(1, 1, 1));

    ShowLight();
    // This and the next call need the new layer: the first puts the troop's marker into it, the
    // second links its delayed calls to it.
    CreatPlayerPoint();
    CreatCityPoint();
    if (auto gesture = gameObject() ? gameObject()->GetComponent<HUDMapScaleGesture>() : nullptr) {
        std::weak_ptr<UIHudMap> weak = std::static_pointer_cast<UIHudMap>(shared_from_this());
        gesture->ScaleAction = [weak](float step) {
            if (auto self = weak.lock(); engine::Alive(self)) self->PinchStep(step);
        };
        gesture->EnableTapAction = [](bool) {};
    }
    if (mMapPlayerPointRoot) mMapPlayerPointRoot->SetLocalScale(Vector3(0.4f, 0.4f, 0.4f));
    if (mRewardTitle) mRewardTitle->SetText(Local("ui_map_txt_06"));
}

// Uses the content's current size, so the result changes with the zoom. World 0 to 2048 becomes
// -0.5 to 0.5 of that size before the shift and the division: the world's centre, 1024 by 1024,
// lands at about (-14.2, -56.8) at any size.
engine::Vector2 UIHudMap::WorldPosToMiniMapPos(float x, float z) const {
    const Vector2 size = mMapContent ? mMapContent->sizeDelta() : Vector2(0, 0);
    constexpr float kInv = 1.0f / 2048.0f;
    return Vector2(((x * kInv - 0.5f) * size.x - 20.0f) / 1.408f, ((z * kInv - 0.5f) * size.y - 80.0f) / 1.408f);
}

namespace {
// The map position at the opening size (points made after a zoom sit in the scaled layer).
Vector2 MapPos(const Vector2& size, float x, float z) {
    // The same formula as WorldPosToMiniMapPos with the size passed in, so a change to one belongs
    // in both. With a size of 2000 by 2000, x = 1536 gives (0.25 * 2000 - 20) / 1.408, about
    // 340.9.
    constexpr float kInv = 1.0f / 2048.0f;
    return Vector2(((x * kInv - 0.5f) * size.x - 20.0f) / 1.408f, ((z * kInv - 0.5f) * size.y - 80.0f) / 1.408f);
}

// Without an own troop, or without its map side, this is the world's origin. The marker is then
// placed for (0, 0) and the city delays are measured from there.
Vector3 OwnTroopPos() {
    const auto& own = app::GameInstance::Instance().OwnPlayerTroopData();
    const auto* map = own ? MapSide(own.get()) : nullptr;
    return map ? map->pos : Vector3(0, 0, 0);
}
}  // namespace

void UIHudMap::CreatPlayerPoint() {
    if (!engine::Alive(mMapPlayerPointRoot)) return;
    SetShown(mMapPlayerPointRoot, true);
    mMapPlayerPointRoot->SetParent(Ga_PointParent->transform(), false);
    const Vector3 own = OwnTroopPos();
    const Vector2 p = MapPos(mMapContentSize, own.x, own.z);
    // Set after the change of parent, because a local position is relative to the layer the marker
    // now sits in.
    mMapPlayerPointRoot->SetLocalPosition(Vector3(p.x, p.y, 0));
    if (mMapContent) {
        // The content moves against the marker's offset: the further right the troop, the further
        // left the map. With a size of 2000 by 2000 and the marker at (300, -100), the content
        // goes to (-1300, 1100).
        mMapContent->SetAnchoredPosition(Vector2(-mMapContentSize.x * 0.5f - p.x, mMapContentSize.y * 0.5f - p.y));
    }
}

// Plays one pulse and arranges the next. A copy of the template grows from 0 to 5 in 2 seconds,
// while the next pulse starts after 1.2 seconds, so two pulses overlap for a while.
void UIHudMap::ShowLight() {
    SetShown(mLight, false);
    // Returning here or after a failed copy ends the chain, since nothing has arranged the next
    // pulse yet.
    if (!engine::Alive(mLight) || !engine::Alive(mLightParent)) return;
    auto copy = Copy(mLight, mLightParent);
    if (!copy) return;
    auto t = copy->transform();
    t->SetAsLastSibling();
    t->SetLocalPosition(Vector3(0, 0, 0));
    t->SetLocalScale(Vector3(0, 0, 0));
    TweenEngine::Scale(t, 5.0f, 2.0f);
    if (auto image = copy->GetComponent<engine::Image>()) {
        image->SetColor(engine::Color(1, 1, 1, 1));
        std::weak_ptr<engine::GameObject> weakCopy = copy;
        // The delay of 0.5 plus the fade of 1.5 seconds ends together with the 2 seconds of
        // growth, and only then is the copy destroyed.
        TweenEngine::Fade(image, 0.0f, 1.5f)->SetDelay(0.5f)->OnComplete([weakCopy] {
            if (auto c = weakCopy.lock(); engine::Alive(c)) engine::EngineObject::Destroy(c);
        });
    }
    std::weak_ptr<UIHudMap> weak = std::static_pointer_cast<UIHudMap>(shared_from_this());
    // This tween serves as a timer: it moves z by a hardly visible 0.01, and its completion starts
    // the next pulse. It is linked to the copy, so if the copy is destroyed early no further pulse
    // follows from it.
    TweenEngine::To([t] { return t->localPosition().z; },
                    [t](float z) {
                        auto p = t->localPosition();
                        t->SetLocalPosition(Vector3(p.x, p.y, z));
                    },
                    0.01f, 1.2f)
        ->SetLink(*t)
        ->OnComplete([weak] {
            if (auto self = weak.lock(); engine::Alive(self)) self->ShowLight();
        });
}

void UIHudMap::CreatCityPoint() {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_City>();
    if (!table) return;
    const Vector3 own = OwnTroopPos();
    std::weak_ptr<UIHudMap> weak = std::static_pointer_cast<UIHudMap>(shared_from_this());
    for (const auto& row : table.Rows()) {
        const float dx = row.x() - own.x, dz = row.z() - own.z;
        // The delay grows with the distance on the ground from the own troop: 400 units give 0.5
        // seconds, 800 give 1 second.
        const float delay = std::sqrt(dx * dx + dz * dz) * 0.00125f;
        // Only the id goes into the delayed call; the row is looked up again when it fires, so no
        // reference into the table has to outlive this loop.
        const std::int32_t id = row.id();
        // Tied to this opening's point layer: a close or a second opening drops the waiting ones.
        TweenEngine::DelayedCall(delay, [weak, id] {
            if (auto self = weak.lock(); engine::Alive(self)) self->MakeCityPoint(id);
        })
            ->SetUpdate(true)
            ->SetLink(*Ga_PointParent);
    }
}

// Runs some time after OnShow, so the row, the layer and the template are checked again here. A
// point that cannot be made is left out and does not enter DicCityPoint.
void UIHudMap::MakeCityPoint(std::int32_t cityId) {
    const auto* row = CityRow(cityId);
    if (!row || !engine::Alive(Ga_PointParent) || !mCapitalRoot) return;
    auto point = Copy(mCapitalRoot->transform(), Ga_PointParent->transform());
    if (!point) return;
    auto t = point->transform();
    // With the current size the zoom would count twice, once in this position and once through the
    // layer's scale.
    const Vector2 p = MapPos(mMapContentSize, row->x(), row->z());
    t->SetLocalPosition(Vector3(p.x, p.y, 0));
    if (const auto* type = app::TableRows::Find<ExcelToProtobuf::Table_City_type>(row->type())) {
        if (auto icon = ui::UIFind::Get<engine::Image>(t, "mCapitalIcon")) {
            icon->SetSprite(type->icon());
            if (auto r = icon->gameObject()->GetComponent<engine::RectTransform>()) {
                // The icon is 100 units square at scale 1, so an icon_scale of 0.8 gives 80 by 80.
                r->SetSizeDelta(Vector2(100.0f * type->icon_scale(), 100.0f * type->icon_scale()));
            }
        }
        if (auto text = ui::UIFind::Get<engine::Text>(t, "mCapitalIcon/mCapitalText")) {
            text->SetText(Local(row->name()));
            SetShown(text, type->show_name());
        }
    }
    // The own troop's marker entered the layer earlier, so putting each city first keeps that
    // marker behind them in the sibling order.
    t->SetAsFirstSibling();
    t->SetLocalScale(Vector3(0, 0, 0));
    TweenEngine::Scale(t, Vector3(1, 1, 0), 0.2f)->SetEase(engine::Ease::OutBack);
    // BtnClick_CityPoint reads the city id back from this name, so it must hold the plain number
    // and nothing else.
    point->SetName(std::to_string(cityId));
    if (auto button = point->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        std::weak_ptr<UIHudMap> weak = std::static_pointer_cast<UIHudMap>(shared_from_this());
        // The listener belongs to the point's own button; a strong reference here could keep the
        // point alive through itself.
        std::weak_ptr<engine::GameObject> weakPoint = point;
        button->onClick.AddListener([weak, weakPoint] {
            auto self = weak.lock();
            auto pt = weakPoint.lock();
            if (engine::Alive(self) && engine::Alive(pt)) self->BtnClick_CityPoint(pt);
        });
    }
    if (row->spec_show_size() > 0) {
        if (auto res = Copy(mResRoot, t)) {
            // OnModeSwitchBTn2ValueChange finds this node by the name "res", so both places must
            // agree. Only the first listed item is shown here, while the details page goes through
            // the whole list.
            res->SetName("res");
            res->transform()->SetLocalPosition(Vector3(0, 65, 0));
            res->transform()->SetLocalScale(Vector3(0, 0, 0));
            TweenEngine::Scale(res->transform(), 0.8f, 0.15f)->SetEase(engine::Ease::OutBack);
            if (const auto* item = app::TableRows::Find<ExcelToProtobuf::Table_Item>(row->spec_show(0))) {
                SetSprite(res->transform(), "BGMask/mResIcon", item->icon());
                SetSprite(res->transform(), "BGMask/mResBG", ItemBG(item->color()));
            }
        }
    }
    // Hangs a label on the city's icon, or on the point itself when there is no icon, and lets it
    // bob between y 50 and 70 without end, one second each way.
    auto badge = [&](const char* key) {
        auto icon = ui::UIFind::Node(t, "mCapitalIcon");
        auto air = Copy(mAirDropRoot, icon ? icon : t);
        if (!air) return;
        air->SetName("air");
        air->transform()->SetLocalPosition(Vector3(0, 50, 0));
        air->transform()->SetLocalScale(Vector3(1, 1, 1));
        TweenEngine::LocalMoveY(air->transform(), 70.0f, 1.0f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        if (auto text = ui::UIFind::Get<engine::Text>(air->transform(), "BG/mMapPointText")) text->SetText(Local(key));
    };
    // Without the hook the list is empty and no city gets this label.
    const auto airdrops = Hooks().airdropCities ? Hooks().airdropCities() : std::vector<std::int32_t>();
    if (std::find(airdrops.begin(), airdrops.end(), cityId) != airdrops.end()) badge("ui_map_txt_03");
    if (ReviveCity() == cityId) badge("ui_map_txt_05");
    // Added last, so the mode handler walks only finished points; cities whose delay is still
    // running are not in the list yet.
    DicCityPoint.emplace_back(cityId, point);
}

// Zooms relative to the opening size: at v = 0.5 a content 2000 wide becomes 3000 and the point
// layer is scaled by 1.5, which keeps the points over the same places of the picture.
void UIHudMap::OnLeftSliderValueChange(float v) {
    if (!mMapContent) return;
    // Place and size are read before the resize because the new place is the old one times new
    // size over old size. A content going from 2000 to 3000 wide at x = -1000 moves to -1500, so
    // the view stays on the same part of the map.
    const Vector2 a = mMapContent->anchoredPosition();
    const Vector2 s = mMapContent->sizeDelta();
    const Vector2 n(mMapDefaultSize.x * (1 + v), mMapDefaultSize.y * (1 + v));
    // The point layer keeps its anchored place, the content's centre, as the content grows (an
    // element's local position here does not follow its parent's size by itself).
    auto layer = engine::Alive(Ga_PointParent) ? Ga_PointParent->GetComponent<engine::RectTransform>() : nullptr;
    const Vector2 layerAt = layer ? layer->anchoredPosition() : Vector2(0, 0);
    mMapContent->SetSizeDelta(n);
    // A content of no size keeps its place (no division by 0).
    mMapContent->SetAnchoredPosition(Vector2(s.x != 0 ? a.x / s.x * n.x : a.x, s.y != 0 ? a.y / s.y * n.y : a.y));
    if (layer) layer->SetAnchoredPosition(layerAt);
    if (engine::Alive(Ga_PointParent)) Ga_PointParent->transform()->SetLocalScale(Vector3(1 + v, 1 + v, 1 + v));
}

void UIHudMap::PinchStep(float step) {
    // Goes through the slider instead of the content: setting its value notifies
    // OnLeftSliderValueChange, which does the zoom, so the handle follows the pinch. The clamp
    // stops at the ends: 0.95 plus a step of 0.1 gives 1.
    if (mLeftSlider) mLeftSlider->SetValue(std::clamp(mLeftSlider->value() + step, 0.0f, 1.0f));
}

// Applies the mode to the map's material, the points, the icons and the page. Owners are shown
// only when v is exactly 1; another value leaves the regions uncoloured by owner.
void UIHudMap::OnModeSwitchBTn2ValueChange(float v) {
    const float a = v == 1.0f ? 1.0f : 0.0f;
    const auto kingdoms = app::TableRows::TryGet<ExcelToProtobuf::Table_Kingdom>();
    const int n = kingdoms ? static_cast<int>(kingdoms.Rows().size()) : 0;
    // Slots 1 to n belong to the kingdoms, and slots 0 and n + 1 keep the default, hence n + 2
    // entries: 8 kingdoms need 10.
    std::vector<engine::Vector4> colors(static_cast<std::size_t>(n) + 2, engine::Vector4(0, 0, 0, a));
    for (int i = 1; i <= n; ++i) {
        // Kingdom ids are expected to run from 101 without gaps, since the row count sets the last
        // id asked for. An id with no row leaves its slot at the default.
        const auto* row = kingdoms.Find(100 + i);
        if (!row) continue;
        // The column holds the hex digits alone. FF0000 becomes #FF0000CC, red with alpha 204 of
        // 255, which is 0.8. A text that does not parse leaves the default.
        if (auto c = app::ColorInstance::ParseHtmlColor("#" + row->color() + "CC")) {
            colors[static_cast<std::size_t>(i)] = engine::Vector4(c->r, c->g, c->b, c->a);
        }
    }
    // Each region starts on slot n + 1 and keeps it outside owner mode or when no city row names
    // it.
    std::vector<float> regions(kRegions, static_cast<float>(n + 1));
    if (v == 1.0f) {
        if (const auto cities = app::TableRows::TryGet<ExcelToProtobuf::Table_City>()) {
            for (const auto& row : cities.Rows()) {
                // Cities of a type below 2 do not colour a region. When several other rows name
                // the same region, the last one in the table decides.
                if (row.type() < 2) continue;
                if (row.region() < 0 || row.region() >= kRegions) {
                    engine::Debug::LogWarning("Table_City row " + std::to_string(row.id()) + ": region " +
                                              std::to_string(row.region()) + " is outside the map; skipped");
                    continue;
                }
                // The remainder turns a kingdom id into its slot: 103 gives 3. A city without an
                // owner, 0, gives slot 0, which no kingdom fills.
                std::int64_t index = CityOwner(row.id()) % 100;
                // An owner whose colour is not in the array gets the transparent last one.
                if (index < 0 || index > n + 1) index = n + 1;
                regions[static_cast<std::size_t>(row.region())] = static_cast<float>(index);
            }
        }
    }
    for (const auto& [id, point] : DicCityPoint) {
        if (!engine::Alive(point)) continue;
        TweenEngine::Scale(point->transform(), 1.0f, 0.15f)->SetEase(engine::Ease::OutBack);
        const auto* row = CityRow(id);
        auto res = point->transform()->Find("res");
        if (!row || row->spec_show_size() == 0 || !res) continue;
        // A scale tween still running on this node is stopped first, or it would pull against the
        // one started below.
        TweenEngine::Instance().Kill(*res);
        res->SetLocalPosition(Vector3(0, 65, 0));
        if (v == 1.0f) {
            TweenEngine::Scale(res, 0.8f, 0.15f)->SetEase(engine::Ease::OutBack);
        } else {
            TweenEngine::Scale(res, 0.0f, 0.15f);
        }
    }
    // A value strictly between 0 and 1 shows neither icon.
    SetShown(mIcon1, v == 0.0f);
    SetShown(mIcon2, v == 1.0f);
    SlidePop(false);
    if (mHudMap) {
        auto material = mHudMap->material();
        if (!material) {
            material = std::make_shared<engine::Material>(nullptr);
            mHudMap->SetMaterial(material);
        }
        // The two arrays work as a pair: a region's entry in the second is the slot of its colour
        // in the first, so they have to be set together.
        material->SetVectorArray("_Colors", colors);
        material->SetFloatArray("_regionIndexes", regions);
    }
}

// Stops a slide still under way first, so two do not pull the page in opposite directions. Sliding
// in starts from one screen width to the right even if the page is already open; sliding out
// starts from wherever the page is.
void UIHudMap::SlidePop(bool in) {
    if (!mMapPopPage) return;
    TweenEngine::Instance().Kill(*mMapPopPage);
    if (in) mMapPopPage->SetAnchoredPosition(Vector2(static_cast<float>(engine::Screen::width()), 0));
    TweenEngine::AnchorPos(mMapPopPage, in ? Vector2(0, 0) : Vector2(static_cast<float>(engine::Screen::width()), 0),
                           0.5f);
}

void UIHudMap::BtnClick_CityPoint(const std::shared_ptr<engine::GameObject>& point) {
    if (!engine::Alive(point)) return;
    const std::string& name = point->GetName();
    std::int32_t id = 0;
    const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name has to be a number: "12a" stops at the letter and is refused, and so are an
    // empty name and a value too large for 32 bits.
    if (ec != std::errc() || ptr != name.data() + name.size()) return;
    const auto* row = CityRow(id);
    if (!row) return;
    NowChooseCity = id;
    SlidePop(true);
    const std::int64_t owner = CityOwner(row->id());
    const std::string cityName = Local(row->name());
    std::string kingdomName;
    // Owners have 64 bits but the kingdom table is keyed by 32. Without the range check 4294967397
    // would be cut down to 101 and show another kingdom's name; out of range, the name stays
    // empty.
    if (owner >= INT32_MIN && owner <= INT32_MAX) {
        if (const auto* k = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(static_cast<std::int32_t>(owner))) {
            kingdomName = Local(k->name());
        }
    }
    if (mCityName) mCityName->SetText(cityName);
    if (mTitleText) {
        const auto* type = app::TableRows::Find<ExcelToProtobuf::Table_City_type>(row->type());
        mTitleText->SetText(type ? Local(type->name()) : std::string());
    }
    if (mFightingText) mFightingText->SetText(app::TableManager::Instance().GetLocalString("ui_hud_map_txt_peace"));
    if (mTopImgName) {
        mTopImgName->SetText(app::CompositeFormat::Format(
            "X:{0} Y{1}", {platform::TextForm::Format(row->x()), platform::TextForm::Format(row->z())}));
    }
    if (mDesc) mDesc->SetText(app::CompositeFormat::Format(Local("city_common_desc_01"), {cityName, kingdomName}));

    SetShown(mRewardTitle, row->spec_show_size() > 0);
    SetShown(mRewardItem, false);
    // The page is reused for each city, so the reward entries of the last one are removed before
    // new ones are made.
    for (auto& go : ListSpec) {
        if (engine::Alive(go)) engine::EngineObject::Destroy(go);
    }
    ListSpec.clear();
    for (const std::int32_t itemId : row->spec_show()) {
        auto copy = mRewardItem ? Copy(mRewardItem, mRewardItem->parent()) : nullptr;
        // Stops the whole loop: a missing template or parent would fail for the remaining items as
        // well.
        if (!copy) break;
        if (const auto* item = app::TableRows::Find<ExcelToProtobuf::Table_Item>(itemId)) {
            SetSprite(copy->transform(), "mIcon_558fea58fcfb4668a0179b4f578688e9", item->icon());
            SetSprite(copy->transform(), "mBG", ItemBG(item->color()));
        }
        if (auto text = ui::UIFind::Get<engine::Text>(copy->transform(), "mRewardName")) text->SetText(ItemName(itemId));
        ListSpec.push_back(copy);
    }

    if (CanTransmit(row->id())) {
        SetShown(mTeleportBtn, true);
        if (mTeleportText) mTeleportText->SetText(Local("ui_map_btn_01"));
        SetShown(mLimitText, false);
    } else {
        SetShown(mTeleportBtn, false);
        SetShown(mLimitText, true);
        auto& colors = app::ColorInstance::Instance();
        if (mLimitBG) mLimitBG->SetColor(colors.GetColor("red_02"));
        if (mLimitText1) mLimitText1->SetColor(colors.GetColor("white_03"));
        const std::int64_t k = PlayerKingdom();
        // The first text needs a known player kingdom that differs from the owner: player 101 and
        // owner 102 give ui_map_txt_02. An unknown kingdom, or a city of the player's own, gives
        // ui_map_txt_04.
        const std::string line = Local(k != 0 && owner != k ? "ui_map_txt_02" : "ui_map_txt_04");
        if (mLimitTextText) mLimitTextText->SetText(line);
        if (mLimitText1) mLimitText1->SetText(line);
    }
}

void UIHudMap::OnButtonClick_mMapPopCloseBtn() { SlidePop(false); }

void UIHudMap::OnButtonClick_mTeleportBtn() {
    // The id is copied before the close, so the hook call below does not read the window after
    // CloseUI.
    const std::int32_t city = NowChooseCity;
    app::UIManager::Instance().CloseUI(kName);
    if (Hooks().flying) Hooks().flying(true, city);
}

void UIHudMap::OnButtonClick_mReturnBtn() {
    app::UIManager::Instance().CloseUI(kName);
    auto& camera = CameraManager::Instance();
    // The zoom is only ever brought down here: 0.9 goes to 0.7, while 0.5 stays as it is.
    if (camera.ZoomValue >= 0.7f) camera.SetZoomValue(0.7f, true);
}

// Removes the listeners that BindHandlers puts back on the next opening; the point layer is
// replaced there as well.
void UIHudMap::OnHide() {
    for (const auto& b : {mReturnBtn, mTeleportBtn, mMapPopCloseBtn, mSubBtn, mAddBtn, mCapitalRoot}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    for (const auto& b : resourceAddButtons) b->onClick.RemoveAllListeners();
    for (const auto& s : {mLeftSlider, mModeSwitchBtn1, mModeSwitchBtn2}) {
        if (s) s->onValueChanged.RemoveAllListeners();
    }
}

}  // namespace world
