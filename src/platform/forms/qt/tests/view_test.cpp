// The Qt view under the offscreen platform, driven by real Qt events (QTest):
// what the model gets, in what order, and what the widgets show.
#include "forms/qt/Support.h"
#include "forms/qt/View.h"

#include "SampleForms.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

using namespace forms;
using forms::qt::View;
using namespace sample;
using ::testing::ElementsAre;

// Runs `act` on the next modal widget (a message box or a modal form) once it
// is up; gives up quietly after a few seconds.
void OnModal(std::function<void(QWidget *)> act)
{
    // Call this before the step that opens the modal widget: that step blocks until the widget is
    // closed, and its own event loop is what delivers the ticks.
    auto *timer = new QTimer;
    // Shared through a pointer because the lambda's own captures are const.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, ticks] {
        QWidget *modal = QApplication::activeModalWidget();
        // 500 ticks of 10 ms make about five seconds. After that act never runs, so a test must
        // check something that act sets.
        if (!modal && ++*ticks < 500)
            return;
        // Stopped before act runs, because act may run the event loop itself and another tick
        // would call it a second time.
        timer->stop();
        // Deleted later, since this code runs inside the timer's own signal.
        timer->deleteLater();
        if (modal)
            act(modal);
    });
    timer->start(10);
}

// Null when the box has no such button, which the answers test uses to check that the button is
// there.
QAbstractButton *ButtonOf(QMessageBox *box, QMessageBox::StandardButton which)
{
    return box->button(which);
}

// Gives each test a fresh model, an empty log and a new view. The helpers find the widget behind a
// model control and send it real Qt events, so a test can act on the screen side and check the
// model side, or the other way round.
class ViewTest : public ::testing::Test {
public:
    ViewTest()
    {
        App().Reset();
        Log().clear();
        view.emplace();
    }
    ~ViewTest() override
    {
        // The view goes before the model is reset, so the reset has no view following it.
        view.reset();
        App().Reset();
    }

    // The main window with its backdrop and the sample child, active.
    frmSample &OpenSample()
    {
        // The main window comes first: the sample is an MDI child, and loading the main window
        // shows the backdrop as well.
        Instance<frmSampleMain>().Show();
        auto &form = Instance<frmSample>();
        form.Show();
        // Keys are sent to the focus widget, and Qt names one only while a window of the
        // application is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view->MainWindow()));
        // Drops the lines logged while opening, so a test sees only what its own steps cause.
        Log().clear();
        return form;
    }

    QWidget *W(const Control &c) { return view->WidgetOf(c); }
    template <class T>
    T *As(const Control &c)
    {
        // Null for a widget of another class as well as for none, so a check against null tests
        // the kind of widget too.
        return qobject_cast<T *>(W(c));
    }
    void Click(const Control &c, QPoint at = {})
    {
        QWidget *w = W(c);
        ASSERT_NE(w, nullptr) << c.Name();
        // QPoint's default is (0, 0) and counts as null, so a click asked for at exactly (0, 0)
        // also lands in the middle.
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }
    QWidget *Focus()
    {
        QWidget *w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr);
        // The main window stands in when nothing has the focus, so the failure is recorded and the
        // key call still gets a widget.
        return w ? w : view->MainWindow();
    }
    // The focus widget is looked up once for the whole text, so all the characters go to the same
    // widget even if a handler moves the focus.
    void Keys(const QString &text) { QTest::keyClicks(Focus(), text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(Focus(), key, mods); }
    // Null for a form without a window and for one that is not an MDI child.
    QMdiSubWindow *Sub(const Form &f) { return qobject_cast<QMdiSubWindow *>(view->WindowOf(f)); }

    // Optional so that a test can drop the view and build another under a different style or
    // palette.
    std::optional<View> view;
};

// ---- rendering -------------------------------------------------------------

TEST_F(ViewTest, EveryControlKindRendersAtItsTwipGeometry)
{
    auto &f = OpenSample();
    // The test stops here if the scale differs, because the pixel figures below all follow from 15
    // twips to the pixel.
    ASSERT_EQ(view->TwipsPerPixel(), 15.0);

    EXPECT_NE(As<QLineEdit>(f.txtName), nullptr);
    EXPECT_NE(As<QPlainTextEdit>(f.txtNotes), nullptr);
    EXPECT_NE(As<QLabel>(f.lblName), nullptr);
    EXPECT_NE(As<QPushButton>(f.cmdOK), nullptr);
    EXPECT_NE(As<QComboBox>(f.cboPrinter), nullptr);
    EXPECT_NE(As<QCheckBox>(f.chkPrint), nullptr);
    EXPECT_NE(As<QRadioButton>(f.optName), nullptr);
    EXPECT_NE(As<QGroupBox>(f.fraSearch), nullptr);
    EXPECT_NE(W(f.imgLogo), nullptr);
    EXPECT_NE(As<QTableView>(f.dtgList), nullptr);
    EXPECT_NE(As<QComboBox>(f.drvDrive), nullptr);
    EXPECT_NE(As<QListWidget>(f.dirFolder), nullptr);
    EXPECT_NE(As<QListWidget>(f.filFiles), nullptr);

    // Twips at 15 to the pixel; a control in a frame sits relative to the frame.
    EXPECT_EQ(W(f.txtName)->geometry(), QRect(80, 8, 160, 21));
    EXPECT_EQ(W(f.optBill)->parentWidget(), W(f.fraSearch));
    // 1500, 300, 1200 and 255 twips divided by 15, counted from the frame's corner.
    EXPECT_EQ(W(f.optBill)->geometry(), QRect(100, 20, 80, 17));
    // The model's size is the sub-window's outer size, caption and frame included.
    EXPECT_EQ(Sub(f)->geometry(), QRect(20, 13, 620, 360));
    EXPECT_EQ(Sub(f)->windowTitle(), "Sample Form");

    // The model's CR LF pair is a single line break in the widget.
    EXPECT_EQ(As<QPlainTextEdit>(f.txtNotes)->toPlainText(), "FIRST LINE\nSECOND LINE");
    // The label shows its caption without the access key mark, while the button below keeps the
    // "&" for Qt to handle.
    EXPECT_EQ(As<QLabel>(f.lblName)->text(), "Name:");
    EXPECT_TRUE(As<QLabel>(f.lblName)->alignment() & Qt::AlignRight);
    EXPECT_EQ(As<QGroupBox>(f.fraSearch)->title(), "Search Type");
    EXPECT_EQ(As<QPushButton>(f.cmdOK)->text(), "&OK");
    EXPECT_TRUE(As<QPushButton>(f.cmdOK)->isDefault());
    EXPECT_EQ(W(f.txtName)->toolTip(), "The taxpayer's name");
    EXPECT_EQ(As<QComboBox>(f.cboPrinter)->count(), 2);
    EXPECT_TRUE(As<QComboBox>(f.cboPrinter)->isEditable());
    EXPECT_FALSE(As<QComboBox>(f.cboKind)->isEditable());

    // The grid: designed columns, formatted cells, the current row selected.
    auto *table = As<QTableView>(f.dtgList);
    // Checked with ASSERT because the cells read below need these rows.
    ASSERT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), "Bill #");
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), "$1,234.50");
    EXPECT_EQ(table->model()->index(1, 1).data().toString(), "BAKER MARY");
    EXPECT_EQ(table->columnWidth(1), 167); // 2500 twips, rounded
    EXPECT_EQ(table->currentIndex().row(), 0);
}

TEST_F(ViewTest, MainWindowShowsTheModelsCaptionMenusAndClientArea)
{
    auto &f = OpenSample();
    QMainWindow *mw = view->MainWindow();
    EXPECT_EQ(mw->windowTitle(), "Sample Main Window");
    EXPECT_EQ(mw->size(), QSize(1280, 1024));

    QList<QAction *> bar = mw->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), "&File");
    ASSERT_NE(bar[0]->menu(), nullptr);
    QList<QAction *> file = bar[0]->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(bar[1]->text(), "Prin&ters");

    // The client area the backdrop took is the MDI area's.
    QSize client = view->MdiArea()->viewport()->size();
    // The model keeps the client size in twips, so the viewport's pixels times 15 must give it
    // back.
    EXPECT_EQ(App().ClientWidth(), client.width() * 15.0);
    EXPECT_EQ(App().ClientHeight(), client.height() * 15.0);
    auto &backdrop = Instance<frmBackdrop>();
    // The backdrop sized itself in its Form_Load from the main form's ScaleWidth and ScaleHeight,
    // so this also checks that those values were right when it loaded.
    EXPECT_EQ(Sub(backdrop)->size(), client);
    // The main window's model has the window's outer size, for forms centred on it.
    auto &main = Instance<frmSampleMain>();
    EXPECT_EQ(main.Width(), mw->frameGeometry().width() * 15.0);
    EXPECT_EQ(main.Height(), mw->frameGeometry().height() * 15.0);

    // A menu item goes through the model.
    view->ActionOf(Instance<frmSampleMain>().mnuPrinters)->trigger();
    // The exact match also shows that one trigger calls the handler once.
    EXPECT_THAT(Log(), ElementsAre("mnuPrinters.Click"));
    Instance<frmSampleMain>().mnuPrinters.SetEnabled(false);
    EXPECT_FALSE(view->ActionOf(Instance<frmSampleMain>().mnuPrinters)->isEnabled());
    (void)f;
}

TEST_F(ViewTest, BackdropHasNoFrameTakesNoInputAndStaysBehind)
{
    auto &f = OpenSample();
    auto &other = Instance<frmOther>();
    other.Show();
    QMdiSubWindow *back = Sub(Instance<frmBackdrop>());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(back->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The other form was shown last and is in front, so this has to raise the sample as well as
    // activate it.
    f.SetFocus();
    QList<QMdiSubWindow *> stack = view->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 3);
    // StackingOrder lists windows from the bottom up, so front() is the one furthest back.
    EXPECT_EQ(stack.front(), back);
    EXPECT_EQ(stack.back(), Sub(f));
    EXPECT_EQ(view->MdiArea()->activeSubWindow(), Sub(f));
}

TEST_F(ViewTest, ScreenshotsOfAFormAndOfTheMainWindow)
{
    auto &f = OpenSample();
    Instance<frmOther>().Show();
    f.SetFocus();
    QString dir = QDir::current().absoluteFilePath("screenshots");
    // Succeeds when the folder is already there, so the test can run again in the same place.
    QDir().mkpath(dir);
    std::string mainPng = (dir + "/main-window.png").toStdString();
    std::string formPng = (dir + "/sample-form.png").toStdString();
    ASSERT_TRUE(forms::qt::SaveMainWindowScreenshot(mainPng));
    ASSERT_TRUE(forms::qt::SaveScreenshot(f, formPng));
    // Read back from disk, which checks that the file is a readable image as well as its size.
    EXPECT_EQ(QImage(QString::fromStdString(mainPng)).size(), QSize(1280, 1024));
    // 9300 by 5400 twips at 15 to the pixel: the whole sub-window with its caption and frame.
    EXPECT_EQ(QImage(QString::fromStdString(formPng)).size(), QSize(620, 360));
    // Nothing to show for a form that is not loaded.
    EXPECT_FALSE(forms::qt::SaveScreenshot(Instance<frmModal>(), (dir + "/none.png").toStdString()));
    // Instance makes the object, but asking for its picture must not load the form as a side
    // effect.
    EXPECT_FALSE(Instance<frmModal>().IsLoaded());
}

TEST_F(ViewTest, ModelChangesShowAtOnce)
{
    auto &f = OpenSample();
    // No step here runs the event loop before looking at the widget, so each change has to reach
    // it within the setter.
    f.txtName.SetText("SMITH");
    EXPECT_EQ(As<QLineEdit>(f.txtName)->text(), "SMITH");
    f.lblName.SetCaption("Payor &Name:");
    EXPECT_EQ(As<QLabel>(f.lblName)->text(), "Payor Name:");
    // The "\n\r" pair must come out as one line break, not two.
    f.lblDate.SetCaption("Line 1\n\rLine 2");
    EXPECT_EQ(As<QLabel>(f.lblDate)->text(), "Line 1\nLine 2");
    f.cmdExit.SetEnabled(false);
    EXPECT_FALSE(W(f.cmdExit)->isEnabled());
    f.chkPrint.SetVisible(false);
    EXPECT_FALSE(W(f.chkPrint)->isVisible());
    // The model's colours have red in the lowest byte, so 0x000000FF is pure red.
    f.txtName.SetBackColor(0x000000FF);
    EXPECT_EQ(W(f.txtName)->palette().color(QPalette::Base), QColor(255, 0, 0));
    f.txtName.SetLocked(true);
    EXPECT_TRUE(As<QLineEdit>(f.txtName)->isReadOnly());
    f.txtName.SetFontBold(true);
    EXPECT_TRUE(W(f.txtName)->font().bold());
    f.txtName.SetAlignment(Alignment::RightJustify);
    EXPECT_TRUE(As<QLineEdit>(f.txtName)->alignment() & Qt::AlignRight);
    f.SetCaption("Renamed");
    EXPECT_EQ(Sub(f)->windowTitle(), "Renamed");
    f.Move(0, 0, 6000, 3000);
    EXPECT_EQ(Sub(f)->geometry(), QRect(0, 0, 400, 200));
    f.chkPrint.SetValue(vbGrayed);
    EXPECT_EQ(As<QCheckBox>(f.chkPrint)->checkState(), Qt::PartiallyChecked);
    f.optBill.SetValue(true);
    EXPECT_TRUE(As<QRadioButton>(f.optBill)->isChecked());

    // Grid rows read again, and the current row moved by code.
    f.rows.rows.push_back({"00030", "DAVIS ANN", 10.0});
    // Adding to the vector tells nobody; the table learns of the fourth row from this call.
    f.rows.Requery();
    EXPECT_EQ(As<QTableView>(f.dtgList)->model()->rowCount(), 4);
    f.rows.MoveTo(3);
    EXPECT_EQ(As<QTableView>(f.dtgList)->currentIndex().row(), 3);
    f.dtgList.SetDataSource(nullptr);
    EXPECT_EQ(As<QTableView>(f.dtgList)->model()->rowCount(), 0);
    // The columns belong to the DataGrid itself, so they remain when the source of the rows is
    // taken away.
    EXPECT_EQ(As<QTableView>(f.dtgList)->model()->columnCount(), 3); // the layout stays
}

// The forms keep their own style, with its frames and margins, whatever style
// the desktop sets before they open: every widget of a form, a combo's box too.
TEST_F(ViewTest, FormsAreDrawnInTheirOwnStyleWhateverTheDesktopSets)
{
    // The view is taken down first, so that the new one and its forms are made under the desktop
    // style set in between.
    view.reset();
    // The proxy makes a style object of its own, so the comparison by pointer below tells the
    // desktop's style from the forms'. QApplication takes ownership of it.
    QApplication::setStyle(new QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    view.emplace();
    auto &f = OpenSample();
    // The combo was list-only and becomes editable after the form is shown, so its edit box is
    // checked as well.
    f.cboKind.SetStyle(ComboStyle::DropdownCombo);
    QList<QWidget *> all = Sub(f)->findChildren<QWidget *>();
    // findChildren goes through all levels but leaves out the sub-window itself.
    all.prepend(Sub(f));
    for (QWidget *w : all) {
        EXPECT_EQ(w->style(), qt::detail::FormStyle()) << w->metaObject()->className();
    }
    EXPECT_NE(view->MainWindow()->menuBar()->style(), qt::detail::FormStyle()) << "the menus are the desktop's";
    view.reset();
    // The style belongs to the whole application, so it is put back for the tests that follow.
    QApplication::setStyle(QStringLiteral("Fusion"));
    view.emplace();
}

// A box's text reads on its back in the desktop's light or dark colours: the
// desktop's text on a back of the form's own turns black or white, and a
// disabled box's grey keeps its distance from the back (the desktop's #6D6D6D
// on white).
TEST_F(ViewTest, BoxTextReadsOnItsBackInALightOrADarkPalette)
{
    const QPalette light = QApplication::palette();
    // Starts as a copy of the light palette and changes six roles; roles not listed keep their
    // light colours.
    QPalette dark = light;
    for (auto [role, colour] : {std::pair{QPalette::Base, QColor(0x2D, 0x2D, 0x2D)}, {QPalette::Text, QColor(0xEE, 0xEE, 0xEC)},
                                {QPalette::Window, QColor(0x35, 0x35, 0x35)}, {QPalette::WindowText, QColor(0xEE, 0xEE, 0xEC)},
                                {QPalette::Button, QColor(0x35, 0x35, 0x35)}, {QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEC)}})
        dark.setColor(role, colour);
    struct Case {
        const char *name;
        const QPalette *palette;
        Color back;
        QColor text;         // the enabled box's text
        QColor disabledText; // invalid: any that reads
    };
    // Each case pairs a desktop palette with a box back. Backs have red in the lowest byte, so
    // 0x0000FFFF is yellow. An invalid last colour leaves out the exact comparison, and then only
    // the contrast is checked.
    const Case cases[] = {
        {"light, the desktop's back", &light, vbWindowBackground, light.color(QPalette::Text), QColor(0x6D, 0x6D, 0x6D)},
        {"light, white of its own", &light, 0x00FFFFFF, light.color(QPalette::Text), QColor(0x6D, 0x6D, 0x6D)},
        {"dark, the desktop's back", &dark, vbWindowBackground, QColor(0xEE, 0xEE, 0xEC), QColor()},
        {"dark, white of its own", &dark, 0x00FFFFFF, QColor(Qt::black), QColor(0x6D, 0x6D, 0x6D)},
        {"dark, yellow of its own", &dark, 0x0000FFFF, QColor(Qt::black), QColor()},
        {"dark, green of its own", &dark, 0x0000FF00, QColor(Qt::black), QColor()},
        {"dark, dark red of its own", &dark, 0x00000080, QColor(0xEE, 0xEE, 0xEC), QColor()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the form opens, so its widgets are made under this palette.
        QApplication::setPalette(*c.palette);
        auto &f = OpenSample();
        // A text box and a list-only combo. The combo draws its text on its button face, so for it
        // the loop below checks that role as well.
        for (Control *box : std::initializer_list<Control *>{&f.txtName, &f.cboKind}) {
            SCOPED_TRACE(box->Name());
            box->SetBackColor(c.back);
            box->SetEnabled(true);
            // A copy, taken while the box is enabled, because disabling it below may change the
            // widget's palette.
            const QPalette p = W(*box)->palette();
            EXPECT_EQ(p.color(QPalette::Active, QPalette::Text), c.text);
            box->SetEnabled(false);
            const QPalette d = W(*box)->palette();
            const QColor grey = d.color(QPalette::Disabled, QPalette::Text);
            if (c.disabledText.isValid()) {
                EXPECT_EQ(grey, c.disabledText);
            }
            // Against the back it is drawn on, a list-only combo's face too.
            for (QPalette::ColorRole back : {QPalette::Base, QPalette::Button})
                if (box == &f.cboKind || back == QPalette::Base) {
                    const QColor b = d.color(QPalette::Disabled, back);
                    // Relative luminance as WCAG defines it: each sRGB channel is made linear,
                    // then the three are weighted, green the most. Black gives 0 and white 1.
                    auto lum = [](const QColor &x) {
                        auto l = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
                        return 0.2126 * l(x.redF()) + 0.7152 * l(x.greenF()) + 0.0722 * l(x.blueF());
                    };
                    // The WCAG contrast ratio, lighter over darker, so it is at least 1 whichever
                    // is the text. #6D6D6D on white has a luminance near 0.153, and 1.05 / 0.203
                    // gives about 5.2, above the 4.5 asked for.
                    const double ratio = (std::max(lum(grey), lum(b)) + 0.05) / (std::min(lum(grey), lum(b)) + 0.05);
                    EXPECT_GE(ratio, 4.5) << grey.name().toStdString() << " on " << b.name().toStdString();
                }
        }
        // Every case gets a new view and new forms, since colours set on the last case's boxes
        // would otherwise carry over.
        view.reset();
        App().Reset();
        view.emplace();
    }
    // The palette is the application's, so later tests need the first one back.
    QApplication::setPalette(light);
}

TEST_F(ViewTest, RepaintAtOnceLetsNoQueuedInputThrough)
{
    auto &f = OpenSample();
    Click(f.txtName);
    // Posted, not sent: the key waits in the queue until something runs it, and the queue owns the
    // event.
    QCoreApplication::postEvent(Focus(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    f.Refresh();
    // Still empty, so the repaint did not run the queue. The key typed meanwhile is kept, not
    // lost, as the next check shows.
    EXPECT_EQ(f.txtName.Text(), "");
    DoEvents(); // only the model's DoEvents lets the queue run
    // The posted "a" went through KeyPress, which made it a capital.
    EXPECT_EQ(f.txtName.Text(), "A");
}

TEST_F(ViewTest, ALongRunsBoxesAreDrawnWithTheirLatestTextAndOnlyItsCancelTakesAClick)
{
    auto &f = OpenSample();
    App().SetPaintInterval(std::chrono::milliseconds(0));
    // A disabled box set for every row shows the last row when the form is drawn.
    f.txtDate.SetEnabled(false);
    // 1001 values are set without a look at the box; only the last has to be there after Refresh.
    for (int row = 0; row <= 1000; ++row)
        f.txtDate.SetText(std::to_string(row));
    f.Refresh();
    EXPECT_EQ(As<QLineEdit>(f.txtDate)->text(), "1000");
    f.txtDate.SetText("later");
    QCoreApplication::processEvents(); // the event loop draws it too
    EXPECT_EQ(As<QLineEdit>(f.txtDate)->text(), "later");

    {
        // The inner block sets the length of the run: it ends at the closing brace, before the
        // checks that clicks work as usual again.
        LongRun run(f, f.cmdCancel);
        f.txtName.SetText("RUN ROW 1");
        // Cleared after the text is set, because setting it logs a Change line.
        Log().clear();
        Click(f.cmdOK);
        Click(f.cmdExit);
        // The clicks on OK and Exit are neither taken as a cancel nor passed to their handlers.
        // Had the Exit click got through, the form would be unloaded.
        EXPECT_FALSE(run.Cancelled());
        EXPECT_EQ(As<QLineEdit>(f.txtName)->text(), "RUN ROW 1");
        Click(f.cmdCancel);
        EXPECT_TRUE(run.Cancelled());
        EXPECT_TRUE(f.IsLoaded());
    }
    // The message is built only when the check fails, and then the log has a front line.
    EXPECT_TRUE(Log().empty()) << Log().front();
    // Shows that the block on input ended with the run.
    Click(f.cmdOK);
    EXPECT_EQ(Log().back(), "cmdOK.Click");
}

// ---- input -----------------------------------------------------------------

TEST_F(ViewTest, TypedKeysGoThroughKeyPressWhichDecidesTheCharacter)
{
    auto &f = OpenSample();
    Click(f.txtName);
    // Keys go to whatever has the focus, so the test stops here if the click did not bring it.
    ASSERT_EQ(Focus(), W(f.txtName));
    Log().clear();
    Keys("ab");
    // KeyPress logs the letter as typed with the text before it, and Change the text after it. The
    // second KeyPress therefore already has the capital A.
    EXPECT_THAT(Log(), ElementsAre("txtName.KeyPress(a,)", "txtName.Change(A)", "txtName.KeyPress(b,A)",
                                   "txtName.Change(AB)"));
    EXPECT_EQ(As<QLineEdit>(f.txtName)->text(), "AB");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(f.txtName.Text(), "A");
    EXPECT_EQ(As<QLineEdit>(f.txtName)->text(), "A");
    // Caret keys move the model's caret; the box shows it.
    Keys("bcd");
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    EXPECT_EQ(f.txtName.SelStart(), 1);
    EXPECT_EQ(As<QLineEdit>(f.txtName)->cursorPosition(), 1);
    // The text is "ABCD" with the caret at 1, after the A, so Delete takes the B and leaves "ACD".
    Key(Qt::Key_Delete);
    EXPECT_EQ(f.txtName.Text(), "ACD");
    // A full box refuses the key after KeyPress has seen it.
    Key(Qt::Key_End);
    // "ACD" has room for seven more letters under the limit of 10: "efghijk" goes in and the "l"
    // is refused.
    Keys("efghijkl");
    EXPECT_EQ(f.txtName.Text(), "ACDEFGHIJK");
    EXPECT_EQ(As<QLineEdit>(f.txtName)->text(), "ACDEFGHIJK");
}

TEST_F(ViewTest, PasteChangesTheTextWithoutKeyPress)
{
    auto &f = OpenSample();
    Click(f.txtDate);
    Log().clear();
    QGuiApplication::clipboard()->setText("12/31/2019");
    Key(Qt::Key_V, Qt::ControlModifier);
    // One Change for the whole paste and no KeyPress line.
    EXPECT_THAT(Log(), ElementsAre("txtDate.Change(12/31/2019)"));
    EXPECT_EQ(As<QLineEdit>(f.txtDate)->text(), "12/31/2019");
    // Cut takes the selection out through the model as well.
    f.txtDate.SetSelStart(0);
    // Three characters from the start select "12/", which leaves "31/2019" after the cut.
    f.txtDate.SetSelLength(3);
    Log().clear();
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.txtDate.Text(), "31/2019");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12/");
    EXPECT_THAT(Log(), ElementsAre("txtDate.Change(31/2019)"));
}

TEST_F(ViewTest, MousePressOnAButtonComesBeforeTheBoxLosesTheFocus)
{
    auto &f = OpenSample();
    Click(f.txtDate);
    // Four characters, too short for the date check, so a message would come up if the busy flag
    // did not stop it.
    Keys("12/3");
    Log().clear();
    // The busy flag set in MouseDown silences the date check.
    Click(f.cmdExit);
    // LostFocus comes between MouseDown and Click, which is why the flag has to be set in
    // MouseDown. No OnModal is waiting here, so a message box would have nobody to answer it.
    EXPECT_THAT(Log(), ElementsAre("cmdExit.MouseDown", "txtDate.LostFocus", "cmdExit.GotFocus", "cmdExit.Click",
                                   "frmSample.Form_Unload"));
    EXPECT_FALSE(f.IsLoaded());
    // Unloading the form takes its window away as well.
    EXPECT_EQ(view->WindowOf(f), nullptr);
}

TEST_F(ViewTest, TabInsteadRunsTheCheckAndItsMessageIsAnswered)
{
    auto &f = OpenSample();
    Click(f.txtDate);
    Keys("12/3");
    Log().clear();
    QString shown;
    // Capturing by reference works because the Tab key below returns only after the message is
    // answered, while these variables still exist.
    OnModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        shown = box->windowTitle() + ": " + box->text();
        ButtonOf(box, QMessageBox::Ok)->click();
    });
    // Tab moves the focus off the box, its LostFocus finds four characters, the message is shown,
    // and SetFocus then brings the focus back.
    Key(Qt::Key_Tab);
    EXPECT_EQ(shown, "Enter Date Received: Invalid Date");
    EXPECT_EQ(App().Focused(), &f.txtDate);
    // The window has to be active again after the message closes before Qt's focus widget can be
    // compared.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->MainWindow()));
    EXPECT_EQ(Focus(), W(f.txtDate));
}

TEST_F(ViewTest, TabAndShiftTabFollowTheModelsOrder)
{
    auto &f = OpenSample();
    Click(f.txtName);
    Log().clear();
    // Tab indexes 0, 1 and 2 are name, date and notes, so the label declared between the two boxes
    // is passed over.
    Key(Qt::Key_Tab);
    EXPECT_EQ(App().Focused(), &f.txtDate);
    EXPECT_EQ(Focus(), W(f.txtDate));
    Key(Qt::Key_Tab);
    EXPECT_EQ(App().Focused(), &f.txtNotes);
    EXPECT_EQ(Focus(), W(f.txtNotes));
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(App().Focused(), &f.txtDate);
    EXPECT_THAT(Log(), ElementsAre("txtName.LostFocus", "txtDate.GotFocus", "txtDate.LostFocus", "txtNotes.GotFocus",
                                   "txtNotes.LostFocus", "txtDate.GotFocus"));
}

TEST_F(ViewTest, AccessKeysEnterAndEscGoToTheModel)
{
    struct Case {
        const char *name;
        std::function<void(ViewTest &, frmSample &)> keys;
        std::vector<std::string> log;
    };
    // Every case starts in txtDate, which is empty, so leaving it brings no message. Enter acts
    // like a mouse press and moves the focus to OK, while Esc gives a Click alone and leaves the
    // focus where it is.
    const Case cases[] = {
        {"Alt+letter of a label: the next control", [](ViewTest &t, frmSample &) { t.Key(Qt::Key_N, Qt::AltModifier); },
         {"txtDate.LostFocus", "txtName.GotFocus"}},
        {"Alt+letter of a check box: Click without MouseDown",
         [](ViewTest &t, frmSample &) { t.Key(Qt::Key_P, Qt::AltModifier); },
         {"txtDate.LostFocus", "chkPrint.GotFocus", "chkPrint.Click"}},
        {"Enter: the default button, pressed as by the mouse", [](ViewTest &t, frmSample &) { t.Key(Qt::Key_Return); },
         {"cmdOK.MouseDown", "txtDate.LostFocus", "cmdOK.GotFocus", "cmdOK.Click"}},
        {"Esc: the cancel button", [](ViewTest &t, frmSample &) { t.Key(Qt::Key_Escape); }, {"cmdCancel.Click"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken down and built again for each case, in the fixture's order, so that the focus and
        // the log of one case do not reach the next.
        view.reset();
        App().Reset();
        Log().clear();
        view.emplace();
        auto &f = OpenSample();
        Click(f.txtDate);
        Log().clear();
        c.keys(*this, f);
        EXPECT_EQ(Log(), c.log);
        // The log comes from the model, so this checks that Qt's focus followed it.
        EXPECT_EQ(Focus(), W(*App().Focused()));
    }
}

TEST_F(ViewTest, OptionButtonAndCheckBoxByMouse)
{
    auto &f = OpenSample();
    Click(f.txtName);
    Log().clear();
    Click(f.optBill);
    EXPECT_THAT(Log(), ElementsAre("optBill.MouseDown", "txtName.LostFocus", "optBill.GotFocus", "optBill.Click"));
    EXPECT_TRUE(f.optBill.Value());
    EXPECT_TRUE(As<QRadioButton>(f.optBill)->isChecked());
    // Both options sit in the same frame, so choosing one leaves the other unset.
    EXPECT_FALSE(As<QRadioButton>(f.optName)->isChecked());
    Log().clear();
    Click(f.chkPrint);
    EXPECT_EQ(f.chkPrint.Value(), vbChecked);
    EXPECT_EQ(As<QCheckBox>(f.chkPrint)->checkState(), Qt::Checked);
    // Released away from the box: no Click, the tick stays as the model has it.
    Log().clear();
    QWidget *box = W(f.chkPrint);
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    // The point is above and to the left of the box. The box was ticked before, so a release taken
    // as a click would have cleared the tick.
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_THAT(Log(), ElementsAre("chkPrint.MouseDown"));
    EXPECT_EQ(f.chkPrint.Value(), vbChecked);
    EXPECT_EQ(As<QCheckBox>(f.chkPrint)->checkState(), Qt::Checked);
}

TEST_F(ViewTest, AClickInABoxPutsTheModelsCaretThere)
{
    auto &f = OpenSample();
    f.txtName.SetText("ABCDEF");
    // Setting the text leaves the caret at 0, so the 6 below can only come from the click.
    ASSERT_EQ(f.txtName.SelStart(), 0);
    // Four pixels from the right edge is beyond the end of the six letters, so the caret goes
    // after the last one.
    Click(f.txtName, QPoint(W(f.txtName)->width() - 4, 10));
    EXPECT_EQ(App().Focused(), &f.txtName);
    EXPECT_EQ(f.txtName.SelStart(), 6);
    Keys("g");
    EXPECT_EQ(f.txtName.Text(), "ABCDEFG");
}

TEST_F(ViewTest, ALockedBoxTakesTheFocusAndIsSelectedAndCopiedButNotChanged)
{
    auto &f = OpenSample();
    f.txtName.SetText("ABCDEF");
    f.txtName.SetLocked(true);
    Click(f.txtName, QPoint(4, 10));
    EXPECT_EQ(App().Focused(), &f.txtName);
    Key(Qt::Key_Right);
    // The caret is at 1 after Right, so this selects "BCDEF"; Shift+Left then gives back one
    // letter and leaves "BCDE".
    Key(Qt::Key_End, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(f.txtName.SelText(), "BCDE");
    EXPECT_EQ(As<QLineEdit>(f.txtName)->selectedText(), "BCDE");
    // Emptied first, so the text found afterwards must come from this copy.
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "BCDE");
    // Typing, Delete, cut and paste each try to change the box, and the text is compared once
    // after all four.
    Keys("x");
    Key(Qt::Key_Delete);
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.txtName.Text(), "ABCDEF");
}

TEST_F(ViewTest, ComboListsOpenByF4AndAltDownWithDropDownFirst)
{
    auto &f = OpenSample();
    auto *printer = As<QComboBox>(f.cboPrinter);
    for (QKeyCombination key : {QKeyCombination(Qt::Key_F4), QKeyCombination(Qt::AltModifier, Qt::Key_Down)}) {
        Click(f.cboPrinter);
        // Closes the list in case the click opened it, so that the key is what opens it below.
        printer->hidePopup();
        // Locked, so the choice below is taken only if DropDown ran and unlocked the combo.
        f.cboPrinter.SetLocked(true);
        Log().clear();
        Key(key.key(), key.keyboardModifiers());
        EXPECT_TRUE(printer->view()->isVisible());
        EXPECT_THAT(Log(), ElementsAre("cboPrinter.DropDown"));
        QAbstractItemView *list = printer->view();
        // Row 1 is the second entry, "LASER 2". The click goes to the viewport because a Qt item
        // view takes its mouse events there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        EXPECT_EQ(f.cboPrinter.Text(), "LASER 2");
        // Emptied so that the second key has to choose the text anew.
        f.cboPrinter.SetText("");
    }
}

TEST_F(ViewTest, ComboListChoiceAndALockedComboThatOnlyTakesChoices)
{
    auto &f = OpenSample();
    auto *kind = As<QComboBox>(f.cboKind);
    Click(f.cboKind);
    // A click anywhere on a list-only combo opens its list, as there is no text to edit.
    ASSERT_TRUE(kind->view()->isVisible());
    QAbstractItemView *list = kind->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(f.cboKind.Text(), "Receipt");
    EXPECT_EQ(f.cboKind.ListIndex(), 1);
    EXPECT_EQ(kind->currentText(), "Receipt");

    // The printer combo: a key locks it and changes nothing; its list unlocks it.
    auto *printer = As<QComboBox>(f.cboPrinter);
    Click(f.cboPrinter);
    // KeyPress sets the lock before the character goes in, so the combo stays empty.
    Keys("x");
    EXPECT_EQ(f.cboPrinter.Text(), "");
    EXPECT_EQ(printer->currentText(), "");
    Log().clear();
    // Five pixels from the right edge hits the arrow; a click in the middle would go to the edit
    // box.
    QTest::mouseClick(printer, Qt::LeftButton, {}, QPoint(printer->width() - 5, printer->height() / 2));
    ASSERT_TRUE(printer->view()->isVisible());
    list = printer->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(f.cboPrinter.Text(), "LASER 2");
    EXPECT_EQ(printer->currentText(), "LASER 2");
    // Searched for instead of matched whole, since the log may have mouse and focus lines around
    // it.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "cboPrinter.DropDown"), Log().end());
}

TEST_F(ViewTest, GridCurrentRowInStepBothWays)
{
    auto &f = OpenSample();
    auto *table = As<QTableView>(f.dtgList);
    Log().clear();
    // The cell's middle in viewport coordinates, which is where the table takes its clicks.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
    EXPECT_EQ(f.rows.current, 1);
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_NE(std::find(Log().begin(), Log().end(), "dtgList.Click"), Log().end());
    // A column's value is read at the current row, so it follows the click.
    EXPECT_EQ(f.dtgList.Columns("Name").Value().toString(), "BAKER MARY");
    // Goes to the focus widget, so this also depends on the click having focused the table.
    Key(Qt::Key_Down);
    EXPECT_EQ(f.rows.current, 2);
    EXPECT_EQ(table->currentIndex().row(), 2);
    // The other direction: the source moves and its notice has to bring the table along.
    f.rows.MoveTo(0);
    EXPECT_EQ(table->currentIndex().row(), 0);
}

TEST_F(ViewTest, CloseBoxUnloadsTheModelForm)
{
    auto &f = OpenSample();
    Sub(f)->close();
    EXPECT_THAT(Log(), ElementsAre("frmSample.Form_Unload"));
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(view->WindowOf(f), nullptr);
    // Shown again it starts from its design values.
    f.Show();
    // The text box is back to its empty design text in a newly made window.
    EXPECT_EQ(As<QLineEdit>(f.txtName)->text(), "");
}

TEST_F(ViewTest, ClosingTheMainWindowUnloadsChildrenFirst)
{
    OpenSample();
    Instance<frmOther>().Show();
    Log().clear();
    view->MainWindow()->close();
    std::vector<std::string> unloads;
    // Keeps only the unload lines, because focus and activation lines may come between them while
    // windows close.
    std::copy_if(Log().begin(), Log().end(), std::back_inserter(unloads),
                 [](const std::string &s) { return s.find("Unload") != std::string::npos; });
    // The child shown last goes first and the main window last. The backdrop has no line because
    // it logs no unload.
    EXPECT_THAT(unloads, ElementsAre("frmOther.Form_Unload", "frmSample.Form_Unload", "frmSampleMain.MDIForm_Unload"));
    EXPECT_TRUE(App().LoadedForms().empty());
    EXPECT_FALSE(view->MainWindow()->isVisible());
}

TEST_F(ViewTest, ActivatingAChildFiresItsFormActivate)
{
    auto &f = OpenSample();
    auto &other = Instance<frmOther>();
    other.Show();
    ASSERT_EQ(App().ActiveForm(), &other);
    Log().clear();
    // A click on the sample's caption bar.
    QTest::mouseClick(Sub(f), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(App().ActiveForm(), &f);
    // Searched for, because clicking the caption may log focus lines as well.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "frmSample.Form_Activate"), Log().end());
    EXPECT_EQ(view->MdiArea()->activeSubWindow(), Sub(f));
    // A click into a box of the other window activates it and focuses the box.
    Log().clear();
    Click(other.txtOther);
    EXPECT_EQ(App().ActiveForm(), &other);
    EXPECT_EQ(App().Focused(), &other.txtOther);
    EXPECT_EQ(Focus(), W(other.txtOther));
    EXPECT_EQ(view->MdiArea()->activeSubWindow(), Sub(other));
}

// ---- dialogs and printing ----------------------------------------------------

TEST_F(ViewTest, MessageBoxShowsTheModelsIconButtonsTitleAndLines)
{
    auto &f = OpenSample();
    QString title, text;
    QMessageBox::Icon icon{};
    // Starts false, so the check at the end fails if the message never appears and the lambda does
    // not run.
    bool stillUpAfterEsc = false;
    std::vector<QString> buttons;
    OnModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            buttons.push_back(b->text());
        // Yes/No cannot be escaped, as on the desktop.
        QTest::keyClick(box, Qt::Key_Escape);
        stillUpAfterEsc = box->isVisible();
        ButtonOf(box, QMessageBox::No)->click();
    });
    // Blocks until the lambda presses No, so everything it collected is ready for the checks
    // below.
    Click(f.cmdAsk);
    EXPECT_EQ(title, "Receive Payment");
    EXPECT_EQ(text, "Payment NOT applied.\nTry again?");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(stillUpAfterEsc);
    // The No button's answer went back through MsgBox into the cmdAsk handler.
    EXPECT_EQ(f.lastAnswer, vbNo);
}

TEST_F(ViewTest, MessageBoxAnswersTable)
{
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        int answer;
    };
    // A style joins a set of buttons and an icon with "|"; the answer must depend on the button
    // pressed, whichever icon is with it.
    const Case cases[] = {
        {vbOKOnly, QMessageBox::Ok, vbOK},
        {vbOKCancel | vbExclamation, QMessageBox::Cancel, vbCancel},
        {vbYesNo, QMessageBox::Yes, vbYes},
        {vbYesNoCancel | vbCritical, QMessageBox::Cancel, vbCancel},
        {vbAbortRetryIgnore, QMessageBox::Retry, vbRetry},
        {vbRetryCancel | vbInformation, QMessageBox::Retry, vbRetry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        OnModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            // Checked before the press, so a missing button fails the test instead of being called
            // through null.
            ASSERT_NE(ButtonOf(box, c.press), nullptr);
            ButtonOf(box, c.press)->click();
        });
        // Called directly with no form open. It returns once the waiting lambda has pressed the
        // case's button.
        EXPECT_EQ(MsgBox("Question", c.style, "Title"), c.answer);
    }
}

TEST_F(ViewTest, ModalFormBlocksUntilItIsClosedThenTheCallerGoesOn)
{
    auto &f = OpenSample();
    bool blocked = false, focusInModal = false;
    OnModal([&](QWidget *w) {
        auto &modal = Instance<frmModal>();
        EXPECT_EQ(w, view->WindowOf(modal));
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        focusInModal = App().Focused() == &modal.txtAmount;
        // The caller's form takes no input meanwhile.
        Log().clear();
        // Sent straight to the button of the form behind. The log was emptied just before, so a
        // click that got through would leave a line.
        QTest::mouseClick(W(f.cmdCancel), Qt::LeftButton);
        blocked = Log().empty();
        // Closes the modal form, which lets the Click below return.
        QTest::mouseClick(W(modal.cmdDone), Qt::LeftButton);
    });
    Click(f.cmdRefund);
    EXPECT_TRUE(focusInModal);
    EXPECT_TRUE(blocked);
    // Logged by the handler after Show(vbModal) returned, so the caller went on only when the form
    // had closed.
    EXPECT_EQ(Log().back(), "cmdRefund.AfterModal");
    EXPECT_FALSE(Instance<frmModal>().IsLoaded());
    // The focus is back on the button that opened the modal form.
    EXPECT_EQ(App().Focused(), &f.cmdRefund);
}

// A modal window of its own that holds work: the window's close (its close box,
// the desktop's Alt+F4) keeps it open, the main window's close that comes under
// it is kept (the exit asks the window, which still holds), and once it has let
// go the exit goes on by itself and ends every window.
TEST_F(ViewTest, AWindowThatHoldsWorkKeepsItsCloseAndTheMainWindowsWaiting)
{
    auto &f = OpenSample();
    bool keptByItsClose = false, keptByTheMainClose = false, exitWaited = false;
    OnModal([&](QWidget *w) {
        auto &modal = Instance<frmModal>();
        modal.holds = true;
        // Goes the way of the close box: Form_QueryUnload answers false while holds is set, and
        // the form stays.
        w->close();
        // Lets work put off by the close run before the state is read, so a late unload would be
        // noticed.
        QApplication::processEvents();
        keptByItsClose = modal.IsLoaded() && w->isVisible();
        // The exit is refused for the moment but remembered, which ExitWaiting shows below.
        view->MainWindow()->close();
        QApplication::processEvents();
        keptByTheMainClose = modal.IsLoaded() && App().MainWindow()->IsLoaded() && view->MainWindow()->isVisible();
        exitWaited = App().ExitWaiting();
        modal.holds = false;
        // The form no longer holds, so Done unloads it, and the waiting exit can then go on
        // without a second close.
        QTest::mouseClick(W(modal.cmdDone), Qt::LeftButton);
    });
    Click(f.cmdRefund);
    EXPECT_TRUE(keptByItsClose);
    EXPECT_TRUE(keptByTheMainClose);
    EXPECT_TRUE(exitWaited);
    EXPECT_FALSE(Instance<frmModal>().IsLoaded());
    // No step closes the main window again, so an empty list means that the waiting exit finished
    // by itself.
    EXPECT_TRUE(App().LoadedForms().empty()) << "the kept close did not go on";
    // Opened again, the modal window shown without being modal this time: a
    // window of its own closes with the main window.
    OpenSample();
    // Shown without vbModal, Show returns at once, so no OnModal is needed.
    Instance<frmModal>().Show();
    view->MainWindow()->close();
    EXPECT_TRUE(App().LoadedForms().empty());
    EXPECT_FALSE(view->MainWindow()->isVisible());
}

TEST_F(ViewTest, PrintFormHandsTheFormsImageToThePrinter)
{
    auto &f = OpenSample();
    // Replaces real printing with recorded jobs that the test can read back.
    printing::InstallRecordingPrinters({{"Report Printer"}});
    f.PrintForm();
    const auto &jobs = printing::RecordedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(jobs[0].pages.size(), 1u);
    ASSERT_EQ(jobs[0].pages[0].items.size(), 1u);
    const auto &item = jobs[0].pages[0].items[0];
    ASSERT_EQ(item.kind, printing::ItemKind::Picture);
    ASSERT_TRUE(item.picture);
    // The picture has the size of the client area, without the sub-window's caption and frame.
    EXPECT_EQ(item.picture->Width(), view->ClientOf(f)->width());
    EXPECT_EQ(item.picture->Height(), view->ClientOf(f)->height());
    EXPECT_EQ(item.picture->TwipsPerPixel(), 15.0);
}

} // namespace
