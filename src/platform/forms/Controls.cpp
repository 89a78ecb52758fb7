/*
 * Implements the behaviour of the individual control kinds on top of the shared base: text
 * editing, list selection, check and option values, captions and pictures. Property setters serve
 * the program's code, while the Input methods serve the user and add rules such as locking and
 * length limits. Both store the new state first, then notify the view through Changed, and fire
 * the form's event handler last, so a handler sees finished state. Each kind keeps its own
 * properties in s_ with a design copy beside it, which SaveDesign and RestoreDesign handle
 * together with the base's part. Positions in text are counted in characters and turned into byte
 * offsets just before a string is cut.
 */
#include "Controls.h"

#include "Application.h"
#include "Form.h"
#include "Utf8.h"

#include "vb/Error.h"

#include <algorithm>
#include <cctype>

namespace forms {

namespace {

// Builds the error without throwing it; the list and check box setters throw it before they have
// changed anything.
vb::Error InvalidPropertyValue()
{
    return vb::Error(static_cast<vb::ErrorNumber>(380), "Invalid property value");
}

// Works byte by byte. The cast matters because tolower is undefined for negative char values,
// which bytes of non-ASCII text can be.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A single-line box takes pasted text up to the first line break.
std::string FirstLine(std::string_view text)
{
    // Without a line break, end is npos and substr returns the whole text.
    size_t end = text.find_first_of("\r\n");
    return std::string(text.substr(0, end));
}

// What a box keeps of pasted text: a tab (a spreadsheet's cell break) or any
// other kind of blank (a web page's non-breaking space) becomes a plain one,
// other control characters go, so none is ever stored or printed; a
// multi-line box keeps its line breaks.
std::string PastedText(std::string_view text, bool multiLine)
{
    // With multiLine false, "12<tab>34<newline>56" is first cut to "12<tab>34" and then becomes
    // "12 34".
    std::string in = multiLine ? std::string(text) : FirstLine(text), out;
    for (size_t i = 0; i < in.size(); ++i) {
        unsigned char c = in[i];
        if (const size_t blank = vb::BlankAt(in, i)) {
            out += ' ';
            // A blank may take several bytes; the loop's own ++i accounts for the last of them.
            i += blank - 1;
        }
        else if (multiLine && (c == '\r' || c == '\n'))
            out += char(c);
        else if (c < 32 || c == 127)
            continue;
        else if (c == 0xC2 && i + 1 < in.size() && static_cast<unsigned char>(in[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(in[i + 1]) <= 0x9F)
            ++i; // the C1 controls, U+0080 to U+009F
        else
            out += char(c);
    }
    return out;
}

} // namespace

// ---- TextBox ---------------------------------------------------------------

TextBox::TextBox(Place place, std::string name, int index)
    : Control(ControlKind::TextBox, place, std::move(name), index) {}

std::string TextBox::Text() const { Touch(); return s_.text; }

// Assignment from code ignores Locked and MaxLength, which restrict only keys and pasted text. The
// caret returns to the start, and Change fires only when the text really differs.
void TextBox::SetText(std::string value)
{
    Touch();
    if (value == s_.text)
        return;
    s_.text = std::move(value);
    s_.selStart = 0;
    s_.selLength = 0;
    Notify(Prop::Text);
    Notify(Prop::Selection);
    Fire(Change);
}

int TextBox::MaxLength() const { Touch(); return s_.maxLength; }
// Negative values become 0, which means no limit.
void TextBox::SetMaxLength(int value) { SetAndNotify(s_.maxLength, std::max(0, value), Prop::MaxLength); }
bool TextBox::Full() const { return MaxLength() > 0 && utf8::Length(Text()) >= MaxLength(); }
bool TextBox::Locked() const { Touch(); return s_.locked; }
void TextBox::SetLocked(bool value) { SetAndNotify(s_.locked, value, Prop::Locked); }
bool TextBox::MultiLine() const { Touch(); return s_.multiLine; }
void TextBox::SetMultiLine(bool value) { SetAndNotify(s_.multiLine, value, Prop::MultiLine); }
Alignment TextBox::Alignment() const { Touch(); return s_.alignment; }
void TextBox::SetAlignment(forms::Alignment value) { SetAndNotify(s_.alignment, value, Prop::Alignment); }
int TextBox::SelStart() const { Touch(); return s_.selStart; }
int TextBox::SelLength() const { Touch(); return s_.selLength; }

// Moving the start drops the selection, so code that wants a range must set SelStart first and
// SelLength second.
void TextBox::SetSelStart(int value)
{
    Touch();
    int len = utf8::Length(s_.text);
    s_.selStart = std::clamp(value, 0, len);
    s_.selLength = 0;
    Notify(Prop::Selection);
}

void TextBox::SetSelLength(int value)
{
    Touch();
    int len = utf8::Length(s_.text);
    // The selection cannot run past the end: with five characters and SelStart 2, a requested
    // length of 10 is stored as 3.
    s_.selLength = std::clamp(value, 0, len - s_.selStart);
    Notify(Prop::Selection);
}

std::string TextBox::SelText() const
{
    Touch();
    return utf8::Mid(s_.text, s_.selStart, s_.selLength);
}

// Replaces the selection, or inserts at the caret when nothing is selected. In "abcdef" with start
// 1 and length 2, the value "X" gives "aXdef" and leaves the caret at 2.
void TextBox::SetSelText(std::string value)
{
    Touch();
    std::string t = s_.text;
    size_t a = utf8::Offset(t, s_.selStart), b = utf8::Offset(t, s_.selStart + s_.selLength);
    t.replace(a, b - a, value);
    Edit(std::move(t), s_.selStart + utf8::Length(value));
}

// Returns early when everything is already selected, which spares the view a needless
// notification.
void TextBox::SelectAllText()
{
    int len = utf8::Length(s_.text);
    if (s_.selStart == 0 && s_.selLength == len)
        return;
    s_.selStart = 0;
    s_.selLength = len;
    Notify(Prop::Selection);
}

// The common end of key, paste, Delete and SelText edits. The text, caret and selection are all
// stored before the first notification. Selection is reported even when the text stayed the same,
// because the caret may have moved, and Change comes last because its handler may edit the box
// again.
void TextBox::Edit(std::string newText, int caret)
{
    bool changed = newText != s_.text;
    s_.text = std::move(newText);
    s_.selStart = std::clamp(caret, 0, utf8::Length(s_.text));
    s_.selLength = 0;
    if (changed)
        Notify(Prop::Text);
    Notify(Prop::Selection);
    if (changed)
        Fire(Change);
}

// KeyPress runs before the locked and length checks, so it is called for refused keys too.
// Whatever it leaves in k is what gets typed, and 0 drops the key.
void TextBox::InputKey(int key)
{
    int k = key;
    if (KeyPress)
        KeyPress(k); // sees the text before the key; may replace or drop it
    if (k == 0)
        return;
    if (s_.locked) {
        if (k >= 32 || k == vbKeyBack)
            App().Beep(); // read only: the key is refused aloud
        return;
    }
    // The handler may have changed the text or the selection: work on what is there now.
    std::string t = s_.text;
    int start = s_.selStart, sel = s_.selLength;
    size_t a = utf8::Offset(t, start), b = utf8::Offset(t, start + sel);
    if (k == vbKeyBack) {
        if (sel > 0) {
            t.erase(a, b - a);
        } else if (start > 0) {
            // Backspace removes one whole character, however many bytes it has: p is the byte
            // offset where the character before the caret begins, and a is where it ends.
            size_t p = utf8::Offset(t, start - 1);
            t.erase(p, a - p);
            --start;
        } else {
            return;
        }
        Edit(std::move(t), start);
        return;
    }
    std::string insert;
    if (k == vbKeyReturn) {
        if (!s_.multiLine)
            return;
        // The line break is two characters, and both count towards MaxLength.
        insert = "\r\n";
    } else if (k < 32) {
        return; // other control characters edit nothing here
    } else {
        insert = utf8::Encode(k);
    }
    // Selected characters are about to be replaced, so they do not count. With a limit of 5 and
    // "12345" holding two selected characters, one key gives 5 - 2 + 1 = 4 and is accepted.
    int newLength = utf8::Length(t) - sel + utf8::Length(insert);
    if (s_.maxLength > 0 && newLength > s_.maxLength) {
        App().Beep(); // a full box refuses the key aloud (KeyPress has run)
        return;
    }
    t.replace(a, b - a, insert);
    Edit(std::move(t), start + utf8::Length(insert));
}

// Caret movement works in a locked box as well; only Delete is refused there. Up and Down do
// nothing.
void TextBox::InputNav(NavKey key)
{
    int len = utf8::Length(s_.text);
    int caret = s_.selStart;
    switch (key) {
    case NavKey::Left: caret = std::max(0, caret - 1); break;
    // With a selection, Right goes to its end: start 2 and length 3 put the caret at 5. Without
    // one it advances by a single character, at most to the end of the text.
    case NavKey::Right: caret = std::min(len, caret + s_.selLength + (s_.selLength ? 0 : 1)); break;
    case NavKey::Home: caret = 0; break;
    case NavKey::End: caret = len; break;
    case NavKey::Up:
    case NavKey::Down: return;
    case NavKey::Delete: {
        if (s_.locked)
            return;
        std::string t = s_.text;
        // Delete takes the selection if there is one, otherwise the character after the caret. At
        // the end of the text the count is 0 and nothing happens.
        int count = s_.selLength ? s_.selLength : (caret < len ? 1 : 0);
        if (count == 0)
            return;
        size_t a = utf8::Offset(t, caret), b = utf8::Offset(t, caret + count);
        t.erase(a, b - a);
        Edit(std::move(t), caret);
        return;
    }
    }
    s_.selStart = caret;
    s_.selLength = 0;
    Notify(Prop::Selection);
}

void TextBox::InputPaste(std::string_view text)
{
    if (s_.locked) {
        App().Beep();
        return;
    }
    std::string insert = PastedText(text, s_.multiLine);
    std::string t = s_.text;
    int start = s_.selStart, sel = s_.selLength;
    if (s_.maxLength > 0) {
        // Room is what the limit leaves once the selection is gone. With a limit of 10, eight
        // characters and three of them selected, room is 10 - (8 - 3) = 5, and a longer paste is
        // cut to its first five characters.
        int room = s_.maxLength - (utf8::Length(t) - sel);
        if (room <= 0) {
            App().Beep();
            return;
        }
        insert = utf8::Mid(insert, 0, room);
    }
    size_t a = utf8::Offset(t, start), b = utf8::Offset(t, start + sel);
    t.replace(a, b - a, insert);
    Edit(std::move(t), start + utf8::Length(insert)); // one Change, no KeyPress
}

// The base part and the text box part are separate structures, so both must be saved and restored.
// A property added to s_ is then covered without further code.
void TextBox::SaveDesign() { Control::SaveDesign(); design_ = s_; }
void TextBox::RestoreDesign() { Control::RestoreDesign(); s_ = design_; }

// ---- Label -----------------------------------------------------------------

Label::Label(Place place, std::string name, int index)
    : Control(ControlKind::Label, place, std::move(name), index) {}

std::string Label::Caption() const { Touch(); return s_.caption; }
void Label::SetCaption(std::string value) { SetAndNotify(s_.caption, std::move(value), Prop::Caption); }
Alignment Label::Alignment() const { Touch(); return s_.alignment; }
void Label::SetAlignment(forms::Alignment value) { SetAndNotify(s_.alignment, value, Prop::Alignment); }
BorderStyle Label::BorderStyle() const { Touch(); return s_.border; }
void Label::SetBorderStyle(forms::BorderStyle value) { SetAndNotify(s_.border, value, Prop::BorderStyle); }
bool Label::WordWrap() const { Touch(); return s_.wordWrap; }
void Label::SetWordWrap(bool value) { SetAndNotify(s_.wordWrap, value, Prop::WordWrap); }
// Reads the field rather than Caption(), so looking up an access key does not load the form.
char Label::AccessKey() const { return AccessKeyOf(s_.caption); }
void Label::SaveDesign() { Control::SaveDesign(); design_ = s_; }
void Label::RestoreDesign() { Control::RestoreDesign(); s_ = design_; }

// ---- CommandButton ---------------------------------------------------------

CommandButton::CommandButton(Place place, std::string name, int index)
    : Control(ControlKind::CommandButton, place, std::move(name), index) {}

std::string CommandButton::Caption() const { Touch(); return s_.caption; }
void CommandButton::SetCaption(std::string value) { SetAndNotify(s_.caption, std::move(value), Prop::Caption); }
bool CommandButton::Default() const { Touch(); return s_.isDefault; }
bool CommandButton::Cancel() const { Touch(); return s_.isCancel; }

// Has the form clear the other buttons before this one is set. Passing false selects the Default
// flag, and SetCancel passes true for the Cancel flag. Switching the property off leaves the other
// buttons alone.
void CommandButton::SetDefault(bool value)
{
    Touch();
    if (value)
        Parent().ClearOtherDefaults(this, false);
    SetAndNotify(s_.isDefault, value, Prop::Default);
}

void CommandButton::SetCancel(bool value)
{
    Touch();
    if (value)
        Parent().ClearOtherDefaults(this, true);
    SetAndNotify(s_.isCancel, value, Prop::Cancel);
}

ButtonStyle CommandButton::Style() const { Touch(); return s_.style; }
void CommandButton::SetStyle(ButtonStyle value) { SetAndNotify(s_.style, value, Prop::Style); }
std::string CommandButton::Picture() const { Touch(); return s_.picture; }
void CommandButton::SetPicture(std::string value) { SetAndNotify(s_.picture, std::move(value), Prop::Picture); }
char CommandButton::AccessKey() const { return AccessKeyOf(s_.caption); }
void CommandButton::SaveDesign() { Control::SaveDesign(); design_ = s_; }
void CommandButton::RestoreDesign() { Control::RestoreDesign(); s_ = design_; }

// ---- ComboBox --------------------------------------------------------------

ComboBox::ComboBox(Place place, std::string name, int index)
    : Control(ControlKind::ComboBox, place, std::move(name), index) {}

ComboStyle ComboBox::Style() const { Touch(); return s_.style; }
void ComboBox::SetStyle(ComboStyle value) { SetAndNotify(s_.style, value, Prop::Style); }
std::string ComboBox::Text() const { Touch(); return s_.text; }
bool ComboBox::Locked() const { Touch(); return s_.locked; }
void ComboBox::SetLocked(bool value) { SetAndNotify(s_.locked, value, Prop::Locked); }
int ComboBox::ListCount() const { Touch(); return int(s_.list.size()); }
int ComboBox::ListIndex() const { Touch(); return s_.listIndex; }

std::string ComboBox::List(int index) const
{
    Touch();
    return index >= 0 && index < int(s_.list.size()) ? s_.list[index] : std::string();
}

// Keeps the list index in step with the text, using the first entry that matches exactly,
// including case. In a list of "Cash" and "Card", typing "Cas" gives -1 and completing it to
// "Cash" gives 0. The index is stored before either notification, but Click does not fire, since
// typing is not a choice from the list.
void ComboBox::SetTextInternal(std::string value, bool fireChange)
{
    if (value == s_.text)
        return;
    s_.text = std::move(value);
    auto it = std::find(s_.list.begin(), s_.list.end(), s_.text);
    int match = it == s_.list.end() ? -1 : int(it - s_.list.begin());
    if (match != s_.listIndex) {
        s_.listIndex = match;
        Notify(Prop::ListIndex);
    }
    Notify(Prop::Text);
    if (fireChange)
        Fire(Change);
}

// A combo with an edit part accepts any text. A plain list only accepts text that matches an
// entry, ignoring case, and selects that entry through SetListIndex, so the entry's own spelling
// is stored and Click fires rather than Change.
void ComboBox::SetText(std::string value)
{
    Touch();
    if (s_.style == ComboStyle::DropdownCombo) {
        SetTextInternal(std::move(value), true);
        return;
    }
    std::string wanted = Lower(value);
    for (size_t i = 0; i < s_.list.size(); ++i)
        if (Lower(s_.list[i]) == wanted) {
            SetListIndex(int(i));
            return;
        }
    // Clearing a list that has no selection is harmless and passes silently; any other text
    // without a matching entry is an error.
    if (value.empty() && s_.listIndex == -1)
        return;
    throw vb::Error(static_cast<vb::ErrorNumber>(383), "'Text' property is read-only");
}

void ComboBox::AddItem(std::string item)
{
    Touch();
    s_.list.push_back(std::move(item));
    Notify(Prop::List);
}

void ComboBox::AddItem(std::string item, int index)
{
    Touch();
    // An index equal to the count is valid and appends the item.
    if (index < 0 || index > int(s_.list.size()))
        throw InvalidPropertyValue();
    s_.list.insert(s_.list.begin() + index, std::move(item));
    // An insertion at or before the selected entry pushes it down by one, so the index must
    // follow: with entry 2 selected, inserting at 2 makes it 3.
    if (s_.listIndex >= index)
        ++s_.listIndex;
    Notify(Prop::List);
}

void ComboBox::RemoveItem(int index)
{
    Touch();
    if (index < 0 || index >= int(s_.list.size()))
        throw InvalidPropertyValue();
    s_.list.erase(s_.list.begin() + index);
    // Removing the selected entry leaves no selection; removing one above it moves the index up by
    // one so that it still names the same entry.
    if (s_.listIndex == index)
        s_.listIndex = -1;
    else if (s_.listIndex > index)
        --s_.listIndex;
    Notify(Prop::List);
}

// Only the view is told; neither Change nor Click fires.
void ComboBox::Clear()
{
    Touch();
    s_.list.clear();
    s_.listIndex = -1;
    s_.text.clear();
    Notify(Prop::List);
    Notify(Prop::Text);
}

// Selects an entry from code and fires Click, as a user's choice does. The index is checked first,
// so a bad value changes nothing.
void ComboBox::SetListIndex(int index)
{
    Touch();
    if (index < -1 || index >= int(s_.list.size()))
        throw InvalidPropertyValue();
    choicePending_ = false;
    // The value -1 is let through even when it is already stored, because an edit combo can hold
    // typed text that matches no entry, and setting -1 has to clear that text.
    if (index == s_.listIndex && index != -1)
        return;
    s_.listIndex = index;
    std::string text = index >= 0 ? s_.list[index] : std::string();
    bool textChanged = text != s_.text;
    s_.text = std::move(text);
    Notify(Prop::ListIndex);
    if (textChanged)
        Notify(Prop::Text);
    Fire(Click);
}

bool ComboBox::InputChoose(int index)
{
    InputDropDown(); // may unlock the combo: locking is judged after it
    return InputPick(index);
}

void ComboBox::InputDropDown() { Fire(DropDown); }

// A user's pick fires Click even if the entry was already selected, unlike SetListIndex. It
// returns false, with nothing changed, when the combo is locked or the index is outside the list.
bool ComboBox::InputPick(int index)
{
    if (s_.locked || index < 0 || index >= int(s_.list.size()))
        return false;
    choicePending_ = false;
    s_.listIndex = index;
    bool textChanged = s_.list[index] != s_.text;
    s_.text = s_.list[index];
    Notify(Prop::ListIndex);
    if (textChanged)
        Notify(Prop::Text);
    Fire(Click);
    return true;
}

// KeyPress runs even on a locked combo, but the key then has no further effect.
void ComboBox::InputKey(int key)
{
    int k = key;
    if (KeyPress)
        KeyPress(k);
    if (k == 0 || s_.locked)
        return;
    if (s_.style == ComboStyle::DropdownList) {
        // Typing in a list picks the next entry starting with that character.
        if (k < 32 || s_.list.empty())
            return;
        std::string c = Lower(utf8::Encode(k));
        int n = int(s_.list.size());
        for (int step = 1; step <= n; ++step) {
            // The search begins after the current entry and wraps around, so repeating a letter
            // cycles through its entries. With three entries and index 2, the steps try 0, 1 and
            // finally 2 itself. With no selection (-1) the first one tried is 0.
            int i = (s_.listIndex + step + n) % n;
            if (Lower(s_.list[i]).starts_with(c)) {
                ShowEntry(i);
                return;
            }
        }
        return;
    }
    std::string t = s_.text;
    if (k == vbKeyBack) {
        if (t.empty())
            return;
        // The combo stores no caret, so typing appends and backspace removes the last character,
        // found by its byte offset.
        t.erase(utf8::Offset(t, utf8::Length(t) - 1));
    } else if (k < 32) {
        return;
    } else {
        t += utf8::Encode(k);
    }
    SetTextInternal(std::move(t), true);
}

void ComboBox::InputNav(NavKey key)
{
    if (s_.locked || (key != NavKey::Up && key != NavKey::Down))
        return;
    // From no selection (-1), Down reaches entry 0, while Up gives -2 and is refused by the range
    // check. There is no wrapping at either end.
    int i = s_.listIndex + (key == NavKey::Down ? 1 : -1);
    if (i < 0 || i >= int(s_.list.size()))
        return;
    // In a plain list the arrows only show the entry and leave Click pending; in an edit combo
    // SetListIndex fires Click at once.
    if (s_.style == ComboStyle::DropdownList)
        ShowEntry(i);
    else
        SetListIndex(i);
}

// Changes the selection and text without firing Click, so that browsing by keyboard does not run
// the handler for each entry passed. CommitChoice fires the one Click that is owed.
void ComboBox::ShowEntry(int index)
{
    if (index == s_.listIndex)
        return;
    s_.listIndex = index;
    bool textChanged = s_.list[index] != s_.text;
    s_.text = s_.list[index];
    Notify(Prop::ListIndex);
    if (textChanged)
        Notify(Prop::Text);
    choicePending_ = true;
}

bool ComboBox::CommitChoice()
{
    if (!choicePending_)
        return false;
    // Cleared before the handler runs, so a nested call cannot fire the same Click twice, and a
    // choice the handler itself leaves pending is not wiped out.
    choicePending_ = false;
    Fire(Click);
    return true;
}

// Pasted text is reduced to one line and added at the end; a plain list takes no paste.
void ComboBox::InputPaste(std::string_view text)
{
    if (s_.locked || s_.style == ComboStyle::DropdownList)
        return;
    SetTextInternal(s_.text + PastedText(text, false), true);
}

void ComboBox::SaveDesign() { Control::SaveDesign(); design_ = s_; }
// The pending flag lives outside s_, so it is reset by hand; otherwise a choice from before the
// reload could still fire Click.
void ComboBox::RestoreDesign() { Control::RestoreDesign(); s_ = design_; choicePending_ = false; }

// ---- CheckBox --------------------------------------------------------------

CheckBox::CheckBox(Place place, std::string name, int index)
    : Control(ControlKind::CheckBox, place, std::move(name), index) {}

std::string CheckBox::Caption() const { Touch(); return s_.caption; }
void CheckBox::SetCaption(std::string value) { SetAndNotify(s_.caption, std::move(value), Prop::Caption); }
int CheckBox::Value() const { Touch(); return s_.value; }

// Click fires on a change made by code as well as by the user, so a Click handler that sets the
// value is entered again if the value differs.
void CheckBox::SetValue(int value)
{
    Touch();
    if (value < vbUnchecked || value > vbGrayed)
        throw InvalidPropertyValue();
    if (value == s_.value)
        return;
    s_.value = value;
    Notify(Prop::Value);
    Fire(Click);
}

char CheckBox::AccessKey() const { return AccessKeyOf(s_.caption); }
void CheckBox::InputKey(int key) { Control::InputKey(key); }
// A click or space turns a grayed box into a checked one; after that it alternates between checked
// and unchecked.
void CheckBox::InputActivate() { SetValue(s_.value == vbChecked ? vbUnchecked : vbChecked); }
void CheckBox::SaveDesign() { Control::SaveDesign(); design_ = s_; }
void CheckBox::RestoreDesign() { Control::RestoreDesign(); s_ = design_; }

// ---- OptionButton ----------------------------------------------------------

OptionButton::OptionButton(Place place, std::string name, int index)
    : Control(ControlKind::OptionButton, place, std::move(name), index) {}

std::string OptionButton::Caption() const { Touch(); return s_.caption; }
void OptionButton::SetCaption(std::string value) { SetAndNotify(s_.caption, std::move(value), Prop::Caption); }
bool OptionButton::Value() const { Touch(); return s_.value; }

// Options with the same container form a group; those placed directly on the form share a null
// container and so form one too. Selecting an option first clears the others, then sets this one
// and fires its Click. Setting false clears only this option and fires nothing.
void OptionButton::SetValue(bool value)
{
    Touch();
    if (value == s_.value)
        return;
    if (value) {
        for (Control *c : Parent().Controls()) {
            if (c == this || c->Kind() != ControlKind::OptionButton || c->Container() != Container())
                continue;
            auto *other = static_cast<OptionButton *>(c);
            if (other->s_.value) {
                // Written directly instead of through SetValue; the view is notified, but the
                // option losing its mark gets no Click.
                other->s_.value = false;
                other->Notify(Prop::Value);
            }
        }
    }
    s_.value = value;
    Notify(Prop::Value);
    if (value)
        Fire(Click);
}

// Receiving the focus selects the option, which also fires its Click; an option already selected
// is left as it is.
void OptionButton::FocusArrived()
{
    if (!s_.value)
        SetValue(true);
}

char OptionButton::AccessKey() const { return AccessKeyOf(s_.caption); }
// Activating an option that is already on does nothing, not even Click, because SetValue returns
// early.
void OptionButton::InputActivate() { SetValue(true); }
void OptionButton::SaveDesign() { Control::SaveDesign(); design_ = s_; }
void OptionButton::RestoreDesign() { Control::RestoreDesign(); s_ = design_; }

// ---- Frame, Image ----------------------------------------------------------

Frame::Frame(Place place, std::string name, int index)
    : Control(ControlKind::Frame, place, std::move(name), index) {}

std::string Frame::Caption() const { Touch(); return s_.caption; }
void Frame::SetCaption(std::string value) { SetAndNotify(s_.caption, std::move(value), Prop::Caption); }
BorderStyle Frame::BorderStyle() const { Touch(); return s_.border; }
void Frame::SetBorderStyle(forms::BorderStyle value) { SetAndNotify(s_.border, value, Prop::BorderStyle); }
char Frame::AccessKey() const { return AccessKeyOf(s_.caption); }
void Frame::SaveDesign() { Control::SaveDesign(); design_ = s_; }
void Frame::RestoreDesign() { Control::RestoreDesign(); s_ = design_; }

Image::Image(Place place, std::string name, int index)
    : Control(ControlKind::Image, place, std::move(name), index) {}

std::string Image::Picture() const { Touch(); return s_.picture; }
void Image::SetPicture(std::string value) { SetAndNotify(s_.picture, std::move(value), Prop::Picture); }
bool Image::Stretch() const { Touch(); return s_.stretch; }
// Prop has no value of its own for stretching, so the view learns of it through Style.
void Image::SetStretch(bool value) { SetAndNotify(s_.stretch, value, Prop::Style); }
BorderStyle Image::BorderStyle() const { Touch(); return s_.border; }
void Image::SetBorderStyle(forms::BorderStyle value) { SetAndNotify(s_.border, value, Prop::BorderStyle); }
void Image::SaveDesign() { Control::SaveDesign(); design_ = s_; }
void Image::RestoreDesign() { Control::RestoreDesign(); s_ = design_; }

} // namespace forms
