#pragma once
// What both school returns forms share: the progress boxes that show the bill
// being read, and the messages for a bill whose flags promise rows that are not
// there.
#include "forms/Forms.h"
#include "vb/Variant.h"

namespace school {

inline constexpr const char *kIntegrityTitle = "Database Integrity Error";
inline constexpr const char *kIncompleteAddress =
    "The system has detected an incomplete address change transaction. Please got to the UTILITIES menu and run "
    "the VERIFY DATA INTEGRITY option to correct this issue.";
inline constexpr const char *kIncompleteAdjustment =
    "The system has detected an incomplete adjustment transaction. Please contact SUPPORT.";

struct ProgressBoxes {
    forms::Label &lblControl;
    forms::TextBox &txtControl;
    forms::Label &lblMap;
    forms::TextBox &txtMap;
    forms::Label &lblName;
    forms::TextBox &txtName;
};

// Labels and disabled boxes placed as on both forms, hidden until a run starts.
void SetUpProgressBoxes(const ProgressBoxes &boxes);
// A progress box shows the record being read.
void Progress(forms::TextBox &box, const vb::Variant &value);

} // namespace school
