// Message boxes as the desktop shows them, and modal forms in a nested
// event loop, with the model's window taking the keys again after either.
#include "ViewImpl.h"

#include "Support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <algorithm>
#include <utility>
#include <vector>

namespace forms::qt {

using namespace detail;

namespace {

// A message box that, like the desktop's, cannot be escaped or closed when it
// has no Cancel button and more than one answer (Yes/No, Abort/Retry/Ignore).
class MessageBox : public QMessageBox {
public:
    MessageBox(Icon icon, const QString &title, const QString &text, bool escapable, QWidget *parent)
        : QMessageBox(icon, title, text, NoButton, parent), escapable_(escapable) {}

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape && !escapable_)
            return;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (!escapable_) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool escapable_;
};

struct AnswerButton {
    int answer;
    QMessageBox::StandardButton button;
};
constexpr AnswerButton kAnswerButtons[] = {
    {vbOK, QMessageBox::Ok},       {vbCancel, QMessageBox::Cancel}, {vbAbort, QMessageBox::Abort},
    {vbRetry, QMessageBox::Retry}, {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
    {vbNo, QMessageBox::No},
};

struct IconEntry {
    int icon;
    QMessageBox::Icon qt;
};
constexpr IconEntry kIcons[] = {
    {vbCritical, QMessageBox::Critical},
    {vbQuestion, QMessageBox::Question},
    {vbExclamation, QMessageBox::Warning},
    {vbInformation, QMessageBox::Information},
};

// Keeps a window that a loop waits on (a message box, a modal form) on the
// screen: one taken off it (unmapped or minimised by another client, hidden
// with the window it belongs to) would leave the program waiting for an answer
// nobody can give. Seen off the screen twice in a row (a window being mapped is
// off it for a moment), it is shown again.
class KeptOnScreen {
public:
    KeptOnScreen(QWidget *window, std::function<bool()> held) : window_(window), held_(std::move(held))
    {
        // On a real display only, where the collector has to see it.
        if (!window_ || QGuiApplication::platformName() != QStringLiteral("xcb"))
            return;
        timer_.setInterval(250);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

private:
    void Look()
    {
        if (!window_ || !held_()) {
            offSeen_ = 0;
            return;
        }
        const QWindow *handle = window_->windowHandle();
        const bool off = !window_->isVisible() || window_->isMinimized() || (handle && !handle->isExposed());
        if (!off || ++offSeen_ < 2)
            return;
        offSeen_ = 0;
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        // Hidden with its parent window: shown again (a dialog's loop ends only
        // when it is hidden, not when it is shown). Unmapped behind Qt's back:
        // mapped again at the window system.
        if (!window_->isVisible())
            window_->show();
        else
            MapAgain(window_);
        window_->raise();
        window_->activateWindow();
    }
    QPointer<QWidget> window_;
    std::function<bool()> held_;
    QTimer timer_;
    int offSeen_ = 0;
};

} // namespace

bool View::Impl::modalLoopsRunning() const { return !modalLoops.empty(); }

void View::Impl::QuitModalLoops(const Form &form)
{
    for (auto &[f, loop] : modalLoops)
        if (f == &form)
            loop->quit();
}

// After a message box or a modal form the window the model works in takes
// the keys again (without a window manager nobody else would give it back).
void View::Impl::ReactivateModelWindow()
{
    FormView *fv = Find(app.ActiveForm());
    QWidget *w = fv ? (fv->sub ? mainWindow.data() : fv->window.data()) : mainWindow.data();
    if (w && w->isVisible())
        w->activateWindow();
}

int View::MsgBox(const std::string &prompt, int style, const std::string &title)
{
    std::vector<int> answers = AnswersOf(style);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (const auto &e : kIcons)
        if (e.icon == IconOf(style))
            icon = e.qt;
    bool hasCancel = std::find(answers.begin(), answers.end(), vbCancel) != answers.end();
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        parent = d->mainWindow;
    MessageBox box(icon, ToQ(title), BreakLines(prompt), hasCancel || answers.size() == 1, parent);
    box.setTextFormat(Qt::PlainText);
    // A window manager cuts a title wider than the box ("Re... nt"): the box is
    // made as wide as its title needs, with room for the frame's buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        int need = QFontMetrics(titleFont).horizontalAdvance(ToQ(title)) + 120;
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    std::vector<std::pair<QAbstractButton *, int>> buttons;
    for (int answer : answers)
        for (const auto &b : kAnswerButtons)
            if (b.answer == answer)
                buttons.emplace_back(box.addButton(b.button), answer);
    // The default button: the first, or the one vbDefaultButton2/3 names.
    size_t def = size_t((style >> 8) & 3);
    box.setDefaultButton(static_cast<QPushButton *>(buttons[def < buttons.size() ? def : 0].first));
    if (hasCancel)
        for (auto &[button, answer] : buttons)
            if (answer == vbCancel)
                box.setEscapeButton(button);
    d->messageBoxes.emplace_back(&box);
    KeptOnScreen kept(&box, [] { return true; });
    box.exec();
    std::erase_if(d->messageBoxes, [&](const QPointer<QDialog> &b) { return !b || b == &box; });
    d->ReactivateModelWindow();
    QAbstractButton *clicked = box.clickedButton();
    for (auto &[button, answer] : buttons)
        if (button == clicked)
            return answer;
    return hasCancel ? vbCancel : answers.front();
}

void View::ShowModal(Form &form)
{
    QEventLoop loop;
    d->modalLoops.emplace_back(&form, &loop);
    if (FormView *fv = d->Find(&form); fv && fv->window && !fv->sub && !fv->isMain) {
        // Shown before the model marked it modal (a form already visible): block now.
        if (fv->window->windowModality() != Qt::ApplicationModal) {
            fv->window->hide();
            fv->window->setWindowModality(Qt::ApplicationModal);
            fv->window->show();
        }
    }
    FormView *own = d->Find(&form);
    KeptOnScreen kept(own && !own->sub && !own->isMain ? own->window.data() : nullptr,
                      [this, &form] { return form.IsLoaded() && form.VisibleFlag() && d->Find(&form); });
    while (form.IsLoaded() && form.VisibleFlag() && d->Find(&form))
        loop.exec(QEventLoop::DialogExec);
    std::erase_if(d->modalLoops, [&](auto &e) { return e.second == &loop; });
    d->ReactivateModelWindow();
}

void View::CloseMessageBoxes()
{
    for (const QPointer<QDialog> &box : std::vector(d->messageBoxes))
        if (box)
            box->done(QDialog::Rejected);
}

} // namespace forms::qt
