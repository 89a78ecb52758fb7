/*
 * Holds the state that controls have in common and reports changes to it. A getter first goes
 * through Touch, which has the form load if needed, and a setter does the same before it compares,
 * stores and raises Changed. The model queries read the fields directly instead, so asking whether
 * a control is usable never loads a form. Changes of enabled or visible, and requests for the
 * focus, are passed on to the application object, which does the actual moving.
 */
#include "Control.h"

#include "Application.h"
#include "Controls.h"
#include "Form.h"

#include <cctype>

namespace forms {

Place::Place(Frame &frame) : form(&frame.Parent()), frame(&frame) {}

// For "Save && E&xit" the loop steps over both characters of "&&" and returns 'X' from the later
// "&x". A lone "&" at the very end has no character after it and yields 0.
char AccessKeyOf(std::string_view caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

namespace {
// The design default of each kind: boxes and lists are white, the rest take the
// form's grey, as a new control drawn on a form does.
Color DefaultBackColor(ControlKind kind)
{
    switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::DataGrid:
    case ControlKind::DriveListBox:
    case ControlKind::DirListBox:
    case ControlKind::FileListBox:
        return vbWindowBackground;
    default:
        return vbButtonFace;
    }
}
} // namespace

// The order is read before Register is called, so the control does not count itself. It also
// serves as the initial tab index.
Control::Control(ControlKind kind, Place place, std::string name, int index)
    : kind_(kind), form_(place.form), frame_(place.frame), name_(std::move(name)), index_(index),
      order_(int(place.form->Controls().size()))
{
    c_.tabIndex = order_;
    c_.backColor = DefaultBackColor(kind);
    form_->Register(this);
}

void Control::Touch() const { form_->Touch(); }

bool Control::Enabled() const { Touch(); return c_.enabled; }
bool Control::Visible() const { Touch(); return c_.visible; }
double Control::Left() const { Touch(); return c_.left; }
double Control::Top() const { Touch(); return c_.top; }
double Control::Width() const { Touch(); return c_.width; }
double Control::Height() const { Touch(); return c_.height; }
int Control::TabIndex() const { Touch(); return c_.tabIndex; }
bool Control::TabStop() const { Touch(); return c_.tabStop; }
std::string Control::ToolTipText() const { Touch(); return c_.toolTip; }
FontInfo Control::Font() const { Touch(); return c_.font; }
Color Control::BackColor() const { Touch(); return c_.backColor; }
Color Control::ForeColor() const { Touch(); return c_.foreColor; }

// The focus check runs even when the value was already set.
void Control::SetEnabled(bool value)
{
    SetAndNotify(c_.enabled, value, Prop::Enabled);
    FocusRulesChanged();
}

void Control::SetVisible(bool value)
{
    SetAndNotify(c_.visible, value, Prop::Visible);
    FocusRulesChanged();
}

void Control::SetLeft(double v) { SetAndNotify(c_.left, v, Prop::Geometry); }
void Control::SetTop(double v) { SetAndNotify(c_.top, v, Prop::Geometry); }
void Control::SetWidth(double v) { SetAndNotify(c_.width, v, Prop::Geometry); }
void Control::SetHeight(double v) { SetAndNotify(c_.height, v, Prop::Geometry); }

// Stores all four values before one Geometry notification, so the view never sees a half-moved
// control, as it could with four separate setters.
void Control::Move(double left, double top, double width, double height)
{
    Touch();
    if (c_.left == left && c_.top == top && c_.width == width && c_.height == height)
        return;
    c_.left = left;
    c_.top = top;
    c_.width = width;
    c_.height = height;
    Notify(Prop::Geometry);
}

void Control::SetTabIndex(int value) { SetAndNotify(c_.tabIndex, value, Prop::TabIndex); }
void Control::SetTabStop(bool value) { SetAndNotify(c_.tabStop, value, Prop::TabStop); }
void Control::SetToolTipText(std::string value) { SetAndNotify(c_.toolTip, std::move(value), Prop::ToolTipText); }
void Control::SetFont(FontInfo value) { SetAndNotify(c_.font, std::move(value), Prop::Font); }

void Control::SetFontBold(bool bold)
{
    FontInfo f = Font();
    f.Bold = bold;
    SetFont(f);
}

void Control::SetBackColor(Color value) { SetAndNotify(c_.backColor, value, Prop::BackColor); }
void Control::SetForeColor(Color value) { SetAndNotify(c_.foreColor, value, Prop::ForeColor); }

bool Control::IsUsable() const
{
    if (!form_->IsLoaded() || !form_->VisibleFlag() || !form_->EnabledFlag())
        return false;
    // Starts at the control itself and walks outwards; one disabled or hidden frame at any depth
    // makes it unusable.
    for (const Control *c = this; c; c = c->frame_)
        if (!c->c_.enabled || !c->c_.visible)
            return false;
    return true;
}

bool Control::TakesFocus() const { return true; }

bool Control::CanFocusNow() const { return TakesFocus() && IsUsable(); }

void Control::SetFocus()
{
    Touch();
    if (!CanFocusNow())
        return;
    // While a modal form is up, a control on another form cannot take the focus.
    Form *modal = App().ModalForm();
    if (modal && modal != form_)
        return;
    App().TransferFocus(form_, this);
}

void Control::Refresh()
{
    if (form_->IsLoaded())
        App().Repaint(*form_);
}

void Control::InputKey(int key)
{
    int k = key;
    if (KeyPress)
        KeyPress(k);
    // Tests the handler's copy of the key, so a KeyPress that sets it to 0 also stops the space
    // bar from activating the control.
    if (k == vbKeySpace)
        InputActivate();
}

void Control::FocusRulesChanged()
{
    if (form_->IsLoaded())
        App().FocusRulesChanged();
}

} // namespace forms
