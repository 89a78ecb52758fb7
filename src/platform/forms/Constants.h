#pragma once
// The runtime's numeric constants the form code uses: message box styles and
// answers, show modes, key codes, alignments, border styles and colours.
#include <cstdint>

namespace forms {

// Message box buttons (low bits) and icon (next bits), or-ed together.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
inline constexpr int kButtonsMask = 0x0F;
inline constexpr int kIconMask = 0x70;

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

enum ShowMode : int { vbModeless = 0, vbModal = 1 };

// Character codes that reach KeyPress.
enum KeyAscii : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
};

// Keys that move the caret or the selection; they never reach KeyPress.
enum class NavKey { Left, Right, Home, End, Up, Down, Delete };

enum class Alignment { LeftJustify = 0, RightJustify = 1, Center = 2 };

enum class BorderStyle { None = 0, FixedSingle = 1 };

enum class ComboStyle { DropdownCombo = 0, DropdownList = 2 };

enum class ButtonStyle { Standard = 0, Graphical = 1 };

enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// Colours as the runtime stores them: 0x00BBGGRR, or a system colour with the
// high bit set (the view resolves those from the desktop's palette).
using Color = uint32_t;
inline constexpr Color vbWindowBackground = 0x80000005;
inline constexpr Color vbWindowText = 0x80000008;
inline constexpr Color vbButtonFace = 0x8000000F;
inline constexpr Color vbApplicationWorkspace = 0x8000000C;
inline constexpr Color vbWhite = 0x00FFFFFF;
inline constexpr Color vbBlack = 0x00000000;

inline constexpr int vbLeftButton = 1;

} // namespace forms
