#pragma once
// A form of the model: one class per window, its controls as members, its
// handlers as member functions. The runtime's life cycle rules, in one place:
//
// Calls that load an unloaded form (Form_Load runs first):
//   Load, Show, SetFocus, and reading or setting any property of the form or of
//   one of its controls; but a form unloaded while an input is under way (its
//   own handler, a message box it shows, the exit) is loaded again only by Load
//   or Show until that input has ended, so a handler that goes on after its
//   form was closed under it touches nothing that opens it again.
// Calls that do nothing on an unloaded form:
//   Unload, Hide, Refresh, PrintForm, and Name/IsLoaded (which never load). So a
//   form that unloads itself in its own Form_Activate is not brought back by the
//   caller's Refresh that follows Show.
// Show of an open form brings it to the front and keeps its contents; Unload
// and a later Show start again from the design values (what the constructor set).
//
// Design values are whatever the form's constructor sets; create forms through
// Instance<T>(), which closes the design phase.
#include "Control.h"
#include "Signal.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class Application;
class Form;

class MenuItem {
public:
    MenuItem(Form *owner, std::string name, std::string caption); // on the menu bar
    MenuItem(MenuItem &parent, std::string name, std::string caption);
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    const std::string &Name() const { return name_; }
    std::string Caption() const { return s_.caption; }
    void SetCaption(std::string value);
    bool Enabled() const { return s_.enabled; }
    void SetEnabled(bool value);
    bool Visible() const { return s_.visible; }
    void SetVisible(bool value);
    bool Checked() const { return s_.checked; }
    void SetChecked(bool value);
    bool IsSeparator() const { return s_.caption == "-"; }
    char AccessKey() const;
    Form &Owner() const { return *owner_; }
    MenuItem *ParentItem() const { return parent_; }
    const std::vector<MenuItem *> &Items() const { return items_; }

    std::function<void()> Click;
    Signal<MenuItem &, Prop> Changed;

    void SaveDesign() { design_ = s_; }
    void RestoreDesign() { s_ = design_; }

private:
    struct State {
        std::string caption;
        bool enabled = true, visible = true, checked = false;
    } s_, design_;
    Form *owner_;
    MenuItem *parent_ = nullptr;
    std::string name_;
    std::vector<MenuItem *> items_;
};

class Form {
public:
    explicit Form(std::string name);
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;
    virtual ~Form();

    const std::string &Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    bool IsMDIChild() const { return mdiChild_; }
    virtual bool IsMDIForm() const { return false; }
    // Design-time: a child window of the main window.
    void SetMDIChild(bool value) { mdiChild_ = value; }

    // Life cycle.
    void Load();
    void Show(int modal = vbModeless);
    void Hide();
    void Unload();
    void Refresh();
    void SetFocus();
    // Prints the form's image through the printing layer's hook (headless: recorded).
    void PrintForm();

    // Properties (twips; the outer size; may be negative and fractional).
    std::string Caption() const;
    void SetCaption(std::string value);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void Move(double left, double top, double width, double height);
    bool Visible() const;
    void SetVisible(bool value); // true is Show
    bool Enabled() const;
    void SetEnabled(bool value);
    Color BackColor() const;
    void SetBackColor(Color value);
    std::string Picture() const;
    void SetPicture(std::string value);

    // The control that has (or last had) the focus on this form.
    Control *ActiveControl() const { return anchor_; }
    const std::vector<Control *> &Controls() const { return controls_; }
    const std::vector<MenuItem *> &Menus() const { return menus_; }
    // No load; for the view and the input layer.
    bool VisibleFlag() const { return visible_; }
    bool EnabledFlag() const { return f_.enabled; }
    bool IsModal() const { return modal_; }

    Signal<Form &, Prop> Changed;

    // Handlers. Form_Activate runs when the form is shown and whenever it becomes
    // the active form again (another child was active).
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Unload() {}
    // The user asked to close the form (its close box), or the program is
    // closing with it open: false keeps it open, the form having said why. The
    // program's close then waits until the form has closed. An Unload from code
    // is never asked.
    virtual bool Form_QueryUnload() { return true; }
    // Form_Load or Form_Activate raised an error: true when the form has dealt
    // with it (told the user, closed itself), false to pass it on.
    virtual bool OpeningFailed(const std::exception &) { return false; }

    // Closes the design phase: the next load takes the design snapshot.
    void EndDesign() { designing_ = false; }
    // Forget the form's state without running any handler (test teardown).
    void Discard();

protected:
    // Run before and after Form_Unload: the main window closes its children
    // before its own unload, and every other window of the program after it.
    virtual void BeforeUnload() {}
    virtual void AfterUnload() {}
    void Touch() const;

private:
    friend class Control;
    friend class CommandButton;
    friend class MenuItem;
    friend class Application;
    void EnsureLoaded();
    // Runs Form_Load or Form_Activate, handing an error to OpeningFailed.
    void Opening(void (Form::*step)());
    void Register(Control *c) { controls_.push_back(c); }
    void Register(MenuItem *m) { allMenus_.push_back(m); }
    void ClearOtherDefaults(Control *keep, bool cancel);

    struct State {
        std::string caption;
        double left = 0, top = 0, width = 4800, height = 3600;
        bool enabled = true;
        Color backColor = vbButtonFace;
        std::string picture;
    } f_, fDesign_;
    std::string name_;
    bool mdiChild_ = false;
    bool designing_ = true;
    bool designSaved_ = false;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool visible_ = false;
    bool modal_ = false;
    // Unloaded while an input was under way (one of its own handlers or message
    // boxes, a log-out's close): a touch does not load it again behind the
    // collector's back until the input has ended; Load and Show do.
    bool closedUnderWay_ = false;
    Control *anchor_ = nullptr;
    std::vector<Control *> controls_;
    std::vector<MenuItem *> menus_;    // menu bar
    std::vector<MenuItem *> allMenus_; // every item, for the design snapshot
};

// The multiple-document main window. Its client area is an input of the model
// (the view sets it from the real window; headless runs have a fixed default).
// Closing it unloads every child form first (each runs its own Form_Unload),
// then runs MDIForm_Unload, then unloads every other window of the program (the
// windows of their own too): nothing is left to act on what the exit closed.
// Only its close box is asked first (MDIForm_QueryUnload). Closing it is never
// cancelled, but it waits (Application::ExitWaits): a long run is stopped first,
// a window that refuses its close (Form_QueryUnload) is waited for, and a modal
// window's caller ends its work before the windows close.
class MdiForm : public Form {
public:
    explicit MdiForm(std::string name);
    bool IsMDIForm() const override { return true; }

    double ScaleWidth() const;  // client area, twips
    double ScaleHeight() const;
    Form *ActiveForm() const;   // the active child, or nullptr

    virtual void MDIForm_Load() {}
    virtual void MDIForm_Unload() {}
    virtual bool MDIForm_QueryUnload() { return true; }
    void Form_Load() final { MDIForm_Load(); }
    void Form_Unload() final { MDIForm_Unload(); }
    bool Form_QueryUnload() final { return MDIForm_QueryUnload(); }

protected:
    void BeforeUnload() override;
    void AfterUnload() override;
};

} // namespace forms
