/*
 * Binds the elements of a layout to fields by path and wires its buttons. OnStart walks the tree
 * under "Root" once, with Find resolving each path and Get taking the component from the node
 * found. An element that is absent leaves its field null, so code that uses a field checks it
 * first. OnShow clears and adds the click listeners and OnHide takes them off again, both going
 * through Buttons, so OnStart has to run before them for there to be anything to wire.
 */
#include "world/screens/UIWorldEvents.h"

#include <string_view>

#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace world {

namespace {

// Runs during static initialisation; the comma expression only gives the call a value to store.
// RegisterWorldScreens registers the same class under the same name.
const bool kRegistered = (app::RegisterUIClassAndComponent<UIWorldEvents>(UIWorldEvents::kName), true);

// The child's name is `name`, or `name` followed by "_" and a 32-digit hexadecimal identifier.
bool NameMatches(std::string_view child, std::string_view name) {
    if (child == name) return true;
    // The length is tested first, so the later index into child stays in bounds. For "mAddBtn" (7
    // characters) a suffixed name has exactly 40: the name, the underscore and 32 digits.
    if (child.size() != name.size() + 33 || child.substr(0, name.size()) != name || child[name.size()] != '_') {
        return false;
    }
    for (char c : child.substr(name.size() + 1)) {
        // Only lowercase hexadecimal counts; an uppercase digit makes the name a different one.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

// Descends one path segment at a time among direct children only, so every level of the layout has
// to appear in the path. When several siblings match a segment, the first in child order wins and
// there is no backtracking into the others. A missing segment makes node null, which ends the
// loop.
std::shared_ptr<engine::Transform> UIWorldEvents::Find(const std::shared_ptr<engine::Transform>& root,
                                                       const std::string& path) {
    auto node = root;
    std::string_view rest(path);
    while (node && !rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // With no slash left the rest becomes empty, which ends the walk after this segment.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::shared_ptr<engine::Transform> next;
        for (int i = 0; i < node->childCount() && !next; ++i) {
            auto child = node->GetChild(i);
            if (child && child->gameObject() && NameMatches(child->gameObject()->GetName(), segment)) next = child;
        }
        node = next;
    }
    // Counts nodes, not components: an element whose node exists but lacks the component Get asks
    // for is still counted.
    if (node && node != root) ++boundCount;
    // An empty path never leaves root and gives null, not root itself.
    return node != root ? node : nullptr;
}

template <class T>
std::shared_ptr<T> UIWorldEvents::Get(const std::shared_ptr<engine::Transform>& root, const std::string& path) {
    auto node = Find(root, path);
    return node && node->gameObject() ? node->gameObject()->GetComponent<T>() : nullptr;
}

// Resets the count before binding, so a second run does not add to the first. A complete layout
// gives 248: 3 for the titles and return button, 12 for the four counters, 1 for mTime, and 58 for
// each of the four cards.
void UIWorldEvents::OnStart() {
    boundCount = 0;
    auto root = Find(transform(), "Root");
    boundCount = 0;  // "Root" is not one of the elements
    if (!root) return;
    mTitle = Get<engine::Text>(root, "mTitle");
    mTitle2 = Get<engine::Text>(root, "Title2Root/mTitle2");
    mReturnBtn = Get<engine::Button>(root, "mReturnBtn");
    // The text's name differs per counter, so it is passed in; the add button has the same name in
    // all four and is told apart by its parent in the path.
    auto counter = [&](Counter& c, const std::string& name, const std::string& text) {
        c.root = Find(root, "TopResource/" + name);
        c.text = Get<engine::Text>(root, "TopResource/" + name + "/" + text);
        c.mAddBtn = Get<engine::Button>(root, "TopResource/" + name + "/mAddBtn");
    };
    counter(mPhysical, "mPhysical", "mPhysicalText");
    mTime = Get<engine::Text>(root, "TopResource/mPhysical/mTime");
    counter(mDiamond, "mDiamond", "mDiamondText");
    counter(mCoin, "mCoin", "mCoinText");
    counter(mRecruit, "mRecruit", "mRecruitText");
    for (std::size_t k = 0; k < cards.size(); ++k) {
        auto& card = cards[k];
        // Layout items are numbered from 1: k = 0 binds "ItemList/Item1/".
        const std::string p = "ItemList/Item" + std::to_string(k + 1) + "/";
        card.mTitle = Get<engine::Text>(root, p + "mTitle");
        card.mTownImg = Get<engine::Image>(root, p + "mTownImg");
        card.mText = Get<engine::Text>(root, p + "mText");
        card.mRewardTitle = Get<engine::Text>(root, p + "Reward/mRewardTitle");
        card.mRewardText = Get<engine::Text>(root, p + "Reward/mRewardText");
        for (std::size_t c = 0; c < card.rewards.size(); ++c) {
            auto& cell = card.rewards[c];
            const std::string q = p + "Reward/RewardItems/RewardItem" + std::to_string(c + 1) + "/";
            cell.mName = Get<engine::Text>(root, q + "mName");
            cell.mIcon = Get<engine::Image>(root, q + "mIcon");
            cell.mBG = Get<engine::Image>(root, q + "mBG");
            cell.mNum = Get<engine::Text>(root, q + "NumBG/mNum");
            cell.mLevelBG = Get<engine::Image>(root, q + "mLevelBG");
            cell.mLevel = Get<engine::Text>(root, q + "mLevelBG/mLevel");
            cell.mItemStar = Find(root, q + "mItemStar");
            for (std::size_t s = 0; s < cell.mStar.size(); ++s) {
                // For the second cell's third star (c = 1, s = 2) the path ends in
                // "RewardItem2/mItemStar/mStar3".
                cell.mStar[s] = Get<engine::Image>(root, q + "mItemStar/mStar" + std::to_string(s + 1));
            }
        }
        auto mark = [&](StateMark& m, const std::string& type, const std::string& text) {
            m.type = Find(root, p + "Reward/" + type);
            m.text = Get<engine::Text>(root, p + "Reward/" + type + "/" + text);
        };
        mark(card.notReached, "mNotReachedType", "mNotReachedText");
        mark(card.toBeAchieved, "mToBeAchievedType", "mToBeAchievedText");
        mark(card.canGet, "mCanGetType", "mCanGetText");
        mark(card.claimed, "mClaimedType", "mClaimedText");
        card.mType1Title = Get<engine::Text>(root, p + "Buttom/Type1/mType1Title");
        card.mType1Time = Get<engine::Text>(root, p + "Buttom/Type1/TimeRoot/mType1Time");
        card.mType2Time = Get<engine::Text>(root, p + "Buttom/Type2/mType2Time");
        card.mIcon = Get<engine::Image>(root, p + "Buttom/Type2/Slider/mIcon");
        card.mSliderTitle = Get<engine::Text>(root, p + "Buttom/Type2/Slider/mSliderTitle");
        card.mSliderText = Get<engine::Text>(root, p + "Buttom/Type2/Slider/mSliderText");
    }
}

// Leaves out buttons that were not bound, so callers can use each entry without a null check.
std::vector<std::shared_ptr<engine::Button>> UIWorldEvents::Buttons() const {
    std::vector<std::shared_ptr<engine::Button>> out;
    for (const auto& b : {mReturnBtn, mPhysical.mAddBtn, mDiamond.mAddBtn, mCoin.mAddBtn, mRecruit.mAddBtn}) {
        if (b) out.push_back(b);
    }
    return out;
}

void UIWorldEvents::OnShow(const core::BoxedValue& data) {
    (void)data;
    // Clearing first keeps repeated shows from stacking listeners, which would run the handler
    // several times per click.
    for (const auto& b : Buttons()) b->onClick.RemoveAllListeners();
    if (mReturnBtn) {
        // The listener holds the panel weakly: a strong pointer would make a cycle, panel to
        // button to listener to panel, and keep the panel from being freed. The lock and the Alive
        // test drop a click that comes after the panel is gone.
        std::weak_ptr<UIWorldEvents> weak = std::static_pointer_cast<UIWorldEvents>(shared_from_this());
        mReturnBtn->onClick.AddListener([weak] {
            if (auto self = weak.lock(); engine::Alive(self)) self->OnButtonClick_mReturnBtn();
        });
    }
    // The add buttons' handlers do nothing yet.
    for (const auto& b : {mPhysical.mAddBtn, mDiamond.mAddBtn, mCoin.mAddBtn, mRecruit.mAddBtn}) {
        if (b) b->onClick.AddListener([] {});
    }
}

// Left without an action the button would keep the player on the screen: it closes it.
void UIWorldEvents::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

// Also runs from OnDestroy, possibly after an earlier hide; removing listeners twice does no harm.
void UIWorldEvents::OnHide() {
    for (const auto& b : Buttons()) b->onClick.RemoveAllListeners();
}

}  // namespace world
