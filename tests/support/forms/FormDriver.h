#pragma once
// Drives forms as a person would, through the same entry points the Qt view
// uses: keys go through KeyPress and Change one by one, clicks give MouseDown,
// the focus move and Click in the runtime's order. An input the form does not
// take (a disabled control, another form modal) fails the running test.
#include "ScriptedDialogs.h"

#include "forms/Forms.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace forms::testing {

class FormDriver {
public:
    // Puts the focus into the box as a mouse click does (MouseDown, the focus
    // move, MouseUp, Click) with the caret at the end, then types `text`.
    void Type(TextBox &box, std::string_view text);
    void Type(ComboBox &combo, std::string_view text);
    // Types into whatever has the focus; each character is one KeyPress.
    void Keys(std::string_view text);
    void Key(int keyAscii);
    void Backspace(int times = 1);
    void Enter() { Key(vbKeyReturn); }
    void Esc() { Key(vbKeyEscape); }
    void Tab();
    void ShiftTab();
    void Nav(NavKey key);
    void Paste(std::string_view text);

    void Click(Control &control);           // mouse press and release
    void DblClick(Control &control);
    void Press(CommandButton &button);      // by its access key (Alt+key): no MouseDown
    void AccessKey(char key);
    void Focus(Control &control);           // the focus put there without a click
    void Tick(CheckBox &box) { Click(box); }
    void Choose(ComboBox &combo, std::string_view entry); // opens the list and picks the entry
    void Choose(ComboBox &combo, int index);
    void SelectRow(DataGrid &grid, int row);
    void SelectFile(FileListBox &list, std::string_view name, bool doubleClick = false);
    void OpenFolder(DirListBox &list, std::string_view name);
    void SelectDrive(DriveListBox &list, std::string_view drive);
    // A menu item by its captions from the menu bar down ("&Payments", "&Receive Payment").
    void Menu(Form &form, std::initializer_list<std::string_view> captions);
    void Menu(MenuItem &item);
    void Close(Form &form);                 // the close box
    void Activate(Form &form);              // a click on another window

    Control *Focused() const { return App().Focused(); }
    std::string FocusedName() const;        // "txtBillNo", "txtSpecFace(2)", or "" when none
};

// A fixture for form tests: a fresh application with the scripted dialog
// service, and the driver. Every form is discarded after the test.
class FormTest : public ::testing::Test {
protected:
    FormTest() { App().Reset(); }
    ~FormTest() override
    {
        dialogs.Verify();
        App().Reset();
    }
    ScriptedDialogs dialogs;
    FormDriver driver;
};

} // namespace forms::testing
