/*
 * Turns a test's high-level steps into calls on the shared App() object and reports a Google Test
 * failure when one is refused. The wrappers pass App()'s yes or no to Expect, while the overloads
 * that take text first search the control's list or the form's menus and then act on the index or
 * item found. Typed text is split into code points and goes through Key one at a time. Failures
 * are recorded with ADD_FAILURE, which does not stop the test, so later steps still run against
 * whatever state the form is left in.
 */
#include "FormDriver.h"

#include <algorithm>

namespace forms::testing {

namespace {

// A negative index means no suffix, while index 0 is a real element and gives "name(0)".
std::string NameOf(const Control &c)
{
    return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

std::string CaptionOf(const Control &c)
{
    // The casts are unchecked, so Kind() must agree with the object's real class. A kind not
    // handled here yields an empty caption.
    switch (c.Kind()) {
    case ControlKind::CommandButton: return static_cast<const CommandButton &>(c).Caption();
    case ControlKind::CheckBox: return static_cast<const CheckBox &>(c).Caption();
    case ControlKind::OptionButton: return static_cast<const OptionButton &>(c).Caption();
    default: return {};
    }
}

void Expect(bool taken, const std::string &what)
{
    if (!taken)
        ADD_FAILURE() << "the form did not take the input: " << what;
}

// UTF-8 to code points, one KeyPress each.
std::vector<int> CodePoints(std::string_view s)
{
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte gives the sequence length, and the mask below strips its length bits. For
        // the bytes C3 A9, n is 2, C3 & 1F leaves 3, and (3 << 6) | 29 hex gives 233, the code
        // point of é.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        int cp = n == 1 ? c : c & (0xFF >> (n + 1));
        // The size check keeps a sequence cut off at the end of the text from reading past it.
        // What was gathered so far is still pushed, and adding n then ends the outer loop.
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

} // namespace

std::string FormDriver::FocusedName() const
{
    Control *c = App().Focused();
    return c ? NameOf(*c) : std::string();
}

void FormDriver::Type(TextBox &box, std::string_view text)
{
    // A box that already has the focus is not clicked again, so its mouse and click events do not
    // run a second time.
    if (App().Focused() != &box) {
        Click(box);
        // The click's own result is not enough, because what counts is where the focus ended up.
        // Typing on without this check would send the keys to another control.
        if (App().Focused() != &box) {
            ADD_FAILURE() << "could not put the focus into " << NameOf(box);
            return;
        }
    }
    // The caret is set even without a click, so the text is appended after what the box already
    // holds.
    box.SetSelStart(int(box.Text().size()));
    Keys(text);
}

// Unlike the text box overload, this leaves the caret and selection as they are before typing.
void FormDriver::Type(ComboBox &combo, std::string_view text)
{
    if (App().Focused() != &combo) {
        Click(combo);
        if (App().Focused() != &combo) {
            ADD_FAILURE() << "could not put the focus into " << NameOf(combo);
            return;
        }
    }
    Keys(text);
}

void FormDriver::Keys(std::string_view text)
{
    // A refused key is reported by Key, and the remaining characters are still sent.
    for (int cp : CodePoints(text))
        Key(cp);
}

void FormDriver::Key(int keyAscii) { Expect(App().KeyPress(keyAscii), "key " + std::to_string(keyAscii)); }

void FormDriver::Backspace(int times)
{
    for (int i = 0; i < times; ++i)
        Key(vbKeyBack);
}

void FormDriver::Tab() { Expect(App().Tab(false), "Tab"); }
void FormDriver::ShiftTab() { Expect(App().Tab(true), "Shift+Tab"); }
void FormDriver::Nav(NavKey key) { Expect(App().Nav(key), "navigation key"); }
void FormDriver::Paste(std::string_view text) { Expect(App().Paste(text), "paste"); }

void FormDriver::Click(Control &control) { Expect(App().Click(control), "click on " + NameOf(control)); }
void FormDriver::DblClick(Control &control) { Expect(App().DblClick(control), "double click on " + NameOf(control)); }

void FormDriver::Press(CommandButton &button)
{
    char key = button.AccessKey();
    // Without an access key there is no keystroke to send, so the button is named in the failure
    // and nothing is pressed.
    if (!key) {
        ADD_FAILURE() << NameOf(button) << " (" << CaptionOf(button) << ") has no access key";
        return;
    }
    AccessKey(key);
}

void FormDriver::AccessKey(char key) { Expect(App().AccessKey(key), std::string("Alt+") + key); }
void FormDriver::Focus(Control &control) { Expect(App().FocusRequest(control), "focus to " + NameOf(control)); }

void FormDriver::Choose(ComboBox &combo, std::string_view entry)
{
    // The text must match exactly. With duplicate entries the first one is chosen; use the index
    // overload to reach a later one.
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i) == entry) {
            Choose(combo, i);
            return;
        }
    ADD_FAILURE() << NameOf(combo) << " has no entry \"" << entry << "\"";
}

void FormDriver::Choose(ComboBox &combo, int index)
{
    Expect(App().ChooseComboItem(combo, index), "choice " + std::to_string(index) + " in " + NameOf(combo));
}

void FormDriver::SelectRow(DataGrid &grid, int row)
{
    Expect(App().SelectGridRow(grid, row), "row " + std::to_string(row) + " of " + NameOf(grid));
}

void FormDriver::SelectFile(FileListBox &list, std::string_view name, bool doubleClick)
{
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == name) {
            Expect(App().SelectFile(list, i, doubleClick), "file " + std::string(name));
            return;
        }
    ADD_FAILURE() << NameOf(list) << " lists no file \"" << name << "\"";
}

void FormDriver::OpenFolder(DirListBox &list, std::string_view name)
{
    for (int i = 0; i < list.ListCount(); ++i) {
        std::string path = list.List(i);
        // Entries may be full paths, so a last component is enough. "bills" matches "/data/bills"
        // but not "/data/oldbills", because the slash is part of the comparison. The first match
        // wins.
        if (path == name || path.ends_with("/" + std::string(name))) {
            Expect(App().OpenFolder(list, i), "folder " + std::string(name));
            return;
        }
    }
    ADD_FAILURE() << NameOf(list) << " lists no folder \"" << name << "\"";
}

void FormDriver::SelectDrive(DriveListBox &list, std::string_view drive)
{
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == drive) {
            Expect(App().SelectDrive(list, i), "drive " + std::string(drive));
            return;
        }
    ADD_FAILURE() << NameOf(list) << " lists no drive \"" << drive << "\"";
}

void FormDriver::Menu(Form &form, std::initializer_list<std::string_view> captions)
{
    // level points at the list to search next and item at the last match. For {"&Payments",
    // "&Receive Payment"} the first caption is looked up in the form's menus and the second in the
    // items of "&Payments".
    const std::vector<MenuItem *> *level = &form.Menus();
    MenuItem *item = nullptr;
    for (std::string_view caption : captions) {
        auto it = std::find_if(level->begin(), level->end(), [&](MenuItem *m) { return m->Caption() == caption; });
        if (it == level->end()) {
            // A caption missing at any depth ends the walk before anything has been clicked.
            ADD_FAILURE() << form.Name() << " has no menu item \"" << caption << "\"";
            return;
        }
        item = *it;
        level = &item->Items();
    }
    // Only the last item is clicked, not the menus passed on the way. An empty caption list leaves
    // item null and does nothing.
    if (item)
        Menu(*item);
}

void FormDriver::Menu(MenuItem &item) { Expect(App().MenuClick(item), "menu item " + item.Name()); }
void FormDriver::Close(Form &form) { Expect(App().CloseBox(form), "close box of " + form.Name()); }
void FormDriver::Activate(Form &form) { Expect(App().ActivateRequest(form), "activation of " + form.Name()); }

} // namespace forms::testing
