/*
 * Runs the overlay of toasts, scrolling broadcasts, cloud and white covers, the power panel and
 * the unlock pop-up. The tip root finds its nodes once, then installs a hook whose calls are
 * forwarded to whichever root is alive. Toasts, broadcasts and panels are clones of template
 * nodes, and their steps follow one another through tween completions instead of Update. Those
 * completions mostly hold weak pointers and check them again, because a clone or the root may be
 * gone by then. State such as waiting, LastBroadcastGa and BtnUnlockTipIsCanClose links one step
 * to the next.
 */
#include "ui/UITipRoot.h"

#include <algorithm>

#include "app/state/TipRootHook.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/OpenScreenWatch.h"
#include "app/ui/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tables/task/Guide_button_path.pb.h"
#include "ui/BezierInstance.h"
#include "ui/TextNumberChange.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"
#include "ui/UIVague.h"

namespace ui {
namespace {

using engine::TweenEngine;
using engine::Vector2;
using engine::Vector3;

// Half the travel range: a broadcast enters at x = 450 or further right and leaves at -450 minus
// its own width.
constexpr float kBroadcastEdge = 450.0f;
constexpr float kBroadcastGap = 250.0f;
constexpr float kBroadcastSpeed = 100.0f;
constexpr std::size_t kMaxShown = 5;   // more than this many scrolling: dropped
// Messages held while another is entering; when a sixth arrives the oldest is dropped, so the
// newest five remain.
constexpr std::size_t kMaxWaiting = 5;

// Open positions of mCloud1 to mCloud4, in that order; the closed position of all four is (0, 0).
const Vector2 kCorners[4] = {{-1000.0f, 1000.0f}, {-1000.0f, -1000.0f}, {1000.0f, -1000.0f}, {1000.0f, 1000.0f}};
constexpr const char* kHideFamilyTip[] = {"UIArenaMain", "UIReward", "UIChapterTip", "UIDuel", "UIDuelSettlement"};
constexpr const char* kHideBroadcast[] = {"UIDuel", "UIDuelSettlement"};

std::weak_ptr<UITipRoot>& Slot() {
    // Allocated once and never freed, so the slot stays usable during static destruction at exit.
    // It is weak and does not keep the root alive.
    static auto* slot = new std::weak_ptr<UITipRoot>();
    return *slot;
}

// The application core's tip operations, shown by the tip root while it exists.
class TipRootSeam final : public app::TipRootHook {
public:
    void ShowTip(const std::string& text) override {
        // The root is looked up on every call instead of being stored, so the installed hook
        // survives a replaced root. Without a root the base class handles the call.
        if (auto root = UITipRoot::instance()) return root->ShowTip(text);
        app::TipRootHook::ShowTip(text);
    }
    void ShowBroadcast(const std::string& text) override {
        if (auto root = UITipRoot::instance()) return root->ShowBroadcast(text);
        app::TipRootHook::ShowBroadcast(text);
    }
    void ShowCloud(float strength, std::function<void()> action) override {
        if (auto root = UITipRoot::instance()) return root->ShowCloud(strength, std::move(action));
        app::TipRootHook::ShowCloud(strength, std::move(action));
    }
    void ShowWhite(float strength, std::function<void()> action) override {
        if (auto root = UITipRoot::instance()) return root->ShowWhite(strength, std::move(action));
        app::TipRootHook::ShowWhite(strength, std::move(action));
    }
    bool ShowNext() const override {
        // Only reads the flag, and gives false without a root; HideWhite is what clears it.
        auto root = UITipRoot::instance();
        return root && root->ShowNext;
    }
    void ShowPowerUp(std::int64_t oldPower, std::int64_t newPower) override {
        if (auto root = UITipRoot::instance()) return root->ShowPowerUp(oldPower, newPower);
        app::TipRootHook::ShowPowerUp(oldPower, newPower);
    }
};

// Passes null through, so the result can go straight to SetScale, which ignores null.
std::shared_ptr<engine::Transform> TransformOf(const std::shared_ptr<engine::Component>& c) {
    return c ? c->transform() : nullptr;
}

void SetScale(const std::shared_ptr<engine::Transform>& t, float s) {
    if (t) t->SetLocalScale(Vector3(s, s, s));
}

void SetAlpha(const std::shared_ptr<engine::Graphic>& g, float a) {
    if (!g) return;
    // The colour is read, changed and written back so that red, green and blue keep their values.
    auto c = g->color();
    c.a = a;
    g->SetColor(c);
}

// The difference of two powers as digits; unsigned, so that no pair overflows.
std::string Gain(std::int64_t oldPower, std::int64_t newPower) {
    if (newPower >= oldPower) {
        // Unsigned subtraction wraps to the right distance: from -2^63 to 2^63 - 1 it gives
        // 18446744073709551615, which a signed result could not hold.
        return std::to_string(static_cast<std::uint64_t>(newPower) - static_cast<std::uint64_t>(oldPower));
    }
    return "-" + std::to_string(static_cast<std::uint64_t>(oldPower) - static_cast<std::uint64_t>(newPower));
}

}  // namespace

std::vector<std::shared_ptr<UITipRoot::TmpTip>>& UITipRoot::TmpTip::tipStack() {
    static auto* stack = new std::vector<std::shared_ptr<TmpTip>>();
    return *stack;
}

std::shared_ptr<UITipRoot> UITipRoot::instance() {
    auto r = Slot().lock();
    // A shared pointer elsewhere can keep the component locked after its engine object is
    // destroyed, so locking alone is not enough.
    return engine::Alive(r) ? r : nullptr;
}

// Registers the root before OnStart has found the nodes. A later root overwrites the slot, so the
// newest one wins.
void UITipRoot::Awake() { Slot() = std::static_pointer_cast<UITipRoot>(shared_from_this()); }

// Finds a component by its registered class name, so the type itself need not be known here. Null
// when the node or the class entry is missing.
std::shared_ptr<engine::Component> UITipRoot::FindPart(const std::string& path, const std::string& className) const {
    auto go = UIFind::Object(UIFind::Node(transform(), path));
    const auto* entry = app::UIClassRegistry::Instance().Find(className);
    return go && entry ? entry->find(*go) : nullptr;
}

void UITipRoot::OnStart() {
    Slot() = std::static_pointer_cast<UITipRoot>(shared_from_this());
    auto root = transform();
    mCloud = UIFind::Get<engine::Image>(root, "Root/mCloud");
    mCloud1 = UIFind::Get<engine::RectTransform>(root, "Root/mCloud/mCloud1");
    mCloud2 = UIFind::Get<engine::RectTransform>(root, "Root/mCloud/mCloud2");
    mCloud3 = UIFind::Get<engine::RectTransform>(root, "Root/mCloud/mCloud3");
    mCloud4 = UIFind::Get<engine::RectTransform>(root, "Root/mCloud/mCloud4");
    mWhite = UIFind::Get<engine::Image>(root, "Root/mWhite");
    mBlack = UIFind::Get<engine::Image>(root, "Root/mBlack");
    mPowerBoost = UIFind::Get<engine::RectTransform>(root, "Root/mPowerBoost");
    mTipRoot = UIFind::Get<engine::RectTransform>(root, "Root/mTipRoot");
    mTip = UIFind::Get<engine::Image>(root, "Root/mTipRoot/mTip");
    mFamilyUpgrageRoot = UIFind::Get<engine::RectTransform>(root, "Root/mFamilyUpgrageRoot");
    mBroadcastRoot = UIFind::Get<engine::RectTransform>(root, "Root/mBroadcastRoot");
    mBroadcastBG = UIFind::Get<engine::Image>(root, "Root/mBroadcastRoot/mBroadcastBG");
    mBroadcastText = UIFind::Get<engine::Text>(root, "Root/mBroadcastRoot/mBroadcastBG/mBroadcastText");
    mBtnUnlockTip = UIFind::Get<engine::Button>(root, "Root/mBtnUnlockTip");
    mClanLevelTip = FindPart("Root/mFamilyUpgrageRoot/mClanLevelTip", "ClanLevelTip");
    mBtnGuideRoot = FindPart("Root/mBtnGuideRoot", "BtnGuideRoot");

    // The bar starts flat and transparent; ShowBroadcast opens it to full height and alpha, and
    // the last broadcast to leave closes it again.
    if (auto bar = TransformOf(mBroadcastBG)) bar->SetLocalScale(Vector3(1.0f, 0.0f, 1.0f));
    if (mBroadcastBG) mBroadcastBG->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Only a template: ShowBroadcast clones it and activates the clone. The power panel and unlock
    // button below are used the same way.
    if (mBroadcastText) mBroadcastText->gameObject()->SetActive(false);
    // The pool is static and outlives a root, so toasts that belonged to an earlier root must not
    // be handed out by this one.
    TmpTip::tipStack().clear();
    if (mBlack) mBlack->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    if (mPowerBoost) mPowerBoost->gameObject()->SetActive(false);
    if (mBtnUnlockTip) mBtnUnlockTip->gameObject()->SetActive(false);

    app::TipRootHook::Install(std::make_shared<TipRootSeam>());
}

void UITipRoot::OnShow(const core::BoxedValue&) {
    // Both fields are replaced by the new result, also with null when the lookup finds nothing.
    mClanLevelTip = FindPart("Root/mFamilyUpgrageRoot/mClanLevelTip", "ClanLevelTip");
    mBtnGuideRoot = FindPart("Root/mBtnGuideRoot", "BtnGuideRoot");
}

void UITipRoot::Update() {
    // Every frame: the names are looked up again only after a screen opened or closed.
    static app::OpenScreenWatch hideFamilyTip(kHideFamilyTip);
    // Static, so the watch keeps its looked-up state between frames.
    static app::OpenScreenWatch hideBroadcast(kHideBroadcast);
    // The scale is written on every frame, so a scale set on these two roots elsewhere lasts only
    // until the next Update. Zero hides them while their objects stay active and broadcasts keep
    // moving.
    SetScale(TransformOf(mFamilyUpgrageRoot), hideFamilyTip.AnyOpen() ? 0.0f : 1.0f);
    SetScale(TransformOf(mBroadcastRoot), hideBroadcast.AnyOpen() ? 0.0f : 1.0f);
}

// --- toasts ------------------------------------------------------------------------------------

void UITipRoot::ShowTip(const std::string& str) {
    std::shared_ptr<TmpTip> tip;
    auto& stack = TmpTip::tipStack();
    // Takes the most recently returned toast and throws away pooled ones whose object was
    // destroyed. The loop ends with a live toast or an empty pool.
    while (!stack.empty() && !tip) {
        tip = stack.back();
        stack.pop_back();
        if (!engine::Alive(tip->tipObj)) tip.reset();
    }
    if (tip) {
        tip->tipObj->SetActive(true);
    } else {
        // Without a pooled toast or a template the message is dropped silently.
        if (!mTip || !mTipRoot) return;
        tip = std::make_shared<TmpTip>();
        tip->tipObj = engine::GameObject::Instantiate(mTip->gameObject(), mTipRoot->transform());
        tip->tipObj->SetActive(true);
    }
    auto t = tip->tipObj->transform();
    // A reused toast keeps its old place among its siblings and its end position from the last
    // run, so order, scale and position are all reset.
    t->SetAsLastSibling();
    t->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    t->SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    if (auto text = tip->tipObj->GetComponentInChildren<engine::Text>(true)) text->SetText(str);
    // The layout is rebuilt with the new text while the toast is active; only then is it hidden
    // until the short tween below ends.
    engine::LayoutRebuilder::Rebuild(*tip->tipObj);
    tip->tipObj->SetActive(false);

    std::weak_ptr<engine::GameObject> obj = tip->tipObj;
    // Works as a 0.15 s delay: the scale goes from (1, 1, 1) to (1, 1, 0), so width and height do
    // not change, and the toast is shown on completion.
    TweenEngine::Scale(t, Vector3(1.0f, 1.0f, 0.0f), 0.15f)->OnComplete([obj] {
        if (auto o = obj.lock()) o->SetActive(true);
    });
    // This callback holds the toast strongly, since a toast in use is not in the pool and has no
    // other owner there. It rises from y = 0 to 500 in 2 s, is hidden, and only then becomes
    // available for reuse.
    TweenEngine::LocalMoveY(t, 500.0f, 2.0f)->From(engine::Vector4(0, 0, 0, 0))->OnComplete([tip] {
        tip->tipObj->SetActive(false);
        TmpTip::tipStack().push_back(tip);
    });
}

// --- broadcasts --------------------------------------------------------------------------------

void UITipRoot::ShowBroadcast(const std::string& str) {
    // With 5 in the list one more is admitted, with 6 the message is dropped. This comes before
    // the queue check, so a full bar does not fill the queue either.
    if (list_show.size() > kMaxShown) return;
    // Only one broadcast may be entering at a time, because the start of the next depends on the
    // position and width of the one before.
    if (waiting) {
        if (list_wait.size() >= kMaxWaiting) list_wait.pop_front();
        list_wait.push_back(str);
        return;
    }
    if (!mBroadcastBG || !mBroadcastText) return;
    waiting = true;
    auto bar = mBroadcastBG->transform();
    // The bar may still be closing after the previous broadcast. Height is tweened on the
    // transform and alpha on the image, so both targets have to be stopped before it reopens.
    TweenEngine::Instance().Kill(*bar);
    TweenEngine::Instance().Kill(*mBroadcastBG);
    TweenEngine::ScaleY(bar, 1.0f, 0.5f);
    TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(mBroadcastBG), 1.0f, 0.5f);

    auto text = engine::GameObject::Instantiate(mBroadcastText->gameObject(), bar);
    text->SetActive(true);
    list_show.push_back(text);
    auto label = text->GetComponent<engine::Text>();
    if (label) label->SetText(str);
    // The width depends on the text just set, so the layout must be rebuilt before it is read; the
    // width decides the travel distance and the place of the next broadcast.
    engine::LayoutRebuilder::Rebuild(*text);
    auto rect = text->GetComponent<engine::RectTransform>();
    const float width = rect ? rect->rect().width : 0.0f;

    float startX = kBroadcastEdge;
    if (engine::Alive(LastBroadcastGa)) {
        auto last = LastBroadcastGa->GetComponent<engine::RectTransform>();
        const float lastWidth = last ? last->rect().width : 0.0f;
        // Keeps 250 units behind the previous text, but never starts inside the bar. With the last
        // one at x = 200 and 300 wide, this starts at 200 + 300 + 250 = 750; with it at x = -300
        // the sum is 250, so 450 is used.
        startX = std::max(kBroadcastEdge, LastBroadcastGa->transform()->localPosition().x + lastWidth + kBroadcastGap);
    }
    text->transform()->SetLocalPosition(Vector3(startX, 0.0f, 0.0f));
    std::weak_ptr<UITipRoot> self = std::static_pointer_cast<UITipRoot>(shared_from_this());
    std::weak_ptr<engine::GameObject> weakText = text;
    // The message stays marked as entering for these 0.1 s, and others that arrive meanwhile go to
    // the queue; BroadcastEntered then ends the wait.
    TweenEngine::ScaleX(text->transform(), 1.0f, 0.1f)->OnComplete([self, weakText, startX, width] {
        auto root = self.lock();
        auto t = weakText.lock();
        if (engine::Alive(root) && engine::Alive(t)) root->BroadcastEntered(t, startX, width);
    });
}

void UITipRoot::BroadcastEntered(const std::shared_ptr<engine::GameObject>& text, float startX, float width) {
    // Must be set before the queued message is shown, so that it lines up behind this text.
    LastBroadcastGa = text;
    // Cleared before the call below, otherwise ShowBroadcast would put the message back on the
    // queue instead of showing it.
    waiting = false;
    if (!list_wait.empty()) {
        const std::string next = list_wait.front();
        ShowBroadcast(next);
        // Removed after the attempt whether or not it was shown, so a message refused because too
        // many are scrolling is not tried again.
        if (!list_wait.empty()) list_wait.pop_front();
    }
    std::weak_ptr<UITipRoot> self = std::static_pointer_cast<UITipRoot>(shared_from_this());
    std::weak_ptr<engine::GameObject> weakText = text;
    // The duration is distance over speed, so texts of different width take different times. From
    // 450 with width 300 the way to -750 is 1200 units, which takes 12 s.
    TweenEngine::LocalMoveX(text->transform(), -kBroadcastEdge - width, (startX + kBroadcastEdge + width) / kBroadcastSpeed)
        ->OnComplete([self, weakText] {
            auto root = self.lock();
            auto t = weakText.lock();
            if (!engine::Alive(root)) return;
            // Still being the last one means no later broadcast has entered, so the bar may close.
            // Otherwise the bar stays open for the text that follows.
            if (t && root->LastBroadcastGa == t) {
                root->LastBroadcastGa.reset();
                if (root->mBroadcastBG) {
                    TweenEngine::ScaleY(root->mBroadcastBG->transform(), 0.0f, 0.5f)->SetDelay(0.2f);
                    TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(root->mBroadcastBG), 0.0f, 0.5f)
                        ->SetDelay(0.2f);
                }
            }
            // list_show owns the clone, so the entry is removed along with the object; this also
            // frees a place under the limit checked in ShowBroadcast.
            std::erase(root->list_show, t);
            engine::EngineObject::Destroy(t);
        });
}

// --- covers ------------------------------------------------------------------------------------

void UITipRoot::RunAfter(float alpha, std::function<void()> action) {
    // A delay on a temporary object of the tip root, which goes with it.
    auto temp = engine::GameObject::Create("TipRootDelay");
    // Being a child of the tip root, the timer object is destroyed with it, and the action then
    // does not run.
    temp->transform()->SetParent(transform(), false);
    std::weak_ptr<engine::GameObject> weakTemp = temp;
    // The delay is what is left of a one second cover: alpha 0 waits 1 s, 0.4 waits 0.6 s and 1
    // does not wait. The action may be empty, and it runs before the timer object is destroyed.
    TweenEngine::Delay(1.0f - alpha)->SetLink(*temp)->OnComplete([weakTemp, action = std::move(action)] {
        if (action) action();
        engine::EngineObject::Destroy(weakTemp.lock());
    });
}

void UITipRoot::ShowCloud(float alpha, std::function<void()> action) {
    // Scheduled before the nodes are looked at, so the action still runs when clouds are missing.
    RunAfter(alpha, std::move(action));
    SetScale(TransformOf(mCloud), 1.0f);
    const std::shared_ptr<engine::RectTransform> clouds[4] = {mCloud1, mCloud2, mCloud3, mCloud4};
    for (int i = 0; i < 4; ++i) {
        if (!clouds[i]) continue;
        // A HideCloud move may still be pending on this cloud and would pull it back to its
        // corner.
        TweenEngine::Instance().Kill(*clouds[i]);
        // Only exactly 1 starts the clouds closed; any other value starts them at the corners.
        // Closing takes 1 s in each case, so with alpha 0.5 the action runs while the clouds are
        // still moving.
        clouds[i]->SetAnchoredPosition(alpha != 1.0f ? kCorners[i] : Vector2(0.0f, 0.0f));
        TweenEngine::AnchorPos(clouds[i], Vector2(0.0f, 0.0f), 1.0f);
    }
}

void UITipRoot::HideCloud() {
    SetScale(TransformOf(mCloud), 1.0f);
    const std::shared_ptr<engine::RectTransform> clouds[4] = {mCloud1, mCloud2, mCloud3, mCloud4};
    std::weak_ptr<engine::Image> layer = mCloud;
    for (int i = 0; i < 4; ++i) {
        auto tw = TweenEngine::AnchorPos(clouds[i], kCorners[i], 1.5f)->SetDelay(0.75f);
        // All four moves share one timing, so the last one can stand for all: after 0.75 + 1.5 =
        // 2.25 s the whole layer is scaled to zero.
        if (i == 3) tw->OnComplete([layer] { SetScale(TransformOf(layer.lock()), 0.0f); });
    }
}

void UITipRoot::ShowWhite(float alpha, std::function<void()> action) {
    // Comes before the null check so that a caller waiting for the action gets it even without the
    // white image.
    RunAfter(alpha, std::move(action));
    if (!mWhite) return;
    mWhite->gameObject()->SetActive(true);
    // Stops a fade-out left by HideWhite, which would work against the new cover.
    TweenEngine::Instance().Kill(*mWhite);
    mWhite->SetColor(engine::Color(1.0f, 1.0f, 1.0f, alpha));
    TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(mWhite), 1.0f, 1.0f);
}

void UITipRoot::HideWhite() {
    // One-shot switch: when set, this call opens the clouds instead, leaves the white image as it
    // is, and the next call fades the white again.
    if (ShowNext) {
        ShowNext = false;
        HideCloud();
        return;
    }
    if (!mWhite) return;
    TweenEngine::Instance().Kill(*mWhite);
    std::weak_ptr<engine::GameObject> white = mWhite->gameObject();
    // The object is switched off only when the fade has ended, 0.25 + 1.5 = 1.75 s after the call.
    TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(mWhite), 0.0f, 1.5f)->SetDelay(0.25f)->OnComplete([white] {
        if (auto w = white.lock()) w->SetActive(false);
    });
}

// --- power increase ----------------------------------------------------------------------------

void UITipRoot::ShowPowerUp(std::int64_t old_power, std::int64_t new_power) {
    engine::EngineObject::Destroy(Ga_PowerUp);  // its pending steps go with it
    Ga_PowerUp.reset();
    if (!mPowerBoost) return;
    auto tmpl = mPowerBoost->gameObject();
    auto panel = engine::GameObject::Instantiate(tmpl, tmpl->transform()->parent());
    // The clone takes the template's place among its siblings, so it is drawn at the same depth
    // instead of on top.
    panel->transform()->SetSiblingIndex(tmpl->transform()->GetSiblingIndex());
    panel->SetActive(true);
    Ga_PowerUp = panel;
    auto group = panel->GetComponent<engine::CanvasGroup>();
    if (group) {
        group->SetAlpha(0.0f);
        TweenEngine::Fade(group, 1.0f, 0.25f);
    }
    panel->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    TweenEngine::Scale(panel->transform(), 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);

    auto root = panel->transform();
    auto num1 = UIFind::Get<engine::Text>(root, "Root/Num1");
    auto num2 = UIFind::Get<engine::Text>(root, "Root/Num1/Num2");
    auto icon = UIFind::Node(root, "Root/Num1/PowerIcon");
    if (!num1 || !num2 || !icon) return;
    num1->SetText(std::to_string(old_power));
    num2->SetText("");
    SetAlpha(num2, 0.0f);
    SetScale(num1->transform(), 0.0f);
    SetScale(icon, 0.0f);

    // The steps below copy these weak pointers, so the chain does not keep a destroyed panel alive
    // and each step checks again what it needs.
    std::weak_ptr<engine::GameObject> weakPanel = panel;
    std::weak_ptr<engine::Text> w1 = num1;
    std::weak_ptr<engine::Text> w2 = num2;
    std::weak_ptr<engine::Transform> wIcon = icon;
    const std::string gain = "+" + Gain(old_power, new_power);
    // Timeline from the call: the old power pops in from 0.2 to 0.45 s, the gain until 0.7 s, and
    // the gain's second growth ends at 1.1 s. Then the counter starts and the gain shrinks until
    // 1.3 s.
    TweenEngine::Scale(num1->transform(), 1.0f, 0.25f)->SetDelay(0.2f)->SetEase(engine::Ease::OutBack)->OnComplete(
        [=] {
            auto n1 = w1.lock();
            auto n2 = w2.lock();
            if (!n1 || !n2) return;
            TweenEngine::Scale(wIcon.lock(), 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
            n2->SetText(gain);
            TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(n2), 1.0f, 0.25f);
            TweenEngine::Scale(n2->transform(), 1.0f, 0.25f)->From(engine::Vector4(0, 0, 0, 0), true)->OnComplete([=] {
                auto m2 = w2.lock();
                if (!m2) return;
                TweenEngine::Scale(m2->transform(), 1.05f, 0.25f)->SetDelay(0.15f)->OnComplete([=] {
                    auto k1 = w1.lock();
                    auto k2 = w2.lock();
                    if (!k1 || !k2) return;
                    // The clone may already carry a counter from the template; one is added only
                    // when it does not.
                    auto counter = k1->gameObject()->GetComponent<TextNumberChange>();
                    if (!counter) counter = k1->gameObject()->AddComponent<TextNumberChange>();
                    counter->Change(old_power, new_power, false);
                    TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(k2), 0.0f, 0.15f);
                    TweenEngine::Scale(k2->transform(), 0.0f, 0.2f)->OnComplete([=] {
                        auto p = weakPanel.lock();
                        if (!engine::Alive(p)) return;
                        if (auto g = p->GetComponent<engine::CanvasGroup>()) {
                            TweenEngine::Fade(g, 0.0f, 0.3f)->SetDelay(0.85f);
                        }
                        // Growth and fade end together: 0.75 + 0.4 and 0.85 + 0.3 are both 1.15 s.
                        // The panel is destroyed at that point, about 2.45 s after the call.
                        TweenEngine::Scale(p->transform(), 2.0f, 0.4f)->SetDelay(0.75f)->OnComplete([weakPanel] {
                            engine::EngineObject::Destroy(weakPanel.lock());
                        });
                    });
                });
            });
        });
}

// --- feature unlock ----------------------------------------------------------------------------

void UITipRoot::ShowBtnUnlock(std::int32_t btn_id) {
    auto rows = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Guide_button_path>();
    const ExcelToProtobuf::Guide_button_path* row = rows.Find(btn_id);
    if (!row) return;
    // An empty path is not searched for. The pop-up needs an existing object here, because its
    // icon flies there when it closes.
    auto found = row->path().empty() ? nullptr : engine::GameObject::Find(row->path());
    if (!found || !mBtnUnlockTip) return;
    // Held weakly: the object may disappear while the pop-up is open, and the closing step allows
    // for that.
    target = found;
    // Stays false until the texts have slid in, about 0.75 s after opening; clicks before that are
    // ignored.
    BtnUnlockTipIsCanClose = false;

    // Only one unlock pop-up exists at a time, so an earlier one is removed without its closing
    // animation.
    engine::EngineObject::Destroy(BtnUnlockTip);
    auto tmpl = mBtnUnlockTip->gameObject();
    auto popup = engine::GameObject::Instantiate(tmpl, tmpl->transform()->parent());
    popup->SetActive(true);
    BtnUnlockTip = popup;
    auto root = popup->transform();
    if (auto group = popup->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(0.0f);
        TweenEngine::Fade(group, 1.0f, 1.0f);
    }
    if (auto vagueNode = UIFind::Object(UIFind::Node(root, "BG/UIVague"))) {
        vagueNode->AddComponent<UIVague>()->Size = 4.0f;
    }
    std::weak_ptr<UITipRoot> self = std::static_pointer_cast<UITipRoot>(shared_from_this());
    if (auto button = popup->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        std::weak_ptr<engine::Button> weakButton = button;
        button->onClick.AddListener([self, weakButton] {
            auto r = self.lock();
            if (!r || !r->BtnUnlockTipIsCanClose) return;
            // The flag stays true while the pop-up closes, so removing the listener is what keeps
            // a second click from starting the closing again. An early click returns above and
            // leaves the listener in place.
            if (auto b = weakButton.lock()) b->onClick.RemoveAllListeners();
            r->BtnUnlockTipClose();
        });
    }
    auto& tables = app::TableManager::Instance();
    auto icon1 = UIFind::Get<engine::Image>(root, "Icon1");
    auto icon2 = UIFind::Get<engine::Image>(root, "Icon2");
    // Both icons show the same picture at twice its native size, for example 64 x 48 becomes 128 x
    // 96. Icon2 stays and later flies away; Icon1 is its short-lived echo.
    for (const auto& icon : {icon1, icon2}) {
        if (!icon) continue;
        icon->SetSprite(row->icon());
        if (auto r = icon->gameObject()->GetComponent<engine::RectTransform>()) {
            const Vector2 native = engine::Image::NativeSizeOf(row->icon());
            r->SetSizeDelta(Vector2(native.x * 2.0f, native.y * 2.0f));
        }
    }
    auto des1 = UIFind::Get<engine::Text>(root, "BtnUnlockDes1");
    auto des2 = UIFind::Get<engine::Text>(root, "BtnUnlockDes2");
    auto des3 = UIFind::Get<engine::Text>(root, "BtnUnlockDes3");
    if (des1) des1->SetText(tables.GetLocalString(row->unlock_title()));
    if (des2) des2->SetText(tables.GetLocalString(row->unlock_desc()));
    if (des3) {
        des3->SetText(tables.GetLocalString("ui_common_bar_txt_click_close_01"));
        // The endless alpha pulse starts now but cannot be seen, because the text has zero scale
        // until UnlockOpened enlarges it.
        SetScale(des3->transform(), 0.0f);
        TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(des3), 0.25f, 0.5f)
            ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
    if (icon1) SetScale(icon1->transform(), 0.0f);
    for (const auto& [path, seconds] : {std::pair<const char*, float>{"BG0", 15.0f}, {"BG1", 20.0f}}) {
        auto bg = UIFind::Node(root, path);
        // The two backgrounds turn in opposite directions, BG0 once in 15 s and BG1 once in 20 s.
        // The full-turn mode is needed because 360 degrees would otherwise count as no rotation.
        const float turn = std::string(path) == "BG0" ? 360.0f : -360.0f;
        TweenEngine::LocalRotate(bg, Vector3(0.0f, 0.0f, turn), seconds, engine::TweenEngine::RotateMode::FastBeyond360)
            ->SetRelative()
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    // The texts wait transparent on opposite sides, the first at x = -250 and the second at 250,
    // and UnlockOpened slides both to 0. Only x is changed; y and z come from the layout.
    for (const auto& [des, x] : {std::pair{des1, -250.0f}, std::pair{des2, 250.0f}}) {
        if (!des) continue;
        SetAlpha(des, 0.0f);
        auto p = des->transform()->localPosition();
        des->transform()->SetLocalPosition(Vector3(x, p.y, p.z));
    }
    std::weak_ptr<engine::GameObject> weakPopup = popup;
    if (icon2) {
        SetScale(icon2->transform(), 2.0f);
        // Icon2 drops from double to normal size, and its completion starts the second half of the
        // opening.
        TweenEngine::Scale(icon2->transform(), 1.0f, 0.25f)->SetEase(engine::Ease::InBack)->OnComplete([self, weakPopup] {
            if (auto r = self.lock()) r->UnlockOpened(weakPopup);
        });
    }
}

void UITipRoot::UnlockOpened(std::weak_ptr<engine::GameObject> weakPopup) {
    auto popup = weakPopup.lock();
    if (!engine::Alive(popup)) return;
    auto root = popup->transform();
    if (auto icon1 = UIFind::Get<engine::Image>(root, "Icon1")) {
        // Icon1 had zero scale until now; it appears behind the landed icon at the same size, then
        // grows to 3 while it fades out.
        SetScale(icon1->transform(), 1.0f);
        TweenEngine::Scale(icon1->transform(), 3.0f, 0.25f)->SetDelay(0.05f);
        TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(icon1), 0.0f, 0.25f)->SetDelay(0.05f);
    }
    auto des1 = UIFind::Get<engine::Text>(root, "BtnUnlockDes1");
    auto des2 = UIFind::Get<engine::Text>(root, "BtnUnlockDes2");
    if (des1) {
        TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(des1), 1.0f, 0.25f);
        TweenEngine::LocalMoveX(des1->transform(), 0.0f, 0.5f);
    }
    if (!des2) return;
    TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(des2), 1.0f, 0.25f);
    std::weak_ptr<UITipRoot> self = std::static_pointer_cast<UITipRoot>(shared_from_this());
    // Both texts slide for 0.5 s, so the end of the second also marks the end of the first.
    TweenEngine::LocalMoveX(des2->transform(), 0.0f, 0.5f)->OnComplete([self, weakPopup] {
        auto r = self.lock();
        auto p = weakPopup.lock();
        if (!r || !engine::Alive(p)) return;
        auto root = p->transform();
        if (auto des3 = UIFind::Node(root, "BtnUnlockDes3")) {
            TweenEngine::Scale(des3, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
        }
        // From here a click may close the pop-up; the timer below does it after 10 s without one.
        r->BtnUnlockTipIsCanClose = true;
        if (auto icon2 = UIFind::Node(root, "Icon2")) {
            // The 10 s timer is a tween of the icon, so that stopping the icon's tweens cancels it.
            TweenEngine::Scale(icon2, icon2->localScale(), 10.0f)->OnComplete([self, weakPopup] {
                auto again = self.lock();
                auto pop = weakPopup.lock();
                if (!again || !engine::Alive(pop)) return;
                // The timer closes the pop-up itself, so a click during the closing animation must
                // no longer reach it.
                if (auto b = pop->GetComponent<engine::Button>()) b->onClick.RemoveAllListeners();
                again->BtnUnlockTipClose();
            });
        }
    });
}

void UITipRoot::BtnUnlockTipClose() {
    if (!BtnUnlockTipIsCanClose || !engine::Alive(BtnUnlockTip)) return;
    auto popup = BtnUnlockTip;
    auto root = popup->transform();
    if (auto des3 = UIFind::Node(root, "BtnUnlockDes3")) {
        // The pulse loops for ever and the enlarging tween may still run; both must be stopped
        // before the scale is set to zero.
        TweenEngine::Instance().KillAll(*des3->gameObject());
        SetScale(des3, 0.0f);
    }
    // Each text leaves on the side opposite to where it came in. The fade ends with the move, as
    // 0.25 + 0.25 s equals 0.5 s.
    for (const auto& [path, x] : {std::pair<const char*, float>{"BtnUnlockDes1", 250.0f}, {"BtnUnlockDes2", -250.0f}}) {
        if (auto des = UIFind::Get<engine::Text>(root, path)) {
            TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(des), 0.0f, 0.25f)->SetDelay(0.25f);
            TweenEngine::LocalMoveX(des->transform(), x, 0.5f);
        }
    }
    auto icon2 = UIFind::Get<engine::Image>(root, "Icon2");
    if (!icon2) return;
    // Cancels the 10 s timer, which is a tween of this icon. It must come before the new tween
    // below, which would otherwise be stopped as well.
    TweenEngine::Instance().KillAll(*icon2->gameObject());
    std::weak_ptr<UITipRoot> self = std::static_pointer_cast<UITipRoot>(shared_from_this());
    std::weak_ptr<engine::GameObject> weakPopup = popup;
    std::weak_ptr<engine::Image> weakIcon = icon2;
    TweenEngine::Scale(icon2->transform(), 1.5f, 0.5f)->SetDelay(0.35f)->OnComplete([self, weakPopup, weakIcon] {
        auto r = self.lock();
        auto p = weakPopup.lock();
        auto icon = weakIcon.lock();
        if (!r || !engine::Alive(p) || !icon) return;
        auto root = p->transform();
        for (const char* bg : {"BG0", "BG1", "BG2"}) {
            auto image = UIFind::Get<engine::Image>(root, bg);
            auto fade = TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(image), 0.0f, 0.35f);
            if (std::string(bg) == "BG2") {
                // The blur is told to hide only once the last background has faded, so it does not
                // vanish under a visible one.
                fade->OnComplete([weakPopup] {
                    auto q = weakPopup.lock();
                    if (auto vague = q ? UIFind::Get<UIVague>(q->transform(), "BG/UIVague") : nullptr) vague->IsHide = true;
                });
            }
        }
        auto to = r->target.lock();
        const Vector3 from = icon->transform()->position();
        // If the target object has gone, the path ends where it starts and the icon fades out
        // there.
        const Vector3 end = engine::Alive(to) ? to->transform()->position() : from;
        Vector3 middle = (from + end) * 0.5f;
        // The curve's middle point is the midpoint raised by 80: from (0, 0) to (200, 100) it is
        // (100, 130).
        middle.y += 80.0f;
        middle.z = 0.0f;
        BezierInstance::Instance().BezierMove(icon->transform(), from, end, middle, 0.5f, 0.0f, engine::Ease::Linear,
                                              nullptr);
        TweenEngine::Scale(icon->transform(), 0.5f, 0.5f);
        // The fade covers the last tenth of the 0.5 s flight, so the icon disappears as it
        // arrives, and the pop-up is destroyed then.
        TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(icon), 0.0f, 0.1f)->SetDelay(0.4f)->OnComplete(
            [self, weakPopup] {
                if (auto again = self.lock()) again->ClosePopupAndCheck(weakPopup);
            });
    });
}

void UITipRoot::ClosePopupAndCheck(std::weak_ptr<engine::GameObject> popup) {
    auto p = popup.lock();
    engine::EngineObject::Destroy(p);
    // A newer pop-up may have taken the field since; it is cleared only if it still holds this
    // one.
    if (BtnUnlockTip == p) BtnUnlockTip.reset();
    // Called last, when the old pop-up is destroyed and released, so a new pop-up opened from the
    // hook is not affected by this cleanup.
    UIKitHooks::Current().nextCheckBtnState();
}

}  // namespace ui
