#pragma once
// The frame every report form follows: the date boxes and their check, the
// report printer and the page set-up, the installation's municipality, the items
// every page header carries, the room left on a page, and the end of a job.
//
// A report prints straight onto the printer object in twips. Two rules hold for
// every report built on this frame:
//   - a run that stops part-way (an error, a missing row) discards its job, so
//     nothing half-printed is sent and no completion message follows;
//   - before an entry or a totals block the report asks whether all of it still
//     fits on the page, so no line falls below the printable area.
#include "core/CommonForm.h"
#include "core/Globals.h"

#include "db/Recordset.h"
#include "forms/Forms.h"
#include "printing/Printer.h"
#include "vb/Variant.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// ---------------------------------------------------------------- date boxes

// When the box holds a date, rewrites it as "mm/dd/yyyy" (its Change handler runs
// as for typing) and returns true. Otherwise shows `message` titled `title` with
// a warning icon, puts the focus into the box and returns false.
bool NormaliseDateBox(forms::TextBox &box, std::string_view message, std::string_view title);
// The start box, then the end box, with the frame's messages. The two dates are
// not compared with each other.
bool CheckDateBoxes(forms::TextBox &txtStartDate, forms::TextBox &txtEndDate);
// The date a checked box holds.
vb::Date DateOfBox(const forms::TextBox &box);

// The condition that a change dated by `column` lies in a report's range, the
// first and the last day bound in that order. A change stored without a date
// could have been made on any day: it is listed on every report, whatever its
// range, never left off all of them (the data verification names it).
std::string InDateRange(const std::string &column);

// A box whose text reaches `length` characters hands the focus to `next`;
// `onlyWhileEnabled` keeps a box the program fills while disabled from doing so.
void MoveFocusWhenFull(forms::TextBox &box, forms::Control &next, std::size_t length, bool onlyWhileEnabled);

// ---------------------------------------------------------------- printer and page

// The report printer of tbl_Printers made current; false (after the printer
// message) when none is assigned.
bool ChooseReportPrinter();
// Letter paper in `orientation`, vertical duplex where the printer allows it,
// pen 5, twips from 0,0, Arial bold at `fontSize`.
void SetUpReportPage(printing::PrinterObject &p, int orientation, double fontSize);
// The same in another face (the summary reports' fixed-pitch "COURIER NEW").
void SetUpReportPage(printing::PrinterObject &p, int orientation, double fontSize, std::string_view fontName);

// ---------------------------------------------------------------- installation

// "Borough" for the flag "B", "Township" for every other value (a city included).
std::string BoroTwpOf(const vb::Variant &btFlag);
// IntNo of the installation row: 0 is the main database. A Null counts as not 0.
bool IsInterim(const vb::Variant &intNo);
// " Interim #" and the number (nothing after the "#" for a Null).
std::string InterimText(const vb::Variant &intNo);

// ---------------------------------------------------------------- header items

std::string TodayText();                               // today as mm/dd/yyyy
std::string DateLine();                                // "Date: " and today as mm/dd/yyyy
std::string PageLine(const printing::PrinterObject &p); // "Page: " and the page right-justified in four places

// The top block every report page starts with: at 9 points, "Date:" over the
// municipality at the left and "Page:" over `caption` (none when empty) at the
// right; then, back at the block's top in 12-point bold, `title` centred and
// under it `beside` (none when empty), the line beside the municipality. The
// municipality stops short of both centred lines, up to two points smaller; one
// too long even so stands under the title's first line, beside `beside` only,
// and is cut only where it is too long there. The print position is on the line
// after the last centred line; the block's top is returned.
double PrintHeaderTop(printing::PrinterObject &p, std::string_view municipality, std::string_view caption,
                      std::string_view title, std::string_view beside = {});

// The names of the special taxes: the county's (the first Spectax row of
// District 00, Ward 0) and the municipality's in TaxKey order. A report keeps
// `county` where there is no county row, and its own text for each municipal
// slot without a row; a row beyond the slots names nothing.
struct SpecialTaxNames {
    std::string county;
    std::vector<std::string> municipal;
};
SpecialTaxNames ReadSpecialTaxNames(const vb::Variant &district, const vb::Variant &ward, std::string_view county,
                                    std::vector<std::string> municipal);
// "Spec. #1".."Spec. #n" style defaults: `prefix` and the slot's number.
std::vector<std::string> NumberedNames(std::string_view prefix, int count);

// ---------------------------------------------------------------- placing text

enum class LineEnd { Keep, End };

void PrintLeft(printing::PrinterObject &p, double x, std::string_view text, LineEnd end = LineEnd::Keep);
// The text ends at `edge`.
void PrintRight(printing::PrinterObject &p, double edge, std::string_view text, LineEnd end = LineEnd::Keep);
// Centred on the printable width.
void PrintCentred(printing::PrinterObject &p, std::string_view text, LineEnd end = LineEnd::End);
// Centred on x.
void PrintCentredOn(printing::PrinterObject &p, double x, std::string_view text, LineEnd end = LineEnd::Keep);
// The text cut at its end to `width` twips of the current font (whole when it
// fits): a column's text that would run into the next one.
std::string CutToWidth(const printing::PrinterObject &p, std::string_view text, double width);
// How a figure too wide for its column gives way to the column ahead of it:
// it must leave `gap` twips before that column, or it prints a point smaller,
// and another while it still would not, `steps` points at the most.
struct GiveWay {
    double gap;
    int steps = 1;
};
// A first column's figure has no column ahead of it: what stands before it
// gives way instead.
inline constexpr double kNoNeighbour = std::numeric_limits<double>::infinity();
// A blank's width in the current font.
double Blank(const printing::PrinterObject &p);
// Runs `print`, which prints `text` keeping the line, in the line's font, or
// smaller as `way` says when `text` would not leave its gap within `room` (the
// twips from its right edge back to the edge of the column ahead). A smaller
// figure stands on the line's foot. Afterwards the font size and the print line
// are the line's again.
void PrintInRoom(printing::PrinterObject &p, std::string_view text, double room, GiveWay way,
                 const std::function<void()> &print);
// The width `text` prints at in `room`, as PrintInRoom sizes it.
double WidthInRoom(printing::PrinterObject &p, std::string_view text, double room, GiveWay way);
// Where each figure of a line ends, left to right: at its column's edge
// (`edges`), or back from it by what the figure after it lacks where that one,
// given way as `way` says within its room, would not leave `gap` before it.
std::vector<double> StandBackRights(printing::PrinterObject &p, const std::vector<double> &edges,
                                    const std::vector<std::string> &texts, GiveWay way, double gap);
// The same for `text` ending at `edge`.
void PrintFigureRight(printing::PrinterObject &p, double edge, std::string_view text, double room, GiveWay way);
// Where what stands on a totals line ([0]) and on its free line ([1]) ends.
using TotalsEnds = std::array<double, 2>;
// A total ending at `edge` on the totals line at the print position. Where even
// two points smaller it would not leave a blank after what stands before it
// there, it stands on the free line at `freeY` (the line above or the one under
// the totals), where it need only clear the totals already there. It gives way
// as PrintFigureRight does (a blank's gap, two points at the most) and moves its
// line's end in `ends`; the print line is the totals line again afterwards.
// Returns the line it took: 0, or 1 for the free line.
int PrintTotalRight(printing::PrinterObject &p, double edge, std::string_view text, TotalsEnds &ends, double freeY);
// A box of height 0 from the print position across the printable width: a rule.
// The print position is then at its right end.
void Rule(printing::PrinterObject &p);

// ---------------------------------------------------------------- page room

// The page-break rule: the print line has passed the page height less `reserve`.
bool PastPageBreak(const printing::PrinterObject &p, double reserve);
// Whether `height` twips from the print position still lie on the page.
bool Fits(const printing::PrinterObject &p, double height);
// The height of `lines` lines of the current font.
double Lines(const printing::PrinterObject &p, double lines);

// ---------------------------------------------------------------- end of a job

// The job ends: a new page when asked (one never drawn on is no sheet), then
// EndDoc; what it says of the job's fit PrintOrDiscard tells after the run.
void EndReportJob(printing::PrinterObject &p, bool newPage = true);

// Runs a report's printing, then tells the fit its job ended with. An error
// part-way discards the job and tells the collector in a message titled
// `title`; the result is false then. The job is
// named by the report it holds (DocumentNameOf the title).
bool PrintOrDiscard(std::string_view title, const std::function<void()> &print);
// How a run of a report ended.
enum class RunEnd { Printed, Stopped, Cancelled };
// The same as a long run that `cancel` (the form's Cancel or Exit button) stops:
// a press of it, or Esc, discards the job at the next progress box, so nothing
// is printed and nothing is said printed.
RunEnd PrintOrCancel(std::string_view title, forms::Control &cancel, const std::function<void()> &print);
// Between the rows of a run: draws the progress when due, and leaves the printing
// (by ReportCancelled, which PrintOrDiscard takes) once Cancel was pressed.
void CheckCancel();
struct ReportCancelled {};
// What a report's printout holds, from its form's task: "Print Receipt Report"
// holds the "Receipt Report".
std::string DocumentNameOf(std::string_view title);

// ---------------------------------------------------------------- the report form

// A progress box, which shows the record being printed: its label (none for a
// box that stands alone) on the box's line, and the box itself, disabled and
// bold. Both stay hidden until a run starts.
struct ProgressBox {
    forms::Label *label;
    const char *caption;
    double labelLeft, labelWidth;
    bool rightAligned;
    forms::TextBox &box;
    double left, top, width;
    int maxLength;
    const char *tip = nullptr;
};
void SetUpProgressBoxes(std::initializer_list<ProgressBox> boxes);

// What every report form keeps under the same names: the installation row opened
// at load, the first-page flag, the municipality, the scratch print text.
class ReportForm : public core::CommonForm {
public:
    using core::CommonForm::CommonForm;

protected:
    // Form_Load's part: size, centring on the backdrop (raised by the usual lift
    // when `higher`), tbl_District, mbFirstPage.
    void LoadReportForm(double width, double height, bool higher = false);
    // Form_Unload's part: the recordsets of the frame closed.
    void UnloadReportForm();
    // The form repaints, the progress controls become visible, it repaints again.
    void ShowProgress(std::initializer_list<forms::Control *> controls);
    // A progress box shows the record being printed; a cancelled run stops there.
    static void Progress(forms::TextBox &box, const vb::Variant &value);

    // The installation's District, Ward and IntNo; false (after a message titled
    // with the form's caption) when tbl_District has no row, as nothing can say
    // whose report it would be.
    bool HaveInstallation();
    std::string District() const;
    std::string Ward() const;
    vb::Variant IntNo() const;
    // mstrTwpboro and mstrBoroTwp from the installation's tbl_Twpboro row; a
    // missing row or a Null name gives blanks and "Township", and so does a
    // school database, whose rows carry no BTFlag.
    void ReadMunicipality();
    // `title` with the interim text of an interim database.
    std::string WithInterim(std::string title) const;
    // The page header's first step: a new page, except for the first header.
    void BeginPage(printing::PrinterObject &p);
    // The municipality as the page header prints it: its first 30 letters,
    // padded with blanks, a longer stored name's cut reported to the printer.
    std::string Municipality(const printing::PrinterObject &p) const;

    db::Recordset mrsDistrict;
    db::Recordset mrsTwpboro;
    bool mbFirstPage = true;
    core::FixedString<30> mstrTwpboro;
    std::string mstrTwpboroStored; // the name as tbl_Twpboro holds it, whole
    core::FixedString<8> mstrBoroTwp;
    std::string mstrPrintLine;
};

} // namespace reports
