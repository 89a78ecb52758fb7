#pragma once
// The Qt view of the form model: every loaded model form as real widgets (MDI
// children inside the main window's QMdiArea, other forms as windows of their
// own), the user's keys, clicks and focus moves handed to the model in the
// model's order, message boxes and modal forms, the form image for printing,
// and screenshots.
//
// The view never changes model state on its own. Qt never moves the focus by
// itself here: every widget the view creates refuses focus by click or Tab, the
// view takes each press and key before the widget sees it (an application event
// filter), asks the model, and then shows whatever the model decided.
//
// One view at a time. Create it after the QApplication and destroy it before
// the application object forgets its forms (Application::Reset).
#include "forms/Application.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMainWindow;
class QMdiArea;
class QWidget;

namespace forms::qt {

struct ViewOptions {
    // The main window's size. Empty: maximised on its screen; under the
    // offscreen platform (tests, screenshots), whose screen is small, 1280 x 1024.
    QSize windowSize;
    // Loads the picture a form, an image or a graphical button names. Default:
    // the name as a file path or a Qt resource path.
    std::function<QImage(const std::string &)> loadPicture;
};

class View : public QObject, public DialogService {
public:
    explicit View(ViewOptions options = {}, Application &app = App());
    ~View() override;
    View(const View &) = delete;
    View &operator=(const View &) = delete;

    static View *Current();

    // The dialog service: Qt message boxes, and modal forms in a nested event loop.
    int MsgBox(const std::string &prompt, int style, const std::string &title) override;
    void ShowModal(Form &form) override;
    void CloseMessageBoxes() override;

    // The main window closed as the desktop closes it (its close box, a window
    // manager's close at a log-out): kept while a message box or a modal window
    // is up, and gone on with once it can (Application::CloseBox). The end
    // signals are not this close: they end the program without asking
    // (Application::EndWithoutAsking).
    void CloseMainWindow();

    // What renders what; nullptr when the form is not loaded (or the item unknown).
    QMainWindow *MainWindow() const;
    QMdiArea *MdiArea() const;
    QWidget *WindowOf(const Form &form) const; // the MDI sub-window, or the form's own window
    QWidget *ClientOf(const Form &form) const; // where the controls sit
    QWidget *WidgetOf(const Control &control) const;
    QAction *ActionOf(const MenuItem &item) const;
    double TwipsPerPixel() const;

    // Images. Grab: the window as shown, frame and caption included. GrabClient:
    // the client area, which is what printing the form's image prints.
    // GrabMainWindow: the main window with its menus and open children.
    QImage Grab(const Form &form) const;
    QImage GrabClient(const Form &form) const;
    QImage GrabMainWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The font a control of the model is drawn in.
QFont FontOf(const FontInfo &font);

// Screenshots for tests and the README, written as PNG. They use the current
// view, or a view made for the moment when there is none. A form that is not
// loaded gives no file (false).
bool SaveScreenshot(const Form &form, const std::string &path);
bool SaveMainWindowScreenshot(const std::string &path);

} // namespace forms::qt
