/*
 * Carries a form through design, load, show, hide and unload, and keeps menu items and form
 * properties in step with that cycle. Setters call Touch first, which may load the form, then
 * store a changed value and raise Changed with the property concerned. The first load snapshots
 * the state of the form, its controls and menu items; later loads put that snapshot back before
 * Form_Load runs. Application is told of each load, show and disappearance. The main window
 * extends unloading through BeforeUnload and AfterUnload, closing its children first and the
 * remaining windows last.
 */
#include "Form.h"

#include "Application.h"
#include "Controls.h"

#include <algorithm>

namespace forms {

namespace {

// Clears a flag when the scope ends, also when a handler throws.
struct FlagScope {
    explicit FlagScope(bool &flag) : flag(flag) { flag = true; }
    ~FlagScope() { flag = false; }
    bool &flag;
};

} // namespace

// ---- MenuItem --------------------------------------------------------------

MenuItem::MenuItem(Form *owner, std::string name, std::string caption)
    : owner_(owner), name_(std::move(name))
{
    s_.caption = std::move(caption);
    owner_->menus_.push_back(this);
    // Register puts the item in allMenus_, the list the design snapshot walks; menus_ holds just
    // the top level. A submenu item goes into its parent's items_ instead, but is registered the
    // same way.
    owner_->Register(this);
}

MenuItem::MenuItem(MenuItem &parent, std::string name, std::string caption)
    : owner_(parent.owner_), parent_(&parent), name_(std::move(name))
{
    s_.caption = std::move(caption);
    parent.items_.push_back(this);
    owner_->Register(this);
}

void MenuItem::SetCaption(std::string value)
{
    // Touch must come before the comparison: a load restores design values, so a caption stored
    // first would be overwritten by it. The other setters keep the same order.
    owner_->Touch();
    if (s_.caption == value)
        return;
    s_.caption = std::move(value);
    Changed(*this, Prop::Caption);
}

void MenuItem::SetEnabled(bool value)
{
    owner_->Touch();
    if (s_.enabled == value)
        return;
    s_.enabled = value;
    Changed(*this, Prop::Enabled);
}

void MenuItem::SetVisible(bool value)
{
    owner_->Touch();
    if (s_.visible == value)
        return;
    s_.visible = value;
    Changed(*this, Prop::Visible);
}

void MenuItem::SetChecked(bool value)
{
    owner_->Touch();
    if (s_.checked == value)
        return;
    s_.checked = value;
    Changed(*this, Prop::Checked);
}

char MenuItem::AccessKey() const { return AccessKeyOf(s_.caption); }

// ---- Form ------------------------------------------------------------------

Form::Form(std::string name) : name_(std::move(name)) {}

// The derived form is already destroyed here, so a virtual handler called from FormDestroyed would
// reach the base version, not the form's own.
Form::~Form() { App().FormDestroyed(*this); }

// Const because getters call it, yet it may load the form, hence the cast. In the design phase it
// does nothing, so a constructor can set properties without starting Form_Load.
void Form::Touch() const
{
    if (!designing_ && !loaded_ && !loading_ && !unloading_ && !closedUnderWay_)
        const_cast<Form *>(this)->EnsureLoaded();
}

void Form::EnsureLoaded()
{
    if (loaded_ || loading_ || unloading_)
        return;
    designing_ = false;
    if (!designSaved_) {
        fDesign_ = f_;
        for (Control *c : controls_)
            c->SaveDesign();
        for (MenuItem *m : allMenus_)
            m->SaveDesign();
        designSaved_ = true;
    } else {
        f_ = fDesign_;
        for (Control *c : controls_)
            c->RestoreDesign();
        for (MenuItem *m : allMenus_)
            m->RestoreDesign();
    }
    // The focus memory is no design value, so it is cleared separately; otherwise a reopened form
    // would return to the control used last time.
    anchor_ = nullptr;
    // Set before the handlers run, because Unload ignores a form that is not loaded: Form_Load can
    // thus close its own form. Callers must check loaded_ again after EnsureLoaded.
    loaded_ = true;
    {
        FlagScope loading(loading_);
        App().FormLoadedInternal(*this);
        Changed(*this, Prop::Loaded);
        Opening(&Form::Form_Load);
    }
    // The main window's close, asked while it was still loading, goes on now.
    if (IsMDIForm())
        App().ResumeExit();
}

void Form::Opening(void (Form::*step)())
{
    // The member pointer still dispatches virtually, so the derived handler runs. Exceptions not
    // derived from std::exception bypass OpeningFailed; a refused one is rethrown with its
    // original type.
    try {
        (this->*step)();
    } catch (const std::exception &e) {
        if (!OpeningFailed(e))
            throw;
    }
}

void Form::Load()
{
    EndDesign();
    closedUnderWay_ = false;
    EnsureLoaded();
}

void Form::Show(int modal)
{
    EndDesign();
    closedUnderWay_ = false;
    EnsureLoaded();
    if (!loaded_)
        return; // unloaded itself while loading
    if (modal == vbModal) {
        App().RunModal(*this);
        return;
    }
    if (!visible_) {
        visible_ = true;
        Changed(*this, Prop::Visible);
    }
    // Runs also when the form was already visible, although no Visible change is signalled then.
    App().FormShownInternal(*this);
}

void Form::Hide()
{
    if (!loaded_ || !visible_)
        return;
    visible_ = false;
    Changed(*this, Prop::Visible);
    App().FormGone(*this, false);
}

void Form::Unload()
{
    // The unloading_ test makes an Unload called from within Form_Unload return at once instead of
    // running the handlers twice.
    if (!loaded_ || unloading_)
        return;
    if (IsMDIForm() && App().ExitWaits())
        return; // the exit goes on by itself once what it waits for has ended
    {
        // loaded_ stays true while the handlers run, so they can still read the form's properties.
        // Once it turns false, unloading_ keeps a touch from FormGone from loading the form again.
        // If a handler throws, the flag is cleared and the form remains loaded.
        FlagScope unloading(unloading_);
        BeforeUnload();
        Form_Unload();
        AfterUnload();
        visible_ = false;
        loaded_ = false;
        // Recorded while unloading_ is still set, so there is no gap between the two guards in
        // which a touch could reopen the form.
        closedUnderWay_ = App().InputUnderWay();
        App().FormGone(*this, true);
    }
    Changed(*this, Prop::Loaded);
}

void Form::Refresh()
{
    if (loaded_)
        App().Repaint(*this);
}

void Form::SetFocus()
{
    EndDesign();
    // Tested here because EnsureLoaded does not look at closedUnderWay_; only Touch does.
    if (closedUnderWay_)
        return;
    EnsureLoaded();
    if (!loaded_ || !visible_ || !f_.enabled)
        return;
    Form *modal = App().ModalForm();
    if (modal && modal != this)
        return;
    // The last focused control is preferred if it can take the focus now; otherwise Application
    // picks one.
    Control *target = anchor_ && anchor_->CanFocusNow() ? anchor_ : App().FirstFocusable(*this);
    App().TransferFocus(this, target);
}

void Form::PrintForm()
{
    if (loaded_)
        App().PrintForm(*this);
}

std::string Form::Caption() const { Touch(); return f_.caption; }
double Form::Left() const { Touch(); return f_.left; }
double Form::Top() const { Touch(); return f_.top; }
// The main window's size is the real window's, as the view reports it.
double Form::Width() const { Touch(); return IsMDIForm() ? App().MainWindowWidth() : f_.width; }
double Form::Height() const { Touch(); return IsMDIForm() ? App().MainWindowHeight() : f_.height; }
bool Form::Visible() const { Touch(); return visible_; }
bool Form::Enabled() const { Touch(); return f_.enabled; }
Color Form::BackColor() const { Touch(); return f_.backColor; }
std::string Form::Picture() const { Touch(); return f_.picture; }

namespace {
// Tells whether the value differed, so that callers raise Changed only for a real change.
template <class T>
bool Assign(T &field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}
} // namespace

void Form::SetCaption(std::string value)
{
    Touch();
    if (Assign(f_.caption, std::move(value)))
        Changed(*this, Prop::Caption);
}

void Form::SetLeft(double v) { Move(v, Top(), f_.width, f_.height); }
void Form::SetTop(double v) { Move(Left(), v, f_.width, f_.height); }
void Form::SetWidth(double v) { Move(Left(), f_.top, v, f_.height); }
void Form::SetHeight(double v) { Move(Left(), f_.top, f_.width, v); }

// Replaces all four values before raising a single Geometry change, so listeners never see a
// half-moved form.
void Form::Move(double left, double top, double width, double height)
{
    Touch();
    if (f_.left == left && f_.top == top && f_.width == width && f_.height == height)
        return;
    f_.left = left;
    f_.top = top;
    f_.width = width;
    f_.height = height;
    Changed(*this, Prop::Geometry);
}

void Form::SetVisible(bool value)
{
    // Makes SetVisible(false) load an unloaded form, with its Form_Load, whereas Hide called
    // directly leaves it unloaded.
    Touch();
    if (value)
        Show();
    else
        Hide();
}

void Form::SetEnabled(bool value)
{
    Touch();
    if (!Assign(f_.enabled, value))
        return;
    Changed(*this, Prop::Enabled);
    // Skipped when Touch left the form unloaded, as in the design phase.
    if (loaded_)
        App().FocusRulesChanged();
}

void Form::SetBackColor(Color value)
{
    Touch();
    if (Assign(f_.backColor, value))
        Changed(*this, Prop::BackColor);
}

void Form::SetPicture(std::string value)
{
    Touch();
    if (Assign(f_.picture, std::move(value)))
        Changed(*this, Prop::Picture);
}

void Form::Discard()
{
    // The design snapshot and designSaved_ are kept, so the next load starts from design values
    // again. No Changed is raised.
    loaded_ = loading_ = unloading_ = visible_ = modal_ = closedUnderWay_ = false;
    anchor_ = nullptr;
}

void Form::ClearOtherDefaults(Control *keep, bool cancel)
{
    for (Control *c : controls_) {
        // The kind test is what makes the static_cast below valid. The cancel argument selects
        // which of the two flags is cleared; the other is left alone.
        if (c == keep || c->Kind() != ControlKind::CommandButton)
            continue;
        auto *b = static_cast<CommandButton *>(c);
        if (cancel && b->CancelFlag())
            b->SetCancel(false);
        if (!cancel && b->DefaultFlag())
            b->SetDefault(false);
    }
}

// ---- MdiForm ---------------------------------------------------------------

MdiForm::MdiForm(std::string name) : Form(std::move(name))
{
    // The first main window constructed takes the role; a later one does not replace it.
    if (!App().main_)
        App().main_ = this;
}

double MdiForm::ScaleWidth() const { Touch(); return App().ClientWidth(); }
double MdiForm::ScaleHeight() const { Touch(); return App().ClientHeight(); }

Form *MdiForm::ActiveForm() const
{
    for (Form *f : App().ZOrder())
        if (f->IsMDIChild() && f->IsLoaded() && f->VisibleFlag())
            return f;
    return nullptr;
}

void MdiForm::BeforeUnload()
{
    // Children close first, front to back, each with its own unload.
    std::vector<Form *> children;
    // The children are gathered before the first Unload, since their handlers may open or close
    // forms while the list is walked. With B, A in the z-order and A, B, C loaded, the order is B,
    // A, C.
    for (Form *f : App().ZOrder())
        if (f->IsMDIChild())
            children.push_back(f);
    for (Form *f : App().LoadedForms())
        if (f->IsMDIChild() && std::find(children.begin(), children.end(), f) == children.end())
            children.push_back(f); // loaded but never shown
    for (Form *f : children)
        f->Unload();
}

void MdiForm::AfterUnload()
{
    // The connection is closed by now: a window of its own (a backup, a restore)
    // left open would work on a closed file.
    std::vector<Form *> rest;
    // Gathered anew after Form_Unload, so a window opened by that handler is closed too. A form
    // that has been unloaded meanwhile is harmless here, as its Unload returns at once.
    for (Form *f : App().ZOrder())
        if (f != this)
            rest.push_back(f);
    for (Form *f : App().LoadedForms())
        if (f != this && std::find(rest.begin(), rest.end(), f) == rest.end())
            rest.push_back(f);
    for (Form *f : rest)
        f->Unload();
}

} // namespace forms
