#pragma once
// The standard controls of the form model.
#include "Control.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {

// Text is UTF-8; lengths, MaxLength and caret positions count characters.
class TextBox : public Control {
public:
    TextBox(Place place, std::string name, int index = -1);

    std::string Text() const;
    // Setting a different text fires Change at once (re-entrantly) and puts the
    // caret at the start, as the runtime does. MaxLength limits typing only.
    void SetText(std::string value);
    int MaxLength() const;
    void SetMaxLength(int value); // 0: no limit
    // As long as MaxLength allows: a key typed at a caret would be refused.
    bool Full() const;
    bool Locked() const;
    void SetLocked(bool value);
    bool MultiLine() const;
    void SetMultiLine(bool value);
    forms::Alignment Alignment() const;
    void SetAlignment(forms::Alignment value);
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    std::string SelText() const;
    void SetSelText(std::string value); // replaces the selection; Change when the text differs
    void SelectAllText();                // the whole text selected, caret at its end

    std::function<void()> Change;

    void InputKey(int key) override;
    void InputNav(NavKey key) override;
    void InputPaste(std::string_view text) override;
    void InputActivate() override { Fire(Click); }
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    void Edit(std::string newText, int caret);
    struct State {
        std::string text;
        int maxLength = 0;
        bool locked = false;
        bool multiLine = false;
        forms::Alignment alignment = forms::Alignment::LeftJustify;
        int selStart = 0, selLength = 0;
    } s_, design_;
};

class Label : public Control {
public:
    Label(Place place, std::string name, int index = -1);

    std::string Caption() const;
    void SetCaption(std::string value);
    forms::Alignment Alignment() const;
    void SetAlignment(forms::Alignment value);
    forms::BorderStyle BorderStyle() const;
    void SetBorderStyle(forms::BorderStyle value);
    bool WordWrap() const;
    void SetWordWrap(bool value);

    bool TakesFocus() const override { return false; }
    char AccessKey() const override;
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    struct State {
        std::string caption;
        forms::Alignment alignment = forms::Alignment::LeftJustify;
        forms::BorderStyle border = forms::BorderStyle::None;
        bool wordWrap = false;
    } s_, design_;
};

class CommandButton : public Control {
public:
    CommandButton(Place place, std::string name, int index = -1);

    std::string Caption() const;
    void SetCaption(std::string value);
    // One default (Enter) and one cancel (Esc) button per form: setting one
    // clears the flag on the form's other buttons.
    bool Default() const;
    void SetDefault(bool value);
    bool Cancel() const;
    void SetCancel(bool value);
    ButtonStyle Style() const;
    void SetStyle(ButtonStyle value);
    std::string Picture() const; // the name of the picture resource of a graphical button
    void SetPicture(std::string value);

    char AccessKey() const override;
    void SaveDesign() override;
    void RestoreDesign() override;
    bool DefaultFlag() const { return s_.isDefault; }
    bool CancelFlag() const { return s_.isCancel; }

private:
    struct State {
        std::string caption;
        bool isDefault = false, isCancel = false;
        ButtonStyle style = ButtonStyle::Standard;
        std::string picture;
    } s_, design_;
};

class ComboBox : public Control {
public:
    ComboBox(Place place, std::string name, int index = -1);

    ComboStyle Style() const;
    void SetStyle(ComboStyle value);
    std::string Text() const;
    // Editable combo: the text as given, Change when it differs. Drop-down list:
    // selects the entry with that text (ListIndex and Click); other texts are ignored.
    void SetText(std::string value);
    bool Locked() const;
    void SetLocked(bool value);
    void AddItem(std::string item);
    void AddItem(std::string item, int index);
    void RemoveItem(int index);
    void Clear(); // empties the list and the text
    int ListCount() const;
    std::string List(int index) const; // "" outside the list, as the runtime gives
    int ListIndex() const;
    // The entry's text becomes the combo's text and Click fires; -1 empties the
    // text and fires Click as well.
    void SetListIndex(int index);

    std::function<void()> Change;
    std::function<void()> DropDown;

    void InputKey(int key) override;
    void InputNav(NavKey key) override;
    void InputPaste(std::string_view text) override;
    void InputActivate() override {}
    // The user opens the list (DropDown fires) and picks an entry; a combo still
    // locked after DropDown ignores the pick. Returns whether the pick was taken.
    bool InputChoose(int index);
    // The two halves of that: the list opens (by mouse, F4 or Alt+Down) and
    // DropDown fires; later an entry of the open list is picked.
    void InputDropDown();
    bool InputPick(int index);
    // A drop-down list moved through by keys (the arrows, a typed letter) shows
    // each entry without taking it; the entry shown is taken (Click) when the
    // user presses Enter or the focus leaves the list. Returns whether an entry
    // was waiting.
    bool CommitChoice();
    bool ChoicePending() const { return choicePending_; }
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    void SetTextInternal(std::string value, bool fireChange);
    void ShowEntry(int index); // a drop-down list's entry moved to by keys, not yet taken
    struct State {
        ComboStyle style = ComboStyle::DropdownCombo;
        std::string text;
        bool locked = false;
        std::vector<std::string> list;
        int listIndex = -1;
    } s_, design_;
    bool choicePending_ = false;
};

class CheckBox : public Control {
public:
    CheckBox(Place place, std::string name, int index = -1);

    std::string Caption() const;
    void SetCaption(std::string value);
    int Value() const;
    void SetValue(int value); // Click when the value changes

    char AccessKey() const override;
    void InputKey(int key) override;
    void InputActivate() override; // toggles, then Click
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    struct State {
        std::string caption;
        int value = vbUnchecked;
    } s_, design_;
};

// Option buttons form a group per container (a frame, or the form itself).
class OptionButton : public Control {
public:
    OptionButton(Place place, std::string name, int index = -1);

    std::string Caption() const;
    void SetCaption(std::string value);
    bool Value() const;
    // True clears the others of the group and fires Click when it was not set.
    void SetValue(bool value);

    char AccessKey() const override;
    void InputActivate() override; // selects
    void SaveDesign() override;
    void RestoreDesign() override;
    bool ValueFlag() const { return s_.value; }
    // The focus arriving selects the button, as the runtime does.
    void FocusArrived();

private:
    struct State {
        std::string caption;
        bool value = false;
    } s_, design_;
};

class Frame : public Control {
public:
    Frame(Place place, std::string name, int index = -1);

    std::string Caption() const;
    void SetCaption(std::string value);
    forms::BorderStyle BorderStyle() const;
    void SetBorderStyle(forms::BorderStyle value);

    bool TakesFocus() const override { return false; }
    char AccessKey() const override;
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    struct State {
        std::string caption;
        forms::BorderStyle border = forms::BorderStyle::FixedSingle;
    } s_, design_;
};

class Image : public Control {
public:
    Image(Place place, std::string name, int index = -1);

    std::string Picture() const; // the picture resource's name or path
    void SetPicture(std::string value);
    bool Stretch() const;
    void SetStretch(bool value);
    forms::BorderStyle BorderStyle() const;
    void SetBorderStyle(forms::BorderStyle value);

    bool TakesFocus() const override { return false; }
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    struct State {
        std::string picture;
        bool stretch = false;
        forms::BorderStyle border = forms::BorderStyle::None;
    } s_, design_;
};

// Controls sharing one name, told apart by their Index: `txtSpecFace(1)`.
template <class T>
class ControlArray {
public:
    ControlArray(Place place, std::string name, std::initializer_list<int> indices)
    {
        for (int i : indices)
            items_.push_back(std::make_unique<T>(place, name, i));
    }
    T &operator()(int index) const
    {
        for (auto &c : items_)
            if (c->Index() == index)
                return *c;
        throw std::out_of_range("control array element " + std::to_string(index) + " doesn't exist");
    }
    int Count() const { return int(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.front()->Index(); }
    int UBound() const { return items_.empty() ? -1 : items_.back()->Index(); }

    struct Iterator {
        typename std::vector<std::unique_ptr<T>>::const_iterator it;
        T &operator*() const { return **it; }
        Iterator &operator++() { ++it; return *this; }
        bool operator!=(const Iterator &o) const { return it != o.it; }
    };
    Iterator begin() const { return {items_.begin()}; }
    Iterator end() const { return {items_.end()}; }

private:
    std::vector<std::unique_ptr<T>> items_;
};

} // namespace forms
