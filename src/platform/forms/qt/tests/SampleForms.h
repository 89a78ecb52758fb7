/*
 * Declares the sample forms with their controls as public members, so that a test can reach each
 * one directly. Controls and menu items are built with their parent, so a parent is declared
 * before its children: fraSearch before its option buttons, mnuFile before its items. Handlers and
 * form events add lines through Note to one log, which a test clears just before the step it
 * checks. Rows feeds the grid from memory and sends notice only from MoveTo and Requery.
 */
#pragma once
// Forms for the view's tests: a main window with menus, a child with every
// control kind that logs its events, a second child, a backdrop and a modal
// top-level form.
#include "forms/Forms.h"

#include <cctype>
#include <string>
#include <vector>

namespace sample {

using namespace forms;

inline std::vector<std::string> &Log()
{
    // One log for the whole program, made on first use and shared by every source that includes
    // this header.
    static std::vector<std::string> log;
    return log;
}
inline void Note(std::string s) { Log().push_back(std::move(s)); }

// A fixed table for the grid.
class Rows : public GridSource {
public:
    // Public so that a test can add rows itself; the grid hears of it through Requery.
    std::vector<std::vector<vb::Variant>> rows{
        {"00012", "ADAMS JOHN", 1234.5}, {"00013", "BAKER MARY", 99.0}, {"00020", "CLARK PAUL", 0.0}};
    int current = 0;
    int RowCount() const override { return int(rows.size()); }
    int CurrentRow() const override { return current; }
    // Sends no notice; code that wants the grid to follow uses MoveTo.
    void SetCurrentRow(int row) override { current = row; }
    vb::Variant Value(int row, std::string_view field) const override
    {
        // Any field other than BillNo and Name gives the third column. The row must be from 0 to
        // RowCount() - 1.
        int col = field == "BillNo" ? 0 : field == "Name" ? 1 : 2;
        return rows[size_t(row)][size_t(col)];
    }
    void MoveTo(int row)
    {
        // Set before the notice, so a listener that reads CurrentRow gets the new row.
        current = row;
        NotifyCurrentChanged();
    }
    void Requery() { NotifyRowsChanged(); }
};

class frmSampleMain : public MdiForm {
public:
    MenuItem mnuFile{this, "mnuFile", "&File"};
    MenuItem mnuFileSample{mnuFile, "mnuFileSample", "&Sample Form"};
    // The "-" caption makes a separator.
    MenuItem mnuFileDash{mnuFile, "mnuFileDash", "-"};
    MenuItem mnuFileExit{mnuFile, "mnuFileExit", "E&xit"};
    MenuItem mnuPrinters{this, "mnuPrinters", "Prin&ters"};
    frmSampleMain();
    void MDIForm_Load() override;
    void MDIForm_Unload() override { Note("frmSampleMain.MDIForm_Unload"); }
};

class frmSample : public Form {
public:
    Label lblName{this, "lblName"};
    TextBox txtName{this, "txtName"};
    Label lblDate{this, "lblDate"};
    TextBox txtDate{this, "txtDate"};
    TextBox txtNotes{this, "txtNotes"};
    ComboBox cboPrinter{this, "cboPrinter"};
    ComboBox cboKind{this, "cboKind"};
    CheckBox chkPrint{this, "chkPrint"};
    Frame fraSearch{this, "fraSearch"};
    OptionButton optName{fraSearch, "optName"};
    OptionButton optBill{fraSearch, "optBill"};
    Image imgLogo{this, "imgLogo"};
    DataGrid dtgList{this, "dtgList"};
    DriveListBox drvDrive{this, "drvDrive"};
    DirListBox dirFolder{this, "dirFolder"};
    FileListBox filFiles{this, "filFiles"};
    CommandButton cmdOK{this, "cmdOK"};
    CommandButton cmdCancel{this, "cmdCancel"};
    CommandButton cmdExit{this, "cmdExit"};
    CommandButton cmdAsk{this, "cmdAsk"};
    CommandButton cmdRefund{this, "cmdRefund"};

    // Set by cmdExit and read when txtDate loses the focus, to skip the date check.
    bool mbBusy = false;
    Rows rows;
    // What the last cmdAsk message returned; 0 until one is answered.
    int lastAnswer = 0;

    frmSample();
    void Form_Load() override;
    void Form_Activate() override { Note("frmSample.Form_Activate"); }
    void Form_Unload() override { Note("frmSample.Form_Unload"); }
};

class frmOther : public Form {
public:
    TextBox txtOther{this, "txtOther"};
    frmOther();
    void Form_Activate() override { Note("frmOther.Form_Activate"); }
    void Form_Unload() override { Note("frmOther.Form_Unload"); }
};

// The logo backdrop: a disabled child filling the client area.
class frmBackdrop : public Form {
public:
    Label lblLogo{this, "lblLogo"};
    frmBackdrop();
    void Form_Load() override;
};

class frmModal : public Form {
public:
    TextBox txtAmount{this, "txtAmount"};
    CommandButton cmdDone{this, "cmdDone"};
    frmModal();
    void Form_Unload() override { Note("frmModal.Form_Unload"); }
    // Holding work its close would lose: the close is refused.
    bool holds = false;
    // Looked at on each close, so clearing holds lets a later close through.
    bool Form_QueryUnload() override { return !holds; }
};

} // namespace sample
