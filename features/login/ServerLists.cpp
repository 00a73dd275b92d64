/*
 * Fills the server and character lists from the login module's data and keeps the current choice
 * in GameBoot. A scroll view first builds dataList, the positions to draw in the module's list,
 * then calls Fill; BindNode hands one such position to a node's OnShow, which copies that entry
 * and draws it. A click writes the chosen id to GameBoot and then publishes an event, and the
 * subscribed nodes compare their own id with it again in ShowChoose. The nodes do not refer to
 * each other: GameBoot's ids and the two events are what links them.
 */
#include "features/login/ServerLists.h"

#include "app/boot/GameBoot.h"
#include "app/scene/LoginModule.h"
#include "app/scene/MapManager.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::login {
namespace {

using ui::UIFind;

// Null both when there is no map manager yet and when the current module is not the login one, so
// callers need a single check.
std::shared_ptr<app::LoginModule> Module() {
    if (!app::MapManager::Exists()) return nullptr;
    return std::dynamic_pointer_cast<app::LoginModule>(app::MapManager::Instance().CurrMapModule());
}

std::string Local(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

// Nodes call this at each OnShow, so the old listeners go first; otherwise a node shown twice
// would run its handler twice per click. The weak pointer keeps the button, which the node itself
// holds, from owning the node in turn.
template <class T>
void OnClick(const std::shared_ptr<engine::Button>& button, const std::shared_ptr<T>& self, void (T::*handler)(),
             const engine::LifeToken& token) {
    if (!button) return;
    std::weak_ptr<T> weak = self;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([weak, handler] {
        if (auto s = weak.lock()) ((*s).*handler)();
    }, token);
}

void SetColor(const std::shared_ptr<engine::Text>& text, float r, float g, float b) {
    if (text) text->SetColor(engine::Color(r, g, b, 1.0f));
}

}  // namespace

// Returns the module's own vector, not a copy, so the reference must not be kept past a change of
// module. The static empty vector gives the reference something to point to when there is no login
// module.
const std::vector<msg::login::ServerInfo>& CurrentServers() {
    static const std::vector<msg::login::ServerInfo> none;
    auto module = Module();
    return module ? module->ListServerInfo : none;
}

// Null means that no login module is current, while an empty vector means an account without
// listed characters. The pointer is into the module and follows the same lifetime as the reference
// from CurrentServers.
std::vector<msg::login::CharacterInfo>* CurrentCharacters() {
    auto module = Module();
    return module ? &module->ListCharacter : nullptr;
}

// --- server entry ---

void ServiceNode::OnStart() {
    auto root = transform();
    mStateText = UIFind::Get<engine::Text>(root, "mButton/mStateText");
    mNameText = UIFind::Get<engine::Text>(root, "mButton/mNameText");
    if (auto t = root->Find("mButton/mSelect")) mSelect = t->gameObject();
    mNormal = UIFind::Get<engine::Button>(root, "mButton/mNormal");
    mButton = UIFind::Get<engine::Button>(root, "mButton");
}

// The boxed value must be an int32 position in CurrentServers, as ServiceScrollView::BindNode
// sends it. A position outside the list leaves texts and Info as they were and does not subscribe.
void ServiceNode::OnShow(const core::BoxedValue& data) {
    auto self = std::static_pointer_cast<ServiceNode>(shared_from_this());
    OnClick(mNormal, self, &ServiceNode::OnButtonClick_mNormal, GetLifeToken());
    OnClick(mButton, self, &ServiceNode::OnButtonClick_mButton, GetLifeToken());
    Index = data.Get<std::int32_t>();
    const auto& servers = CurrentServers();
    if (Index < 0 || static_cast<std::size_t>(Index) >= servers.size()) return;
    // A copy, so later clicks and events do not depend on the module's vector staying as it is.
    Info = servers[static_cast<std::size_t>(Index)];
    if (mNameText) mNameText->SetText(app::CompositeFormat::Format(Local("ui_server_txt_03"), {std::to_string(Info.id())}));
    if (mStateText) mStateText->SetText(Local(Info.online() ? "ui_server_txt_04" : "ui_server_txt_05"));
    core::EventManager::Instance().Subscribe(core::ServerInfoChoose, core::MyEventAction<>::Bind<&ServiceNode::ShowChoose>(self));
    // The event tells only of later choices, so the present one has to be drawn here.
    ShowChoose();
}

// Runs on show and again on each ServerInfoChoose. The node that loses the choice repaints itself
// the same way as the one that gains it, so nobody has to remember the previous node.
void ServiceNode::ShowChoose() {
    const bool chosen = Info.id() == app::GameBoot::ServerId;
    if (mSelect) mSelect->SetActive(chosen);
    if (chosen) {
        SetColor(mNameText, 0, 0, 0);
        // An offline server is red in both cases; an online one gets a darker yellow when chosen
        // and a bright one otherwise.
        if (Info.online()) SetColor(mStateText, 0.5f, 0.5f, 0); else SetColor(mStateText, 1, 0, 0);
    } else {
        SetColor(mNameText, 1, 1, 1);
        if (Info.online()) SetColor(mStateText, 1, 0.92156863f, 0.015686275f); else SetColor(mStateText, 1, 0, 0);
    }
}

void ServiceNode::OnButtonClick_mButton() {
    if (!Info.online()) return;
    // The id must be set before the publish below, because the handlers read it from GameBoot
    // rather than from the event.
    app::GameBoot::ServerId = Info.id();
    engine::PlayerPrefs::SetString("Save_ServerID", std::to_string(Info.id()));
    core::EventManager::Instance().Publish(core::ServerInfoChoose);
}

void ServiceNode::OnHide() {
    for (const auto& b : {mNormal, mButton}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // Has to name the same event and method as the subscription in OnShow.
    core::EventManager::Instance().Unsubscribe(core::ServerInfoChoose, core::MyEventAction<>::Bind<&ServiceNode::ShowChoose>(this));
}

// --- character entry ---

void PlayerNode::OnStart() {
    auto root = transform();
    mItemText2 = UIFind::Get<engine::Text>(root, "mPlayerBtn/HeroItem/mItemText2");
    mItemText1 = UIFind::Get<engine::Text>(root, "mPlayerBtn/HeroItem/mItemText1");
    mImg = UIFind::Get<engine::Image>(root, "mPlayerBtn/HeroItem/Mask/mImg");
    mSelect = UIFind::Get<engine::Image>(root, "mPlayerBtn/mSelect");
    mPlayerBtn = UIFind::Get<engine::Button>(root, "mPlayerBtn");
}

// Takes an int32 position in CurrentCharacters. The texts are set anew on each call, so a node
// reused for another character does not keep the earlier "New".
void PlayerNode::OnShow(const core::BoxedValue& data) {
    auto self = std::static_pointer_cast<PlayerNode>(shared_from_this());
    OnClick(mPlayerBtn, self, &PlayerNode::OnButtonClick_mPlayerBtn, GetLifeToken());
    Index = data.Get<std::int32_t>();
    auto* characters = CurrentCharacters();
    if (!characters || Index < 0 || static_cast<std::size_t>(Index) >= characters->size()) return;
    Info = (*characters)[static_cast<std::size_t>(Index)];
    if (mItemText1) mItemText1->SetText(std::to_string(Info.id()));
    if (mItemText2) mItemText2->SetText("");
    if (app::GameBoot::NewCharacterId == Info.id()) {
        // Cleared at the first drawing, so a later OnShow for the same character shows neither the
        // mark nor the animation.
        app::GameBoot::NewCharacterId = 0;
        if (mItemText2) mItemText2->SetText("New");
        // Starts from nothing and, after 0.1 s, grows to full size in 0.25 s with a slight
        // overshoot.
        transform()->SetLocalScale(engine::Vector3(0, 0, 0));
        engine::TweenEngine::Scale(transform(), 1.0f, 0.25f)->SetDelay(0.1f)->SetEase(engine::Ease::OutBack);
    }
    core::EventManager::Instance().Subscribe(core::PlayerChoose, core::MyEventAction<>::Bind<&PlayerNode::ShowChoose>(self));
    ShowChoose();
}

// The saved id is written whenever the current character is drawn, not just on a click, so opening
// the list is enough to store it.
void PlayerNode::ShowChoose() {
    const bool current = app::GameBoot::CharacterId == Info.id();
    if (mSelect) mSelect->gameObject()->SetActive(current);
    if (current) engine::PlayerPrefs::SetString("Save_PlayerID", std::to_string(app::GameBoot::CharacterId));
}

void PlayerNode::OnButtonClick_mPlayerBtn() {
    // Set before the publish, since ShowChoose compares against this value.
    app::GameBoot::CharacterId = Info.id();
    core::EventManager::Instance().Publish(core::PlayerChoose);
}

void PlayerNode::OnHide() {
    if (mPlayerBtn) mPlayerBtn->onClick.RemoveAllListeners();
    core::EventManager::Instance().Unsubscribe(core::PlayerChoose, core::MyEventAction<>::Bind<&PlayerNode::ShowChoose>(this));
}

// --- lists ---

void ServiceScrollView::OnShow(const core::BoxedValue&) {
    // With three servers dataList becomes 0, 1, 2. It must be complete before Fill, because
    // ItemCount reports its size.
    dataList.clear();
    const auto n = CurrentServers().size();
    for (std::size_t i = 0; i < n; ++i) dataList.push_back(static_cast<std::int32_t>(i));
    Fill();
}

// The index counts places in dataList; the value found there is the position in the module's list,
// and that is what the node receives.
void ServiceScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto part = node.GetComponent<app::UIComponent>()) part->OnShow(core::BoxedValue::From<std::int32_t>(dataList[index]));
}

// Collects the positions of the chosen server's characters, then walks them backwards. With
// ServerId 7 and characters on servers 7, 3, 7, 7 the positions are 0, 2, 3 and dataList becomes
// 3, 2. Without a login module the list stays empty.
void PlayerScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    std::vector<std::int64_t> positions;
    if (auto* characters = CurrentCharacters()) {
        for (std::size_t i = 0; i < characters->size(); ++i) {
            if ((*characters)[i].sid() == app::GameBoot::ServerId) positions.push_back(static_cast<std::int64_t>(i));
        }
    }
    // The last character first, then the one before it; older ones are not listed.
    for (auto it = positions.rbegin(); it != positions.rend() && dataList.size() < 2; ++it) dataList.push_back(*it);
    // A fixed grid of 6 by 4, whatever the view's size gave at start.
    xVisibleCount = 6;
    yVisibleCount = 4;
    Fill();
}

void PlayerScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto part = node.GetComponent<app::UIComponent>()) {
        // dataList holds int64 here, but PlayerNode::OnShow unboxes an int32, so the value is
        // narrowed before it is boxed.
        part->OnShow(core::BoxedValue::From<std::int32_t>(static_cast<std::int32_t>(dataList[static_cast<std::size_t>(index)])));
    }
}

}  // namespace features::login
