#include <gtest/gtest.h>

#include <algorithm>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/country/CountryUiRegistration.h"
#include "features/country/UICountrySet.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomUiRegistration.h"
#include "features/kingdom/ui/UIBirthSelection.h"
#include "features/kingdom/ui/UICountryJoin.h"
#include "features/kingdom/ui/UICountryMain.h"
#include "features/legion/KingdomLegionPage.h"
#include "features/legion/LegionUiRegistration.h"
#include "features/legion/UICountrySelectMember.h"
#include "features/legion/UnionInvite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "tests/features/login/RoadFixture.h"
#include "ui/RightTopBtns.h"
#include "ui/UIFind.h"
#include "ui/UIMain.h"

namespace {

using features::KingdomInstance;

class KingdomRoadTest : public roadtest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        features::KingdomInstance::InstallHooks();
        features::kingdom::KingdomUiRegistration::RegisterAll();
        features::legion::LegionUiRegistration::RegisterAll();
        features::country::CountryUiRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
    }
    template <class T>
    static std::shared_ptr<T> Screen(const std::string& name) {
        auto go = app::UIManager::Instance().FindOpen(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static std::shared_ptr<engine::Button> ButtonOf(const std::string& screen, const std::string& path) {
        auto go = app::UIManager::Instance().FindOpen(screen);
        return go ? ui::UIFind::Get<engine::Button>(go->transform(), path) : nullptr;
    }
    // The codes of the frames the server received, in order, from the report lines not yet taken.
    std::vector<std::string> Received() const {
        std::vector<std::string> codes;
        for (const auto& line : game->Untaken("RECV ")) codes.push_back(line.substr(5, line.find(' ', 5) - 5));
        return codes;
    }
    bool ReceivedIn(const std::vector<std::string>& order) const {
        const auto got = Received();
        auto at = got.begin();
        for (const auto& code : order) {
            at = std::find(at, got.end(), code);
            if (at == got.end()) return false;
            ++at;
        }
        return true;
    }
    // Takes every report of a received frame so far.
    void Drain() {
        while (game->WaitFor("RECV ", std::chrono::milliseconds(0))) {
        }
    }
    static std::shared_ptr<engine::Button> GuildButton() {
        auto main = ui::UIMain::Instance();
        auto root = main ? main->transform() : nullptr;
        auto bar = root ? root->gameObject()->GetComponentInChildren<ui::RightTopBtns>(true) : nullptr;
        return bar ? bar->mGuildBtn : nullptr;
    }
};

TEST_F(KingdomRoadTest, JoinKingdomScreenFoundingInvitationAndQuit) {
    StartRealm({"--scenario", "kingdom"});
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    // This program does not install the world map, whose entry opens the HUD; the test opens it by name.
    if (!ui::UIMain::Instance()) {
        app::UIManager::Instance().ShowUIAsync("UIMain", [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
    }
    ASSERT_TRUE(RunUntil([] { return GuildButton() != nullptr; }));
    auto& store = KingdomInstance::Instance();
    ASSERT_EQ(store.PlayerKingdomId, 0);

    // Join from the HUD's guild button: the offer chooses the reward kingdom.
    GuildButton()->Click();
    ASSERT_TRUE(RunUntil([] { return KingdomInstance::Instance().BirthSelectionChoose == 102; })) << Steps();
    ButtonOf(features::kingdom::UIBirthSelection::kName, "Root/mConfimBtn")->Click();
    ASSERT_TRUE(RunUntil([] { return Open(features::kingdom::UICountryJoin::kName); }));
    EXPECT_EQ(store.PlayerKingdomId, 102);
    ASSERT_TRUE(RunUntil([] { return !Open(features::kingdom::UIBirthSelection::kName); }));
    RunFor(2.2);
    // Dismissing the gift hero: with no flight on this map the mask is lifted at once.
    core::EventManager::Instance().Publish(core::GetRewardClose);
    ASSERT_TRUE(RunUntil([] { return !Open(features::kingdom::UICountryJoin::kName); }));
    auto main = ui::UIMain::Instance();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->mAllMask && main->mAllMask->gameObject()->activeSelf());

    // The kingdom screen asks for the legions, the kingdom and the relations in that order.
    Drain();
    GuildButton()->Click();
    ASSERT_TRUE(RunUntil([] { return Open(features::kingdom::UICountryMain::kName); }));
    ASSERT_TRUE(RunUntil([this] { return ReceivedIn({"2053", "2009", "2021"}); })) << Steps();
    ASSERT_TRUE(RunUntil([] { return KingdomInstance::Instance().DicKingdomRelationInfo.size() == 2; }));
    ASSERT_NE(store.PlayerKingdomInfo, nullptr);
    EXPECT_EQ(store.PlayerKingdomInfo->members_size(), 4);

    // Founding from the legion page: the founding request goes before the list request.
    auto countryMain = Screen<features::kingdom::UICountryMain>(features::kingdom::UICountryMain::kName);
    countryMain->SetNowKingdomPage(features::kingdom::UICountryMain::KingdomPage::Legion);
    auto page = countryMain->pages[3]->GetComponent<features::legion::KingdomLegionPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->IsLeader || page->IsMember);
    // Once founded, the server's list names the player's own legion.
    game->Command("on 2053 send 2054 info { leader { id: 10002 name: \"Local player\" } power: 900 } "
                  "myLegion { leader { id: 10002 name: \"Local player\" } power: 900 }");
    ASSERT_TRUE(game->Sync());
    Drain();
    page->mManageCorpsBtn->Click();
    ASSERT_TRUE(RunUntil([this] { return ReceivedIn({"2055"}); }));
    {
        // The kingdom frames only: a heartbeat may come between them.
        auto got = Received();
        std::erase_if(got, [](const std::string& code) { return code.rfind("20", 0) != 0 || code.size() != 4; });
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3), (std::vector<std::string>{"2057", "2053", "2055"}));
    }
    ASSERT_TRUE(RunUntil([] { return KingdomInstance::Instance().NowShowLegionInfo != nullptr; }));
    auto legion = Screen<features::legion::UICountrySelectMember>(features::legion::UICountrySelectMember::kName);
    ASSERT_NE(legion, nullptr);
    ASSERT_TRUE(RunUntil([legion] { return legion->IsLeader; }));
    legion->OnButtonClick_mReturnBtn();
    ASSERT_TRUE(RunUntil([] { return !Open(features::legion::UICountrySelectMember::kName); }));

    // An invitation pushed by the server, answered by the player.
    game->Command("send 2059 info { leader { id: 7 name: \"Scout\" } power: 10 }");
    ASSERT_TRUE(RunUntil([] { return Open(features::legion::UnionInvite::kName); }));
    ButtonOf(features::legion::UnionInvite::kName, "Root/mUnionInvite/mRefuseBtn")->Click();
    ASSERT_TRUE(RunUntil([this] { return ReceivedIn({"2060"}); }));
    EXPECT_FALSE(Open(features::legion::UnionInvite::kName));
    // A second one left alone is refused by its countdown (the shipped tables give it 60 s).
    Drain();
    game->Command("send 2059 info { leader { id: 7 name: \"Scout\" } power: 10 }");
    ASSERT_TRUE(RunUntil([] { return Open(features::legion::UnionInvite::kName); }));
    ASSERT_TRUE(RunUntil([] { return !Open(features::legion::UnionInvite::kName); }));
    // The refusal is on its way when the screen closes; the server reports it a moment later.
    ASSERT_TRUE(RunUntil([this] { return ReceivedIn({"2060"}); }));
    {
        const auto answers = game->Untaken("RECV 2060");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].find("yes: true"), std::string::npos) << answers[0];
    }

    // Leaving the kingdom from the settings.
    countryMain->OnButtonClick_mReturnBtn();
    app::UIManager::Instance().ShowUIAsync(features::country::UICountrySet::kName, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
    });
    ASSERT_TRUE(RunUntil([] { return Open(features::country::UICountrySet::kName); }));
    RunFor(0.2);
    ButtonOf(features::country::UICountrySet::kName, "Root/BG/Menu/mQuitBtn")->Click();
    ASSERT_TRUE(RunUntil([] { return KingdomInstance::Instance().PlayerKingdomId == 0; }));
    EXPECT_FALSE(Open(features::country::UICountrySet::kName));
    const auto shown = tips->Tips();
    EXPECT_NE(std::find(shown.begin(), shown.end(), app::TableManager::Instance().GetLocalString(features::country::UICountrySet::kLeft)), shown.end());
}

}  // namespace
