#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace client {

// What a player would find wrong with a screen's layout once its entrance is over, on the
// rectangles the engine's own hit test computes (UIHitTest::ScreenRect). An element counts as
// visible when it is active, its graphic is enabled with some alpha (its colour's times its canvas
// groups'), its rectangle is not empty and neither a scroll area's viewport or a mask above it nor
// the screen's edge clips it away (a panel parked wholly beside the screen is not seen). The rules, each breach a line of its own:
//   "SCREEN A overlaps B"            two visible non-empty texts overlap by more than kTolerance
//                                    on both axes
//   "SCREEN B is under C"            an active interactable button is not the topmost element at
//                                    its centre (C: what is, "nothing" when nothing takes touches
//                                    there); a button below a backdrop (a touch-catching element
//                                    covering the whole screen, drawn above it), and one whose
//                                    centre its scroll area's viewport does not show (the player
//                                    scrolls to it first), are left out, the backdrop only while
//                                    it offers a way on (OffersWayOut): a cover a player cannot
//                                    leave is itself the breach
//   "SCREEN E is off the screen"     a visible element reaches past the screen's edge (a scroll
//                                    area's content counts only as far as its viewport shows it)
//   "SCREEN E runs out of L"         a visible element of a scroll area's content reaches past
//                                    what scrolling can bring into the viewport (along an axis
//                                    the area scrolls, the ends of its content; across one, the
//                                    viewport's edges)
//   "SCREEN L sticks out of B"       a button's label (a visible text whose nearest button is B)
//                                    reaches past the button
//   "SCREEN T is wider than its box" a visible text that neither wraps nor has its box grow with it
//                                    (a content size fitter across) is wider, by its glyph rule
//                                    (Text::preferredWidth), than its rectangle by more than
//                                    kTolerance; the engine's text never shrinks to fit
//   "SCREEN T is taller than its box" a visible text whose box does not grow downward with it (a
//                                    content size fitter down) takes more than one line (it wraps
//                                    at its box's width, or breaks at its line breaks) and its
//                                    lines are taller than its rectangle by more than kTolerance
//   "SCREEN C starts outside L"      the first cell of a list (a scroll area whose content a
//                                    layout group lines up) has its top left corner outside the
//                                    viewport
// Elements are named by the shortest end of their path below the screen that no other element of
// the screen shares (the whole path where none is unique), never by coordinates, so that a list of
// known breaches stays valid while the screen is laid out elsewhere. An element that a rotation
// looping without end turns (a ring spun forever), and what it carries, is judged by its rectangle
// unturned: the angle the spin has reached when the check runs is the clock's, not the layout's. Buttons below a backdrop take
// no tap on purpose and are not checked; texts below one are read through it: the width rule holds
// for them, and two of them under the same covers may not overlap. Main thread only.
class LayoutCheck {
public:
    static constexpr float kTolerance = 4.0f;

    // The breaches of `screen` (printed under `name`), each once, in drawing order.
    static std::vector<std::string> Breaches(const engine::GameObject& screen, std::string_view name);

    // A language the width rule measures a screen's texts in: the name its breaches are printed
    // under ("UIPolicy in German"), what a text that reads `words` now reads in it (none: the same
    // words), and the texts measured in it so far (as they read in it).
    struct WidthLanguage {
        std::string name;
        std::function<const std::string&(const std::string& words)> reads;
        std::unordered_set<std::string> measured;
    };
    // The rules of a text's size alone ("T is wider than its box", "T is taller than its box"), in
    // each of `languages`, on the texts of `screen` as they stand (covered ones included). Cheaper
    // than Breaches: no hit tests.
    static std::vector<std::string> WidthBreaches(const engine::GameObject& screen, std::vector<WidthLanguage>& languages);

    // Whether a player under a cover (a touch-catching layer over the whole screen) can act: its
    // screen `owner` holds a control a tap at its centre reaches (its close, a button that goes
    // on), or the cover lets a touch through to a control that a tap there reaches (a guide's layer
    // over the control it points at, RaycastFilter). A cover without either locks the game.
    static bool OffersWayOut(const engine::GameObject& cover, const engine::GameObject& owner);
    // Whether an active on-screen stick of an open screen takes a finger that goes down at `point`.
    static bool StickAt(const engine::Vector2& point);
    // The screen an element belongs to: its ancestor beside `checked` (under the same parent), or
    // else its highest ancestor.
    static const engine::GameObject& ScreenOf(const engine::GameObject& go, const engine::GameObject& checked);
};

}  // namespace client
