#pragma once

// What a screen reader is told beyond what the controls say of themselves:
// the other amount as it appears, and the names of the captioned frames.
// Every face delivers these texts to its own toolkit; the texts and when to
// tell them are decided here and in Form (form/form.h). Plain C++.

#include "form/layout.h"

#include <string>
#include <string_view>

namespace brenvix {

// What is said when the amount `text` appears in the amount field `field`
// while the user types into its partner: the amount and the unit that the
// field's label gives, so that the listener knows which amount it is.
//   AmountAnnouncement(Control::leOilOz, "5.12") = "5.12 US OZ."
//   AmountAnnouncement(Control::leOilML, "125") = "125 mL / cc"
// Precondition: `field` is one of the four amount fields.
std::string AmountAnnouncement(Control field, std::string_view text);

// The accessible name of a captioned container: its caption without the
// blanks that pad it where the caption is drawn into the frame's edge. The
// caption shown keeps them.
//   AccessibleCaption(" Measurements ") = "Measurements"
//   AccessibleCaption("RATIO") = "RATIO", AccessibleCaption("  ") = ""
std::string_view AccessibleCaption(std::string_view caption);

} // namespace brenvix
