/*
 * Checks the console for GM commands, from the parsing of placeholders to the text sent to the
 * server. Catalogue injects the server's notice, which fills the command table. OpenConsole then
 * opens the screen and waits until the group list is filled, so the catalogue has to come first.
 * From there the tests tap a group and a command, type values and compare the rows, the preview
 * and the sent requests. The list mode is static and can be read without the screen: 2 for groups,
 * 1 for commands and 0 once a command is chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/network/NetworkEventID.h"
#include "player.pb.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/CMD_ScrollView_Node.h"
#include "ui/GMCommand.h"
#include "ui/GM_CMD_ScrollView.h"
#include "ui/GM_Group_ScrollView.h"
#include "ui/UIGM.h"

namespace {

using Code = msg::MsgCode;
using ui::GMCommand;
using ui::UIGM;

TEST(GMCommandTest, PlaceholdersAreWordsInBracesInOrderWithDuplicates) {
    struct Case {
        const char* comment;
        std::vector<std::string> words;
    };
    // A placeholder is one or more word characters directly between braces. Empty braces and a
    // space inside do not count, while {{z}} still yields z from its inner pair. A repeated name
    // is listed twice, since each occurrence takes its own value.
    const Case cases[] = {
        {"no placeholder", {}},
        {"give {itemId} x{count}", {"itemId", "count"}},
        {"{a}{a} twice", {"a", "a"}},
        {"{} {x y} {{z}} {_ok1}", {"z", "_ok1"}},
        {"{\xE7\xAD\x89\xE7\xBA\xA7} level", {"\xE7\xAD\x89\xE7\xBA\xA7"}},  // CJK letters are word characters
        {"{a-b} {a\xE3\x80\x82} {unclosed", {}},                            // hyphen, ideographic full stop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        GMCommand cmd("n", "t", c.comment);
        EXPECT_EQ(cmd.parameterCount, static_cast<std::int32_t>(c.words.size()));
        // Without placeholders the list is absent, not empty, so code that reads it has to check
        // first.
        EXPECT_EQ(cmd.paramList.has_value(), !c.words.empty());
        if (cmd.paramList) {
            EXPECT_EQ(*cmd.paramList, c.words);
        }
    }
}

class UIGMTest : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        UseShipped({"UIGM"});
    }
    // Each row is group, name, title and comment. It goes in as a server message, so the table is
    // built by the same handling a real notice gets.
    void Catalogue(const std::vector<std::array<const char*, 4>>& rows) {
        msg::player::GmNtf ntf;
        for (const auto& r : rows) {
            auto* info = ntf.add_gminfos();
            info->set_group(r[0]);
            info->set_name(r[1]);
            info->set_title(r[2]);
            info->set_comment(r[3]);
        }
        server->Inject(Code::Msg_Player_GmNtf, ntf);
    }
    void OpenConsole() {
        go = Open("UIGM");
        ASSERT_NE(go, nullptr);
        gm = go->GetComponent<UIGM>();
        gm->OnShow(app::UIComponent::NoData());
        Frames(12);  // the group list fills 0.1 s after start-up, at its timer bucket's turn
    }
    std::vector<std::string> Rows(const std::string& list) const {
        std::vector<std::string> out;
        auto content = ui::UIFind::Node(go->transform(), list + "/Viewport/Content");
        for (int i = 0; i < content->childCount(); ++i) {
            auto row = content->GetChild(i)->gameObject()->GetComponent<ui::CMD_ScrollView_Node>();
            // The spacer among the children has no row component and is left out, so index 0 of
            // the result is the first real row.
            if (row) out.push_back(row->mTEXT->text());
        }
        return out;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& r : server->SentOf<msg::player::GmReq>(Code::Msg_Player_GmReq)) out.push_back(r->params());
        return out;
    }
    void Tap(const std::string& list, int row) {
        auto content = ui::UIFind::Node(go->transform(), list + "/Viewport/Content");
        int seen = 0;
        for (int i = 0; i < content->childCount(); ++i) {
            auto node = content->GetChild(i)->gameObject()->GetComponent<ui::CMD_ScrollView_Node>();
            // The counter goes up only for children that are rows, so the spacer does not shift
            // the numbers. The method returns right after the click, because the click may change
            // the children it is walking over.
            if (node && seen++ == row) {
                node->mButton->Click();
                return;
            }
        }
        FAIL() << "no row " << row;
    }

    std::shared_ptr<engine::GameObject> go;
    std::shared_ptr<UIGM> gm;
};

TEST_F(UIGMTest, TheNoticeBuildsGroupsInFirstSeenOrderAndTheConsoleListsThem) {
    // Group A comes twice with B in between. Its second command joins the existing group, so there
    // are two groups, in the order A, B.
    Catalogue({{"A", "additem", "Add item", "{id} {count}"}, {"B", "level", "Level", "{lv}"}, {"A", "gold", "Gold", ""}});
    const auto& table = GMCommand::commands();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ(table->begin()->first, "A");
    EXPECT_EQ(table->at("A").size(), 2u);
    EXPECT_EQ(table->at("A")[1].Name, "gold");

    OpenConsole();
    EXPECT_EQ(UIGM::showListType(), 2);
    EXPECT_EQ(Rows("mGM_Group_ScrollView"), (std::vector<std::string>{"A", "B"}));
    // The group list keeps its leading space in a spacer, first among the rows.
    auto groups = ui::UIFind::Get<ui::GM_Group_ScrollView>(go->transform(), "mGM_Group_ScrollView");
    EXPECT_EQ(groups->content()->transform()->GetChild(0)->gameObject()->GetName(), "Take Space");

    Tap("mGM_Group_ScrollView", 0);
    EXPECT_EQ(UIGM::showListType(), 1);
    EXPECT_EQ(Rows("mGM_CMD_ScrollView"), (std::vector<std::string>{"Add item", "Gold"}));
}

TEST_F(UIGMTest, ChoosingACommandShowsItsSlotsTypingPreviewsAndSendAlwaysCarriesFourPositions) {
    Catalogue({{"A", "additem", "Add item", "{id} {count}"}, {"A", "gold", "Gold", "no params"},
               {"A", "five", "Five", "{a}{b}{c}{d}{e}"}});
    OpenConsole();
    Tap("mGM_Group_ScrollView", 0);
    Tap("mGM_CMD_ScrollView", 0);
    EXPECT_EQ(UIGM::showListType(), 0);
    // Two placeholders show slots 0 and 1 and hide the rest.
    EXPECT_TRUE(gm->mParameter[1]->gameObject()->activeSelf());
    EXPECT_FALSE(gm->mParameter[2]->gameObject()->activeSelf());
    EXPECT_EQ(gm->mParameterTitle[0]->text(), "id");
    EXPECT_EQ(gm->mPlaceholder[1]->text(), "count=");
    gm->mParameter[0]->Type("101");
    gm->mParameter[1]->Type("5");
    EXPECT_EQ(gm->mCmdText->text(), "additem 101 5");
    gm->mSendBtn->Click();
    // The name and four values are joined by single spaces, empty ones included. With two values
    // given, the two empty positions leave two spaces at the end.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"additem 101 5  "}));

    // A command without placeholders: every slot hidden, the name and four spaces.
    Tap("mGM_CMD_ScrollView", 1);
    for (const auto& slot : gm->mParameter) EXPECT_FALSE(slot->gameObject()->activeSelf());
    // Choosing a command clears the values to send but not the text in the inputs, so the old 101
    // is still visible and yet not sent.
    EXPECT_EQ(gm->param1, "");
    EXPECT_EQ(gm->mParameter[0]->text(), "101");  // the input keeps what was typed
    gm->mSendBtn->Click();
    EXPECT_EQ(Sent().back(), "gold    ");

    // Five placeholders: four slots; typing slot 3 previews up to it.
    Tap("mGM_CMD_ScrollView", 2);
    // The count covers all the placeholders, although the screen has only four slots.
    EXPECT_EQ(gm->curCommand->parameterCount, 5);
    EXPECT_TRUE(gm->mParameter[3]->gameObject()->activeSelf());
    gm->mParameter[2]->Type("c");
    // Slots 0 and 1 are still empty, hence the three spaces before c.
    EXPECT_EQ(gm->mCmdText->text(), "five   c");
    gm->mParameter[0]->Type("x");
    // Typing in an earlier slot shortens the preview, but c is kept and is still sent below.
    EXPECT_EQ(gm->mCmdText->text(), "five x ");
    gm->mSendBtn->Click();
    EXPECT_EQ(Sent().back(), "five x  c ");
}

TEST_F(UIGMTest, WithoutACatalogueTheListsAreEmptyAndSendIsOff) {
    OpenConsole();
    EXPECT_TRUE(Rows("mGM_Group_ScrollView").empty());
    EXPECT_FALSE(gm->mSendBtn->interactable());
    // Called directly, because the button is off. With no catalogue the handlers must return
    // without sending or failing.
    gm->OnButtonClick_mSendBtn();
    gm->OnCommandSelect(0);
    gm->OnGroupSelect(3);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(UIGMTest, RowsReadTheirOwnListAndAnIndexPastItsEndShowsNothing) {
    Catalogue({{"A", "x", "X", ""}, {"B", "y", "Y", ""}, {"C", "z", "Z", ""}});
    OpenConsole();
    // Child 0 is the spacer, so the first group row is child 1.
    auto row = ui::UIFind::Node(go->transform(), "mGM_Group_ScrollView/Viewport/Content")->GetChild(1)
                   ->gameObject()->GetComponent<ui::CMD_ScrollView_Node>();
    // The accessor returns a reference to the shared mode. Changing it here shows that a row takes
    // its text from the list it sits in: "C" is a group, while the command titles are X, Y and Z.
    UIGM::showListType() = 1;  // the command list's mode: a group row still shows a group
    row->UpdateItem(2);
    EXPECT_EQ(row->mTEXT->text(), "C");
    // There are three groups, so 7 is past the end. Like the negative index below, it must clear
    // the text and not keep "C".
    row->UpdateItem(7);
    EXPECT_EQ(row->mTEXT->text(), "");
    row->UpdateItem(-1);
    EXPECT_EQ(row->mTEXT->text(), "");
}

TEST_F(UIGMTest, ToolsPlaceTheHandReadCoordinatesAndSimulateADisconnection) {
    Catalogue({{"A", "x", "X", ""}});
    AddScreen("UIGuide");
    RegisterScreens({"UIGuide"});
    UseShipped({"UIGM"});
    OpenConsole();
    std::vector<std::string> hands;
    // Records the calls instead of placing a hand. It holds a reference to the local list, so it
    // must not be called after this test ends.
    ui::UIKitHooks::Current().showGuideHand = [&](const std::shared_ptr<engine::GameObject>& guide, int x, int y) {
        hands.push_back((guide ? guide->GetName() : "?") + " " + std::to_string(x) + "," + std::to_string(y));
    };
    gm->mHandX->Type("12");
    // Not a number, so the y coordinate is passed on as 0.
    gm->mHandY->Type("x");
    gm->mBtnCreateHandUI->Click();
    // The hook is checked one frame after the click.
    Step();
    EXPECT_EQ(hands, (std::vector<std::string>{"UIGuide(Clone) 12,0"}));
    gm->mBtnCloseHandUI->Click();
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UIGuide"), nullptr);

    Listen(app::NetworkEventID::DisConnect);
    gm->mBtnDisconnect->Click();
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UIGM"), nullptr);  // closed from its own button
    // The static pointer to the group list must not outlive the screen it belongs to.
    EXPECT_EQ(UIGM::GMGroupList(), nullptr);
    // The event comes with a delay, between 0.15 and 1.15 s after the click, so it has to survive
    // the closing of the console that started it.
    Seconds(0.15f);
    EXPECT_TRUE(events.empty());
    Seconds(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"30003"}));
}

}  // namespace
