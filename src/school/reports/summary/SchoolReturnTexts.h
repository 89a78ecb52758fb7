#pragma once
// The school returns forms' own message for a bill whose adjustment flag
// promises a version that is not there; the others are the county forms'.
namespace school {

inline constexpr const char *kIncompleteAdjustment =
    "The system has detected an incomplete adjustment transaction. Please contact SUPPORT.";

} // namespace school
