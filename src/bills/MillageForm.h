#pragma once
// What the millage forms of every edition share: the municipality, the column
// heads, the bill lines, the period dates and the tolerance, the buttons, and the
// checks of a save. Each edition adds its rows of rates and writes its Millfile
// columns.
#include "core/CommonForm.h"
#include "core/TypedEntry.h"

#include "db/Recordset.h"
#include "ledger/Millages.h"

#include <functional>
#include <map>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core {
class frmMessage;
} // namespace core

namespace bills {

struct MillfileBox {
    forms::TextBox &box;
    const char *column;
    // A rate, a tolerance or an exclusion: stored as Null, it shows as 0.
    bool number = false;
};
struct MillfileDate {
    forms::TextBox &box;
    const char *message;
};
// A column a save writes into a row, from the box the collector typed it in:
// only a box whose text is no longer what the form showed is written.
struct MillfileWrite {
    const char *column;
    const forms::TextBox *box;
    vb::Variant value;
};
struct MillfileRowWrites {
    std::string district, ward;
    std::vector<MillfileWrite> columns;
};
struct MillfileNumber {
    forms::TextBox &box;
    const char *name;
    // A rate, or an exclusion: a part of an assessment, a whole number.
    core::EntryKind kind = core::EntryKind::Rate;
};

class MillageForm : public core::CommonForm {
public:
    forms::Label lblTwpBoro{this, "lblTwpBoro"};
    forms::Label lblHeadRealEstate{this, "lblHeadRealEstate"};
    forms::Label lblHeadOccupation{this, "lblHeadOccupation"};
    forms::Label lblHeadPerCapita{this, "lblHeadPerCapita"};
    forms::Label lblHeadDiscount{this, "lblHeadDiscount"};
    forms::Label lblHeadPenalty{this, "lblHeadPenalty"};

    forms::ControlArray<forms::Label> lblLine{this, "lblLine", {1, 2, 3, 4, 5, 6, 7}};
    forms::TextBox txtLine1{this, "txtLine1"};
    forms::TextBox txtLine2{this, "txtLine2"};
    forms::TextBox txtLine3{this, "txtLine3"};
    forms::TextBox txtLine4{this, "txtLine4"};
    forms::TextBox txtLine5{this, "txtLine5"};
    forms::TextBox txtLine6{this, "txtLine6"};
    forms::TextBox txtLine7{this, "txtLine7"};
    forms::Label lblPLine1{this, "lblPLine1"};
    forms::TextBox txtPLine1{this, "txtPLine1"};
    forms::Label lblPLine2{this, "lblPLine2"};
    forms::TextBox txtPLine2{this, "txtPLine2"};

    forms::Label lblMailDate{this, "lblMailDate"};
    forms::TextBox txtMailDate{this, "txtMailDate"};
    forms::Label lblDiscDate{this, "lblDiscDate"};
    forms::TextBox txtDiscDate{this, "txtDiscDate"};
    forms::Label lblFaceDate1{this, "lblFaceDate1"};
    forms::TextBox txtFaceDate1{this, "txtFaceDate1"};
    forms::Label lblFaceDate2{this, "lblFaceDate2"};
    forms::TextBox txtFaceDate2{this, "txtFaceDate2"};
    forms::Label lblPenDate{this, "lblPenDate"};
    forms::TextBox txtPenDate{this, "txtPenDate"};
    forms::Label lblLastDate{this, "lblLastDate"};
    forms::TextBox txtLastDate{this, "txtLastDate"};
    forms::Label lblTaxDate{this, "lblTaxDate"};
    forms::TextBox txtTaxDate{this, "txtTaxDate"};
    forms::Label lblTolerance{this, "lblTolerance"};
    forms::TextBox txtTolerance{this, "txtTolerance"};

    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    void Form_Unload() override;
    virtual void cmdAccept_Click() = 0;
    void cmdClearScreen_Click();
    void cmdExit_Click();
    void cmdPrintScreen_Click();
    // Typed text in the tolerance that is no plain number is refused as it is left.
    void txtTolerance_LostFocus();

protected:
    MillageForm();

    // The column heads at the given top, and the buttons down the right side.
    void PlaceHeads(double top);
    void PlaceButtons(double left, std::initializer_list<double> tops, bool tips);
    void PlaceButtonsInRow(double top, std::initializer_list<double> lefts);
    void PlaceButtonsAt(const std::vector<std::pair<double, double>> &places, bool tips);
    // The keyboard order: the edition's rates first, then the lines, the dates with
    // the edition's further ones, the tolerance and the buttons.
    void SetTabOrder(std::initializer_list<forms::Control *> rates,
                     std::initializer_list<forms::Control *> moreDates = {});
    // The box Clear Screen leaves the focus in.
    virtual forms::TextBox &FirstBox() = 0;

    // Opens the installation's row into mrsDistrict and shows its township or
    // borough; the installation's District and Ward.
    void OpenInstallation();
    // Runs the reads the form opens on. One that fails is told and the form
    // closes: saved half filled, it would blank the rows it did not show.
    bool ReadRowsOrClose(const std::function<void()> &reads);
    std::string District() const;
    std::string Ward() const;
    // The boxes from the Millfile row of District and Ward (left as they are when
    // there is none); false when there is none.
    bool LoadMillfileRow(const std::string &district, const std::string &ward,
                         const std::vector<MillfileBox> &boxes);
    // Once the form is up: a row the save writes that is not on file is said, and
    // Accept is disabled, as its save would change nothing.
    void TellMissingRows(const std::vector<std::pair<std::string, std::string>> &districtsAndWards);
    // The text for a Millfile row of District and Ward that is not on file.
    static std::string NoRowFor(const std::string &district, const std::string &ward);

    // A save: the wait window up; each refusal takes it down, says what is wrong and
    // puts the focus in the box.
    core::frmMessage &StartSaving();
    void Refuse(const std::string &message, const std::string &title, forms::TextBox &box);
    // The dates as values; those after the first `required` are checked only when
    // one of them is given and are otherwise stored as no dates; the discount date
    // must come before the penalty date. Nothing on a refusal.
    std::optional<db::Params> ReadDates(const std::vector<MillfileDate> &dates, std::size_t required);
    // The rates followed by the tolerance, blanks written back as 0; each must be a
    // plain number. Nothing on a refusal.
    std::optional<db::Params> ReadNumbers(const std::vector<MillfileNumber> &numbers);
    // Saves the changed columns of the rows, refused when a row is no longer as the
    // form read it; then takes the wait window down and says how it went. True
    // when it was saved.
    bool SaveRows(const std::vector<MillfileRowWrites> &rows);
    // The tolerance typed: a plain number like the rates, kept to the cent as the
    // box then shows it ("0.005" is 0.01).
    static std::optional<vb::Currency> ToleranceOf(std::string_view text);

    db::Recordset mrsDistrict;

private:
    bool ReportSave(const std::string &failure);

    struct ReadRow {
        std::string district, ward;
        ledger::MillfileRow row;
    };
    // The rows as the form read them, and what each box showed of them.
    std::vector<ReadRow> mRowsRead;
    std::map<const forms::TextBox *, std::string> mShown;
};

} // namespace bills
