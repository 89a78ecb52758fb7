/*
 * Supplies what the reports have in common: checking date boxes, preparing the page, placing text
 * by measured width, and ending or discarding the job. A report prints inside PrintOrDiscard or
 * PrintOrCancel, which turn a cancellation into a quiet stop and other standard exceptions into a
 * message; Progress and CheckCancel throw ReportCancelled to leave the print callback from
 * whatever depth it has reached. The placing helpers measure in the printer's current font, so
 * font and size must be set before they are called. ReportForm holds the installation and
 * municipality recordsets, which LoadReportForm and ReadMunicipality open in that order and
 * UnloadReportForm closes.
 */
#include "ReportFrame.h"
#include "ledger/ReferenceRows.h"
#include "ledger/Installation.h"
#include "ledger/StoredFlags.h"

#include "core/TypedEntry.h"
#include "core/Database.h"
#include "core/MdlPublicFunctions.h"
#include "core/PrinterRoles.h"
#include "core/TextFitting.h"

#include "vb/CodePage.h"
#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

using core::EntryDate;
using core::FailureReason;
using core::FixedString;
using core::FormatRight;
using core::IsPrintRefusal;
using core::SayPrinterFit;
using core::SelectPrinterByRole;

using namespace forms;

namespace reports {

// ---------------------------------------------------------------- date boxes

bool NormaliseDateBox(TextBox &box, std::string_view message, std::string_view title)
{
    // A failed entry leaves the box's text as typed and puts the focus there; a valid one is
    // rewritten in full, so later readers meet a single format.
    std::optional<vb::Date> date = EntryDate(box.Text());
    if (!date) {
        MsgBox(message, vbOKOnly | vbExclamation, title);
        box.SetFocus();
        return false;
    }
    box.SetText(vb::Format(vb::Variant(*date), "mm/dd/yyyy"));
    return true;
}

bool CheckDateBoxes(TextBox &txtStartDate, TextBox &txtEndDate)
{
    // The && stops at the first bad box, so the user gets one message at a time and the focus
    // stays on the box it names.
    return NormaliseDateBox(txtStartDate, "Start Date Must Be A Valid Date", "Enter Start Date") &&
           NormaliseDateBox(txtEndDate, "End Date Must Be A Valid Date", "Enter End Date");
}

// Takes two parameters, the start date and then the end date, both inclusive. A row whose column
// is Null passes too. The outer parentheses let the text be joined to other conditions with And
// without the Or spilling over.
std::string InDateRange(const std::string &column)
{
    return "(" + column + " Is Null Or (" + column + " >= ? And " + column + " <= ?))";
}

// For boxes already checked by CheckDateBoxes; text that still isn't a date raises a type mismatch
// instead of returning a default.
vb::Date DateOfBox(const TextBox &box)
{
    std::optional<vb::Date> date = EntryDate(box.Text());
    if (!date)
        throw vb::Error(vb::ErrorNumber::TypeMismatch, "\"" + box.Text() + "\" is not a date");
    return *date;
}

void MoveFocusWhenFull(TextBox &box, Control &next, std::size_t length, bool onlyWhileEnabled)
{
    // Takes over the box's Change handler. Both controls are captured by reference, so they must
    // live as long as the handler can fire.
    box.Change = [&box, &next, length, onlyWhileEnabled] {
        if (onlyWhileEnabled && !box.Enabled())
            return;
        // Only an exact match moves the focus, and size() counts bytes: with a length of 10,
        // typing the tenth plain character jumps to the next control.
        if (box.Text().size() == length)
            next.SetFocus();
    };
}

// ---------------------------------------------------------------- printer and page

bool ChooseReportPrinter() { return SelectPrinterByRole("Report"); }

void SetUpReportPage(printing::PrinterObject &p, int orientation, double fontSize)
{
    SetUpReportPage(p, orientation, fontSize, "ARIAL");
}

void SetUpReportPage(printing::PrinterObject &p, int orientation, double fontSize, std::string_view fontName)
{
    p.Orientation(orientation);
    p.PaperSize(printing::vbPRPSLetter);
    try {
        p.Duplex(printing::vbPRDPVertical);
    } catch (const vb::Error &) {
        // A printer without duplex prints one-sided.
    }
    p.DrawWidth(5);
    p.ScaleMode(printing::vbUser);
    p.ScaleLeft(0);
    p.ScaleTop(0);
    p.CurrentX(0);
    p.FontItalic(false);
    p.FontStrikethru(false);
    p.FontUnderline(false);
    p.FontName(std::string(fontName));
    p.FontSize(fontSize);
    p.FontBold(true);
}

// ---------------------------------------------------------------- installation

std::string BoroTwpOf(const vb::Variant &btFlag) { return ledger::flag::IsBorough(btFlag) ? "Borough" : "Township"; }

// A Null IntNo is the 0 of a main database.
bool IsInterim(const vb::Variant &intNo) { return intNo.number() != 0; }

std::string InterimText(const vb::Variant &intNo) { return " Interim #" + intNo.text(); }

// ---------------------------------------------------------------- header items

std::string TodayText() { return vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"); }

std::string DateLine() { return "Date: " + TodayText(); }

std::string PageLine(const printing::PrinterObject &p) { return "Page: " + FormatRight(vb::Variant(p.Page()), "###0"); }

double PrintHeaderTop(printing::PrinterObject &p, std::string_view municipality, std::string_view caption,
                      std::string_view title, std::string_view beside)
{
    p.FontSize(9);
    p.FontBold(false);
    const double top = std::nearbyint(p.CurrentY());
    // The municipality stops short of the title's second line beside it, and of
    // the line under the title, which can be the wider.
    p.FontSize(12);
    // Widths depend on the current font, so the title and the line under it are measured in the
    // 12-point bold they are printed in later, and the caption in plain 9 point.
    p.FontBold(true);
    const double titleLeft = (p.ScaleWidth() - p.TextWidth(title)) / 2;
    const double titleHeight = Lines(p, 1);
    const double besideLeft = beside.empty() ? kNoNeighbour : (p.ScaleWidth() - p.TextWidth(beside)) / 2;
    p.FontSize(9);
    p.FontBold(false);
    const double captionLeft = caption.empty() ? kNoNeighbour : p.ScaleWidth() - p.TextWidth(caption);
    PrintLeft(p, 0, DateLine(), LineEnd::End);
    // A name too long beside the title even two points smaller stands a little
    // lower, under the title's first line, where only the line under the title
    // (if any) and the caption stand beside it; only a name too long for that is cut.
    const std::string name = vb::RTrim(municipality);
    // The 100 units keep a gap before the neighbour. With a page 10000 wide and a title of 3000,
    // the title starts at 3500 and the name has 3400.
    double room = std::min(titleLeft, besideLeft) - 100;
    if (core::ShrunkWidth(p, name) > room) {
        p.CurrentY(top + titleHeight);
        room = std::min(besideLeft, captionLeft) - 100;
    }
    // The cut happens inside the callback, after PrintInRoom has chosen the size, so a name that
    // fits once shrunk loses no letters.
    PrintInRoom(p, name, room, GiveWay{0, int(core::kMostShrink)},
                [&] { PrintLeft(p, 0, CutToWidth(p, municipality, room)); });
    // PrintInRoom leaves the position where the name began, which may be one title line lower, so
    // the right-hand items need the top set again.
    p.CurrentY(top);
    PrintRight(p, p.ScaleWidth(), PageLine(p), LineEnd::End);
    if (!caption.empty())
        PrintRight(p, p.ScaleWidth(), caption, LineEnd::End);
    p.CurrentY(top);
    p.FontSize(12);
    p.FontBold(true);
    PrintCentred(p, title);
    if (!beside.empty())
        PrintCentred(p, beside);
    // The caller gets the rounded top back, while the printer is left in 12-point bold.
    return top;
}

// The arguments are the fallback names. Rows replace them slot by slot: fallbacks A, B, C and a
// single row FIRE give FIRE, B, C. Rows beyond the last slot are ignored.
SpecialTaxNames ReadSpecialTaxNames(const vb::Variant &district, const vb::Variant &ward, std::string_view county,
                                    std::vector<std::string> municipal)
{
    SpecialTaxNames names{std::string(county), std::move(municipal)};
    db::Recordset rs;
    ledger::OpenCountySpecialTaxes(rs);
    if (!rs.Eof())
        names.county = rs["Desc1"].text();
    // A fresh recordset replaces the county one before the second query is opened.
    rs = db::Recordset();
    ledger::OpenSpecialTaxes(rs, district, ward);
    for (std::size_t slot = 0; slot < names.municipal.size() && !rs.Eof(); ++slot, rs.MoveNext())
        names.municipal[slot] = rs["Desc1"].text();
    return names;
}

// Counts from 1, so the prefix S with a count of 3 gives S1, S2, S3; a count of zero or less gives
// an empty list.
std::vector<std::string> NumberedNames(std::string_view prefix, int count)
{
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n)
        names.push_back(std::string(prefix) + std::to_string(n));
    return names;
}

// ---------------------------------------------------------------- placing text

namespace {

// Ending the line moves on to the next one; keeping it lets further pieces be placed at the same
// height.
void Emit(printing::PrinterObject &p, std::string_view text, LineEnd end)
{
    if (end == LineEnd::End)
        p.Print(text);
    else
        p.PrintKeepLine(text);
}

} // namespace

void PrintLeft(printing::PrinterObject &p, double x, std::string_view text, LineEnd end)
{
    p.CurrentX(x);
    Emit(p, text, end);
}

void PrintRight(printing::PrinterObject &p, double edge, std::string_view text, LineEnd end)
{
    // The text grows leftwards from the edge, which lines up figures of different widths in a
    // column.
    p.CurrentX(edge - p.TextWidth(text));
    Emit(p, text, end);
}

void PrintCentred(printing::PrinterObject &p, std::string_view text, LineEnd end)
{
    p.CurrentX((p.ScaleWidth() - p.TextWidth(text)) / 2);
    Emit(p, text, end);
}

void PrintCentredOn(printing::PrinterObject &p, double x, std::string_view text, LineEnd end)
{
    p.CurrentX(x - p.TextWidth(text) / 2);
    Emit(p, text, end);
}

std::string CutToWidth(const printing::PrinterObject &p, std::string_view text, double width)
{
    return p.CutToWidth(text, width);
}

double Blank(const printing::PrinterObject &p) { return p.TextWidth(" "); }

namespace {

// Sets the font as small as `text` must print in `room` (per PrintInRoom) and
// returns the points it took off.
int ShrinkForRoom(printing::PrinterObject &p, std::string_view text, double room, GiveWay way)
{
    // Each try subtracts from the original size: from 9 points with two steps allowed it tries 9,
    // 8 and 7, then stops even if the text is still too wide. The caller must restore the size.
    const double size = p.FontSize();
    int steps = 0;
    while (steps < way.steps && p.TextWidth(text) + way.gap > room)
        p.FontSize(size - ++steps);
    return steps;
}

} // namespace

// Measures the width PrintInRoom would end up with, without printing, and puts the font size back.
double WidthInRoom(printing::PrinterObject &p, std::string_view text, double room, GiveWay way)
{
    const double size = p.FontSize();
    ShrinkForRoom(p, text, room, way);
    const double width = p.TextWidth(text);
    p.FontSize(size);
    return width;
}

std::vector<double> StandBackRights(printing::PrinterObject &p, const std::vector<double> &edges,
                                    const std::vector<std::string> &texts, GiveWay way, double gap)
{
    std::vector<double> rights = edges;
    // Works from right to left, because a column that moves takes room from the one before it.
    // With edges 1000, 2000, 3000, a last text needing 1200 moves the middle edge to 1800, which
    // leaves the middle text 800 instead of 1000. The first text is not measured, having no
    // neighbour to push. There must be at least as many edges as texts.
    for (std::size_t i = texts.size(); i-- > 1;) {
        const double room = rights[i] - edges[i - 1];
        const double needed = WidthInRoom(p, texts[i], room, way) + gap;
        if (needed > room)
            rights[i - 1] = rights[i] - needed;
    }
    return rights;
}

void PrintInRoom(printing::PrinterObject &p, std::string_view text, double room, GiveWay way,
                 const std::function<void()> &print)
{
    const double size = p.FontSize();
    const double y = p.CurrentY();
    const double height = Lines(p, 1);
    const int steps = ShrinkForRoom(p, text, room, way);
    // Smaller type is moved down by the difference in line height, so it ends level with the
    // full-size text beside it: heights of 200 and 160 lower it by 40.
    if (steps > 0)
        p.CurrentY(y + height - Lines(p, 1));
    print();
    // Size and height go back to their values on entry even when the callback ended its line, so
    // the caller must advance the line itself.
    p.FontSize(size);
    p.CurrentY(y);
}

void PrintFigureRight(printing::PrinterObject &p, double edge, std::string_view text, double room, GiveWay way)
{
    PrintInRoom(p, text, room, way, [&] { PrintRight(p, edge, text); });
}

// Places totals on two lines so that wide neighbours don't collide. ends holds the right edge of
// the last total on each line, so totals must be given from left to right; the returned 0 or 1
// tells the caller which line was used.
int PrintTotalRight(printing::PrinterObject &p, double edge, std::string_view text, TotalsEnds &ends, double freeY)
{
    const GiveWay way{Blank(p), int(core::kMostShrink)};
    const double y = p.CurrentY();
    // The second line is taken only if the text would overlap even when shrunk. With an edge of
    // 5000, a shrunk width of 900 and a gap of 50, the text needs ends[0] to be at most 4050.
    const int line = edge - core::ShrunkWidth(p, text) - way.gap >= ends[0] ? 0 : 1;
    if (line == 1)
        p.CurrentY(freeY);
    PrintFigureRight(p, edge, text, edge - ends[line], way);
    ends[line] = edge;
    p.CurrentY(y);
    return line;
}

// A box of no height, drawn from the current position across the page's width, makes the
// horizontal line.
void Rule(printing::PrinterObject &p) { p.Line(printing::Step(p.ScaleWidth(), 0), printing::vbBlack, printing::B); }

// ---------------------------------------------------------------- page room

bool PastPageBreak(const printing::PrinterObject &p, double reserve) { return p.CurrentY() > p.ScaleHeight() - reserve; }

// A block that ends exactly at the bottom of the page still fits.
bool Fits(const printing::PrinterObject &p, double height) { return p.CurrentY() + height <= p.ScaleHeight(); }

// The height follows the current font, so the same count yields another distance after a change of
// size.
double Lines(const printing::PrinterObject &p, double lines) { return lines * p.TextHeight(); }

// ---------------------------------------------------------------- end of a job

namespace {
// What the report's job said of its fit when it ended, for PrintOrDiscard to tell.
std::string endedFit;
} // namespace

void EndReportJob(printing::PrinterObject &p, bool newPage)
{
    if (newPage)
        p.NewPage();
    // Held back rather than shown here, because PrintOrDiscard reports it once the print callback
    // has returned.
    endedFit = p.EndDoc();
}

// Only a leading "Print " is dropped: "Print Tax List" becomes "Tax List", and other titles pass
// unchanged.
std::string DocumentNameOf(std::string_view title)
{
    constexpr std::string_view kPrint = "Print ";
    return std::string(title.starts_with(kPrint) ? title.substr(kPrint.size()) : title);
}

// Returns true only if the callback ran to its end. A cancelled report is discarded without a
// message, since the user asked for it; a failed one is discarded and explained.
bool PrintOrDiscard(std::string_view title, const std::function<void()> &print)
{
    printing::Printer().DocumentName(DocumentNameOf(title));
    std::string message;
    // A job that ended and then threw may have left its text behind, which must not be told for
    // this report.
    endedFit.clear();
    try {
        print();
        SayPrinterFit(std::exchange(endedFit, {}), std::string(title));
        return true;
    } catch (const ReportCancelled &) {
        printing::Printer().KillDoc();
        return false;
    } catch (const std::exception &e) {
        // A report the printer refused was finished: the printer said no.
        message = IsPrintRefusal(e) ? "The report was not printed.\r\n" + FailureReason(e)
                                    : "The report stopped before it was finished and nothing was printed.\r\n" +
                                          FailureReason(e);
    }
    // The job is dropped before the message box opens, so it isn't left pending while the user
    // reads.
    printing::Printer().KillDoc();
    MsgBox(message, vbOKOnly | vbCritical, title);
    return false;
}

RunEnd PrintOrCancel(std::string_view title, forms::Control &cancel, const std::function<void()> &print)
{
    // The run must outlive the printing, because its state is read afterwards to tell a
    // cancellation from a failure; both make PrintOrDiscard return false.
    forms::LongRun run(cancel.Parent(), cancel);
    if (PrintOrDiscard(title, print))
        return RunEnd::Printed;
    return run.Cancelled() ? RunEnd::Cancelled : RunEnd::Stopped;
}

void CheckCancel()
{
    // Does nothing when there is no current run, so shared printing code can call it outside
    // PrintOrCancel as well.
    if (forms::LongRun *run = forms::App().CurrentRun(); run && run->Cancelled())
        throw ReportCancelled{};
}

// ---------------------------------------------------------------- the report form

void ReportForm::LoadReportForm(double width, double height, bool higher)
{
    SizeAndCentre(width, height, higher);
    ledger::OpenInstallationRow(mrsDistrict);
    // Makes the first BeginPage use the page the printer is already on.
    mbFirstPage = true;
}

void ReportForm::UnloadReportForm()
{
    mrsDistrict.Close();
    mrsTwpboro.Close();
}

void ReportForm::ShowProgress(std::initializer_list<Control *> controls)
{
    Refresh();
    for (Control *c : controls)
        c->SetVisible(true);
    Refresh();
}

// Lays the boxes out hidden and disabled, as they only display values; ShowProgress reveals them
// when printing starts. An entry may go without a label or a tip, but needs a box.
void SetUpProgressBoxes(std::initializer_list<ProgressBox> boxes)
{
    FontInfo boxFont;
    boxFont.Bold = true;
    for (const ProgressBox &e : boxes) {
        if (e.label) {
            e.label->SetCaption(e.caption);
            if (e.rightAligned)
                e.label->SetAlignment(Alignment::RightJustify);
            e.label->Move(e.labelLeft, e.top, e.labelWidth, 255);
            e.label->SetVisible(false);
        }
        e.box.Move(e.left, e.top, e.width, 285);
        e.box.SetMaxLength(e.maxLength);
        if (e.tip)
            e.box.SetToolTipText(e.tip);
        e.box.SetEnabled(false);
        e.box.SetVisible(false);
        e.box.SetFont(boxFont);
    }
}

// Besides showing the value, this is a point where a cancellation takes effect: it may throw
// ReportCancelled, so code after the call may not run.
void ReportForm::Progress(TextBox &box, const vb::Variant &value)
{
    box.SetText(value.text());
    box.Refresh();
    CheckCancel();
}

// To be asked before District, Ward or IntNo, which read the installation row without checking
// that there is one.
bool ReportForm::HaveInstallation()
{
    if (mrsDistrict.IsOpen() && !mrsDistrict.Eof())
        return true;
    MsgBox("The installation is not on file: tbl_District has no row.", vbOKOnly | vbCritical, Caption());
    return false;
}

std::string ReportForm::District() const { return ledger::InstallationOf(mrsDistrict).District; }
std::string ReportForm::Ward() const { return ledger::InstallationOf(mrsDistrict).Ward; }
vb::Variant ReportForm::IntNo() const { return mrsDistrict["IntNo"]; }

void ReportForm::ReadMunicipality()
{
    ledger::OpenMunicipality(mrsTwpboro, District(), Ward());
    // With no municipality row the names are emptied, so nothing from an earlier read remains, and
    // the kind is worked out from Null.
    if (mrsTwpboro.Eof()) {
        mstrTwpboro = "";
        mstrTwpboroStored.clear();
        mstrBoroTwp = BoroTwpOf(vb::Null);
        return;
    }
    mstrTwpboroStored = mrsTwpboro["Twpboro"].text();
    mstrTwpboro = mstrTwpboroStored;
    // A table without the BTFlag column is treated like one holding Null there.
    mstrBoroTwp = BoroTwpOf(mrsTwpboro.HasField("BTFlag") ? mrsTwpboro["BTFlag"] : vb::Null);
}

std::string ReportForm::Municipality(const printing::PrinterObject &p) const
{
    std::string name = p.CutToLength(mstrTwpboroStored, FixedString<30>::size());
    // Pads by characters, not bytes, so accented letters count once: SPRINGFIELD has 11 and gets
    // 19 blanks. The std::min keeps the unsigned subtraction from wrapping below zero.
    name.append(FixedString<30>::size() - std::min(FixedString<30>::size(), vb::CodePoints(name).size()), ' ');
    return name;
}

// With IntNo 2, "Tax List" becomes "Tax List Interim #2"; a main database keeps the plain title.
std::string ReportForm::WithInterim(std::string title) const
{
    const vb::Variant intNo = IntNo();
    if (IsInterim(intNo))
        title += InterimText(intNo);
    return title;
}

void ReportForm::BeginPage(printing::PrinterObject &p)
{
    // The first call only clears the flag, which avoids a blank sheet at the front; later calls
    // start a new page.
    if (mbFirstPage)
        mbFirstPage = false;
    else
        p.NewPage();
}

} // namespace reports
