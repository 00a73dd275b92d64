/*
 * Runs the kingdom choice from offer to join. OnStart builds three items from one template; OnShow
 * binds the buttons, asks for the offer and registers for the answer. OnOffer fills Dic_Birth and
 * the items, then picks a kingdom through ChooseKingdom, the same path a click on an item takes.
 * The choice is kept twice: ChooseKingdomID stops repeats and gates the reward line, while the
 * store's BirthSelectionChoose is what confirm reads and checks against Dic_Birth. The join event,
 * not the confirm press, closes the screen, and OnHide takes back what OnShow registered.
 */
#include "features/kingdom/ui/UIBirthSelection.h"

#include "app/network/NetworkManager.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomUiParts.h"
#include "platform/engine/Debug.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/kingdom.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Property.pb.h"

namespace features::kingdom {
namespace {

using Action = core::MyEventAction<>;
using MessageAction = core::MyEventAction<std::shared_ptr<google::protobuf::Message>>;
using engine::TweenEngine;
using engine::Vector3;
using msg::MsgCode;

// Caps how many kingdoms of an offer are taken and bounds the 1-based item numbers. Several loops
// and arrays below use a plain 3, so the two must change together.
constexpr std::size_t kItems = 3;
const char* const kItemPaths[kItems] = {"Root/Tab/mBirthItem1", "Root/Tab/mBirthItem2", "Root/Tab/mBirthItem3"};

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

const ExcelToProtobuf::Kingdom* KingdomRow(std::int32_t id) { return app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(id); }

}  // namespace

// With showType 1 the value is printed as it is. Otherwise it is taken as a fraction: 0.25 is
// multiplied to 25 and gets a percent sign.
std::string UIBirthSelection::BonusLine(const std::string& desc, float value, std::int32_t showType) {
    if (showType == 1) return desc + " +" + platform::TextForm::Format(value);
    const float percent = value * 100.0f;
    return desc + " +" + platform::TextForm::Format(percent) + "%";
}

// Item numbers start at 1 while the array starts at 0. Numbers such as 0 or 4, and an item that is
// gone, give null, which lets callers pass the result straight on to the lookup helpers.
std::shared_ptr<engine::Transform> UIBirthSelection::ItemPart(std::int32_t index, const std::string& path) const {
    if (index < 1 || index > static_cast<std::int32_t>(kItems) || !engine::Alive(items[index - 1])) return nullptr;
    return ui::UIFind::Node(items[index - 1]->transform(), path);
}

void UIBirthSelection::OnStart() {
    auto root = transform();
    auto text = [&](const std::string& path) { return parts::Get<engine::Text>(root, path); };
    const std::string empty = Local("");
    parts::SetText(text("Root/mTitle"), Local("ui_empire_select_title"));
    parts::SetText(text("Root/Right/SpecialEffect/mSpecialEffectTitle"), Local("ui_empire_select_txt_buff"));
    parts::SetText(text("Root/Right/mConfimBtn/mConfimText"), Local("ui_empire_select_btn_01"));
    const std::string item1 = kItemPaths[0];
    // These labels are set on the first item before it is cloned below, so the two copies carry
    // them too.
    parts::SetText(text(item1 + "/mItemTypeBtn/mType2/mReward1"), Local("ui_empire_select_txt_reward"));
    parts::SetText(text(item1 + "/mItemTypeBtn/mType2/mHeroName"), empty);
    parts::SetText(text(item1 + "/mItemTypeBtn/mType2/mReward1/mReward2/mReward3"), empty);

    mConfimBtn = parts::Get<engine::Button>(root, "Root/mConfimBtn");
    mReturnBtn = parts::Get<engine::Button>(root, "Root/mReturnBtn");
    mEmpireName = text("Root/Right/Title/NameRoot/mEmpireName");
    mEmpireText1 = text("Root/Right/Title/NameRoot/TextRoot/mEmpireText1");
    mEmpireText2 = text("Root/Right/Title/NameRoot/TextRoot/mEmpireText2");
    mTownName = text("Root/Right/Town/mTownName");
    mTownText = text("Root/Right/Town/mTownText");
    mFlagImg = parts::Get<engine::Image>(root, "Root/Right/Town/mFlagImg");
    mFlagItemBG = parts::Get<engine::Image>(root, "Root/Right/Town/FlagItem/mFlagItemBG");
    mFlagItemImg = parts::Get<engine::Image>(root, "Root/Right/Town/FlagItem/mFlagItemImg");
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        mItemText[i] = text("Root/Right/SpecialEffect/Items/Item" + n + "/mItem" + n + "Text");
    }
    for (const auto& t : {mEmpireName, mEmpireText1, mEmpireText2, mTownName, mTownText, mItemText[0], mItemText[1], mItemText[2],
                          text("Root/Right/SpecialEffect/Items/Item4/mItem4Text"),
                          text("Root/Right/SpecialEffect/Items/Item4/mItem4Num")}) {
        parts::SetText(t, empty);
    }

    items[0] = parts::Object(root, item1);
    if (engine::Alive(items[0])) {
        const Vector3 p = items[0]->transform()->localPosition();
        // The template's offset is mirrored around the centre: with the first item at x = -400,
        // the second goes to 0 and the third to 400, all at the same height.
        const Vector3 at[2] = {Vector3(0, p.y, 0), Vector3(-p.x, p.y, 0)};
        for (int i = 1; i < 3; ++i) {
            // The clones exist before OnShow binds the buttons, so each item gets its own listener
            // there.
            items[i] = engine::GameObject::Instantiate(items[0], items[0]->transform()->parent());
            items[i]->SetName("mBirthItem" + std::to_string(i + 1));
            items[i]->transform()->SetLocalPosition(at[i - 1]);
        }
    }
    // Items stay hidden until InitItem turns on the ones an offer fills; an offer of two kingdoms
    // leaves the third hidden.
    for (const auto& item : items) parts::SetActive(item, false);
    parts::SetActive(parts::Object(root, "Root/Right/SpecialEffect"), true);
    if (auto bg = ui::UIFind::Node(root, "Root/BG/BG3")) {
        const float z = bg->localEulerAngles().z;
        // One linear turn in 20 s, repeated forever. It ends 360 degrees past its start (30 goes
        // to 390), which is the same picture, so the restart shows no jump. FastBeyond360 keeps
        // the full turn from being cut to the shortest way, which would be no turn.
        TweenEngine::LocalRotate(bg, Vector3(0, 0, z + 360.0f), 20.0f, TweenEngine::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
}

void UIBirthSelection::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<UIBirthSelection>(shared_from_this());
    parts::Bind(mConfimBtn, self, &UIBirthSelection::OnButtonClick_mConfimBtn);
    parts::Bind(mReturnBtn, self, &UIBirthSelection::OnButtonClick_mReturnBtn);
    // Bind takes a member function without arguments, so the item number can't be passed along;
    // one small handler per item supplies it.
    void (UIBirthSelection::*choose[3])() = {&UIBirthSelection::OnItem1, &UIBirthSelection::OnItem2, &UIBirthSelection::OnItem3};
    for (std::int32_t i = 1; i <= 3; ++i) {
        auto node = ItemPart(i, "mItemTypeBtn");
        parts::Bind(ui::UIFind::Get<engine::Button>(ui::UIFind::Object(node)), self, choose[i - 1]);
    }
    auto& bus = core::EventManager::Instance();
    // The actions are bound to this object and method; OnHide builds the same pair again to
    // unsubscribe.
    bus.Subscribe(core::BirthSelection, Action::Bind<&UIBirthSelection::ShowData>(self));
    app::MessageSender::Send(MsgCode::Msg_Kingdom_ShowSelectKingdomUIReq, std::make_shared<msg::kingdom::ShowSelectKingdomUIReq>());
    app::NetworkManager::Instance().RegisterReceivePBCallBack(MsgCode::Msg_Kingdom_ShowSelectKingdomUIAck,
                                                              MessageAction::Bind<&UIBirthSelection::OnOffer>(self));
    bus.Subscribe(core::KingdomJoin, Action::Bind<&UIBirthSelection::KingdomJoin>(self));
}

void UIBirthSelection::OnOffer(const std::shared_ptr<google::protobuf::Message>& message) {
    // A message of another type, or none, casts to null and leaves the current offer as it is.
    auto offer = std::dynamic_pointer_cast<msg::kingdom::ShowSelectKingdomUIAck>(message);
    if (!offer) return;
    // A later offer replaces the first one as a whole.
    Dic_Birth.clear();
    // Without this reset, a new offer that leads to the kingdom already chosen would hit the early
    // return in ChooseKingdom, and the refilled items would get no highlight or reward line.
    ChooseKingdomID = 0;
    for (const auto& item : items) parts::SetActive(item, false);
    RewardKingdomId = offer->rewardkingdomid();
    // Stays empty when the offer has no reward item, so that no amount is shown instead of a 0.
    RewardCount.reset();
    if (offer->rewarditems_size() > 0) RewardCount = offer->rewarditems(0).count();
    std::int32_t number = 0;
    for (std::int32_t id : offer->kingdomids()) {
        // Checked before counting up, so numbers run from 1 to 3. An offer of 7, 4, 9, 2 gives 1
        // to 7, 2 to 4 and 3 to 9, and the last id is dropped.
        if (number == static_cast<std::int32_t>(kItems)) break;
        ++number;
        InitItem(number, id);
        Dic_Birth[number] = id;
    }
    // The kingdom with the reward is chosen first; without one (id 0) it is the first of the
    // offer, as the map keeps insertion order. This must follow the loop, because InitItem hides
    // the reward line that ShowItem then turns on. An empty offer without a reward kingdom chooses
    // nothing.
    if (RewardKingdomId != 0) {
        ChooseKingdom(RewardKingdomId);
    } else if (!Dic_Birth.empty()) {
        ChooseKingdom(Dic_Birth.begin()->second);
    }
}

void UIBirthSelection::InitItem(std::int32_t index, std::int32_t kingdomId) {
    if (index < 1 || index > static_cast<std::int32_t>(kItems)) return;
    parts::SetActive(items[index - 1], true);
    const auto* row = KingdomRow(kingdomId);
    // A kingdom without a table row keeps its item visible, but its pictures, texts and movement
    // are not set here.
    if (!row) return;
    auto item = items[index - 1]->transform();
    parts::SetSprite(parts::Get<engine::Image>(item, "mItemTypeBtn/mType2/mQualityBG"), row->brith_image());
    parts::SetText(parts::Get<engine::Text>(item, "mItemTypeBtn/mType2/mHeroName"), Local(row->name()));
    parts::SetSprite(parts::Get<engine::Image>(item, "mItemTypeBtn/mType2/Mask/mHeroImg"), row->king_image());
    if (auto body = ui::UIFind::Node(item, "mItemTypeBtn/mType2")) {
        // Ends the movement left by an earlier offer; otherwise old and new tweens would pull the
        // same node to different places.
        TweenEngine::Instance().Kill(*body);
        // The items float out of step. Each first moves to -16, then swings between -16 and 0 in
        // 1.75 s per way. The first item is there at once, the second needs 0.25 s from -8 and the
        // third 0.5 s from 0, so their swings start a quarter of a second apart.
        const float starts[3] = {-16.0f, -8.0f, 0.0f};
        const float firsts[3] = {0.0f, 0.25f, 0.5f};
        body->SetLocalPosition(Vector3(0, starts[index - 1], 0));
        // The node can be destroyed before the first move ends, so the callback holds it weakly
        // and checks it again.
        std::weak_ptr<engine::Transform> weak = body;
        TweenEngine::LocalMoveY(body, -16.0f, firsts[index - 1])->OnComplete([weak] {
            if (auto b = weak.lock(); b && engine::Alive(b)) {
                TweenEngine::LocalMoveY(b, 0.0f, 1.75f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
            }
        });
        // The same size ShowItem gives an item that is not selected, so a selected one grows from
        // here to 1.
        body->SetLocalScale(Vector3(0.9f, 0.9f, 0.9f));
    }
    // Without a hero row the reward text is still formatted, with an empty name.
    const auto* hero = app::TableRows::Find<ExcelToProtobuf::Table_Hero>(row->hero());
    auto reward = parts::Get<engine::Text>(item, "mItemTypeBtn/mType2/mReward1");
    parts::SetActive(reward, true);
    parts::SetText(reward, app::CompositeFormat::Format(Local("ui_empire_select_txt_reward_02"),
                                                        {hero ? Local(hero->name()) : std::string()}));
    parts::SetActive(parts::Object(item, "mItemTypeBtn/mType2/mReward1/mReward2"), false);
}

void UIBirthSelection::ChooseItem(std::int32_t number) {
    if (number < 1 || static_cast<std::size_t>(number) > Dic_Birth.size()) return;
    // Works by position, which equals the item number: OnOffer inserts 1, 2, 3 in that order. The
    // check above keeps a number beyond the offer from running past the end.
    ChooseKingdom(std::next(Dic_Birth.begin(), number - 1)->second);
}

void UIBirthSelection::ChooseKingdom(std::int32_t kingdomId) {
    if (kingdomId == ChooseKingdomID) return;
    // Set before the loop below, since ShowItem compares against it to decide on the reward line.
    ChooseKingdomID = kingdomId;
    auto& store = KingdomInstance::Instance();
    store.BirthSelectionChoose = kingdomId;
    for (const auto& [number, kingdom] : Dic_Birth) ShowItem(number, kingdom == store.BirthSelectionChoose);
    // Published before the row lookup, so subscribers hear of the choice even when the kingdom has
    // no table row.
    core::EventManager::Instance().Publish(core::BirthSelection);
    const auto* row = KingdomRow(kingdomId);
    if (!row) return;
    parts::SetText(mEmpireName, Local(row->name()));
    parts::SetText(mEmpireText1, "");
    parts::SetText(mEmpireText2, "");
    parts::SetText(mTownText, "");
    parts::SetSprite(mFlagItemBG, row->flag());
    if (engine::Alive(mFlagImg)) mFlagImg->SetNativeSize();
    parts::SetSprite(mFlagItemImg, row->badge());
    // The native size comes from the sprite in place, so the badge has to be set first.
    if (engine::Alive(mFlagItemImg)) mFlagItemImg->SetNativeSize();
    const int n = row->property_size();
    // The three lines follow the row's properties: with two entries the third line is hidden, and
    // a fourth entry is not shown. The skip also keeps property(i) within range.
    for (int i = 0; i < 3; ++i) {
        parts::SetActive(mItemText[i], n > i);
        if (n <= i) continue;
        const auto& entry = row->property(i);
        const auto* property = app::TableRows::Find<ExcelToProtobuf::Table_Property>(entry.id());
        parts::SetText(mItemText[i], property ? BonusLine(Local(property->desc()), entry.value(), property->show_type())
                                              : std::string());
    }
}

void UIBirthSelection::ShowItem(std::int32_t index, bool selected) {
    auto item = index >= 1 && index <= 3 && engine::Alive(items[index - 1]) ? items[index - 1]->transform() : nullptr;
    if (!item) return;
    auto& tweens = TweenEngine::Instance();
    if (auto glow = parts::Get<engine::Image>(item, "mItemTypeBtn/mType2/HighLight")) {
        // ShowItem runs for each offered item at each new choice, so the old fade is ended first
        // or endless loops would pile up. Fade and scale have different targets, the image and its
        // transform, hence two kills.
        tweens.Kill(*glow);
        // Full alpha again, so the new loop swings between 1 and 0.35 rather than from wherever
        // the old one stopped.
        glow->SetColor(engine::Color(1, 1, 1, 1));
        TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(glow), 0.35f, 1.5f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        tweens.Kill(*glow->transform());
        // Scale 0 hides the glow, and it stays so for items not selected; the selected one opens
        // in 0.15 s.
        glow->transform()->SetLocalScale(Vector3(0, 0, 0));
        if (selected) TweenEngine::Scale(glow->transform(), 1.0f, 0.15f);
    }
    if (auto body = ui::UIFind::Node(item, "mItemTypeBtn/mType2")) {
        // Nothing is killed on the body here, because that would also end the floating loop
        // InitItem started on it.
        TweenEngine::Scale(body, selected ? 1.0f : 0.9f, 0.25f)->SetEase(engine::Ease::OutBack);
    }
    auto line = parts::Object(item, "mItemTypeBtn/mType2/mReward1/mReward2");
    parts::SetActive(line, false);
    auto it = Dic_Birth.find(index);
    // The reward line needs an offered item whose kingdom both carries the reward and is chosen.
    // With the reward on 7 and 4 chosen, it stays hidden on both.
    if (it == Dic_Birth.end() || it->second != RewardKingdomId || it->second != ChooseKingdomID) return;
    parts::SetText(parts::Get<engine::Text>(item, "mItemTypeBtn/mType2/mReward1/mReward2"), Local("ui_empire_select_txt_reward_01"));
    parts::SetActive(line, true);
    parts::SetText(parts::Get<engine::Text>(item, "mItemTypeBtn/mType2/mReward1/mReward2/mReward3"),
                   RewardCount ? std::to_string(*RewardCount) : std::string());
}

void UIBirthSelection::OnButtonClick_mConfimBtn() {
    // Read from the store, where ChooseKingdom put it and other code can write too; that is why it
    // is checked against this offer.
    const std::int32_t choice = KingdomInstance::Instance().BirthSelectionChoose;
    bool offered = false;
    for (const auto& [number, kingdom] : Dic_Birth) offered = offered || kingdom == choice;
    // A choice left from another screen (or none) is no kingdom of this offer.
    if (!offered) return;
    auto req = std::make_shared<msg::kingdom::KingdomJoinReq>();
    req->set_kingdomid(choice);
    app::MessageSender::Send(MsgCode::Msg_Kingdom_KingdomJoinReq, req);
}

void UIBirthSelection::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIBirthSelection::KingdomJoin() {
    // On a root already at scale 1 the tween changes nothing visible and serves as a 0.5 s timer.
    // The callback closes by name and holds no pointer to this screen.
    TweenEngine::Scale(transform(), 1.0f, 0.5f)->OnComplete([] { app::UIManager::Instance().CloseUI(kName); });
    // The loaded object may be gone or null by the time the callback runs, so it is checked before
    // its OnShow is called by hand.
    app::UIManager::Instance().ShowUIAsync("UICountryJoin", [](const std::shared_ptr<engine::GameObject>& go) {
        if (!engine::Alive(go)) return;
        if (auto screen = go->GetComponent<app::UIComponent>()) screen->OnShow(NoData());
    });
}

// Also called from OnDestroy, so it can run twice, or with items missing; ItemPart returns null
// for those.
void UIBirthSelection::OnHide() {
    parts::Unbind(mConfimBtn);
    parts::Unbind(mReturnBtn);
    for (std::int32_t i = 1; i <= 3; ++i) parts::Unbind(ui::UIFind::Get<engine::Button>(ui::UIFind::Object(ItemPart(i, "mItemTypeBtn"))));
    auto self = std::static_pointer_cast<UIBirthSelection>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(core::BirthSelection, Action::Bind<&UIBirthSelection::ShowData>(self));
    bus.Unsubscribe(core::KingdomJoin, Action::Bind<&UIBirthSelection::KingdomJoin>(self));
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(MsgCode::Msg_Kingdom_ShowSelectKingdomUIAck);
}

}  // namespace features::kingdom
