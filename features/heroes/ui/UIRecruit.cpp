/*
 * Runs the tavern screen, where the player draws heroes for tickets and sees when the hero list
 * next refreshes. OnShow asks for the panel, registers the answer handlers and a timer, and builds
 * the row of limited heroes. A draw goes from SendRecruit to the server, and OnGachaAck files new
 * heroes in the store and passes the results to StartRecrult. That plays the book animation up to
 * a white screen, then shows the rewards and calls StartCircle to restore the idle scene. Waiting
 * spans the whole draw so that a second one cannot start, and mWhite serves both as the flash and
 * as the shield against taps.
 */
#include "features/heroes/ui/UIRecruit.h"

#include <tuple>
#include <utility>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/TopResource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/city/City.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/system/Const.pb.h"
#include "ui/UIFind.h"

namespace features::heroes::ui {
namespace {

using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;
// The answers OnHide unregisters. A handler registered in OnShow needs its code here as well, or
// it outlives the show.
constexpr std::int32_t kAnswers[4] = {Code::Msg_City_TavernGachaPanelAck, Code::Msg_City_TavernGachaAck,
                                      Code::Msg_City_RecruitHeroRefreshAck, Code::Msg_City_RecruitHeroListAck};
constexpr const char* kLimitedRow = "Root/LimitedHero/Content";
// Row of the Const table whose float value is the number of seconds between two refreshes.
constexpr std::int32_t kRefreshIntervalConst = 12;

// Passes a missing image on as a null transform, so the animation code needs one check instead of
// two.
std::shared_ptr<engine::Transform> T(const std::shared_ptr<engine::Image>& img) { return img ? img->transform() : nullptr; }

// An endless turn of `by` degrees about z from the current angle, restarting each loop.
void Spin(const std::shared_ptr<engine::Image>& img, float by, float seconds) {
    auto t = T(img);
    if (!t) return;
    const Vector3 e = t->localEulerAngles();
    // FastBeyond360 keeps the full turn: from z = 10 with by = -360 it runs down to -350 instead
    // of standing still. A restart is seamless only when by is a whole turn, as it is for the
    // callers here.
    TweenEngine::LocalRotate(t, Vector3(e.x, e.y, e.z + by), seconds, engine::Tweener::RotateMode::FastBeyond360)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1, engine::Tween::LoopType::Restart);
}

// Spins and scales run on the transform, fades on the image itself, so both targets have to be
// killed to stop everything.
void Kill(const std::shared_ptr<engine::Image>& img) {
    if (auto t = T(img)) TweenEngine::Instance().Kill(*t);
    if (img) TweenEngine::Instance().Kill(*img);
}

// A missing table or row gives 0, which counts as an ordinary hero and never triggers the orange
// effect.
std::int32_t HeroQuality(std::int32_t cfgId) {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Hero>();
    const auto* row = table ? table.Find(cfgId) : nullptr;
    return row ? row->quality() : 0;
}

}  // namespace

void UIRecruit::OnStart() {
    auto root = transform();
    auto img = [&](const char* p) { return UIFind::Get<engine::Image>(root, p); };
    auto txt = [&](const char* p) { return UIFind::Get<engine::Text>(root, p); };
    auto btn = [&](const char* p) { return UIFind::Get<engine::Button>(root, p); };
    rootGroup_ = UIFind::Get<engine::CanvasGroup>(root, "Root");
    mBG0 = img("Root/mBG0");
    mCircle1 = img("Book/mCircle1");
    mCircle2 = img("Book/mCircle2");
    mLight1 = img("Book/mLight1");
    mLight2 = img("Book/mLight2");
    mBook = img("Book/mBook");
    mItemTipBtn = btn("Book/ItemTitle/mItemTipBtn");
    mItemTitle = txt("Book/ItemTitle/mItemTitle");
    mLuckyPointText = txt("Root/mLuckyPointText");
    mBtnRecruit_1 = btn("Root/mBtnRecruit_1");
    mTxtRecruit_1 = txt("Root/mBtnRecruit_1/mTxtRecruit_1");
    mBtnRecruit_10 = btn("Root/mBtnRecruit_10");
    mTxtRecruit_10 = txt("Root/mBtnRecruit_10/mTxtRecruit_10");
    mRefreshBtn1 = btn("Root/Refresh/mRefreshBtn1");
    mRefreshBtn2 = btn("Root/Refresh/mRefreshBtn2");
    mRefreshTime = txt("Root/Refresh/mRefreshTime");
    mRefreshTitle = txt("Root/Refresh/mRefreshTitle");
    mLimitedHeroTitle = txt("Root/LimitedHero/mLimitedHeroTitle");
    mButtomTipText = txt("Root/mButtomTipText");
    mTitle = txt("Root/mTitle");
    mReturnBtn = btn("Root/mReturnBtn");
    mWhite = img("mWhite");
    // Needs the images and rootGroup_ looked up above, so it cannot move further up.
    StartCircle();
    features::ItemInstance::Instance().AddOutLight(mBook);
    // Blank until ShowLuckPoint first writes the value.
    if (mLuckyPointText) mLuckyPointText->SetText("");
    auto set = [](const std::shared_ptr<engine::Text>& t, const char* key) {
        if (t) t->SetText(HeroUiParts::Local(key));
    };
    set(mTitle, "ui_tavern_title");
    set(mTxtRecruit_1, "ui_tavern_btn_01");
    set(mTxtRecruit_10, "ui_tavern_btn_02");
    set(mButtomTipText, "ui_tavern_txt_02");
    set(mLimitedHeroTitle, "ui_tavern_txt_03");
}

// Every request here that carries a city id takes it from this method, so a draw, a refresh and
// the panel agree on the city. The return button clears the flag.
std::int32_t UIRecruit::RequestCity() const {
    return useReviveCityId ? features::CityInstance::Instance().ReviveCityID : app::GameInstance::Instance().curShowCityCfgID();
}

void UIRecruit::OnShow(const core::BoxedValue&) {
    // A show while shown starts over instead of doubling the handlers, the timer and the row.
    if (shown_) OnHide();
    shown_ = true;
    HeroUiParts::Bind(*this, mItemTipBtn, &UIRecruit::OnButtonClick_mItemTipBtn);
    HeroUiParts::Bind(*this, mBtnRecruit_10, &UIRecruit::OnButtonClick_mBtnRecruit_10);
    HeroUiParts::Bind(*this, mBtnRecruit_1, &UIRecruit::OnButtonClick_mBtnRecruit_1);
    HeroUiParts::Bind(*this, mRefreshBtn2, &UIRecruit::OnButtonClick_mRefreshBtn2);
    HeroUiParts::Bind(*this, mRefreshBtn1, &UIRecruit::OnButtonClick_mRefreshBtn1);
    HeroUiParts::Bind(*this, mReturnBtn, &UIRecruit::OnButtonClick_mReturnBtn);
    mTopResource = UIFind::Get<features::itemsui::TopResource>(transform(), "Root/mTopResource");
    if (mTopResource) mTopResource->OnShow(core::BoxedValue::From<std::int32_t>(3));

    auto panel = std::make_shared<msg::city::TavernGachaPanelReq>();
    panel->set_citycfgid(RequestCity());
    app::MessageSender::Send(Code::Msg_City_TavernGachaPanelReq, panel);

    auto self = std::static_pointer_cast<UIRecruit>(shared_from_this());
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_City_TavernGachaPanelAck, MessageAction::Bind<&UIRecruit::OnPanelAck>(self));
    network.RegisterReceivePBCallBack(Code::Msg_City_TavernGachaAck, MessageAction::Bind<&UIRecruit::OnGachaAck>(self));
    network.RegisterReceivePBCallBack(Code::Msg_City_RecruitHeroRefreshAck, MessageAction::Bind<&UIRecruit::OnRefreshAck>(self));
    // Tickets are bag items, so a bag change can turn a draw cost affordable or not and the
    // colours must be worked out again.
    core::EventManager::Instance().Subscribe(core::Bag_Item_Change, core::MyEventAction<>::Bind<&UIRecruit::ShowLuckPoint>(self));

    std::weak_ptr<UIRecruit> weak = self;
    // The callback holds the screen weakly, so the timer does not keep a closed screen alive. The
    // id is kept for OnHide to remove the timer.
    refreshUITimerId = app::TimeInstance::Instance().AddTimerCallback(1.0f, [weak] {
        if (auto s = weak.lock()) s->RefreshTime();
    }, true, GetLifeToken());
    // Fills the countdown at once instead of leaving it stale until the first tick.
    RefreshTime();
    FillLimitedHeroes();
}

// Rebuilds the row from scratch: the copies of the last fill are destroyed first, then one copy of
// HeroItem1 is made for each matching hero in table order.
void UIRecruit::FillLimitedHeroes() {
    for (const auto& go : limitedHeroes) engine::EngineObject::Destroy(go);
    limitedHeroes.clear();
    auto row = UIFind::Node(transform(), kLimitedRow);
    auto templ = UIFind::Object(UIFind::Node(row, "HeroItem1"));
    if (!templ) return;
    // The template stays in the row as the source of later fills, so it is hidden, and each copy
    // is switched on by itself.
    templ->SetActive(false);
    std::int32_t kingdom = 0;
    if (const std::int32_t city = app::GameInstance::Instance().curShowCityCfgID(); city != 0) {
        const auto cities = app::TableRows::TryGet<ExcelToProtobuf::Table_City>();
        const auto* c = cities ? cities.Find(city) : nullptr;
        if (c) kingdom = c->kingdom();
    }
    const auto heroes = app::TableRows::TryGet<ExcelToProtobuf::Table_Hero>();
    if (!heroes) return;
    auto& items = features::ItemInstance::Instance();
    for (const auto& hero : heroes.Rows()) {
        // Takes heroes of quality 5 that belong to no country or to the city's kingdom. With
        // kingdom 2, countries 0 and 2 pass and 3 is skipped; with no city the kingdom stays 0 and
        // only country 0 passes.
        if (hero.quality() != 5 || (hero.country() != 0 && hero.country() != kingdom)) continue;
        auto copy = engine::GameObject::Instantiate(templ, row, false);
        copy->SetActive(true);
        if (auto bg = UIFind::Get<engine::Image>(copy->transform(), "mBG")) bg->SetSprite(features::ItemInstance::GetItemBG(5, 5));
        if (auto icon = UIFind::Get<engine::Image>(copy->transform(), "mIcon")) {
            icon->SetSprite(hero.avatar());
            items.AddSweepLight(icon, 5, false, true);
        }
        // Remembered so that the next fill can destroy it; OnHide leaves the copies in place.
        limitedHeroes.push_back(copy);
    }
}

void UIRecruit::OnHide() {
    for (const auto& b : {mItemTipBtn, mBtnRecruit_10, mBtnRecruit_1, mRefreshBtn2, mRefreshBtn1, mReturnBtn}) HeroUiParts::Clear(b);
    // Lets a repeated hide, or one without a show, end here, so handlers and timer are removed
    // once per show.
    if (!shown_) return;
    shown_ = false;
    auto& network = app::NetworkManager::Instance();
    for (std::int32_t code : kAnswers) network.UnregisterReceivePBCallBack(code);
    core::EventManager::Instance().Unsubscribe(core::Bag_Item_Change, core::MyEventAction<>::Bind<&UIRecruit::ShowLuckPoint>(
                                                                          std::static_pointer_cast<UIRecruit>(shared_from_this())));
    app::TimeInstance::Instance().RemoveCallback(refreshUITimerId);
    // Forgets the removed timer, so its id cannot be used again by mistake.
    refreshUITimerId = -1;
}

void UIRecruit::OnButtonClick_mRefreshBtn1() {
    auto req = std::make_shared<msg::city::RecruitHeroRefreshReq>();
    req->set_citycfgid(RequestCity());
    app::MessageSender::Send(Code::Msg_City_RecruitHeroRefreshReq, req);
    // Taps stay blocked until OnRefreshAck, which lifts the block on success and on error alike.
    SetBlock(true);
}

void UIRecruit::OnButtonClick_mReturnBtn() {
    // The revive city applies to one visit; the next opening uses the shown city unless the flag
    // is set again.
    useReviveCityId = false;
    app::UIManager::Instance().CloseUI(kName);
}

// Changes only whether the white image catches taps, not its colour, so it can block input while
// invisible.
void UIRecruit::SetBlock(bool on) {
    if (mWhite) mWhite->SetRaycastTarget(on);
}

// Starts a draw of number heroes if enough tickets are held. With 7 tickets and number 10 it
// reports 3 missing, sends nothing and leaves Waiting false. The ticket count is not lowered here;
// the label follows through Bag_Item_Change.
void UIRecruit::SendRecruit(std::int32_t number) {
    if (Waiting) return;
    auto& items = features::ItemInstance::Instance();
    const std::int64_t held = items.GetRecruit();
    if (held < number) {
        items.ShowItemNotEnough(kTicketItem, number - held);
        return;
    }
    // Set before sending, so a second tap is ignored. An error answer clears it at once, a
    // successful draw only when the white fade has ended.
    Waiting = true;
    auto req = std::make_shared<msg::city::TavernGachaReq>();
    req->set_citycfgid(RequestCity());
    req->set_recruitnum(number);
    app::MessageSender::Send(Code::Msg_City_TavernGachaReq, req);
}

void UIRecruit::Recrult(std::int32_t index) {
    const auto size = TroopInstance::Instance().DicRecrultHero.size();
    // index counts from 1: with four entries 1 to 4 pass, 0 and 5 return. The test against 1 comes
    // first, so a negative index never reaches the cast, where it would wrap to a huge number.
    if (index < 1 || static_cast<std::size_t>(index) > size) return;
    auto req = std::make_shared<msg::city::TavernGachaReq>();
    req->set_citycfgid(RequestCity());
    app::MessageSender::Send(Code::Msg_City_TavernGachaReq, req);
}

void UIRecruit::OnPanelAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::TavernGachaPanelAck>(message);
    if (!ack) return;
    // Stored first, because ShowLuckPoint reads the value from the store and not from the message.
    TroopInstance::Instance().LucyValue = ack->lucyvalue();
    ShowLuckPoint();
}

// Sorts the draw results into heroes and items, adds heroes not yet owned to the store and starts
// the animation. An error answer only shows its tip and releases the screen, so the player can try
// again.
void UIRecruit::OnGachaAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::TavernGachaAck>(message);
    if (!ack) return;
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        SetBlock(false);
        Waiting = false;
        return;
    }
    auto& store = TroopInstance::Instance();
    auto& bus = core::EventManager::Instance();
    bool orange = false;
    std::vector<MessagePtr> heroes;
    std::vector<MessagePtr> others;
    for (const auto& info : ack->gachainfos()) {
        if (info.has_heroinfo()) {
            const auto& hero = info.heroinfo();
            // One hero above quality 4 is enough to give the whole draw the orange effect.
            if (HeroQuality(hero.cfgid()) > 4) orange = true;
            // If a draw brings the same new hero twice, the first result inserts it and the second
            // finds it here, so it is announced once. Both still appear among the rewards.
            if (!store.DicHeroAll.contains(hero.cfgid())) {
                // The pointer aims into the answer and shares ownership of it, so nothing is
                // copied and the whole message lives as long as the store keeps this hero.
                store.DicHeroAll.insert({hero.cfgid(), TroopInstance::HeroPtr(ack, &hero)});
                store.ListNewHero.push_back(hero.cfgid());
                bus.Publish(core::HUD_NewHero);
            }
            // A hero goes on as its whole TavernGachaInfo, an item as a bare ItemInfo, so the
            // reward list mixes two message types. Both share ownership of the answer, which keeps
            // them valid until the delayed reward display.
            heroes.push_back(std::shared_ptr<google::protobuf::Message>(ack, const_cast<msg::city::TavernGachaInfo*>(&info)));
        } else if (info.gachaitems_size() > 0) {
            others.push_back(std::shared_ptr<google::protobuf::Message>(
                ack, const_cast<msg::structs::ItemInfo*>(&info.gachaitems(0))));
        } else {
            engine::Debug::LogWarning("draw result without a hero or an item skipped");
        }
    }
    // Heroes come first, each group in the order of the answer: item, hero A, item, hero B becomes
    // A, B, item, item.
    heroes.insert(heroes.end(), others.begin(), others.end());
    StartRecrult(orange, std::move(heroes));
    store.LucyValue = ack->lucyvalue();
    ShowLuckPoint();
}

void UIRecruit::OnRefreshAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::RecruitHeroRefreshAck>(message);
    if (!ack) return;
    auto& game = app::GameInstance::Instance();
    if (ack->code() != 0) {
        game.ShowTipError(ack->code());
    } else {
        game.ShowTipByLocal(kRefreshDoneTip);
    }
    // Lifts the block set by the refresh button, whichever way the request ended.
    SetBlock(false);
}

// Writes the luck value and colours both draw costs by the tickets held. With 7 tickets the 1
// stays plain and the 10 turns red; exactly 10 tickets leave both plain.
void UIRecruit::ShowLuckPoint() {
    if (mLuckyPointText) {
        mLuckyPointText->SetText(HeroUiParts::Local("ui_tavern_txt_01") +
                                 platform::TextForm::Format(TroopInstance::Instance().LucyValue));
    }
    const std::int64_t held = features::ItemInstance::Instance().GetRecruit();
    auto& colors = app::ColorInstance::Instance();
    auto cost = [&](const std::shared_ptr<engine::Button>& button, std::int32_t n) {
        if (!button) return;
        auto label = UIFind::Get<engine::Text>(button->transform(), "NumText");
        if (!label) return;
        const std::string text = platform::TextForm::Format(n);
        label->SetText(held < n ? colors.NameAddColorKey(text, "red_01") : text);
    };
    cost(mBtnRecruit_1, 1);
    cost(mBtnRecruit_10, 10);
}

// Puts the scene into its idle state, at the start and again after each draw. It has to undo
// whatever StartRecrult changes: the white cover, the faded root, the fast circles, the shaking
// book and the lights.
void UIRecruit::StartCircle() {
    if (mWhite) {
        SetBlock(false);
        mWhite->SetColor(engine::Color(1, 1, 1, 0));
    }
    if (rootGroup_) rootGroup_->SetAlpha(1.0f);
    // The old turns are endless, so without the kill a fast spin from a draw would go on beside
    // the slow one.
    Kill(mCircle1);
    Kill(mCircle2);
    Spin(mCircle1, 360.0f, 10.0f);
    Spin(mCircle2, -360.0f, 15.0f);
    if (auto book = T(mBook)) {
        TweenEngine::Instance().Kill(*book);
        // The book pops up from nothing, and OutBack carries it slightly past full size before it
        // settles at 1.
        book->SetLocalScale(Vector3(0, 0, 0));
        TweenEngine::Scale(book, 1.0f, 0.35f)->SetEase(engine::Ease::OutBack)->SetDelay(0.15f);
        book->SetLocalPosition(Vector3(0, 0, 0));
        // Sets the upper end of the floating: the yoyo below moves between y = 20 and 0, taking
        // 1.75 s each way.
        book->SetLocalPosition(Vector3(0, 20, 0));
        TweenEngine::LocalMoveY(book, 0.0f, 1.75f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
    for (const auto& light : {mLight1, mLight2}) {
        if (!light) continue;
        // Stops the spin as well as the fade, so setting the alpha to 0 below is final.
        Kill(light);
        engine::Color c = light->color();
        c.a = 0.0f;
        light->SetColor(c);
    }
}

void UIRecruit::StartRecrult(bool orange, std::vector<MessagePtr> rewards) {
    if (rootGroup_) TweenEngine::Fade(rootGroup_, 0.0f, 0.15f);
    Kill(mCircle1);
    Kill(mCircle2);
    Spin(mCircle1, 360.0f, 1.0f);
    Spin(mCircle2, -360.0f, 1.0f);
    if (auto book = T(mBook)) {
        // Ends the idle floating, which would otherwise fight the shaking over the same y.
        TweenEngine::Instance().Kill(*book);
        auto seq = TweenEngine::NewSequence();
        seq->Append(TweenEngine::LocalMoveY(book, 2.0f, 0.1f));
        std::weak_ptr<engine::Transform> weakBook = book;
        // The shaking between y = 2 and 0 never ends, so it is started from a callback rather than
        // appended as a step the sequence could not get past.
        seq->AppendCallback([weakBook] {
            if (auto b = weakBook.lock(); b && engine::Alive(b)) {
                TweenEngine::LocalMoveY(b, 0.0f, 0.1f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
            }
        });
        seq->SetLink(*book);
    }
    if (orange) {
        for (auto [light, by, seconds] : {std::tuple{mLight1, 360.0f, 8.0f}, std::tuple{mLight2, -360.0f, 6.0f}}) {
            auto t = T(light);
            if (!t) continue;
            // Clears old tweens before the new ones are added; placed after them it would stop
            // those too.
            Kill(light);
            t->SetLocalScale(Vector3(0, 0, 0));
            // The lights are fully visible at 0.75 s, half a second before the white starts to
            // cover them.
            TweenEngine::Fade(light, 1.0f, 0.35f)->SetDelay(0.4f);
            TweenEngine::Scale(t, 1.0f, 0.35f)->SetDelay(0.4f);
            Spin(light, by, seconds);
        }
    }
    if (!mWhite) return;
    // The fade must not keep a closed screen alive, so its callback holds only a weak reference
    // and checks it when it runs.
    std::weak_ptr<UIRecruit> weak = std::static_pointer_cast<UIRecruit>(shared_from_this());
    TweenEngine::Fade(mWhite, 1.0f, 0.5f)
        ->SetEase(engine::Ease::InCubic)
        ->SetDelay(orange ? 1.25f : 0.45f)
        ->OnComplete([weak, rewards = std::move(rewards)] {
            auto s = weak.lock();
            // A screen closed during the draw opens nothing.
            if (!s || !engine::Alive(s->gameObject())) return;
            features::RewardInstance::Instance().ShowReward(rewards);
            // Clears the white and restores the idle scene before Waiting is released, so a new
            // draw cannot start on a half-reset scene.
            s->StartCircle();
            s->Waiting = false;
        });
}

void UIRecruit::RefreshTime() {
    // MinValue stands for no refresh planned. remaining is then -1, which blanks the label and
    // sends no request.
    const bool set = NextRefreshTime != platform::DateTime::MinValue();
    const double remaining = set ? (NextRefreshTime - app::TimeInstance::GetTimeNow()).TotalSeconds() : -1.0;
    if (mRefreshTime) {
        // Fractions are cut off, so 59.9 s left is shown as 59.
        mRefreshTime->SetText(remaining >= 0 ? app::TimeInstance::SecondToShowTime(platform::Numeric::TruncateToInt32(remaining))
                                             : std::string());
    }
    if (set && remaining <= 0) {
        // Reset before asking for the new list, or each later tick would send the request again.
        // The countdown stays blank until CheckNextRefreshTime sets a new time.
        NextRefreshTime = platform::DateTime::MinValue();
        app::MessageSender::Send(Code::Msg_City_RecruitHeroListReq, std::make_shared<msg::city::RecruitHeroListReq>());
    }
}

void UIRecruit::CheckNextRefreshTime(std::int64_t timeMs) {
    LastRefreshTime = app::TimeInstance::LongToDateTime(timeMs);
    const auto consts = app::TableRows::TryGet<ExcelToProtobuf::Table_Const>();
    const auto* row = consts ? consts.Find(kRefreshIntervalConst) : nullptr;
    // With a table value of 3600, a last refresh at 10:00 gives 11:00. A missing table or row
    // counts as 0 seconds, which makes the next time equal to the last.
    NextRefreshTime = LastRefreshTime.AddSeconds(row ? row->float_value() : 0.0);
}

}  // namespace features::heroes::ui
