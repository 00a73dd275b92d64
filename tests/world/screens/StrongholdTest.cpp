// The city card and the HUD's copy on their shipped templates, placed in a scene as the HUD
// hosts them: every element binds, a city is taken and nothing is filled.
#include <memory>

#include "app/ui/UIBindingBase.h"
#include "core/BoxedValue.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "world/objects/CityData.h"
#include "world/objects/MonsterData.h"
#include "world/screens/Stronghold.h"

namespace {

// Builds a template under the fixture's HUD, binds it, and hands boxed records to its OnShow to
// see what the component keeps and displays. Place does the common part for both templates; each
// test step then works on the component found on the returned root.
class StrongholdTest : public testsupport::AppFixture {
protected:
    std::shared_ptr<engine::GameObject> Place(const char* file) {
        const auto json = testsupport::ReadBuiltPackFile(file);
        EXPECT_TRUE(json) << file;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing file is
        // recorded above and null goes back for the caller to assert on.
        if (!json) return nullptr;
        auto go = engine::TemplateReader::BuildFromText(*json, file);
        go->transform()->SetParent(hud->transform(), false);
        app::UIBindingBase::BindTree(*go);
        return go;
    }
};

TEST_F(StrongholdTest, TheCardBindsTakesACityAndFillsNothing) {
    auto go = Place("ui/Stronghold.json");
    ASSERT_TRUE(go);
    auto card = go->GetComponent<world::Stronghold>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->mAttackPowerText && card->mAttackPower && card->mStorageText && card->mStorage &&
                card->mCrownText && card->mCrown && card->mStrongholdWeatherIcon && card->mIcon &&
                card->mFavorabilityText && card->mTitle && card->mFavorabilitySlider && card->mStrongholdLevel &&
                card->mStrongholdName && card->mStrongholdIcon && card->mContentText);
    auto city = std::make_shared<world::CityData>();
    // The pointer is cast to its platform::Object base before boxing, so the card has to find out
    // the real type for itself.
    card->OnShow(core::BoxedValue::FromObject(std::static_pointer_cast<platform::Object>(city)));
    EXPECT_EQ(card->city, city);
    EXPECT_EQ(card->mStrongholdName->text(), "");
    auto monster = std::make_shared<world::MonsterData>();
    card->OnShow(core::BoxedValue::FromObject(std::static_pointer_cast<platform::Object>(monster)));
    // The card was holding the city from the first OnShow, so this also shows that a wrong record
    // clears the old one and does not leave it in place.
    EXPECT_FALSE(card->city) << "only a city is taken";

    auto hudCopy = Place("ui/UIStronghold.json");
    ASSERT_TRUE(hudCopy);
    auto part = hudCopy->GetComponent<world::UIStronghold>();
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->mName);
    part->OnShow(core::BoxedValue::FromObject(std::static_pointer_cast<platform::Object>(city)));
    EXPECT_EQ(part->mName->text(), "");
}

}  // namespace
