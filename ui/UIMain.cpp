/*
 * Runs the HUD root: start looks up the child widgets by path, show wires the GM button and the
 * two mask events, and hide takes both away again. Parts that come from the class registry are
 * looked up on start and once more on every show, so one whose class was registered in between is
 * still picked up. Widgets that are not found stay null, and the code that uses them later checks
 * for that.
 */
#include "ui/UIMain.h"

#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/GMCommand.h"
#include "ui/TipList.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace ui {
namespace {

// Holds the root weakly, so the slot never keeps a HUD alive. The holder itself is never freed,
// which keeps it usable while other statics are torn down at exit.
std::weak_ptr<UIMain>& Slot() {
    static auto* slot = new std::weak_ptr<UIMain>();
    return *slot;
}

// A part of a class that a later subsystem registers, found on the node at the path; none until then.
std::shared_ptr<engine::Component> PartOf(const std::shared_ptr<engine::Transform>& root, const char* path,
                                          const char* className) {
    auto go = UIFind::Object(UIFind::Node(root, path));
    const auto* entry = app::UIClassRegistry::Instance().Find(className);
    return go && entry ? entry->find(*go) : nullptr;
}

using Action = core::MyEventAction<>;

}  // namespace

std::shared_ptr<UIMain> UIMain::Instance() {
    auto m = Slot().lock();
    // A destroyed object can still be referenced somewhere, so a successful lock is not enough.
    return engine::Alive(m) ? m : nullptr;
}

void UIMain::FindParts() {
    auto root = transform();
    // The registry yields a plain Component; the cast leaves null when the part is not a
    // UIComponent.
    mChatShrunk = std::dynamic_pointer_cast<app::UIComponent>(PartOf(root, "Root/mChatShrunk", "ChatShrunk"));
    mTipList = UIFind::Get<TipList>(root, "Root/mTipList");
    mOuterCity = PartOf(root, "Root/mOuterCity", "OuterCity");
}

void UIMain::OnStart() {
    Slot() = std::static_pointer_cast<UIMain>(shared_from_this());
    auto root = transform();
    auto& tables = app::TableManager::Instance();
    if (auto tip = UIFind::Object(UIFind::Node(root, "Root/mTip"))) {
        if (auto label = tip->GetComponentInChildren<engine::Text>(true)) label->SetText(tables.GetLocalString(""));
    }
    mLocatorText = UIFind::Get<engine::Text>(root, "Root/mLocator/mLocatorText");
    if (mLocatorText) mLocatorText->SetText(tables.GetLocalString(""));
    mGM = UIFind::Get<engine::Button>(root, "mGM");
    if (mGM) {
        if (auto label = mGM->gameObject()->GetComponentInChildren<engine::Text>(true)) {
            // The label goes through LocalLabels, whose Relabel the settings screen calls on save
            // while the HUD stays open.
            app::LocalLabels::Set(label, "show_gm");
        }
    }
    mAllMask = UIFind::Get<engine::Image>(root, "Root/mAllMask");
    mLocatorMonsterImg = UIFind::Get<engine::Image>(root, "Root/mLocator/mLocatorMonsterImg");
    mLocatorChestImg = UIFind::Get<engine::Image>(root, "Root/mLocator/mLocatorChestImg");
    mLocatorArrow = UIFind::Get<engine::Image>(root, "Root/mLocator/mLocatorArrow");
    mLocator = UIFind::Get<engine::RectTransform>(root, "Root/mLocator");
    mTip = UIFind::Get<engine::Image>(root, "Root/mTip");
    FindParts();
    outerCity = mOuterCity;
}

void UIMain::OnShow(const core::BoxedValue&) {
    FindParts();
    std::weak_ptr<UIMain> self = std::static_pointer_cast<UIMain>(shared_from_this());
    if (mGM) {
        // Cleared first, or a second show without a hide would open the console twice per click.
        mGM->onClick.RemoveAllListeners();
        mGM->onClick.AddListener([self] {
            if (auto s = self.lock()) s->OnButtonClick_mGM();
        }, GetLifeToken());
        const auto& commands = GMCommand::commands();
        // The command list is read only here, so a list that arrives later shows the button at the
        // next show.
        mGM->gameObject()->SetActive(commands && !commands->empty());
    }
    auto& hooks = UIKitHooks::Current();
    hooks.setOuterCity(mOuterCity);
    if (mChatShrunk) mChatShrunk->OnShow(NoData());
    auto me = std::static_pointer_cast<UIMain>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::AllMask_Open, Action::Bind<&UIMain::AllMask_Open>(me));
    bus.Subscribe(core::AllMask_Close, Action::Bind<&UIMain::AllMask_Close>(me));
    // Each show starts unmasked, whatever the last mask event left behind.
    AllMask_Close();
}

void UIMain::AllMask_Open() {
    if (mAllMask) mAllMask->gameObject()->SetActive(true);
}

void UIMain::AllMask_Close() {
    if (mAllMask) mAllMask->gameObject()->SetActive(false);
}

void UIMain::OnButtonClick_mGM() {
    app::UIManager::Instance().ShowUIAsync("UIGM", [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto console = go ? go->GetComponent<app::UIComponent>() : nullptr) console->OnShow(NoData());
    });
}

// OnDestroy runs this too, so it must cope with having run before.
void UIMain::OnHide() {
    if (mGM) mGM->onClick.RemoveAllListeners();
    auto& bus = core::EventManager::Instance();
    auto me = std::static_pointer_cast<UIMain>(shared_from_this());
    // The actions are built anew from the same object and methods as in OnShow; a change on one
    // side must be made on the other.
    bus.Unsubscribe(core::AllMask_Open, Action::Bind<&UIMain::AllMask_Open>(me));
    bus.Unsubscribe(core::AllMask_Close, Action::Bind<&UIMain::AllMask_Close>(me));
}

}  // namespace ui
