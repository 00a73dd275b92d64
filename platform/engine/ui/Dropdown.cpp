/*
 * Clamps requested indices to the options, shows the chosen text on a caption and builds the
 * pop-up list when it is opened. The list's cover and rows are buttons whose listeners hold the
 * drop-down weakly and lead back to SetValue and Hide; Choose and Click run the same methods
 * inside AsTouch. Only a weak pointer to the list is kept here, so IsExpanded turns false when the
 * list dies by other means, and Hide is what destroys it.
 */
#include "platform/engine/ui/Dropdown.h"

#include <algorithm>
#include <array>

#include "nlohmann/json.hpp"
#include "platform/engine/CloneContext.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

namespace {

// A child of `parent` with a rectangle of `size` centred at `centre` in the parent's space.
std::shared_ptr<GameObject> Child(const std::string& name, const std::shared_ptr<Transform>& parent, Vector2 centre, Vector2 size) {
    auto go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->AddComponent<RectTransform>()->SetSizeDelta(size);
    go->transform()->SetLocalPosition({centre.x, centre.y, 0.0f});
    return go;
}

}  // namespace

// With three options, -1 gives 0 and 5 gives 2; without options the result is 0.
std::int32_t Dropdown::Clamp(std::int32_t v) const {
    if (options_.empty() || v < 0) return 0;
    const auto last = static_cast<std::int32_t>(options_.size() - 1);
    return v > last ? last : v;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, std::string()});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    // captionText is empty without options, so this blanks the caption.
    RefreshShownValue();
}

void Dropdown::SetValue(std::int32_t v) {
    std::int32_t c = Clamp(v);
    // The clamped index is compared, not the requested one: with three options and 2 chosen,
    // asking for 9 changes nothing and calls no listener.
    if (c == value_) return;
    value_ = c;
    // Shown before the listeners run: they may read it, or close the screen.
    RefreshShownValue();
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(std::int32_t v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

// A text given in code wins over the path. The text found by path is cached weakly and looked up
// again once it is gone; a failed lookup leaves nothing cached, so the next call searches again.
std::shared_ptr<Text> Dropdown::caption() const {
    if (auto given = caption_.lock(); Alive(given)) return given;
    if (captionPath_.empty()) return nullptr;
    if (auto known = captionFound_.lock(); Alive(known)) return known;
    auto own = transform();
    auto node = own ? own->Find(captionPath_) : nullptr;
    auto go = node ? node->gameObject() : nullptr;
    auto text = go ? go->GetComponent<Text>() : nullptr;
    captionFound_ = text;
    return text;
}

void Dropdown::SetCaption(const std::shared_ptr<Text>& caption) {
    caption_ = caption;
    // Without this, caption() would fall back to the old path once the given text is gone.
    captionPath_.clear();
    captionFound_.reset();
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    auto label = caption();
    if (!label) return;
    // An option's text is shown as it stands, never read as markup.
    label->SetSupportRichText(false);
    label->SetText(captionText());
}

void Dropdown::OnCloned(const CloneContext& context) {
    Selectable::OnCloned(context);
    // The copy constructor took over the source's caption_, so the context gets to remap it. The
    // path needs no remapping: with the cache dropped, it is resolved below this object.
    context.Remap(caption_);
    captionFound_.reset();
}

std::string Dropdown::captionText() const {
    // value_ is 0 here as well, which would index past the end of an empty vector.
    if (options_.empty()) return std::string();
    return options_[static_cast<std::size_t>(value_)].text;
}

// True means that the touch was taken, not that the value changed: choosing the current option
// also returns true.
bool Dropdown::Choose(std::int32_t index) {
    if (!IsInteractable()) return false;
    AsTouch("choose", [&] { SetValue(index); });
    return true;
}

bool Dropdown::IsExpanded() const { return Alive(list_.lock()); }

std::shared_ptr<GameObject> Dropdown::list() const {
    auto l = list_.lock();
    return Alive(l) ? l : nullptr;
}

bool Dropdown::Click() {
    if (!IsInteractable()) return false;
    AsTouch("click", [&] {
        if (IsExpanded()) {
            Hide();
        } else {
            Show();
        }
    });
    return true;
}

void Dropdown::Hide() {
    auto l = list_.lock();
    // Forgotten before it is destroyed, so the drop-down already counts as closed during Destroy,
    // and a second Hide, as from OnDisable and then OnDestroy, does nothing.
    list_.reset();
    if (Alive(l)) EngineObject::Destroy(l);
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled()) return;
    auto own = transform();
    // The list hangs at the top of the outermost canvas above (the interface's root), else of the root.
    std::shared_ptr<Transform> root;
    // Each canvas met on the way up replaces the one before, which leaves the outermost.
    for (auto t = own; t; t = t->parent()) {
        auto go = t->gameObject();
        if (go && go->GetComponent<Canvas>()) root = t;
    }
    if (!root && own) root = own->root();
    auto rootGo = root ? root->gameObject() : nullptr;
    auto self = std::dynamic_pointer_cast<Dropdown>(shared_from_this());
    // Leaves before anything is built, so no half-made list stays behind.
    if (!rootGo || !self) return;

    // The drop-down's rectangle and the root's, in the root's space.
    const auto ownRect = own->gameObject() ? own->gameObject()->GetComponent<RectTransform>() : nullptr;
    // Without a rectangle, a 100 by 30 area centred on the object's origin stands in.
    const Rect local = ownRect ? ownRect->rect() : Rect(-50, -15, 100, 30);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    const std::array<Vector3, 4> corners = {Vector3(local.xMin(), local.yMin(), 0), Vector3(local.xMax(), local.yMin(), 0),
                                            Vector3(local.xMin(), local.yMax(), 0), Vector3(local.xMax(), local.yMax(), 0)};
    // All four corners are converted, since under rotation or a negative scale any of them can be
    // the extreme one; the result is the upright box around them.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3 p = root->InverseTransformPoint(own->TransformPoint(corners[i]));
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    const auto rootRect = rootGo->GetComponent<RectTransform>();
    const Rect area = rootRect ? rootRect->rect()
                               : Rect(-Screen::width() / 2.0f, -Screen::height() / 2.0f, static_cast<float>(Screen::width()),
                                      static_cast<float>(Screen::height()));

    // The cover: the whole root, above everything else on it; a tap on it closes the list.
    auto list = Child("Dropdown List", root, {area.x + area.width / 2, area.y + area.height / 2}, {area.width, area.height});
    list->transform()->SetAsLastSibling();
    // Zero alpha keeps the screen below visible through the cover.
    list->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
    // The listeners capture this weak pointer, so an open list does not keep the drop-down alive.
    std::weak_ptr<Dropdown> weak = self;
    list->AddComponent<Button>()->onClick.AddListener([weak] {
        if (auto d = weak.lock(); Alive(d)) d->Hide();
    });
    list_ = list;

    // The rows, each the drop-down's size: below it, or above it when they do not fit below.
    const float rowHeight = std::max(maxY - minY, 1.0f);
    const float width = maxX - minX;
    const float height = rowHeight * static_cast<float>(options_.size());
    float top = minY;
    // With three rows of 30 the height is 90. For a drop-down from -260 to -230 in an area from
    // -300 to 300, the list would end at -350, so top becomes -230 + 90 = -140 and the list spans
    // -230 to -140.
    if (minY - height < area.yMin() && maxY + height <= area.yMax()) top = maxY + height;
    // When neither side has room, the list is shifted into the area and may overlap the drop-down.
    // The inner min keeps the lower bound from passing the upper one, which std::clamp requires: a
    // list of 700 in an area of 600 starts at the top edge and runs out at the bottom.
    top = std::clamp(top, std::min(area.yMin() + height, area.yMax()), area.yMax());
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const std::int32_t index = static_cast<std::int32_t>(i);
        const float y = top - rowHeight * (static_cast<float>(i) + 0.5f);
        auto row = Child("Item " + std::to_string(i), list->transform(), {(minX + maxX) / 2, y}, {width, rowHeight});
        row->AddComponent<Image>();
        // The listeners may close the screen: the drop-down is looked up again after them.
        row->AddComponent<Button>()->onClick.AddListener([weak, index] {
            // SetValue clamps the captured index, which matters if options were removed while the
            // list was open. Choosing the current option calls no listeners but still closes the
            // list.
            if (auto d = weak.lock(); Alive(d)) d->SetValue(index);
            if (auto d = weak.lock(); Alive(d)) d->Hide();
        });
        auto label = Child("Item Label", row->transform(), {0, 0}, {width, rowHeight});
        auto text = label->AddComponent<Text>();
        // An option's text is shown as it stands, never read as markup.
        text->SetSupportRichText(false);
        text->SetText(options_[i].text);
        // The label covers its whole row, so it must not catch the touch meant for the row's
        // button.
        text->SetRaycastTarget(false);
    }
}

void Dropdown::LoadFields(const nlohmann::json& fields) {
    Selectable::LoadFields(fields);
    std::vector<std::string> texts;
    // Tells a missing key, which keeps the present options, from an empty list, which removes
    // them.
    bool hadOptions = fields.is_object() && fields.contains("options");
    UIFields::Read(fields, "options", texts);
    if (hadOptions) {
        options_.clear();
        AddOptions(texts);
    }
    std::int32_t v = value_;
    UIFields::Read(fields, "value", v);
    // Read after the options because the clamp depends on them: 7 with three options becomes 2.
    // The listeners are not called.
    value_ = Clamp(v);
    if (fields.is_object() && fields.contains("caption")) {
        UIFields::Read(fields, "caption", captionPath_);
        // A loaded path replaces a text given in code, and is resolved by the next caption() call,
        // not here.
        caption_.reset();
        captionFound_.reset();
    }
}

}  // namespace engine
