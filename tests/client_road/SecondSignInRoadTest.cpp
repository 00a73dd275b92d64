// Two characters signed in one after the other in one process, as a player gets it: the client's
// own composition on the built pack against the fake game server and the fake account service.
// The first character's data reaches the stores through the server's notices; the server then
// drops the connection and refuses that character's login, so the reconnect gives up and the
// client goes back to the login scene, where the second character signs in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/LoginModule.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/GameInstance.h"
#include "app/ui/UIManager.h"
#include "features/chat/ChatManager.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/mail/MailManager.h"
#include "platform/engine/FrameLoop.h"
#include "tests/client_road/RealmRoadFixture.h"

namespace {

using features::ChatManager;
using features::KingdomInstance;
using features::MailManager;

constexpr std::int64_t kFirst = 10002;
constexpr std::int64_t kSecond = 10003;

class SecondSignInRoadTest : public roadtest::RealmRoadFixture {
protected:
    void StartRealm(const std::vector<std::string>& rules) { RealmRoadFixture::StartRealm("social", rules); }

    template <class Module>
    static bool In() {
        return app::MapManager::Exists() &&
               std::dynamic_pointer_cast<Module>(app::MapManager::Instance().CurrMapModule()) != nullptr;
    }
    static bool SignedInAs(std::int64_t pid) {
        return In<app::WorldMapModule>() && app::GameInstance::Instance().mPID == pid;
    }

};

TEST_F(SecondSignInRoadTest, TheSecondCharacterSeesNoneOfTheFirstOnesMailsChatKingdomOrLegion) {
    // The first character (the social road: five mails, two world lines) is of kingdom 102, whose
    // details name its members, and its legion list holds a legion and its own.
    StartRealm({
        "on 105 send 2006 kingdomId: 102",
        "on 2009 send 2010 kingdomInfo { id: 102 kingId: 1 kingName: \"King\" totalPower: 5000 "
        "members { id: 10002 level: 5 name: \"Local player\" power: 900 } members { id: 4 level: 1 name: \"Scout\" } }",
        "on 105 send 2054 info { leader { id: 4 level: 1 name: \"Scout\" } power: 100 troops: 1 } "
        "myLegion { leader { id: 10002 level: 5 name: \"Local player\" } power: 900 troops: 1 }",
    });
    Boot();
    auto& mails = MailManager::Instance();
    auto& chat = ChatManager::Instance();
    auto& kingdom = KingdomInstance::Instance();
    auto worldLines = [&chat] {
        auto list = chat.ChannelList(0);
        return list ? list->size() : 0u;
    };
    ASSERT_TRUE(RunUntil([&] {
        return SignedInAs(kFirst) && mails.GetMailById(5) && worldLines() == 2 && kingdom.PlayerKingdomInfo &&
               kingdom.PlayerLegionSimpleInfo;
    })) << "the first character's data never arrived";
    EXPECT_EQ(kingdom.PlayerKingdomId, 102);
    EXPECT_FALSE(kingdom.DicLegion.empty());
    EXPECT_FALSE(kingdom.DicKingdomMemberInfoForShow.empty());

    // The first character is logged out: the connection goes and its login is refused from now
    // on; the account now lists the second character alone, who has one mail and no kingdom.
    for (const std::string& line : {
             std::string("clear_rules"),
             std::string("on 101 send 102 accountId: 1 server { id: 1 name: \"Local\" online: true } "
                         "character { id: 10003 sid: 1 lastLoginTs: 2 }"),
             std::string("on 105 if pid 10002 send 106 code: 9"),
             std::string("on 105 if pid 10003 send 106 pid: 10003 sid: 1"),
             std::string("on 105 if pid 10003 send 3010 mainCityId: 1 level: 1 playerName: \"Second\""),
             std::string("on 105 if pid 10003 send 3004 data { key: 1 value: 0 }"),
             std::string("on 105 if pid 10003 send 1310 mainTroopId: 20003"),
             std::string("on 105 if pid 10003 send 2503 emailInfos { id: 9 templateId: 1000101 receiveTime: 100 }"),
             std::string("on 105 if pid 10003 send 5003 troopId: 20003 mapType: worldMap x: 1024 z: 1024 "
                         "remainHangOutTime: 600000"),
             std::string("close"),
         }) {
        game_->Command(line);
    }
    ASSERT_TRUE(game_->Sync());
    ASSERT_TRUE(RunUntil([] { return In<app::LoginModule>(); })) << "the refused reconnect never went back to the login";
    ASSERT_TRUE(RunUntil([&] { return SignedInAs(kSecond) && mails.GetMailById(9); }))
        << "the second character never signed in";

    EXPECT_EQ(mails.GetMailById(1), nullptr);
    EXPECT_EQ(mails.GetMailById(5), nullptr);
    std::int32_t held = 0;
    for (std::int32_t group = 0; group < MailManager::kGroupCount; ++group) held += mails.GetMailCountByType(group);
    EXPECT_EQ(held, 1) << "the second character's own mail alone";
    EXPECT_EQ(worldLines(), 0u);
    EXPECT_EQ(kingdom.PlayerKingdomId, 0);
    EXPECT_EQ(kingdom.PlayerKingdomInfo, nullptr);
    EXPECT_TRUE(kingdom.DicKingdomMemberInfoForShow.empty());
    EXPECT_EQ(kingdom.PlayerLegionSimpleInfo, nullptr);
    EXPECT_TRUE(kingdom.DicLegion.empty());
}

}  // namespace
