#pragma once
// "Maintain Millages" of the school district edition: the installation's
// Millfile row (school millages and percentages, the Debt levy and its name,
// the printed lines, the period and installment dates, the exclusions and the
// tolerance), read when the form opens and written back with one update.
#include "CommonForm.h"

#include "db/Recordset.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class frmMessage;

namespace school {

// The procedures of the millage forms of the school editions, which keep the
// same Millfile row with more or fewer of its columns.
struct MillfileBox {
    forms::TextBox &box;
    const char *column;
};
struct MillfileDate {
    forms::TextBox &box;
    const char *message;
};
struct MillfileNumber {
    forms::TextBox &box;
    const char *name;
};
using MillfileRefuse = std::function<void(const std::string &message, const std::string &title, forms::TextBox &box)>;

// Opens the installation's row into district, shows its township or borough and
// fills the boxes from its Millfile row (left as they are when it has none).
void LoadMillfile(db::Recordset &district, forms::Label &twpBoro, std::initializer_list<MillfileBox> boxes);
// Typed text in the tolerance that is no number is refused as it is left.
void CheckToleranceTyped(forms::TextBox &tolerance);
// The dates as values; those after the first `required` are checked only when one
// of them is given and are otherwise stored as no dates. Nothing on a refusal.
std::optional<db::Params> ReadMillfileDates(std::initializer_list<MillfileDate> dates, std::size_t required,
                                            const MillfileRefuse &refuse);
// The rates followed by the tolerance, blanks written back as 0. Nothing on a refusal.
std::optional<db::Params> ReadMillfileNumbers(std::initializer_list<MillfileNumber> numbers, forms::TextBox &tolerance,
                                              const MillfileRefuse &refuse);
// Writes the values over the installation's Millfile row in one transaction:
// the failure's description, empty when it was saved.
std::string SaveMillfile(const db::Recordset &district, std::initializer_list<const char *> columns, db::Params values);
// Takes the wait window down and says how the save went; true when it was saved.
bool ReportMillfileSave(frmMessage &wait, const std::string &failure, const std::string &title);
void ClearMillfile(forms::Form &form, forms::Label &twpBoro, forms::TextBox &first);

class frmMaintainMillages : public CommonForm {
public:
    frmMaintainMillages();

    forms::Label lblTwpBoro{this, "lblTwpBoro"};
    forms::Label lblHeadRealEstate{this, "lblHeadRealEstate"};
    forms::Label lblHeadOccupation{this, "lblHeadOccupation"};
    forms::Label lblHeadPerCapita{this, "lblHeadPerCapita"};
    forms::Label lblHeadDiscount{this, "lblHeadDiscount"};
    forms::Label lblHeadPenalty{this, "lblHeadPenalty"};
    forms::Label lblSchoolRow{this, "lblSchoolRow"};
    forms::TextBox txtSMR{this, "txtSMR"};
    forms::TextBox txtSMO{this, "txtSMO"};
    forms::TextBox txtSPC{this, "txtSPC"};
    forms::TextBox txtSD{this, "txtSD"};
    forms::TextBox txtSP{this, "txtSP"};
    forms::Label lblSchoolSpecRow{this, "lblSchoolSpecRow"};
    forms::TextBox txtS1MR{this, "txtS1MR"};
    forms::Label lblS1TaxName{this, "lblS1TaxName"};
    forms::TextBox txtS1TaxName{this, "txtS1TaxName"};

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
    forms::Label lblPayment1Date{this, "lblPayment1Date"};
    forms::TextBox txtPayment1Date{this, "txtPayment1Date"};
    forms::Label lblPayment2Date{this, "lblPayment2Date"};
    forms::TextBox txtPayment2Date{this, "txtPayment2Date"};
    forms::Label lblPayment3Date{this, "lblPayment3Date"};
    forms::TextBox txtPayment3Date{this, "txtPayment3Date"};
    forms::Label lblHSExclusion{this, "lblHSExclusion"};
    forms::TextBox txtHSExclusion{this, "txtHSExclusion"};
    forms::Label lblFSExclusion{this, "lblFSExclusion"};
    forms::TextBox txtFSExclusion{this, "txtFSExclusion"};
    forms::Label lblTolerance{this, "lblTolerance"};
    forms::TextBox txtTolerance{this, "txtTolerance"};

    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    void Form_Load() override;
    void Form_Unload() override;
    void cmdAccept_Click();
    void cmdClearScreen_Click();
    void cmdExit_Click();
    void cmdPrintScreen_Click();
    void txtTolerance_LostFocus();

private:
    db::Recordset mrsDistrict;
};

} // namespace school
