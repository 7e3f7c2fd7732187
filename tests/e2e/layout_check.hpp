#pragma once
// The layout check: what a child cannot read or tap on one shown screen,
// found from a report's node bounds (and, for contrast, the GL frame taken at
// the same frame). Each finding names its screen, its node and its rule:
//   off_screen        a text that leaves the 480 x 320 screen
//   off_panel         a text or price tag that leaves the panel it stands on
//   too_small         a text whose lines are under 9 points high (shrunk to
//                     fit its place)
//   cut               a text longer than the clip it shows in (a dialog's
//                     list, a scroll view): no scroll shows it whole
//   texts_overlap     two texts drawn over each other
//   buttons_overlap   two touchable nodes over each other
//   text_over_button  a text running onto a touchable node it is no part of
//   sliver            a control its list's cut shows only a sliver of
//   price_no_currency a price (a tag's amount) without its currency's icon
//   currency_covers   a currency icon over the digits of an amount
//   icon_crowds       an amount's digits within a few points of its
//                     currency's icon, whose picture fills its box
//   empty_label       a shown text with nothing in it
//   internal_id       a shown text that is an internal name ("phone_2")
//   turned            a text drawn mirrored or turned past a quarter turn
//                     (a flipped or upside-down parent): it reads wrongly
//   low_contrast      text under 3:1 against the pixels behind it
//   over_picture      a text drawn over another thing's picture (a card of a
//                     pile, a neighbouring button, an icon), not over its own
//                     button, panel or frame: the report's "behind" says
//                     which pictures lie under a text and whether they belong
//                     to what it stands on
//   under_picture     a text a picture drawn after it covers (the report's
//                     "covered"), its own button's or panel's too
//   cut_at_end        on a screen snapped at its scroll's far end (a name
//                     ending in "_end"), a text its list's cut or the
//                     screen's edge slices at the bottom or the right
//   shrunk            a text whose lines are drawn smaller than its
//                     namesakes' (a list's row squeezed to fit, not wrapped)
//   into_border       a text on its own sign, tag or button that comes
//                     within a few points of the picture's left or right rim
//   picture_off_panel a small picture of a panel (a page dot, a badge)
//                     standing wholly off it, over what lies beside
//   over_title        a text or a picture, faint ones too, drawn later across
//                     a dialog's title
//   row_cut_at_end    on a screen snapped at its scroll's far end, a row's
//                     picture its list's cut slices at the bottom or right
//   picture_off_card  a control's own picture reaching out of the control's
//                     box (a card's fruit over its frame)
// Findings a screen means are listed once, with their reason, in the
// accepted table (layout_accepted.cpp); the check itself is not loosened.
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace layout {

struct Finding {
  std::string screen, node, rule, detail;
};

// One finding a screen means: "*" as the screen matches every screen, a
// node name ending in "*" every node beginning with the rest.
struct Accepted {
  const char* screen;
  const char* node;
  const char* rule;
  const char* reason;
  // When set, only a finding whose detail holds this text.
  const char* detail = nullptr;
};
const std::vector<Accepted>& accepted();
// Faults the check finds that are not mended yet, each with who mends it
// (the reason column). They are listed apart and do not fail the check; a
// mended one is taken out.
const std::vector<Accepted>& still_open();
// The entry of `table` that covers the finding, or null.
const Accepted* covered(const std::vector<Accepted>& table, const Finding& f);

// The findings of one report; `frame` (the screenshot at the report's frame,
// null without GL) adds the contrast rule.
std::vector<Finding> check(const std::string& screen, const e2e::Json& report, const e2e::Picture* frame);

// WCAG contrast ratio of two sRGB colours with channels in 0..1.
double contrast_ratio(const double a[3], const double b[3]);

// One finding a line: "screen  node  rule  detail", and the reason when a
// table covers it.
std::string listing(const std::vector<Finding>& findings, const std::vector<Accepted>* table = nullptr);

}  // namespace layout
