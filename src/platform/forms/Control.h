#pragma once
// The base of every control of the form model: name, place on its form, the
// properties all controls share, focus and mouse events. A control belongs to
// one form for its whole life; its properties are reset to the design values
// each time the form loads.
#include "Constants.h"
#include "Signal.h"

#include <functional>
#include <string>
#include <string_view>

namespace forms {

class Form;
class Frame;

enum class ControlKind {
    TextBox,
    Label,
    CommandButton,
    ComboBox,
    CheckBox,
    OptionButton,
    Frame,
    Image,
    DataGrid,
    DriveListBox,
    DirListBox,
    FileListBox,
};

// What changed, for the view: one notification per property set to a new value.
enum class Prop {
    Text,
    Caption,
    Enabled,
    Visible,
    Geometry,
    TabIndex,
    TabStop,
    ToolTipText,
    Font,
    BackColor,
    ForeColor,
    Alignment,
    MaxLength,
    Locked,
    MultiLine,
    Selection,
    BorderStyle,
    WordWrap,
    Default,
    Cancel,
    Style,
    Picture,
    Value,
    List,
    ListIndex,
    Columns,
    Rows,
    CurrentRow,
    Path,
    Checked,
    Loaded,
    ZOrder,
    MousePointer,
};

struct FontInfo {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const FontInfo &) const = default;
};

// Where a control sits: directly on a form, or inside a frame of it. Written
// `{this, "txtName"}` or `{fraName, "txtName"}` in a form's member list; a frame
// must be declared before the controls it holds.
struct Place {
    Place(Form *form) : form(form) {}
    Place(Frame &frame);
    Form *form = nullptr;
    Frame *frame = nullptr;
};

// The access key of a caption: the character after a single "&" ("&&" is a
// literal ampersand), upper-cased; 0 when there is none.
char AccessKeyOf(std::string_view caption);

class Control {
public:
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    virtual ~Control() = default;

    ControlKind Kind() const { return kind_; }
    const std::string &Name() const { return name_; }
    int Index() const { return index_; } // -1 outside a control array
    Form &Parent() const { return *form_; }
    Frame *Container() const { return frame_; }

    // Properties. Getters and setters load an unloaded form (the runtime's rule
    // that touching a control loads its form).
    bool Enabled() const;
    void SetEnabled(bool value);
    bool Visible() const;
    void SetVisible(bool value);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void Move(double left, double top, double width, double height);
    int TabIndex() const;
    void SetTabIndex(int value);
    bool TabStop() const;
    void SetTabStop(bool value);
    std::string ToolTipText() const;
    void SetToolTipText(std::string value);
    FontInfo Font() const;
    void SetFont(FontInfo value);
    void SetFontBold(bool bold);
    Color BackColor() const;
    void SetBackColor(Color value);
    Color ForeColor() const;
    void SetForeColor(Color value);

    // Moves the focus here; does nothing on a control that cannot take it now
    // (disabled or hidden, itself or a frame around it, or its form hidden).
    void SetFocus();
    // Asks the view to repaint the form at once; nothing on an unloaded form.
    void Refresh();

    // Model queries for the view and the input layer; these never load a form.
    bool IsUsable() const;           // enabled and visible, with every frame around it and its form
    bool CanFocusNow() const;        // usable and of a kind that takes the focus
    virtual bool TakesFocus() const; // labels, frames and images never do
    virtual char AccessKey() const { return 0; }
    int CreationOrder() const { return order_; }
    bool EnabledFlag() const { return c_.enabled; }
    bool VisibleFlag() const { return c_.visible; }
    int TabIndexValue() const { return c_.tabIndex; }
    bool TabStopFlag() const { return c_.tabStop; }

    Signal<Control &, Prop> Changed;

    // Events, assigned once by the form (`txtBillNo.KeyPress = [this](int &k) {...};`).
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int &KeyAscii)> KeyPress;
    std::function<void(int Button, int Shift, double X, double Y)> MouseDown;
    std::function<void(int Button, int Shift, double X, double Y)> MouseUp;

    // Input from the application (the view or the test driver), already
    // routed by focus rules. Controls that edit text override these.
    virtual void InputKey(int key);
    virtual void InputNav(NavKey) {}
    virtual void InputPaste(std::string_view) {}
    // What a completed mouse click or the space bar does besides Click.
    virtual void InputActivate() { Fire(Click); }
    // Enter on the focused control: true when the control took it (a list
    // opening or choosing its entry), false to leave it to the form.
    virtual bool InputEnter() { return false; }

    // Design snapshot: taken at the first load, restored at every later load.
    virtual void SaveDesign() { cDesign_ = c_; }
    virtual void RestoreDesign() { c_ = cDesign_; }

protected:
    Control(ControlKind kind, Place place, std::string name, int index);
    void Touch() const;
    void Notify(Prop p) { Changed(*this, p); }
    static void Fire(const std::function<void()> &handler)
    {
        if (handler)
            handler();
    }
    template <class T>
    void SetAndNotify(T &field, T value, Prop p)
    {
        Touch();
        if (field == value)
            return;
        field = std::move(value);
        Notify(p);
    }
    void FocusRulesChanged(); // enabled or visible changed: the focused control may have become unusable

private:
    struct Common {
        bool enabled = true;
        bool visible = true;
        double left = 0, top = 0, width = 1215, height = 375;
        int tabIndex = 0;
        bool tabStop = true;
        std::string toolTip;
        FontInfo font;
        Color backColor = vbWindowBackground;
        Color foreColor = vbWindowText;
    };
    ControlKind kind_;
    Form *form_;
    Frame *frame_;
    std::string name_;
    int index_;
    int order_;
    Common c_, cDesign_;
};

} // namespace forms
