/*
 * Lets the player pick a server and a character on it, then log in with that character or ask for
 * a new one. OnShow builds the server buttons from a hidden template and ends in ChooseServer,
 * which repaints them and calls ShowPlayerList; that rebuilds the character buttons and ends in
 * ChoosePlayer. ChooseServerID and ChoosePlayerID carry the choice between these steps and into
 * the login and create requests. Each cloned button has its id as its object name, which the click
 * handlers and the painting read back.
 */
#include "features/login/ServerInfoListPanel.h"

#include <algorithm>

#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/MyEventAction.h"
#include "features/login/ServerLists.h"
#include "login.pb.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "ui/UIFind.h"

namespace features::login {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;

const engine::Color kChosen(1.0f, 1.0f, 0.65f, 1.0f);
const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

// Ids are stored as text. A missing key and text that is no number both give 0, which the callers
// take as "nothing saved".
std::int64_t Stored(const char* key) {
    std::int64_t v = 0;
    return platform::TextParser::TryParseInt64(engine::PlayerPrefs::GetString(key, "0"), v) ? v : 0;
}

void Paint(const std::shared_ptr<engine::GameObject>& button, const engine::Color& color) {
    if (auto image = button ? button->GetComponent<engine::Image>() : nullptr) image->SetColor(color);
}

// The id a button is named with; none when the name is not a whole number.
std::optional<std::int64_t> IdOf(const std::shared_ptr<engine::GameObject>& button) {
    std::int64_t v = 0;
    if (!button || !platform::TextParser::TryParseInt64(button->GetName(), v)) return std::nullopt;
    return v;
}

// Copies the template button into the grid. The template is switched off, so the copy has to be
// switched on, and the id becomes its name: server 12 is named "12", which IdOf turns back into
// 12.
std::shared_ptr<engine::GameObject> Clone(const std::shared_ptr<engine::Button>& templ, const std::shared_ptr<engine::Image>& grid,
                                          const std::string& caption, std::int64_t id) {
    auto copy = engine::GameObject::Instantiate(templ->gameObject(), grid->transform());
    copy->SetActive(true);
    copy->SetName(std::to_string(id));
    if (auto text = ui::UIFind::Get<engine::Text>(copy->transform(), "Text")) text->SetText(caption);
    return copy;
}

}  // namespace

void ServerInfoListPanel::OnStart() {
    auto root = transform();
    mButtonChoose = ui::UIFind::Get<engine::Button>(root, "mButtonChoose");
    mButtonCreat = ui::UIFind::Get<engine::Button>(root, "mButtonCreat");
    mPlayerButton = ui::UIFind::Get<engine::Button>(root, "mPlayerGrid/mPlayerButton");
    mPlayerGrid = ui::UIFind::Get<engine::Image>(root, "mPlayerGrid");
    mServerButton = ui::UIFind::Get<engine::Button>(root, "mServerGrid/mServerButton");
    mServerGrid = ui::UIFind::Get<engine::Image>(root, "mServerGrid");
}

void ServerInfoListPanel::OnShow(const core::BoxedValue&) {
    // The listeners hold the panel weakly, so a button's listener does not keep it alive.
    std::weak_ptr<ServerInfoListPanel> weak = std::static_pointer_cast<ServerInfoListPanel>(shared_from_this());
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (ServerInfoListPanel::*handler)()) {
        if (!button) return;
        // OnShow can run again on the same buttons; without this, one click would call the handler
        // once for each time the panel was shown.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mButtonChoose, &ServerInfoListPanel::OnButtonClick_mButtonChoose);
    bind(mButtonCreat, &ServerInfoListPanel::OnButtonClick_mButtonCreat);
    if (!mServerButton || !mServerGrid) return;
    mServerButton->gameObject()->SetActive(false);
    // The buttons of the last showing go first, or the grid would list the servers twice.
    for (const auto& b : ListServerBtn) engine::EngineObject::Destroy(b);
    ListServerBtn.clear();
    for (const auto& server : CurrentServers()) {
        auto copy = Clone(mServerButton, mServerGrid,
                          app::CompositeFormat::Format("{0}:{1}", {std::to_string(server.id()), server.name()}), server.id());
        Paint(copy, server.online() ? kWhite : kGrey);
        // The last online server of the list wins: with 1 online, 2 offline and 3 online, the
        // choice is 3. With none online the earlier value stays.
        if (server.online()) ChooseServerID = server.id();
        if (auto button = copy->GetComponent<engine::Button>()) {
            // The listener belongs to the button it refers to; a strong pointer here would make
            // the object hold itself alive.
            std::weak_ptr<engine::GameObject> named = copy;
            button->onClick.AddListener([weak, named] {
                auto s = weak.lock();
                const auto id = IdOf(named.lock());
                // Names are read as 64-bit numbers while server ids are 32-bit, so the range is
                // checked before the cast could change the value.
                if (s && id && *id >= INT32_MIN && *id <= INT32_MAX) s->ChooseServer(static_cast<std::int32_t>(*id));
            }, GetLifeToken());
        }
        ListServerBtn.push_back(copy);
    }
    const std::int64_t saved = Stored("Save_ServerID");
    const auto& servers = CurrentServers();
    // A saved server beats the default above as long as it is still listed, even if it is offline;
    // ShowPlayerList then hides the choose and create buttons.
    if (saved != 0 && std::any_of(servers.begin(), servers.end(), [saved](const auto& s) { return s.id() == saved; })) {
        ChooseServerID = static_cast<std::int32_t>(saved);
    }
    // Called even when the choice has not changed, because this call paints the chosen server and
    // fills the character list.
    ChooseServer(ChooseServerID);
    // The flag keeps a repeated OnShow from registering the two answers twice; OnHide clears it
    // together with the subscriptions.
    if (!registered_) {
        auto self = std::static_pointer_cast<ServerInfoListPanel>(shared_from_this());
        auto& network = app::NetworkManager::Instance();
        network.RegisterReceivePBCallBack(Code::Msg_Login_CreateCharacterAck, MessageAction::Bind<&ServerInfoListPanel::OnCreateCharacterAck>(self));
        network.RegisterReceivePBCallBack(Code::Msg_Login_LoginAck, MessageAction::Bind<&ServerInfoListPanel::OnLoginAck>(self));
        registered_ = true;
    }
}

void ServerInfoListPanel::ChooseServer(std::int32_t id) {
    ChooseServerID = id;
    const auto& servers = CurrentServers();
    for (const auto& b : ListServerBtn) {
        const auto bid = IdOf(b);
        // A button whose name is no number matches no server and ends up grey.
        auto server = std::find_if(servers.begin(), servers.end(), [&](const auto& s) { return bid && s.id() == *bid; });
        // The chosen colour goes before the online state, so an offline server that is chosen is
        // not shown grey.
        if (bid && *bid == id) {
            Paint(b, kChosen);
        } else {
            Paint(b, server != servers.end() && server->online() ? kWhite : kGrey);
        }
    }
    ShowPlayerList();
}

void ServerInfoListPanel::ShowPlayerList() {
    const auto& servers = CurrentServers();
    // False as well when the chosen id is not in the list, so both action buttons are hidden then
    // too.
    const bool online = std::any_of(servers.begin(), servers.end(), [this](const auto& s) { return s.id() == ChooseServerID && s.online(); });
    if (mButtonCreat) mButtonCreat->gameObject()->SetActive(online);
    if (mButtonChoose) mButtonChoose->gameObject()->SetActive(online);
    if (!mPlayerButton || !mPlayerGrid) return;
    mPlayerButton->gameObject()->SetActive(false);
    // This runs on each change of server and after a character is created, so the old copies are
    // removed before new ones are made.
    for (const auto& b : ListPlayerBtn) engine::EngineObject::Destroy(b);
    ListPlayerBtn.clear();
    std::weak_ptr<ServerInfoListPanel> weak = std::static_pointer_cast<ServerInfoListPanel>(shared_from_this());
    if (auto* characters = CurrentCharacters()) {
        for (const auto& c : *characters) {
            if (c.sid() != ChooseServerID) continue;
            auto copy = Clone(mPlayerButton, mPlayerGrid, std::to_string(c.id()), c.id());
            if (auto button = copy->GetComponent<engine::Button>()) {
                std::weak_ptr<engine::GameObject> named = copy;
                button->onClick.AddListener([weak, named] {
                    auto s = weak.lock();
                    if (const auto id = IdOf(named.lock()); s && id) s->ChoosePlayer(*id);
                }, GetLifeToken());
            }
            ListPlayerBtn.push_back(copy);
            // Each match overwrites the one before, so the last character on this server is the
            // default unless the saved one is found below.
            ChoosePlayerID = c.id();
        }
    }
    const std::int64_t saved = Stored("Save_PlayerID");
    // The search goes through the buttons just built, so a saved character counts only if it is on
    // the chosen server. A name that is no number gives an empty optional, which equals no id.
    if (saved != 0 && std::any_of(ListPlayerBtn.begin(), ListPlayerBtn.end(), [saved](const auto& b) { return IdOf(b) == saved; })) {
        ChoosePlayerID = saved;
    }
    ChoosePlayer(ChoosePlayerID);
}

void ServerInfoListPanel::ChoosePlayer(std::int64_t id) {
    ChoosePlayerID = id;
    // Repaints the whole row, so the previous choice loses its colour; an id without a button
    // leaves them all white.
    for (const auto& b : ListPlayerBtn) Paint(b, IdOf(b) == id ? kChosen : kWhite);
}

void ServerInfoListPanel::OnButtonClick_mButtonChoose() {
    engine::PlayerPrefs::SetString("Save_PlayerID", std::to_string(ChoosePlayerID));
    engine::PlayerPrefs::SetString("Save_ServerID", std::to_string(ChooseServerID));
    app::GameBoot::CharacterId = ChoosePlayerID;
    app::GameBoot::ServerId = ChooseServerID;
    // Takes no arguments: the character and server ids have to be in GameBoot's fields before this
    // call. The choice is saved first too, so the next showing can start from it.
    app::GameBoot::CharacterLogin();
}

void ServerInfoListPanel::OnButtonClick_mButtonCreat() {
    auto request = std::make_shared<msg::login::CreateCharacterReq>();
    // The request carries the server alone; the new character arrives in OnCreateCharacterAck.
    request->set_sid(ChooseServerID);
    app::NetworkManager::Instance().SendPB(Code::Msg_Login_CreateCharacterReq, request);
}

void ServerInfoListPanel::OnCreateCharacterAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::CreateCharacterAck>(message);
    if (!ack || ack->code() != 0) return;
    // Added before the list is redrawn, since ShowPlayerList reads the characters afresh. As the
    // last entry, a new character on the chosen server becomes the choice unless the saved one is
    // there: with 5 and 9 present, 5 saved and 12 new, 5 stays chosen.
    if (auto* characters = CurrentCharacters()) characters->push_back(ack->character());
    ShowPlayerList();
}

void ServerInfoListPanel::OnLoginAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::LoginAck>(message);
    // Only code 0 is a login.
    if (ack && ack->code() == 0) app::GameInstance::Instance().mPID = ack->pid();
}

void ServerInfoListPanel::OnHide() {
    for (const auto& b : {mButtonChoose, mButtonCreat}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // A panel that never registered, or was already hidden, has nothing to unsubscribe, so calling
    // this twice does no more than clear the listeners again.
    if (!registered_) return;
    registered_ = false;
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(Code::Msg_Login_CreateCharacterAck, MessageAction::Bind<&ServerInfoListPanel::OnCreateCharacterAck>(this));
    bus.Unsubscribe(Code::Msg_Login_LoginAck, MessageAction::Bind<&ServerInfoListPanel::OnLoginAck>(this));
}

}  // namespace features::login
