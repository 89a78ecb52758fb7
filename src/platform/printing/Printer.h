#pragma once
// The printer object the reports and bills draw on, and the installed printers.
//
// Coordinates are twips from the top left of the printable area unless a scale
// says otherwise; the reports write their positions directly in those units.
// Nothing here carries a toolkit type: drawing is recorded into a page, and the
// pages go to the device as they are finished, once their document's fit is
// known, so a job of any length holds a few dozen pages at most. The device prints the job only when it ends whole: a job that is killed
// (or whose printer goes) leaves nothing printed, and one that never drew
// anything sends nothing.
#include "printing/Page.h"
#include "vb/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

// Errors the runtime raises for the printer, with its numbers.
inline constexpr vb::ErrorNumber InvalidPropertyValue = static_cast<vb::ErrorNumber>(380);
inline constexpr vb::ErrorNumber PrinterError = static_cast<vb::ErrorNumber>(482);

// Colours are the runtime's RGB longs: red in the low byte, blue in the high one.
inline constexpr Color vbBlack = 0x000000;
inline constexpr Color vbWhite = 0xFFFFFF;
inline constexpr Color vbRed = 0x0000FF;
inline constexpr Color vbGreen = 0x00FF00;
inline constexpr Color vbBlue = 0xFF0000;
inline constexpr Color vbYellow = 0x00FFFF;
inline constexpr Color vbMagenta = 0xFF00FF;
inline constexpr Color vbCyan = 0xFFFF00;
constexpr Color RGB(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
// The 16 classic colours, 0 black to 15 bright white; InvalidProcedureCall outside.
Color QBColor(int number);

// ScaleMode values.
inline constexpr int vbUser = 0;
inline constexpr int vbTwips = 1;
inline constexpr int vbPoints = 2;
inline constexpr int vbPixels = 3;
inline constexpr int vbCharacters = 4;
inline constexpr int vbInches = 5;
inline constexpr int vbMillimeters = 6;
inline constexpr int vbCentimeters = 7;

inline constexpr int vbPRORPortrait = 1;
inline constexpr int vbPRORLandscape = 2;
inline constexpr int vbPRPSLetter = 1;
inline constexpr int vbPRPSLegal = 5;
inline constexpr int vbPRDPSimplex = 1;
inline constexpr int vbPRDPHorizontal = 2;
inline constexpr int vbPRDPVertical = 3;

inline constexpr int vbFSSolid = 0;
inline constexpr int vbFSTransparent = 1;

// Drawing units of DrawWidth: one nominal laser-printer dot on every back end.
inline constexpr double DotsPerInch = 600.0;
inline constexpr double TwipsPerDot = 1440.0 / DotsPerInch;

// A corner of Line. Step(x, y) is relative: the first corner to the current
// position, the second corner to the first.
struct Point {
    double x = 0;
    double y = 0;
    bool step = false;
};
constexpr Point Step(double x, double y) { return Point{x, y, true}; }

// What Line draws: a line, a box (B) or a box filled with the line colour (BF).
enum class Shape { Line, B, BF };
inline constexpr Shape B = Shape::B;
inline constexpr Shape BF = Shape::BF;

// Why a printer did not print a job. Nothing of the job was printed.
enum class Refusal {
    Refused,     // the queue refuses jobs, or took the job and threw it away
    Removed,     // the queue is no longer installed
    Spool,       // the job could not be written whole on its way to the queue
    OutsideArea, // an item of a page placed on the sheet lies where the printer cannot print
    File,        // the PDF printer could not write its file
};

// A printer's PrinterError with what a person needs to be told: which printer,
// what kind of refusal, and why in the print service's or the system's words
// ("paper jam", "No space left on device"). what() keeps the whole for the log.
class PrintFailure : public vb::Error {
public:
    // `description`: what() when the standard one ("Printer error: <printer> did
    // not print the job: <why>. Nothing was printed.") does not fit.
    PrintFailure(Refusal kind, std::string printer, std::string why, std::string description = {});
    Refusal kind() const { return kind_; }
    const std::string &printer() const { return printer_; }
    const std::string &why() const { return why_; }

private:
    Refusal kind_;
    std::string printer_;
    std::string why_;
};

class Backend;

class PrinterObject {
public:
    explicit PrinterObject(std::unique_ptr<Backend> backend);
    ~PrinterObject();
    PrinterObject(const PrinterObject &) = delete;
    PrinterObject &operator=(const PrinterObject &) = delete;

    std::string DeviceName() const;

    // Position and scale.
    double CurrentX() const;
    void CurrentX(double x);
    double CurrentY() const;
    void CurrentY(double y);
    int ScaleMode() const;
    void ScaleMode(int mode);          // 0 keeps the scale as it is; the others reset the origin to 0,0
    double ScaleLeft() const;
    void ScaleLeft(double left);       // setting any of these four makes the scale a user scale
    double ScaleTop() const;
    void ScaleTop(double top);
    double ScaleWidth() const;         // the printable area's width in the scale's units
    void ScaleWidth(double width);
    double ScaleHeight() const;
    void ScaleHeight(double height);

    // Font and text colour.
    std::string FontName() const;
    void FontName(std::string_view name);
    double FontSize() const;
    void FontSize(double points);
    bool FontBold() const;
    void FontBold(bool on);
    bool FontItalic() const;
    void FontItalic(bool on);
    bool FontUnderline() const;
    void FontUnderline(bool on);
    bool FontStrikethru() const;
    void FontStrikethru(bool on);
    bool FontTransparent() const;
    void FontTransparent(bool on);     // off: the text's cell is painted white first
    Color ForeColor() const;
    void ForeColor(Color color);

    // Lines and fills.
    int DrawWidth() const;
    void DrawWidth(int dots);
    Color FillColor() const;
    void FillColor(Color color);
    int FillStyle() const;
    void FillStyle(int style);         // 0 solid, 1 transparent (the default), 2-7 hatched

    // Paper.
    int Orientation() const;
    void Orientation(int orientation); // vbPRORPortrait, vbPRORLandscape; applies from the next page begun
    int PaperSize() const;
    void PaperSize(int size);          // vbPRPSLetter, vbPRPSLegal
    int Duplex() const;
    void Duplex(int duplex);           // raises InvalidPropertyValue on a printer that cannot

    // A job whose items keep their place on the sheet whatever margins the
    // printer declares (a bill on folded stock, coupons cut apart): its
    // positions and ScaleWidth, ScaleHeight are the PDF printer's, from a
    // quarter inch in from the paper's edge. Set before the job's first item;
    // it lasts until the job ends or is killed.
    void SheetPlacement(bool on);
    bool SheetPlacement() const;

    // Where a document's texts (or pictures) would print past this printer's
    // printable area, its pages are fitted onto it (Fit.h): moved, and where
    // moving is not enough scaled down evenly about the paper's centre, every
    // item keeping its place relative to the others (marks too: the cut lines
    // stay with their coupons), all pages of the document alike. A document
    // whose texts lie inside prints at the twips it was drawn at. One that
    // would have to shrink below SmallestFit is not sent: the job ends with a
    // PrintFailure (OutsideArea) naming the printer's margins.
    static constexpr double SmallestFit = 0.85;

    // Text. Print ends the line: CurrentX back to ScaleLeft, CurrentY down one
    // line of the current font. PrintKeepLine leaves the position at the end of
    // the text, as "Print text;" does. A text given to them is one line: each
    // control character in it (00-1F and 7F: a line break or a tab another tool
    // stored in a name) prints as a blank, so a text read from the records
    // keeps its place and width. PrintLines prints a text the program composed
    // of lines, each line break starting the next line at ScaleLeft.
    void Print(std::string_view text = {});
    void PrintKeepLine(std::string_view text);
    void PrintLines(std::string_view text);
    // Print, for a rule or a cut line drawn with characters ("-  -  -", a
    // column of "'", "______" to sign on): its texts are marks (IsMark),
    // drawn clipped to the printable area. Never for a value from the data.
    void PrintRule(std::string_view text);
    double TextWidth(std::string_view text) const;   // as Print draws it; trailing blanks count
    double TextHeight(std::string_view text = {}) const; // one line of the current font
    // The longest start of text no wider than width at the current font.
    std::string CutToWidth(std::string_view text, double width) const;
    // The first `letters` letters of text (a field the layout keeps to so many
    // characters), the rest cut as CutToWidth cuts: kept with a recorded job.
    std::string CutToLength(std::string_view text, std::size_t letters) const;

    // Line from the current position, or from a first corner; afterwards the
    // current position is the far corner. The colour defaults to ForeColor.
    void Line(Point to, Shape shape = Shape::Line);
    void Line(Point to, Color color, Shape shape = Shape::Line);
    void Line(Point from, Point to, Shape shape = Shape::Line);
    void Line(Point from, Point to, Color color, Shape shape = Shape::Line);

    // A picture with its top left at x, y; its own size unless width and height are given.
    void PaintPicture(const Picture &picture, double x, double y,
                      std::optional<double> width = {}, std::optional<double> height = {});
    // A form's image as a job of its own of one page, at the top left of the
    // printable area, shrunk to fit when larger. The current job is left alone.
    void PrintForm(const Picture &picture);

    // Jobs. A job begins with the first drawing; NewPage and the end of a job put
    // the position back at the top left.
    void NewPage();
    // Ends the job: a trailing empty page and an empty job send nothing. Raises
    // PrinterError when the device could not print the job whole; nothing of it
    // is printed then. Returns what the collector is to be told of the job's
    // fit, one text for the whole job ("" when every page printed as drawn):
    // every print path tells it to the collector before its "Printing
    // Complete.".
    [[nodiscard]] std::string EndDoc();
    void KillDoc();                    // discards the job: nothing of it is printed
    int Page() const;                  // the job's page number, from 1
    // What the job holds ("Tax Bill 01610", "Receipt Report"), for the device to
    // name it by (the PDF printer's file name); for the job in progress or the
    // next one begun, until it ends.
    void DocumentName(std::string_view name);
    std::string DocumentName() const;
    // Where the last job went when the printer writes files (the PDF printer), else "".
    std::string LastDocument() const;
    // Whether its jobs become files (the PDF printer) rather than paper.
    bool WritesFiles() const;

    // Back to the state of a newly selected printer: letter portrait, twips from
    // 0,0, black, transparent text, the default font. Any job in progress is discarded.
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The installed printers in the system's order: the print queues, then the PDF
// printer. Built on first use.
std::vector<PrinterObject *> Printers();
// The current printer: the system's default until SetPrinter chooses another.
PrinterObject &Printer();
// Makes an installed printer current for the rest of the run; it starts afresh
// (letter portrait, twips from 0,0, default font), as a newly selected printer does.
void SetPrinter(PrinterObject &printer);

// The PDF printer: always installed, writes each job as a PDF file named by the
// time into the printouts folder (created when missing).
inline constexpr std::string_view PdfPrinterName = "PDF";
void SetPrintoutsFolder(const std::string &folder);
std::string PrintoutsFolder();

// Rebuilds the collection from the system (the queues and the PDF printer).
void UseSystemPrinters();

} // namespace printing
