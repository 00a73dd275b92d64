/*
 * Builds small screens out of engine objects in memory and compares the breaches that LayoutCheck
 * reports with the exact sentences expected, in their order. The fixture makes a canvas with one
 * screen on it, and its helpers place texts, images and buttons there by screen pixels; an element
 * made later lies over its earlier siblings, so the order of the helper calls is part of a layout.
 * One test runs a table of layouts through all the rules, and the others take up languages,
 * endless spins and a second screen on the same canvas. Shared engine state is reset around each
 * layout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "client/runs/support/LayoutCheck.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/SoftMask.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/runtime/StateRegistry.h"

namespace client {
namespace {

using GoPtr = std::shared_ptr<engine::GameObject>;

// A screen "UIThing" filling a 1920 x 1080 screen under a screen-space canvas, and elements placed by
// their centre in screen pixels from the bottom left.
class LayoutCheckTest : public ::testing::Test {
public:
    void SetUp() override {
        // The reset comes before the resolution is set, so that it cannot undo the setting. The
        // table test calls this once more for each of its cases.
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(1920, 1080);
        auto canvas = engine::GameObject::Create("HUDRoot");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1920.0f, 1080.0f});
        screen = engine::GameObject::Create("UIThing");
        screen->transform()->SetParent(canvas->transform(), false);
        screen->AddComponent<engine::RectTransform>()->SetSizeDelta({1920.0f, 1080.0f});
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    // Takes at in screen pixels even for a child: it sets the world position, whose origin is the
    // screen's centre, so (960, 540) becomes (0, 0) and (500, 500) becomes (-460, -40). The parent
    // comes first, as hanging the element elsewhere afterwards could move it. The depth is the
    // holder's, which keeps both in one plane.
    GoPtr Node(const std::string& name, engine::Vector2 at, engine::Vector2 size, const GoPtr& parent = nullptr) {
        auto go = engine::GameObject::Create(name);
        const GoPtr& holder = parent ? parent : screen;
        go->transform()->SetParent(holder->transform(), false);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        const engine::Vector3 origin = holder->transform()->position();
        go->transform()->SetPosition({at.x - 960.0f, at.y - 540.0f, origin.z});
        return go;
    }
    GoPtr TextAt(const std::string& name, engine::Vector2 at, engine::Vector2 size, const std::string& text = "words",
                 const GoPtr& parent = nullptr) {
        auto go = Node(name, at, size, parent);
        auto t = go->AddComponent<engine::Text>();
        t->SetText(text);
        // A label must not catch touches, or it would itself lie over the centre of the button it
        // names.
        t->SetRaycastTarget(false);
        return go;
    }
    GoPtr ImageAt(const std::string& name, engine::Vector2 at, engine::Vector2 size, const GoPtr& parent = nullptr) {
        auto go = Node(name, at, size, parent);
        go->AddComponent<engine::Image>();
        return go;
    }
    GoPtr ButtonAt(const std::string& name, engine::Vector2 at, engine::Vector2 size, const GoPtr& parent = nullptr) {
        // The image is the part of a button that catches touches; a case that switches its raycast
        // target off leaves the button with nothing to press.
        auto go = ImageAt(name, at, size, parent);
        go->AddComponent<engine::Button>();
        return go;
    }

    GoPtr screen;
    std::map<std::string, std::string> words_;  // a stand-in language's words
};

TEST_F(LayoutCheckTest, EachRuleHoldsOnItsOwnLayoutsAndNamesItsBreach) {
    struct Case {
        const char* what;
        std::function<void(LayoutCheckTest&)> build;
        // Compared as a whole, so a missing, an extra or a reordered breach fails the case.
        std::vector<std::string> breaches;
    };
    const std::vector<Case> cases = {
        {"a laid-out screen: texts apart, a labelled button on top, everything on the screen",
         [](LayoutCheckTest& t) {
             t.TextAt("mTitle", {960, 1000}, {600, 60});
             t.TextAt("mPower", {960, 900}, {600, 60});
             auto ok = t.ButtonAt("mOkBtn", {960, 200}, {300, 100});
             t.TextAt("mOkLabel", {960, 200}, {280, 80}, "OK", ok);
         },
         {}},
        {"two texts on one centre",
         [](LayoutCheckTest& t) {
             t.TextAt("mLevelText", {500, 500}, {200, 50});
             // The boxes share 180 x 40 px. Both texts hold the default "words", yet lying 20 px
             // and 10 px apart they do not pass for one text drawn twice.
             t.TextAt("mPowerText", {520, 510}, {200, 50});
         },
         {"UIThing mLevelText overlaps mPowerText"}},
        {"the same words twice on one spot read as one text; other words there do not",
         [](LayoutCheckTest& t) {
             t.TextAt("mCaption", {500, 500}, {200, 50}, "Buy");
             // One pixel off still counts as the same spot, as with a caption drawn twice for its
             // chosen state.
             t.TextAt("mChosenCaption", {501, 500}, {200, 50}, "Buy");
             t.TextAt("mRank", {1200, 500}, {200, 50}, "1");
             t.TextAt("mRankShadow", {1200, 500}, {200, 50}, "2");
             // One line revealed letter by letter: each copy shows its own letter, the rest clear.
             t.TextAt("0", {500, 800}, {300, 50}, "D<color=#FFFFFF00>efeat</color>");
             t.TextAt("1", {500, 800}, {300, 50}, "<color=#FFFFFF00>D</color>e<color=#FFFFFF00>feat</color>");
         },
         {"UIThing mRank overlaps mRankShadow"}},
        {"texts that touch by the tolerance, hidden, faded, empty or wholly clipped do not overlap",
         [](LayoutCheckTest& t) {
             t.TextAt("mA", {500, 500}, {200, 50});
             t.TextAt("mB", {698, 500}, {200, 50});  // 2 px of overlap
             t.TextAt("mOff", {500, 500}, {200, 50})->SetActive(false);
             t.TextAt("mBlank", {500, 500}, {200, 50}, "  ");
             // The zero alpha sits on the parent, so the text below counts as hidden only if its
             // ancestors are looked at too.
             auto faded = t.Node("mFaded", {500, 500}, {200, 50});
             faded->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
             t.TextAt("mUnderFaded", {500, 500}, {200, 50}, "x", faded);
             auto clear = t.TextAt("mClear", {500, 500}, {200, 50});
             clear->GetComponent<engine::Text>()->SetColor(engine::Color(1, 1, 1, 0));
         },
         {}},
        {"a button drawn over by a later element, and one whose centre nothing catches",
         [](LayoutCheckTest& t) {
             t.ButtonAt("mBuyBtn", {300, 300}, {200, 80});
             // The cover spans 250 to 350 both ways and so holds the button's centre (300, 300),
             // where the touch is tried. It hides only part of the button, which is enough for a
             // breach.
             t.ImageAt("mCover", {300, 300}, {100, 100});
             auto quiet = t.ButtonAt("mQuietBtn", {900, 300}, {200, 80});
             quiet->GetComponent<engine::Image>()->SetRaycastTarget(false);
         },
         {"UIThing mBuyBtn is under mCover", "UIThing mQuietBtn is under nothing"}},
        {"a pop-up's backdrop covers the screen's buttons and texts on purpose; its own are checked",
         [](LayoutCheckTest& t) {
             t.ButtonAt("mBuyBtn", {300, 300}, {200, 80});
             t.TextAt("mBehind", {960, 540}, {300, 50});
             auto pop = t.Node("Pop", {960, 540}, {1920, 1080});
             // Fills the screen, so what was made before the pop-up counts as covered on purpose:
             // mBuyBtn is no breach, nor is mBehind, though mAsk lies right on top of it. mStuck
             // comes after mYesBtn inside the same pop-up and gets no such pardon.
             auto shade = t.ImageAt("mShade", {960, 540}, {1920, 1080}, pop);
             shade->GetComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.5f));
             t.TextAt("mAsk", {960, 540}, {300, 50}, "Sure?", pop);
             t.ButtonAt("mYesBtn", {960, 300}, {200, 80}, pop);
             t.ImageAt("mStuck", {960, 300}, {50, 50}, pop);
         },
         {"UIThing mYesBtn is under mStuck"}},
        {"an element past the screen's edge; one inside by the tolerance; a panel parked beside the screen",
         [](LayoutCheckTest& t) {
             // Reaches from x 1850 to 1950, 30 px past the right edge.
             t.ImageAt("mFar", {1900, 540}, {100, 100});
             t.ImageAt("mEdge", {52, 540}, {110, 100});  // 3 px out
             // Starts at x 2000, wholly beside the 1920 px screen, so it counts as parked and not
             // as cut off. Its label is 100 px wider than its button, which goes unreported while
             // the panel is out there.
             auto parked = t.ImageAt("mParked", {2300, 540}, {600, 1080});
             auto go = t.ButtonAt("mGoBtn", {2300, 540}, {200, 80}, parked);
             t.TextAt("mGoLabel", {2300, 540}, {300, 40}, "Go there now", go);
         },
         {"UIThing mFar is off the screen"}},
        {"a label longer than its button",
         [](LayoutCheckTest& t) {
             auto b = t.ButtonAt("mGoBtn", {960, 540}, {200, 80});
             t.TextAt("mGoLabel", {960, 540}, {300, 40}, "Go there now", b);
         },
         {"UIThing mGoLabel sticks out of mGoBtn"}},
        {"a badge beside its button that takes touches holds its own text; one that takes none does not",
         [](LayoutCheckTest& t) {
             auto city = t.ButtonAt("mCityBtn", {500, 540}, {100, 100});
             // The badge spans y 620 to 660, above the button's top at 590. As it takes touches,
             // its text is held against the badge, 116 x 36 in 120 x 40; the quiet one below is
             // passed over, and its text is held against the button, which it lies wholly outside.
             auto badge = t.ImageAt("mBadge", {500, 640}, {120, 40}, city);
             t.TextAt("mBadgeText", {500, 640}, {116, 36}, "Supply drop", badge);
             auto other = t.ButtonAt("mCity2Btn", {1400, 540}, {100, 100});
             auto quiet = t.ImageAt("mQuiet", {1400, 640}, {120, 40}, other);
             quiet->GetComponent<engine::Image>()->SetRaycastTarget(false);
             t.TextAt("mQuietText", {1400, 640}, {116, 36}, "Supply drop", quiet);
         },
         {"UIThing mQuietText sticks out of mCity2Btn"}},
        {"a list's content runs past the screen inside its viewport; its first cell starts inside",
         [](LayoutCheckTest& t) {
             auto list = t.ImageAt("mList", {960, 540}, {400, 400});
             auto scroll = list->AddComponent<engine::ScrollRect>();
             auto content = t.Node("Content", {960, 140}, {400, 1200}, list);
             scroll->SetContent(content->transform());
             // The viewport spans y 340 to 740. Cell 0 spans 585 to 735, inside it; cell 5 is
             // centred at -340, below the screen, and is still no breach, as scrolling brings it
             // in.
             for (int i = 0; i < 6; ++i) t.TextAt("Cell", {960, 660.0f - 200.0f * i}, {380, 150}, "row", content);
         },
         {}},
        {"lists whose rows stick out sideways, past their content or across the one way they scroll",
         [](LayoutCheckTest& t) {
             auto list = t.ImageAt("mTabs", {200, 540}, {200, 600});
             auto scroll = list->AddComponent<engine::ScrollRect>();
             auto content = t.Node("Content", {200, 340}, {200, 1000}, list);
             scroll->SetContent(content->transform());
             // Spans x 0 to 200, while the viewport and the content both start at x 100, so no
             // scrolling can show its left half.
             t.ImageAt("mTab", {100, 790}, {200, 90}, content);      // half beside the viewport and the content
             t.ImageAt("mBelow", {200, 100}, {180, 90}, content);    // below the viewport, in the content: scrolled to
             auto row = t.ImageAt("mRow", {900, 540}, {400, 100});
             auto rowScroll = row->AddComponent<engine::ScrollRect>();
             rowScroll->SetHorizontal(false);
             auto wide = t.Node("Content", {900, 540}, {800, 100}, row);
             rowScroll->SetContent(wide->transform());
             // The viewport ends at x 1100 and this spans 1150 to 1250. The content reaches to
             // 1300, which would do if the list scrolled sideways.
             t.ImageAt("mLast", {1200, 540}, {100, 100}, wide);      // in the content, but it never scrolls sideways
         },
         {"UIThing mTab runs out of mTabs", "UIThing mLast runs out of mRow"}},
        {"a turned light bigger than its icon, which a mask clips, stays inside the list",
         [](LayoutCheckTest& t) {
             auto list = t.ImageAt("mHeroes", {200, 540}, {200, 600});
             list->AddComponent<engine::ScrollRect>()->SetHorizontal(false);
             auto content = t.Node("Content", {200, 540}, {200, 600}, list);
             list->GetComponent<engine::ScrollRect>()->SetContent(content->transform());
             auto icon = t.ImageAt("mIcon", {200, 540}, {200, 200}, content);
             icon->AddComponent<engine::SoftMask>();
             // Spans x 50 to 350 against the list's 100 to 300. What counts is the part left by
             // the icon's mask, which is exactly the list's width; mGlow has the same reach but no
             // mask above it.
             t.ImageAt("SweepLight", {200, 540}, {300, 300}, icon);  // wider than the list, clipped by the icon
             auto bare = t.ImageAt("mBare", {200, 300}, {200, 100}, content);
             t.ImageAt("mGlow", {200, 300}, {300, 100}, bare);      // no mask: it sticks out sideways
         },
         {"UIThing mGlow runs out of mHeroes"}},
        {"a list whose first cell starts below its viewport; a map scrolled to its middle",
         [](LayoutCheckTest& t) {
             auto list = t.ImageAt("mList", {600, 540}, {400, 400});
             auto scroll = list->AddComponent<engine::ScrollRect>();
             auto content = t.Node("Content", {600, 340}, {400, 800}, list);
             content->AddComponent<engine::VerticalLayoutGroup>();
             scroll->SetContent(content->transform());
             // Spans y 150 to 250, wholly below the viewport's lower edge at 340, so the list
             // would open empty. The map's content also starts far outside its view, but its
             // picture reaches across the whole view.
             t.TextAt("mFirst", {600, 200}, {380, 100}, "row", content);
             auto map = t.ImageAt("mMapView", {1400, 540}, {400, 400});
             map->AddComponent<engine::ScrollRect>()->SetContent(t.Node("mMap", {1400, 540}, {2000, 2000}, map)->transform());
             // The content was made inside the call above and has no name here, so it is fetched
             // as the map's only child.
             t.ImageAt("mPicture", {1400, 540}, {2000, 2000}, map->transform()->GetChild(0)->gameObject());
         },
         {"UIThing mFirst starts outside mList"}},
        {"a map whose view ends below a band of controls: a place scrolled under the band is neither under the band's "
         "title nor over it",
         [](LayoutCheckTest& t) {
             auto map = t.ImageAt("mMapView", {960, 440}, {1920, 760});  // y 60..820
             auto content = t.Node("mMap", {960, 440}, {2048, 2048}, map);
             map->AddComponent<engine::ScrollRect>()->SetContent(content->transform());
             t.ImageAt("mPicture", {960, 440}, {2048, 2048}, content);
             // Spans y 880 to 1020, above the view's top edge at 820, so the view clips it away
             // whole. Its text would share the spot of the band's title if clipping were left out
             // of the reckoning.
             auto city = t.ButtonAt("1001", {600, 950}, {200, 140}, content);
             t.TextAt("mCapitalText", {600, 940}, {200, 32}, "Stonebridge", city);
             t.TextAt("mModeSwitchTitle2", {600, 950}, {220, 32}, "World Map");
         },
         {}},
        {"texts on one line wider than their boxes, by the glyph rule; ones that wrap, grow with their box or fit by the "
         "tolerance do not count",
         [](LayoutCheckTest& t) {
             // Sets one line in a box 40 px high. By the glyph rule a narrow glyph takes half the
             // font size and a wide one the full size, so font 22 gives 11 px a narrow glyph.
             const auto sized = [&t](const char* name, engine::Vector2 at, float width, const char* words, int font = 22) {
                 auto go = t.TextAt(name, at, {width, 40}, words);
                 go->GetComponent<engine::Text>()->SetFontSize(font);
                 return go->GetComponent<engine::Text>();
             };
             sized("mPowerTitle", {200, 900}, 150, "Recommended power");  // 17 glyphs of 11 px: 187 px
             sized("mPowerFits", {600, 900}, 184, "Recommended power");   // 3 px short: within the tolerance
             // Six bytes but two characters: the rule must count characters, not bytes.
             sized("mBadge", {1000, 900}, 30, "\xE9\x9D\x92\xE9\x93\x9C", 20);  // two wide glyphs: 40 px
             sized("mTagged", {1400, 900}, 62, "<color=#FF0000>Bronze</color>", 20);  // the tags take no room
             sized("mLines", {200, 700}, 70, "Arena\nrank", 22);         // its widest line, 55 px
             // With rich text off the tags are shown as words, so all 29 characters count: 290 px
             // in a box of 62.
             sized("mPlain", {600, 700}, 62, "<color=#FF0000>Bronze</color>", 20)->SetSupportRichText(false);
             auto wrapped = sized("mWrapped", {1000, 700}, 100, "A hint that runs on and on");
             wrapped->SetHorizontalOverflow(engine::Text::HorizontalWrapMode::Wrap);
             // The 26 glyphs make 286 px, at least three lines of 22 px at a width of 100. The 40
             // px box from the helper would break the height rule, so it is made taller.
             wrapped->gameObject()->GetComponent<engine::RectTransform>()->SetSizeDelta({100, 120});  // its 4 lines fit
             auto grown = sized("mGrown", {1400, 700}, 50, "Arena rank");
             grown->gameObject()->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
                 engine::ContentSizeFitter::FitMode::PreferredSize;
             sized("mHidden", {200, 500}, 20, "Arena rank")->gameObject()->SetActive(false);
         },
         {"UIThing mPowerTitle is wider than its box", "UIThing mBadge is wider than its box",
          "UIThing mPlain is wider than its box"}},
        {"texts of more than one line taller than their boxes; a single line, a box that grows down with its text, or "
         "lines that fit by the tolerance do not count",
         [](LayoutCheckTest& t) {
             const auto sized = [&t](const char* name, engine::Vector2 at, engine::Vector2 size, const char* words, bool wrap) {
                 auto go = t.TextAt(name, at, size, words);
                 auto text = go->GetComponent<engine::Text>();
                 text->SetFontSize(20);
                 if (wrap) text->SetHorizontalOverflow(engine::Text::HorizontalWrapMode::Wrap);
                 return go;
             };
             // 40 glyphs of 10 px broken at 200 px: 2 lines of 20 px at least, in a 30 px box.
             sized("mDesc", {300, 900}, {200, 30}, "Gather wood and stone to build your keep", true);
             sized("mDescFits", {800, 900}, {200, 80}, "Gather wood and stone to build your keep", true);
             sized("mRows", {1300, 900}, {200, 30}, "Level 3\nLevel 4\nLevel 5", false);  // 60 px of lines
             sized("mTwoRows", {300, 600}, {200, 36}, "Level 3\nLevel 4", false);         // 40 px: within the tolerance
             sized("mTallFont", {800, 600}, {200, 10}, "Level 3", false);                  // one line, 20 px
             sized("mShortWrap", {1300, 600}, {200, 10}, "Level 3", true);                 // wraps to one line
             // The same words and box as mDesc; the fitter alone makes the difference, since the
             // box takes its height from the text.
             sized("mFitted", {300, 300}, {200, 30}, "Gather wood and stone to build your keep", true)
                 ->AddComponent<engine::ContentSizeFitter>()
                 ->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
         },
         {"UIThing mDesc is taller than its box", "UIThing mRows is taller than its box"}},
        {"a text under a cover is read through it: too wide, or over another text under the same cover, it is a "
         "breach; over the pop-up's own text it is not",
         [](LayoutCheckTest& t) {
             t.TextAt("mKingdomName", {400, 540}, {100, 40}, "Kingdom of the Tides");  // 140 px at 14
             t.TextAt("mReward", {960, 540}, {300, 50});
             // Shares the cover with mReward, so the two are compared with each other. mAsk lies
             // on the same centre but above the cover, and is not compared with them.
             t.TextAt("mRewardCount", {980, 540}, {300, 50}, "x3");
             auto pop = t.Node("Pop", {960, 540}, {1920, 1080});
             auto shade = t.ImageAt("mShade", {960, 540}, {1920, 1080}, pop);
             shade->GetComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.5f));
             t.TextAt("mAsk", {960, 540}, {300, 50}, "Sure?", pop);
         },
         {"UIThing mKingdomName is wider than its box", "UIThing mReward overlaps mRewardCount"}},
        {"names that repeat are told apart by their parents",
         [](LayoutCheckTest& t) {
             auto a = t.Node("A", {500, 500}, {300, 100});
             auto b = t.Node("B", {500, 500}, {300, 100});
             t.TextAt("mName", {500, 500}, {200, 50}, "one", a);
             t.TextAt("mName", {500, 500}, {200, 50}, "two", b);
         },
         {"UIThing A/mName overlaps B/mName"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case an empty screen. The framework has already called SetUp once and calls
        // TearDown after the last case, so the calls stay paired.
        TearDown();
        SetUp();
        c.build(*this);
        EXPECT_EQ(LayoutCheck::Breaches(*screen, "UIThing"), c.breaches);
    }
}

// The size rules alone, in each language, on the words a text reads there: the breach carries the
// language's name, covered texts count, and each language keeps the texts it measured.
TEST_F(LayoutCheckTest, TheWidthRuleMeasuresEachTextInEachLanguage) {
    // The accented letters are two bytes each but one glyph. A hex escape runs on as long as hex
    // digits follow, so a letter from a to f right after one would need a split literal.
    words_ = {{"Kingdom", "K\xC3\xB6nigreich der Morgenr\xC3\xB6te"}, {"Claim", "Abholen"}};
    auto title = TextAt("mTitle", {400, 900}, {300, 40}, "Kingdom");          // 25 glyphs of 15 px in German: 375
    title->GetComponent<engine::Text>()->SetFontSize(30);
    TextAt("mClaim", {400, 700}, {120, 40}, "Claim");                           // 7 glyphs of 7 px: fits
    // At 7 px a glyph the English word takes 49 px of the 50 and stays on one line. The German one
    // takes 175 px, so at least four lines of 14 px, 56 px in a box of 40.
    TextAt("mWrapped", {400, 500}, {50, 40}, "Kingdom")->GetComponent<engine::Text>()->SetHorizontalOverflow(
        engine::Text::HorizontalWrapMode::Wrap);
    auto pop = Node("Pop", {960, 540}, {1920, 1080});
    // Lies over the three texts above, which must be measured all the same.
    ImageAt("mShade", {960, 540}, {1920, 1080}, pop);
    std::vector<LayoutCheck::WidthLanguage> languages = {
        {"UIThing", nullptr, {}},
        {"UIThing in German",
         [this](const std::string& words) -> const std::string& {
             // Returns a reference to the map's entry, or to the argument itself if the word has
             // no translation, so words_ must not change while the check runs.
             auto it = words_.find(words);
             return it == words_.end() ? words : it->second;
         },
         {}},
    };
    // The wrapped one fits in one line in English; in German its lines run out of its box.
    EXPECT_EQ(LayoutCheck::WidthBreaches(*screen, languages),
              (std::vector<std::string>{"UIThing in German mTitle is wider than its box", "UIThing in German mWrapped is taller than its box"}));
    // Two texts read "Kingdom", but the set holds it once. WidthBreaches fills these sets, so they
    // are looked at after the call.
    EXPECT_EQ(languages[0].measured, (std::unordered_set<std::string>{"Kingdom", "Claim"}));
    EXPECT_EQ(languages[1].measured, (std::unordered_set<std::string>{"K\xC3\xB6nigreich der Morgenr\xC3\xB6te", "Abholen"}));
}

// A ring spun forever is judged by its rectangle unturned, whatever angle the clock has brought it
// to: its box turned 45 degrees is 1273 px tall on a 1080 px screen. A turned element that no spin
// moves is judged as it stands, and a spun ring placed too low is off the screen at every angle.
TEST_F(LayoutCheckTest, AnElementSpunForeverIsPlacedByItsRectangleUnturned) {
    auto bg = Node("BG", {960, 540}, {1920, 1080});
    auto ring = ImageAt("BG3", {960, 540}, {900, 900}, bg);
    // Without a spin the angle counts, for the ring and for the child that turns with it; the
    // expectation below sets the ground for the spins that follow.
    ring->transform()->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    ImageAt("mGlow", {960, 540}, {1000, 1000}, ring);  // carried round with it
    EXPECT_EQ(LayoutCheck::Breaches(*screen, "UIThing"),
              (std::vector<std::string>{"UIThing BG3 is off the screen", "UIThing mGlow is off the screen"}));

    const auto spin = [](const GoPtr& go) {
        // The target is the present angle plus 360, so a loop ends where it began and the restart
        // shows no jump. The -1 makes the loops endless, which is what sets this ring apart from
        // one that is merely turned.
        engine::TweenEngine::LocalRotate(go->transform(), {0.0f, 0.0f, go->transform()->localEulerAngles().z + 360.0f}, 20.0f,
                                         engine::TweenEngine::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    };
    spin(ring);
    auto low = ImageAt("mLowRing", {960, 400}, {900, 900});  // 90 px below the screen's bottom, unturned
    spin(low);
    ImageAt("mFar", {1900, 540}, {100, 100});
    const std::vector<std::string> expected = {"UIThing mLowRing is off the screen", "UIThing mFar is off the screen"};
    // A turn takes 20 seconds, so a step of 1.3 seconds is 23.4 degrees. Checking before stepping
    // puts the first check at 45 degrees and the sixteenth 351 degrees further on, close to a full
    // circle.
    for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE("turned " + std::to_string(ring->transform()->localEulerAngles().z) + " degrees");
        EXPECT_EQ(LayoutCheck::Breaches(*screen, "UIThing"), expected);
        engine::TweenEngine::Instance().Step(1.3f, 1.3f);
    }
    // The 16 steps add up to 20.8 seconds, longer than one turn, so a tween still listed here has
    // gone into its second loop.
    EXPECT_GT(engine::TweenEngine::Instance().TweensOf(ring->transform().get()), 0u);
}

TEST_F(LayoutCheckTest, AButtonUnderAnotherScreensBackdropIsLeftOutWhileItOffersAWayOnAndOneUnderItsElementsIsNot) {
    ButtonAt("mBuyBtn", {300, 300}, {200, 80});
    ButtonAt("mSellBtn", {900, 300}, {200, 80});
    // Another screen above, on the same canvas: a bar over the sell button only.
    auto other = engine::GameObject::Create("UITop");
    // Hung beside the screen on the same canvas and made after it, so it is drawn above.
    other->transform()->SetParent(screen->transform()->parent(), false);
    other->AddComponent<engine::RectTransform>()->SetSizeDelta({1920.0f, 1080.0f});
    // Spans x 750 to 1050, over the sell button's centre at 900 but clear of the buy button at
    // 300. The breach adds the other screen's name to that of the cover.
    ImageAt("mBar", {900, 300}, {300, 100}, other);
    EXPECT_EQ(LayoutCheck::Breaches(*screen, "UIThing"), std::vector<std::string>{"UIThing mSellBtn is under mBar of UITop"});
    // A full-screen backdrop with no control of its own locks the game: the buttons under it are breaches.
    auto shade = ImageAt("mShade", {960, 540}, {1920, 1080}, other);
    // Puts the backdrop beneath the bar. The sell button is then still named as under mBar, the
    // topmost element there, and only the buy button is under the shade.
    shade->transform()->SetAsFirstSibling();
    EXPECT_EQ(LayoutCheck::Breaches(*screen, "UIThing"),
              (std::vector<std::string>{"UIThing mBuyBtn is under mShade of UITop", "UIThing mSellBtn is under mBar of UITop"}));
    // With its own close in reach it covers both on purpose.
    ButtonAt("mCloseBtn", {1800, 1000}, {80, 80}, other);
    // The sell button drops out as well, though the bar still lies over it: once the backdrop has
    // a way out, what it covers is no longer judged.
    EXPECT_TRUE(LayoutCheck::Breaches(*screen, "UIThing").empty());
}

}  // namespace
}  // namespace client
