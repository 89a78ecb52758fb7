// The forms under every style the desktop can give the toolkit before the
// window opens: each style the machine offers (the toolkit's own and those of
// the desktop's style packages, a GNOME desktop's Adwaita and Adwaita-Dark
// among them), and a dark one with wide padding (the frames and margins of a
// GNOME dark theme at their widest). Over every form of the five programs, as
// it opens and with a bill looked up, every shown box holds its text, its
// longest value and each entry of its list whole inside its contents rect as
// the widget's own style lays it out; the boxes and captions read on their
// backs in the desktop's colours (read-only and disabled boxes too), and the
// focus is seen on each kind of control that takes it.
#include "Program.h"
#include "XInput.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "Receipts.h"
#include "FormWalk.h"
#include "TempDatabase.h"
#include "apps/frmZivIduvezudu.h"
#include "payments/frmReceivePayment.h"

#include "db/Recordset.h"
#include "forms/FormDriver.h"
#include "forms/Forms.h"
#include "forms/qt/View.h"
#include "printing/Recording.h"
#include "vb/Currency.h"
#include "vb/Runtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

using core::SetProgramEdition;

using namespace forms;

using realx::kPrograms;
using realx::Program;
using realx::Typeable;
using realx::Unattended;

namespace {

// Wide frames and paddings around every box, button and indicator, and a dark
// palette: what a GNOME desktop set to dark gives the toolkit.
class WidePaddingDarkStyle : public QProxyStyle {
public:
    WidePaddingDarkStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric m, const QStyleOption *opt, const QWidget *w) const override
    {
        switch (m) {
        case PM_DefaultFrameWidth:
        case PM_ComboBoxFrameWidth:
        case PM_MdiSubWindowFrameWidth: return 6;
        case PM_ButtonMargin: return 16;
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 22;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing: return 10;
        case PM_TitleBarHeight: return 38;
        default: return QProxyStyle::pixelMetric(m, opt, w);
        }
    }
    QRect subElementRect(SubElement e, const QStyleOption *opt, const QWidget *w) const override
    {
        switch (e) {
        case SE_LineEditContents: return opt->rect.adjusted(10, 5, -10, -5);
        case SE_PushButtonContents: return opt->rect.adjusted(16, 6, -16, -6);
        default: return QProxyStyle::subElementRect(e, opt, w);
        }
    }
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                         const QWidget *w) const override
    {
        if (cc == CC_ComboBox && sc == SC_ComboBoxEditField)
            return opt->rect.adjusted(12, 5, -40, -5);
        if (cc == CC_ComboBox && sc == SC_ComboBoxArrow)
            return QRect(opt->rect.right() - 34, opt->rect.top(), 34, opt->rect.height());
        return QProxyStyle::subControlRect(cc, opt, sc, w);
    }
    QPalette standardPalette() const override
    {
        QPalette p;
        const QColor window(0x35, 0x35, 0x35), base(0x2D, 0x2D, 0x2D), text(0xEE, 0xEE, 0xEC);
        for (auto [role, colour] : {std::pair{QPalette::Window, window}, {QPalette::Button, window},
                                    {QPalette::Base, base}, {QPalette::AlternateBase, window},
                                    {QPalette::WindowText, text}, {QPalette::ButtonText, text},
                                    {QPalette::Text, text}, {QPalette::BrightText, QColor(Qt::white)},
                                    {QPalette::Light, QColor(0x45, 0x45, 0x45)},
                                    {QPalette::Midlight, QColor(0x3D, 0x3D, 0x3D)},
                                    {QPalette::Mid, QColor(0x28, 0x28, 0x28)},
                                    {QPalette::Dark, QColor(0x1B, 0x1B, 0x1B)},
                                    {QPalette::Shadow, QColor(0x0F, 0x0F, 0x0F)},
                                    {QPalette::Highlight, QColor(0x35, 0x84, 0xE4)},
                                    {QPalette::HighlightedText, QColor(Qt::white)},
                                    {QPalette::ToolTipBase, base}, {QPalette::ToolTipText, text},
                                    {QPalette::PlaceholderText, QColor(0x91, 0x91, 0x91)}})
            p.setColor(role, colour);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(QPalette::Disabled, role, QColor(0x91, 0x91, 0x91));
        return p;
    }
};

// The desktop's style: a name of QStyleFactory, or the wide dark one above.
constexpr const char *kWidePaddingDark = "wide-padding-dark";

// The style and its colours given to the application as a desktop gives them
// (QT_STYLE_OVERRIDE): set before any window opens.
void UseDesktopStyle(const QString &name)
{
    QStyle *style = name == QLatin1String(kWidePaddingDark) ? new WidePaddingDarkStyle : QStyleFactory::create(name);
    ASSERT_TRUE(style) << name.toStdString();
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
}

// Every style the machine offers, then the wide dark one. The desktop's style
// packages are part of the suite's set-up: a machine without them fails here
// rather than pass untried.
QStringList EveryDesktopStyle()
{
    QStringList styles = QStyleFactory::keys();
    for (const char *packaged : {"Adwaita", "Adwaita-Dark"})
        EXPECT_TRUE(styles.contains(QLatin1String(packaged), Qt::CaseInsensitive))
            << packaged << " is not installed (scripts/setup-deps installs the desktop's style packages)";
    styles << QLatin1String(kWidePaddingDark);
    return styles;
}

double Luminance(const QColor &c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Where a one-line box draws its text, as the box's own style lays it out: the
// style's contents rect, the box's text margins, and the two pixels a line edit
// keeps at each side.
QRect TextRect(QLineEdit *e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (e->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    return r.marginsRemoved(e->textMargins()).adjusted(2, 0, -2, 0);
}

QRect TextRect(QComboBox *cb)
{
    if (cb->lineEdit())
        return TextRect(cb->lineEdit()).translated(cb->lineEdit()->pos());
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.rect = cb->rect();
    opt.editable = false;
    opt.frame = cb->hasFrame();
    opt.subControls = QStyle::SC_All;
    // The label is drawn a pixel inside the edit field at each side.
    return cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).adjusted(1, 0, -1, 0);
}

// The longest value a box takes that must show whole: a bill number's five
// characters, a key or number of at most 20 (free text scrolls in its box).
QString LongestValue(const TextBox &box)
{
    if (box.Name().find("BillNo") != std::string::npos)
        return QStringLiteral("A0000");
    constexpr int kLongestKey = 20;
    return box.MaxLength() > 0 && box.MaxLength() <= kLongestKey ? QString(box.MaxLength(), QLatin1Char('0'))
                                                                  : QString();
}

std::string NameOf(const Control &c)
{
    return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

Control *ControlOf(Form &f, const char *name)
{
    for (Control *c : f.Controls())
        if (c->Name() == name)
            return c;
    return nullptr;
}

// What the walk fills a form with: the bill with every figure, its owner's
// name, and a receipt of it.
struct Sample {
    std::string bill, name, receipt;
};

using forms::testing::FormDriver;

// Types into the box where it takes typing, and leaves it as the collector does.
bool TypeAndLeave(Form &f, const char *box, const std::string &text, FormDriver &driver)
{
    auto *b = dynamic_cast<TextBox *>(ControlOf(f, box));
    if (!b || !Typeable(*b) || App().ActiveForm() != &f)
        return false;
    driver.Type(*b, text);
    driver.Tab();
    return true;
}

bool ClickIfThere(Form &f, const char *name, FormDriver &driver)
{
    Control *c = ControlOf(f, name);
    if (!c || !Typeable(*c) || !f.IsLoaded() || App().ActiveForm() != &f)
        return false;
    driver.Click(*c);
    return true;
}

// How a form is filled past its opening: its first search made, a receipt or a
// bill brought up. A form not named takes the bill in its bill box.
struct Fill {
    const char *form;
    bool (*fill)(Form &, FormDriver &, const Sample &);
};
const Fill kFills[] = {
    {"frmAdjustTaxBill",
     [](Form &f, FormDriver &driver, const Sample &s) {
         if (auto *action = dynamic_cast<ComboBox *>(ControlOf(f, "cboAction")); action && Typeable(*action))
             driver.Choose(*action, 0);
         return TypeAndLeave(f, "txtBillNo", s.bill, driver);
     }},
    {"frmQueryTC",
     [](Form &f, FormDriver &driver, const Sample &s) {
         return TypeAndLeave(f, "txtName", s.name, driver) && ClickIfThere(f, "cmdSearch", driver);
     }},
    {"frmQueryIndividual", [](Form &f, FormDriver &driver, const Sample &) { return ClickIfThere(f, "cmdSearch", driver); }},
    {"frmQueryReceipts",
     [](Form &f, FormDriver &driver, const Sample &s) {
         ClickIfThere(f, "optRecNum", driver);
         return TypeAndLeave(f, "txtRecNum", s.receipt, driver) && ClickIfThere(f, "cmdSearch", driver);
     }},
    {"frmVoidReceipt", [](Form &f, FormDriver &driver, const Sample &s) { return TypeAndLeave(f, "txtRecnum", s.receipt, driver); }},
    // The file picker it opens is looked at as a modal form.
    {"frmMortgageCompanies",
     [](Form &f, FormDriver &driver, const Sample &s) {
         ClickIfThere(f, "cmdSelectFile", driver);
         return TypeAndLeave(f, "txtBillNo", s.bill, driver);
     }},
};

// How much of a widget's picture changes, by at least what a person sees.
int ChangedPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())}) >= 48)
                ++changed;
        }
    return changed;
}

double MeanLuminance(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += Luminance(image.pixelColor(x, y));
    return sum / std::max(1, image.width() * image.height());
}

// The program of one edition on a real X server under a desktop style, walked
// form by form; what is found is kept under the style's name.
class StyledForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests need a real X server";
        originalStyle_ = QApplication::style()->name();
        originalPalette_ = QApplication::palette();
        printing::InstallRecordingPrinters({{"LASER-1"}, {"Bill's O'Neil Printer"}, {"PDF"}}, 0);
    }
    void TearDown() override
    {
        CloseProgram();
        QApplication::setStyle(originalStyle_);
        QApplication::setPalette(originalPalette_);
        SetProgramEdition(Edition::County);
    }

    // The desktop's choice, made before the program starts on a database of its own.
    void Prepare(Edition e, const QString &style)
    {
        CloseProgram();
        if (!style.isEmpty())
            UseDesktopStyle(style);
        style_ = style.isEmpty() ? std::string("default") : style.toStdString();
        edition_ = e;
        db_ = realx::FreshProgram(edition_);
        focusSeen_.clear();
        kindsMet_.clear();
    }
    void CloseProgram() { realx::CloseProgramWithItsDialogs(view_); }

    bool Dark() const { return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5; }

    frmZivIduvezudu &Start()
    {
        view_.emplace();
        frmZivIduvezudu &main = Instance<frmZivIduvezudu>();
        main.Load();
        EXPECT_TRUE(main.IsLoaded());
        QMainWindow *w = view_->MainWindow();
        EXPECT_TRUE(realx::WaitUntil([w] { return w->isVisible(); }));
        realx::Settle(200);
        dialogs_.onModal = [this](Form &f) {
            Examine(f, "as opened");
            CheckFocusSeen(f);
        };
        App().SetDialogService(&dialogs_);
        return main;
    }

    // The bill with every figure of its address and property filled, nothing
    // paid (a school bill in installments, whose boxes have colours of their
    // own), and a receipt of it on file (the program not yet started).
    Sample FullBill()
    {
        db::Connection c = db_->open();
        db::Recordset rs;
        rs.Open(std::string("Select BillNo, Name, Control, Map from TCMaster where PayFlag = ' ' and AdjFlag = ' ' and "
                            "CAddrFlag = ' ' and State <> '' and ZipCode2 <> '' and DeedBook <> '' and LandUse <> ''") +
                    (edition_ == Edition::School ? " and Payment1 <> 0" : "") + " order by BillNo",
                c);
        Sample s;
        if (!rs.Eof()) {
            s.bill = QString::fromStdString(rs["BillNo"].text()).trimmed().toStdString();
            s.name = rs["Name"].text();
            fixtures::Receipt r;
            r.recNum = "201901020001";
            r.billNo = rs["BillNo"].text();
            r.name = s.name;
            r.control = rs["Control"].text();
            r.map = rs["Map"].text();
            rs.Close();
            fixtures::AddReceipt(c, edition_, r);
            s.receipt = r.recNum;
        }
        c.Close();
        return s;
    }

    // What a box or a caption holds that does not show whole, or does not read.
    void Examine(Form &form, const char *state)
    {
        realx::Settle(60);
        const std::string where = style_ + ": " + form.Name() + " (" + state + ") ";
        ++examined_;
        examinedForms_.insert(form.Name());
        for (Control *c : form.Controls()) {
            QWidget *w = view_->WidgetOf(*c);
            if (!w || !fixtures::Shows(*c) || !w->isVisible())
                continue;
            const QFontMetrics fm = w->fontMetrics();
            QStringList texts;
            QRect room;
            if (auto *e = qobject_cast<QLineEdit *>(w)) {
                room = TextRect(e);
                texts << e->text() << LongestValue(static_cast<TextBox &>(*c));
            } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
                room = TextRect(cb);
                texts << cb->currentText();
                // A drive list's entries are the machine's mounts, free text.
                if (c->Kind() == ControlKind::ComboBox)
                    for (int i = 0; i < cb->count(); ++i)
                        texts << cb->itemText(i);
            }
            for (const QString &text : texts)
                if (!text.isEmpty() && (fm.horizontalAdvance(text) > room.width() || fm.height() > room.height()))
                    cut_[where + NameOf(*c)] = "\"" + text.toStdString() + "\" needs " +
                                               std::to_string(fm.horizontalAdvance(text)) + "x" +
                                               std::to_string(fm.height()) + " px, has " +
                                               std::to_string(room.width()) + "x" + std::to_string(room.height());
            if (auto m = Unreadable(*c, w))
                unreadable_[where + NameOf(*c)] = *m;
            if (!texts.isEmpty())
                ++boxes_;
        }
    }

    // The colours a control's text is drawn in on its back, where it is below
    // what reads. A box shows figures enabled or not; a disabled caption or
    // button is greyed on purpose.
    static std::optional<std::string> Unreadable(const Control &c, QWidget *w)
    {
        QPalette::ColorRole fore = QPalette::WindowText, back = QPalette::Window;
        auto *combo = qobject_cast<QComboBox *>(w);
        if (qobject_cast<QLineEdit *>(w) || combo) {
            // A list-only combo draws its text in the box's text colour on a button's face.
            fore = QPalette::Text;
            back = combo && !combo->isEditable() ? QPalette::Button : QPalette::Base;
        } else if (qobject_cast<QPushButton *>(w)) {
            fore = QPalette::ButtonText;
            back = QPalette::Button;
        } else if (!qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractButton *>(w)) {
            return std::nullopt;
        }
        if (!w->isEnabled() && c.Kind() != ControlKind::TextBox && c.Kind() != ControlKind::ComboBox)
            return std::nullopt;
        const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor f = w->palette().color(group, fore), b = w->palette().color(group, back);
        const double ratio = Contrast(f, b);
        if (ratio >= 4.5)
            return std::nullopt;
        return f.name().toStdString() + " on " + b.name().toStdString() + ": " + std::to_string(ratio);
    }

    // The focus seen on each kind of control that takes it, the first time the
    // walk meets one that can have it now: its picture with the focus differs
    // from its picture without by more than a caret's line.
    void CheckFocusSeen(Form &form)
    {
        auto focusable = [this, &form](Control &c) {
            QWidget *w = view_->WidgetOf(c);
            return form.IsLoaded() && App().ActiveForm() == &form && c.CanFocusNow() && Typeable(c) && w &&
                   w->isVisible();
        };
        std::map<ControlKind, Control *> firstOfKind;
        for (Control *c : form.Controls())
            if (focusable(*c)) {
                kindsMet_.insert(c->Kind());
                if (!focusSeen_.count(c->Kind()))
                    firstOfKind.emplace(c->Kind(), c);
            }
        for (const auto &[kind, c] : firstOfKind) {
            Control *other = nullptr;
            for (Control *o : form.Controls())
                if (o != c && !other && focusable(*o))
                    other = o;
            if (!other || !focusable(*c))
                continue;
            QWidget *w = view_->WidgetOf(*c);
            driver_.Focus(*other);
            realx::Settle(100);
            if (!focusable(*c))
                continue;
            const QImage without = w->grab().toImage();
            driver_.Focus(*c);
            realx::Settle(100);
            if (App().Focused() != c)
                continue;
            const QImage with = w->grab().toImage();
            focusSeen_.insert(kind);
            const int changed = ChangedPixels(without, with);
            // More than a caret's line: a frame, a mark around the caption, a bar.
            if (changed < 2 * w->height())
                unseen_[style_ + ": " + form.Name() + " " + NameOf(*c)] = std::to_string(changed) + " pixels change";
        }
    }

    void Walk(frmZivIduvezudu &main, const Sample &sample)
    {
        ASSERT_FALSE(sample.bill.empty());
        const std::vector<MenuItem *> items = fixtures::MenuLeaves(main);
        for (MenuItem *item : items) {
            SCOPED_TRACE(item->Name());
            App().MenuClick(*item);
            for (Form *f : App().LoadedForms()) {
                if (f == &main || f->Name() == "frmZendral" || !f->VisibleFlag())
                    continue;
                Examine(*f, "as opened");
                auto fill = std::find_if(std::begin(kFills), std::end(kFills),
                                         [&](const Fill &x) { return f->Name() == x.form; });
                const bool filled = fill != std::end(kFills) ? fill->fill(*f, driver_, sample)
                                                              : TypeAndLeave(*f, "txtBillNo", sample.bill, driver_);
                if (filled && f->IsLoaded()) {
                    Examine(*f, "filled");
                    filled_.insert(f->Name());
                }
                CheckFocusSeen(*f);
            }
            App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral"});
        }
        OpenRefund(items, sample);
    }

    // The refund form, which a payment of more than the bill opens.
    void OpenRefund(const std::vector<MenuItem *> &items, const Sample &sample)
    {
        SCOPED_TRACE("refund");
        auto item = std::find_if(items.begin(), items.end(),
                                 [](MenuItem *m) { return m->Name() == "mnuPaymentsReceivePayments"; });
        ASSERT_NE(item, items.end());
        App().MenuClick(**item);
        const std::vector<Form *> loaded = App().LoadedForms();
        auto pay = std::find_if(loaded.begin(), loaded.end(), [](Form *f) { return f->Name() == "frmReceivePayment"; });
        ASSERT_TRUE(pay != loaded.end());
        Form &f = **pay;
        ASSERT_TRUE(TypeAndLeave(f, "txtBillNo", sample.bill, driver_));
        std::string due;
        for (char c : static_cast<TextBox *>(ControlOf(f, "txtAmount"))->Text())
            if ((c >= '0' && c <= '9') || c == '.')
                due += c;
        const std::optional<vb::Currency> amount = vb::Currency::parse(due);
        ASSERT_TRUE(amount) << due;
        const std::string over = vb::Format(*amount + vb::Currency::fromCents(5000), "0.00");
        for (const auto &[box, text] : {std::pair{"txtPayor", "OWNER"}, {"txtChecknum", "CASH"}, {"txtAmount", over.c_str()}}) {
            static_cast<TextBox *>(ControlOf(f, box))->SetText("");
            TypeAndLeave(f, box, text, driver_);
        }
        dialogs_.yes = true;
        ClickIfThere(f, "cmdAccept", driver_);
        dialogs_.yes = false;
        EXPECT_TRUE(examinedForms_.count("frmRefund")) << "no refund form";
        App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral"});
    }

    void Screenshot(const Form &form, const std::string &name)
    {
        QDir().mkpath(QStringLiteral("realx-shots"));
        view_->Grab(form).save(QString::fromStdString("realx-shots/" + name + ".png"));
    }

    static std::string Told(const std::map<std::string, std::string> &found)
    {
        std::string out;
        for (const auto &[where, what] : found)
            out += "  " + where + ": " + what + "\n";
        return out;
    }

    Edition edition_ = Edition::County;
    std::string style_;
    QString originalStyle_;
    QPalette originalPalette_;
    std::unique_ptr<fixtures::TempDatabase> db_;
    std::optional<qt::View> view_;
    Unattended dialogs_;
    forms::testing::FormDriver driver_;
    std::map<std::string, std::string> cut_, unreadable_, unseen_;
    std::set<ControlKind> focusSeen_, kindsMet_;
    std::set<std::string> filled_, examinedForms_;
    int examined_ = 0, boxes_ = 0;
};

class DesktopStyles : public StyledForms, public ::testing::WithParamInterface<Program> {};

TEST_P(DesktopStyles, EveryBoxOfEveryFormShowsItsWholeTextAndReads)
{
    for (const QString &style : EveryDesktopStyle()) {
        SCOPED_TRACE(style.toStdString());
        Prepare(GetParam().edition, style);
        const Sample sample = FullBill();
        frmZivIduvezudu &main = Start();
        Walk(main, sample);
        // Every kind of control the walk met that can have the focus was tried.
        for (ControlKind kind : kindsMet_)
            EXPECT_TRUE(focusSeen_.count(kind)) << "no control of kind " << int(kind) << " took the focus";
    }
    // The walks reached the forms, filled those that show a bill or a receipt,
    // and looked at their boxes.
    EXPECT_GT(examined_, 20);
    EXPECT_GT(boxes_, 200);
    for (const char *form : {"frmReceivePayment", "frmAdjustTaxBill", "frmVoidReceipt", "frmQueryTC", "frmQueryReceipts"})
        EXPECT_TRUE(filled_.count(form)) << form << " was not filled";
    EXPECT_TRUE(cut_.empty()) << cut_.size() << " boxes cut their text:\n" << Told(cut_);
    EXPECT_TRUE(unreadable_.empty()) << unreadable_.size() << " texts do not read on their backs:\n"
                                     << Told(unreadable_);
    EXPECT_TRUE(unseen_.empty()) << unseen_.size() << " controls do not show the focus:\n" << Told(unseen_);
}

// The county payment form with a bill looked up: drawn in the desktop's light
// or dark colours, and the focus seen on each kind of control that takes it.
// "" is the style the machine starts with.
class CountyPaymentForm : public StyledForms, public ::testing::WithParamInterface<const char *> {};

TEST_P(CountyPaymentForm, TakesTheDesktopsColoursAndShowsTheFocus)
{
    Prepare(Edition::County, QLatin1String(GetParam()));
    const Sample sample = FullBill();
    Start();
    App().MenuClick(*[&] {
        for (MenuItem *i : fixtures::MenuLeaves(Instance<frmZivIduvezudu>()))
            if (i->Name() == "mnuPaymentsReceivePayments")
                return i;
        return static_cast<MenuItem *>(nullptr);
    }());
    auto &pay = Instance<frmReceivePayment>();
    ASSERT_TRUE(pay.IsLoaded());
    driver_.Type(pay.txtBillNo, sample.bill);
    driver_.Tab();
    ASSERT_FALSE(pay.txtName.Text().empty()) << "the bill was not looked up";
    realx::Settle(200);
    Screenshot(pay, "payment-" + style_);
    Examine(pay, "bill looked up");
    EXPECT_TRUE(cut_.empty()) << Told(cut_);
    EXPECT_TRUE(unreadable_.empty()) << Told(unreadable_);

    const double luminance = MeanLuminance(view_->GrabClient(pay));
    if (Dark())
        EXPECT_LT(luminance, 0.15) << "the form is not drawn in the desktop's dark colours";
    else
        EXPECT_GT(luminance, 0.4) << "the form is not drawn in the desktop's light colours";

    focusSeen_.clear();
    CheckFocusSeen(pay);
    EXPECT_TRUE(unseen_.empty()) << Told(unseen_);
    EXPECT_GE(focusSeen_.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Programs, DesktopStyles, ::testing::ValuesIn(kPrograms), realx::ProgramName);
INSTANTIATE_TEST_SUITE_P(Styles, CountyPaymentForm, ::testing::Values("", "Adwaita-Dark", kWidePaddingDark),
                         [](const auto &info) {
                             const std::string style = info.param;
                             return style.empty() ? std::string("Default")
                                    : style == kWidePaddingDark ? std::string("WidePaddingDark")
                                                                : std::string("AdwaitaDark");
                         });

} // namespace
