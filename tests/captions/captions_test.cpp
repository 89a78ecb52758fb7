// Walks every form of every program (each menu item of the five main windows,
// then the forms that only other forms open) and checks that the caption of
// every label, button, check box and option button, drawn in the control's font
// as the view draws it, fits the control: a button, check box or option button
// on its one line within its width, a label word-wrapped within its height; that
// no shown control covers another or sticks out of its frame; and that every
// box is wide enough for its longest value.
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "FormWalk.h"
#include "TempDatabase.h"
#include "core/frmMessage.h"
#include "apps/frmZivIduvezudu.h"

#include "bills/frmSelectFile.h"
#include "payments/frmRefund.h"
#include "school/coupon_bill/frmPrintTaxBillKV.h"
#include "school/payments/frmRefund.h"
#include "school_interim/frmRefund.h"

#include "forms/DataGrid.h"
#include "forms/Forms.h"
#include "forms/qt/Support.h"
#include "forms/qt/View.h"
#include "forms/qt/Widgets.h"
#include "printing/Recording.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRectF>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

using core::ResetGlobalState;
using core::SetProgramEdition;
using core::frmMessage;
using core::gcnWritable;

using namespace forms;

namespace {

// Message boxes get their safe answer (No, Cancel, or the only button) and
// modal forms are measured, then closed, so that the walk runs unattended.
class Unattended : public DialogService {
public:
    std::function<void(Form &)> onModal;
    int MsgBox(const std::string &, int style, const std::string &) override
    {
        std::vector<int> answers = AnswersOf(style);
        for (int safe : {vbNo, vbCancel, vbIgnore})
            for (int a : answers)
                if (a == safe)
                    return a;
        return answers.front();
    }
    void ShowModal(Form &form) override
    {
        if (onModal)
            onModal(form);
        if (form.IsLoaded())
            form.Unload();
    }
};

double TwipsPerPixel()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return 1440.0 / (s ? s->logicalDotsPerInch() : 96.0);
}

QRect PixelsOf(const Control &c)
{
    return qt::detail::ToPixels(c.Left(), c.Top(), c.Width(), c.Height(), TwipsPerPixel());
}

// How much room the caption needs, and has, in pixels; empty when it fits.
struct Misfit {
    QSize need, room;
};

std::optional<Misfit> LabelMisfit(const Label &label, QRect r)
{
    QFont font = qt::FontOf(label.Font());
    QFontMetrics fm(font);
    QString text = qt::detail::BreakLines(qt::detail::FromQ(qt::detail::PlainCaption(label.Caption())));
    QRect room(0, 0, r.width(), r.height());
    if (label.BorderStyle() == BorderStyle::FixedSingle) {
        // A sunken panel of one pixel; its text indented by half an "x" at the
        // aligned side and at the top, as a framed label draws it.
        room.adjust(1, 1, -1, -1);
        int indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        room.setTop(room.top() + indent);
        if (label.Alignment() != Alignment::Center)
            room.setWidth(room.width() - indent);
    }
    QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
    if (need.width() <= room.width() && need.height() <= room.height())
        return std::nullopt;
    // What it needs: its lines unbroken.
    return Misfit{fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text).size(), room.size()};
}

// Buttons, check boxes and option buttons break their caption into the lines
// their width holds; those lines must fit their height.
std::optional<Misfit> ButtonMisfit(const Control &c, const std::string &caption)
{
    QFontMetrics fm(qt::FontOf(c.Font()));
    QSize size = PixelsOf(c).size();
    int room = qt::detail::CaptionRoom(c.Kind(), size, qt::detail::FormStyle());
    QString text = qt::detail::WrapCaption(qt::detail::BreakLines(caption), fm, room);
    int width = 0;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        width = std::max(width, fm.horizontalAdvance(qt::detail::PlainCaption(qt::detail::FromQ(line))));
    // One line fits any control at least as high as the font; more need their line spacing.
    int height = lines.size() == 1 ? 0 : fm.height() + (int(lines.size()) - 1) * fm.lineSpacing();
    int roomHeight = c.Kind() == ControlKind::CommandButton ? size.height() - 4 : size.height();
    if (width <= room && height <= roomHeight)
        return std::nullopt;
    return Misfit{QSize(width, height), QSize(room, roomHeight)};
}

std::optional<Misfit> MisfitOf(const Control &c)
{
    switch (c.Kind()) {
    case ControlKind::Label:
        return LabelMisfit(static_cast<const Label &>(c), PixelsOf(c));
    case ControlKind::CommandButton:
        return ButtonMisfit(c, static_cast<const CommandButton &>(c).Caption());
    case ControlKind::CheckBox:
        return ButtonMisfit(c, static_cast<const CheckBox &>(c).Caption());
    case ControlKind::OptionButton:
        return ButtonMisfit(c, static_cast<const OptionButton &>(c).Caption());
    default:
        return std::nullopt;
    }
}

std::string Caption(const Control &c)
{
    switch (c.Kind()) {
    case ControlKind::Label: return static_cast<const Label &>(c).Caption();
    case ControlKind::CommandButton: return static_cast<const CommandButton &>(c).Caption();
    case ControlKind::CheckBox: return static_cast<const CheckBox &>(c).Caption();
    case ControlKind::OptionButton: return static_cast<const OptionButton &>(c).Caption();
    default: return {};
    }
}

std::string NameOf(const Control &c)
{
    return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

// A control's place on its form's client area: a frame's controls stand
// relative to the frame.
QRectF PlaceOnForm(const Control &c)
{
    QRectF r(c.Left(), c.Top(), c.Width(), c.Height());
    for (const Frame *f = c.Container(); f; f = f->Container())
        r.translate(f->Left(), f->Top());
    return r;
}

std::string Twips(const QRectF &r)
{
    auto n = [](double v) { return std::to_string(int(std::lround(v))); };
    return "(" + n(r.left()) + ", " + n(r.top()) + ", " + n(r.width()) + " x " + n(r.height()) + ")";
}

bool Holds(const Control &outer, const Control &inner)
{
    for (const Frame *f = inner.Container(); f; f = f->Container())
        if (f == &outer)
            return true;
    return false;
}

// What a control covers on its form: a label only its text, as the runtime
// draws labels on the form beneath the other controls.
QRectF Covered(const Control &c)
{
    QRectF r = PlaceOnForm(c);
    if (c.Kind() != ControlKind::Label)
        return r;
    const auto &label = static_cast<const Label &>(c);
    QFontMetrics fm(qt::FontOf(label.Font()));
    QString text = qt::detail::BreakLines(qt::detail::FromQ(qt::detail::PlainCaption(label.Caption())));
    const double tpp = TwipsPerPixel();
    QRect need = fm.boundingRect(QRect(0, 0, int(r.width() / tpp), 100000), Qt::TextWordWrap, text);
    const double w = std::min(r.width(), need.width() * tpp);
    switch (label.Alignment()) {
    case Alignment::RightJustify: r.setLeft(r.right() - w); break;
    case Alignment::Center: r.setLeft(r.left() + (r.width() - w) / 2); r.setWidth(w); break;
    default: r.setWidth(w); break;
    }
    return r;
}

// Where shown controls cover one another (a frame covers only what it does not
// hold), or a control sticks out of the frame that holds it and is cut.
std::vector<std::string> Collisions(const Form &form)
{
    std::vector<const Control *> shown;
    for (const Control *c : form.Controls())
        if (fixtures::Shows(*c) && c->Width() > 0 && c->Height() > 0)
            shown.push_back(c);
    std::vector<std::string> out;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Control &a = *shown[i];
        if (const Frame *f = a.Container(); f && !QRectF(0, 0, f->Width(), f->Height()).contains(
                                                     QRectF(a.Left(), a.Top(), a.Width(), a.Height())))
            out.push_back(NameOf(a) + " sticks out of " + f->Name());
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Control &b = *shown[j];
            if (Holds(a, b) || Holds(b, a))
                continue;
            // A pixel of touching edges is no cover.
            QRectF overlap = Covered(a).intersected(Covered(b));
            if (overlap.width() > 15 && overlap.height() > 15)
                out.push_back(NameOf(a) + " " + Twips(Covered(a)) + " covers " + NameOf(b) + " " + Twips(Covered(b)));
        }
    }
    return out;
}

// The longest value a text box takes, in digits as wide as any the font has:
// a bill number is five characters ("A" and four digits, or five digits).
// Free text (names, printed lines) scrolls in its box; numbers, dates and keys
// (at most a map number's 20 characters) must show whole.
QString LongestValue(const TextBox &box)
{
    if (box.Name().find("BillNo") != std::string::npos)
        return QStringLiteral("A0000");
    constexpr int kLongestKey = 20;
    return box.MaxLength() <= kLongestKey ? QString(box.MaxLength(), QLatin1Char('0')) : QString();
}

// The room for text inside a one-line box: its frame and margins taken off.
int TextRoom(const TextBox &box)
{
    constexpr int kFrameAndMargins = 2 * (2 + 2);
    return PixelsOf(box).width() - kFrameAndMargins;
}

std::optional<Misfit> TextBoxMisfit(const TextBox &box)
{
    if (box.MultiLine())
        return std::nullopt;
    QString longest = LongestValue(box);
    if (longest.isEmpty())
        return std::nullopt;
    QFontMetrics fm(qt::FontOf(box.Font()));
    int need = fm.horizontalAdvance(longest);
    if (need <= TextRoom(box))
        return std::nullopt;
    return Misfit{QSize(need, fm.height()), QSize(TextRoom(box), PixelsOf(box).height())};
}

// A grid's columns as the view sizes them: each with its caption whole, all of
// them inside the grid beside its vertical scroll bar (a search fills more rows
// than it shows), so the last column is never cut and no row is hidden under a
// horizontal scroll bar.
std::optional<std::string> GridMisfit(const DataGrid &grid)
{
    qt::detail::GridWidget widget(const_cast<DataGrid &>(grid), nullptr);
    widget.setFont(qt::FontOf(grid.Font()));
    widget.setGeometry(PixelsOf(grid));
    const std::vector<int> widths = widget.ColumnWidths(grid, TwipsPerPixel());
    int total = 0;
    std::string cut;
    for (int i = 0; i < int(widths.size()); ++i) {
        total += widths[i];
        if (widths[i] < widget.CaptionWidth(i))
            cut += " \"" + grid.Column(i).Caption + "\"";
    }
    if (total <= widget.ColumnRoom() && cut.empty())
        return std::nullopt;
    return "columns " + std::to_string(total) + " px in " + std::to_string(widget.ColumnRoom()) + " px" +
           (cut.empty() ? "" : ", captions cut:" + cut);
}

// Every caption that does not fit, by edition, form, control and caption, so a
// form shared by editions is told once per edition.
class CaptionWalk {
public:
    void Measure(const std::string &edition, Form &form)
    {
        measured_.insert(edition + " " + form.Name());
        for (Control *c : form.Controls()) {
            std::string caption = Caption(*c);
            if (caption.empty())
                continue;
            std::string key = edition + " " + form.Name() + "." + NameOf(*c) + " \"" + caption + "\"";
            if (auto m = MisfitOf(*c))
                misfits_[key] = Told(*m);
        }
        if (!form.IsLoaded())
            return; // only a form as it loads has its place and its boxes' places
        for (Control *c : form.Controls())
            if (c->Kind() == ControlKind::DataGrid && fixtures::Shows(*c)) {
                ++grids_;
                if (auto m = GridMisfit(static_cast<const DataGrid &>(*c)))
                    narrow_[edition + " " + form.Name() + "." + NameOf(*c)] = *m;
            }
        for (Control *c : form.Controls())
            if (c->Kind() == ControlKind::TextBox && fixtures::Shows(*c))
                if (auto m = TextBoxMisfit(static_cast<const TextBox &>(*c)))
                    narrow_[edition + " " + form.Name() + "." + NameOf(*c) + " (" +
                            std::to_string(static_cast<const TextBox &>(*c).MaxLength()) + " characters)"] = Told(*m);
        for (const std::string &what : Collisions(form))
            covers_.insert(edition + " " + form.Name() + ": " + what);
    }
    const std::map<std::string, std::string> &Misfits() const { return misfits_; }
    const std::map<std::string, std::string> &NarrowBoxes() const { return narrow_; }
    const std::set<std::string> &Covers() const { return covers_; }
    bool Measured(const std::string &edition, const std::string &form) const
    {
        return measured_.count(edition + " " + form) > 0;
    }
    int Grids() const { return grids_; }

private:
    static std::string Told(const Misfit &m)
    {
        return "needs " + std::to_string(m.need.width()) + "x" + std::to_string(m.need.height()) + " px, has " +
               std::to_string(m.room.width()) + "x" + std::to_string(m.room.height());
    }
    std::map<std::string, std::string> misfits_, narrow_;
    std::set<std::string> covers_;
    std::set<std::string> measured_;
    int grids_ = 0;
};

struct EditionCase {
    Edition edition;
    const char *name;
};
constexpr EditionCase kEditions[] = {
    {Edition::County, "county"},
    {Edition::CountyInterim1, "county-interim1"},
    {Edition::School, "district"},
    {Edition::SchoolInterim1, "district-interim1"},
    {Edition::SchoolInterim2, "district-interim2"},
};

// Forms that no menu item shows: opened by other forms.
void MakeFormsOpenedByForms(Edition e)
{
    Instance<frmMessage>();
    Instance<frmSelectFile>();
    if (e == Edition::County || e == Edition::CountyInterim1) {
        Instance<frmRefund>();
    } else if (e == Edition::School) {
        Instance<school::frmRefund>();
        Instance<school::frmPrintTaxBillKV>();
    } else {
        Instance<school_interim::frmRefund>();
    }
}

class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App().Reset();
        printing::InstallRecordingPrinters({{"LASER-1"}, {"PDF"}}, 0);
    }
    void TearDown() override
    {
        gcnWritable.Close();
        App().Reset();
        SetProgramEdition(Edition::County);
    }
};

TEST_F(CaptionsTest, EveryCaptionOfEveryFormFitsItsControl)
{
    CaptionWalk walk;
    for (const EditionCase &e : kEditions) {
        SCOPED_TRACE(e.name);
        App().Reset();
        ResetGlobalState();
        SetProgramEdition(e.edition);
        auto db = std::make_unique<fixtures::TempDatabase>(e.edition, 5);
        Unattended dialogs;
        dialogs.onModal = [&](Form &f) { walk.Measure(e.name, f); };
        App().SetDialogService(&dialogs);

        auto &main = Instance<frmZivIduvezudu>();
        main.Load();
        ASSERT_TRUE(main.IsLoaded());
        for (MenuItem *item : fixtures::MenuLeaves(main)) {
            SCOPED_TRACE(item->Name());
            App().MenuClick(*item);
            for (Form *f : App().LoadedForms())
                if (f != &main)
                    walk.Measure(e.name, *f);
            App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral"});
        }
        MakeFormsOpenedByForms(e.edition);
        // Every form made so far, loaded or not, with its captions as it stands.
        for (Form *f : App().Instances())
            if (f != &main)
                walk.Measure(e.name, *f);
        // The walk reached the forms of the menus and those opened by forms.
        for (const char *name : {"frmSelectPrinter", "frmReceivePayment", "frmAdjustTaxBill", "frmRefund", "frmMessage"})
            EXPECT_TRUE(walk.Measured(e.name, name)) << name;
        main.Unload();
        gcnWritable.Close();
        App().Reset();
        App().SetDialogService(nullptr);
    }

    std::string report;
    for (const auto &[where, what] : walk.Misfits())
        report += "  " + where + ": " + what + "\n";
    EXPECT_TRUE(walk.Misfits().empty()) << walk.Misfits().size() << " captions do not fit:\n" << report;
    report.clear();
    for (const auto &[where, what] : walk.NarrowBoxes())
        report += "  " + where + ": " + what + "\n";
    EXPECT_TRUE(walk.NarrowBoxes().empty()) << walk.NarrowBoxes().size() << " boxes or grids are narrower than what they show:\n" << report;
    // The two grids (bills and receipts) of each of the five programs.
    EXPECT_GE(walk.Grids(), 10);
    report.clear();
    for (const std::string &what : walk.Covers())
        report += "  " + what + "\n";
    EXPECT_TRUE(walk.Covers().empty()) << walk.Covers().size() << " controls cover others or are cut:\n" << report;
}

} // namespace
