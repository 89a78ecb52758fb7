/*
 * Lays out the controls the millage forms share, fills boxes from Millfile rows and carries a save
 * through to its message. Loading keeps both the row as read and the text put in its boxes; saving
 * compares against these, so unchanged columns are left out. OpenInstallation has to run before
 * District and Ward are asked for. A save begins with StartSaving and ends in Refuse or SaveRows,
 * which take the wait window down and clear the busy flag.
 */
#include "ledger/Installation.h"
#include "MillageForm.h"

#include "core/TypedEntry.h"
#include "core/AfterSave.h"
#include "core/FailureMessage.h"
#include "core/Database.h"
#include "FormLayout.h"
#include "FormSupport.h"
#include "core/Globals.h"
#include "core/frmMessage.h"

#include "vb/Runtime.h"

using core::CommonForm;
using core::EntryAmount;
using core::EntryCents;
using core::EntryDate;
using core::EntryRate;
using core::FailureReason;
using core::ReadEntry;
using core::ReadOrTell;
using core::frmMessage;
using core::gcnDatabase;
using core::kSavingDataMessage;
using core::kSearchingMessage;

using namespace forms;
using vb::Variant;

namespace bills {

namespace {

const char *kTitle = "Maintain Millages";

} // namespace

MillageForm::MillageForm() : CommonForm("frmMaintainMillages")
{
    SetMDIChild(true);
    SetCaption(kTitle);
    lblTwpBoro.SetBorderStyle(BorderStyle::FixedSingle);
    lblTwpBoro.SetAlignment(Alignment::Center);
    Put(lblTwpBoro, 1800, 120, 3255, 285);
    for (Control *c : std::initializer_list<Control *>{&txtPLine1, &txtPLine2, &lblPLine1, &lblPLine2})
        c->SetVisible(false);

    // The handlers run on the click, not here, so cmdAccept_Click reaches the derived form's
    // override although it is wired in the base constructor.
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    txtTolerance.LostFocus = [this] { txtTolerance_LostFocus(); };
}

void MillageForm::PlaceHeads(double top)
{
    struct Head {
        Label &label;
        const char *caption;
        double left;
    };
    // Heads stand 1080 twips apart and are 975 wide, which leaves a gap of 105: the first ends at
    // 1440 + 975 = 2415, the second starts at 2520.
    Head heads[] = {{lblHeadRealEstate, "Real Estate Millage", 1440}, {lblHeadOccupation, "Occupation Millage", 2520},
                    {lblHeadPerCapita, "Per Capita Millage", 3600},   {lblHeadDiscount, "Discount", 4680},
                    {lblHeadPenalty, "Penalty", 5760}};
    for (Head &h : heads) {
        h.label.SetCaption(h.caption);
        h.label.SetWordWrap(true);
        h.label.SetAlignment(Alignment::Center);
        Put(h.label, h.left, top, 975, 495);
    }
}

void MillageForm::PlaceButtons(double left, std::initializer_list<double> tops, bool tips)
{
    std::vector<std::pair<double, double>> places;
    for (double top : tops)
        places.emplace_back(left, top);
    PlaceButtonsAt(places, tips);
}

void MillageForm::PlaceButtonsInRow(double top, std::initializer_list<double> lefts)
{
    std::vector<std::pair<double, double>> places;
    for (double left : lefts)
        places.emplace_back(left, top);
    PlaceButtonsAt(places, false);
}

// Both placing methods end here. Places pair with the buttons by position, and the loop runs over
// the buttons, so `places` must hold at least four entries, in the order Clear Screen, Accept,
// Print Screen, Exit.
void MillageForm::PlaceButtonsAt(const std::vector<std::pair<double, double>> &places, bool tips)
{
    struct Button {
        CommandButton &button;
        const char *caption;
        const char *tip;
    };
    Button buttons[] = {{cmdClearScreen, "&Clear Screen", "Clear Screen"},
                        {cmdAccept, "&Accept", "Accept Data"},
                        {cmdPrintScreen, "&Print Screen", ""},
                        {cmdExit, "E&xit", "Exit"}};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        buttons[i].button.SetCaption(buttons[i].caption);
        if (tips)
            buttons[i].button.SetToolTipText(buttons[i].tip);
        Put(buttons[i].button, places[i].first, places[i].second, 1095, 375);
    }
}

void MillageForm::SetTabOrder(std::initializer_list<Control *> rates, std::initializer_list<Control *> moreDates)
{
    std::vector<Control *> order(rates);
    for (Control *c : std::initializer_list<Control *>{&txtLine1, &txtLine2, &txtLine3, &txtLine4, &txtLine5,
                                                       &txtLine6, &txtLine7, &txtPLine1, &txtPLine2, &txtMailDate,
                                                       &txtDiscDate, &txtFaceDate1, &txtFaceDate2, &txtPenDate,
                                                       &txtLastDate, &txtTaxDate})
        order.push_back(c);
    order.insert(order.end(), moreDates.begin(), moreDates.end());
    for (Control *c : std::initializer_list<Control *>{&txtTolerance, &cmdClearScreen, &cmdAccept, &cmdPrintScreen,
                                                       &cmdExit})
        order.push_back(c);
    // Numbering goes on from the township label's own index, so the list order is the keyboard
    // order: with the label at 0, the first control gets 1.
    int next = lblTwpBoro.TabIndex() + 1;
    for (Control *c : order)
        c->SetTabIndex(next++);
}

void MillageForm::Form_Unload() { mrsDistrict.Close(); }

void MillageForm::OpenInstallation()
{
    // This comes first: the District and Ward bound to the query below are read out of
    // mrsDistrict.
    ledger::OpenInstallationRow(mrsDistrict);
    db::Recordset rs;
    rs.Open("Select TwpBoro from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {District(), Ward()});
    lblTwpBoro.SetCaption(rs.Eof() ? "" : Trimmed(rs, "Twpboro"));
}

// On false the form has already been unloaded, so a caller should return at once and leave its
// boxes alone.
bool MillageForm::ReadRowsOrClose(const std::function<void()> &reads)
{
    if (ReadOrTell(reads, "The millages could not be read; nothing was changed.", kTitle))
        return true;
    Instance<frmMessage>().Unload();
    Unload();
    return false;
}

std::string MillageForm::District() const { return ledger::InstallationOf(mrsDistrict).District; }

std::string MillageForm::Ward() const { return ledger::InstallationOf(mrsDistrict).Ward; }

bool MillageForm::LoadMillfileRow(const std::string &district, const std::string &ward,
                                  const std::vector<MillfileBox> &boxes)
{
    const std::optional<ledger::MillfileRow> row = ledger::ReadMillfileRow(district, ward);
    if (!row)
        return false;
    // The whole row is kept, not just the columns shown, so that SaveRows can hand it on as the
    // state the changes were based on.
    mRowsRead.push_back({district, ward, *row});
    for (const MillfileBox &f : boxes) {
        const Variant stored = ledger::ColumnOf(*row, f.column);
        // A null in a number column is shown and remembered as "0", so leaving the box alone does
        // not turn the stored null into a zero.
        f.box.SetText(f.number && stored.isNull() ? std::string("0") : vb::Trim(stored.text()));
        // Read back from the box, not taken from the column, so that SaveRows later compares one
        // box text with another.
        mShown[&f.box] = f.box.Text();
    }
    return true;
}

std::string MillageForm::NoRowFor(const std::string &district, const std::string &ward)
{
    return "There is no millage row for District " + district + " and Ward " + ward + ".";
}

void MillageForm::TellMissingRows(const std::vector<std::pair<std::string, std::string>> &districtsAndWards)
{
    if (districtsAndWards.empty())
        return;
    std::string text;
    for (const auto &[district, ward] : districtsAndWards)
        text += NoRowFor(district, ward) + "\r\n";
    cmdAccept.SetEnabled(false);
    MsgBox(text + "The millages cannot be saved.", vbOKOnly | vbExclamation, kTitle);
}

void MillageForm::txtTolerance_LostFocus()
{
    // A blank is let pass here; ReadNumbers writes it back as 0 when saving.
    const std::string typed = vb::Trim(txtTolerance.Text());
    if (typed.empty())
        return;
    if (const std::optional<vb::Currency> tolerance = ToleranceOf(typed)) {
        // A fraction of a cent would never be paid: the box keeps the cent it stands for.
        if (*EntryAmount(typed) != *tolerance)
            txtTolerance.SetText(vb::Format(vb::Variant(*tolerance), "0.00"));
        return;
    }
    MsgBox("Tolerance Must Be Numeric", vbOKOnly | vbExclamation, "Enter Tolerance");
    txtTolerance.SetFocus();
}

// mbBusy stays set until Refuse or ReportSave clears it, so a save started here has to end in one
// of them.
frmMessage &MillageForm::StartSaving()
{
    mbBusy = true;
    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    wait.lblMessage.SetCaption(kSavingDataMessage);
    wait.Refresh();
    return wait;
}

// The wait window goes before the message box comes up, and the busy flag is cleared last, once
// the message is answered and the focus set. The shared window gets its searching caption back
// before it is unloaded.
void MillageForm::Refuse(const std::string &message, const std::string &title, TextBox &box)
{
    frmMessage &wait = Instance<frmMessage>();
    wait.lblMessage.SetCaption(kSearchingMessage);
    wait.Unload();
    MsgBox(message, vbOKOnly | vbExclamation, title);
    box.SetFocus();
    mbBusy = false;
}

std::optional<db::Params> MillageForm::ReadDates(const std::vector<MillfileDate> &dates, std::size_t required)
{
    // One filled optional box brings the whole group under the check: with four dates and two
    // required, a text in the fourth makes the third count as well.
    bool optionalGiven = false;
    for (std::size_t i = required; i < dates.size(); ++i)
        optionalGiven = optionalGiven || !vb::Trim(dates[i].box.Text()).empty();
    db::Params values;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const MillfileDate &d = dates[i];
        if (i >= required && !optionalGiven) {
            // The null holds the date's place, so that values[i] still belongs to dates[i].
            values.push_back(Variant());
            continue;
        }
        const std::optional<vb::Date> date = EntryDate(d.box.Text());
        if (!date) {
            Refuse(d.message, "Enter Millage Dates", d.box);
            return std::nullopt;
        }
        values.push_back(*date);
    }
    // A discount date on or after the penalty date would give the discount to
    // payments of the penalty period.
    const std::optional<vb::Date> disc = EntryDate(txtDiscDate.Text()), pen = EntryDate(txtPenDate.Text());
    // Days are compared without their times, and equal days are refused. The test is skipped when
    // either box does not read as a date.
    if (disc && pen && disc->dateOnly() >= pen->dateOnly()) {
        Refuse("Discount Date Must Be Before Penalty Date", "Enter Millage Dates", txtDiscDate);
        return std::nullopt;
    }
    return values;
}

// The result keeps the order of `numbers`, with the tolerance as one extra value at the end: three
// rates give four values, the tolerance at index 3.
std::optional<db::Params> MillageForm::ReadNumbers(const std::vector<MillfileNumber> &numbers)
{
    // Every one stands as a number in the statement: a blank one is 0. Only plain
    // numbers pass: "4,6", "(2)" or "1e1" would be stored as another rate, and a
    // rate too large for the amounts worked out from it is no rate.
    for (const MillfileNumber &n : numbers)
        if (vb::Trim(n.box.Text()).empty())
            n.box.SetText("0");
    if (vb::Trim(txtTolerance.Text()).empty())
        txtTolerance.SetText("0");
    db::Params values;
    for (const MillfileNumber &n : numbers) {
        std::optional<vb::Variant> value = ReadEntry(n.kind, n.box.Text());
        if (!value) {
            Refuse(std::string(n.name) + " Must Be Numeric", "Enter Millages", n.box);
            return std::nullopt;
        }
        values.push_back(*value);
    }
    std::optional<vb::Currency> tolerance = ToleranceOf(txtTolerance.Text());
    if (!tolerance) {
        Refuse("Tolerance Must Be Numeric", "Enter Tolerance", txtTolerance);
        return std::nullopt;
    }
    // Rewritten only when rounding changed the amount: "0.5" stays as typed, "0.005" becomes
    // "0.01". An untouched box that already holds whole cents thus keeps the text it was shown
    // with, and SaveRows does not take it for a change.
    if (*EntryAmount(txtTolerance.Text()) != *tolerance)
        txtTolerance.SetText(vb::Format(vb::Variant(*tolerance), "0.00"));
    values.push_back(Variant(*tolerance));
    return values;
}

std::optional<vb::Currency> MillageForm::ToleranceOf(std::string_view text)
{
    // Refused as the rates are: "$1,234.50" is no tolerance.
    if (!EntryRate(text))
        return std::nullopt;
    return EntryCents(text);
}

bool MillageForm::SaveRows(const std::vector<MillfileRowWrites> &rows)
{
    std::vector<ledger::MillfileChange> changes;
    for (const MillfileRowWrites &r : rows) {
        ledger::MillfileChange change{r.district, r.ward, {}, {}};
        // Matched by District and Ward; had the same pair been loaded twice, the later reading
        // would win.
        for (const ReadRow &read : mRowsRead)
            if (read.district == r.district && read.ward == r.ward)
                change.asRead = read.row;
        for (const MillfileWrite &w : r.columns) {
            auto shown = mShown.find(w.box);
            // A box that was not loaded has no entry in mShown and is written whatever it holds.
            // Otherwise the text decides, not the value: "4.5" retyped as "4.50" counts as a
            // change.
            if (shown == mShown.end() || shown->second != w.box->Text())
                change.changed.emplace_back(w.column, w.value);
        }
        changes.push_back(std::move(change));
    }
    std::string failure;
    ledger::MillageOutcome outcome;
    try {
        outcome = ledger::SaveMillages(changes);
    } catch (const vb::Error &e) {
        failure = FailureReason(e);
    }
    switch (outcome.status) {
    case ledger::MillageStatus::Saved:
        break;
    case ledger::MillageStatus::NotOnFile:
        failure = NoRowFor(outcome.District, outcome.Ward);
        break;
    case ledger::MillageStatus::ChangedSinceRead:
        failure = "Another program has changed the millages of District " + outcome.District + " and Ward " +
                  outcome.Ward + " since this form was opened. Close the form and open it again to see them as "
                  "they stand.";
        break;
    }
    return ReportSave(failure);
}

// An empty `failure` means the save went through. On failure the form stays open with the typed
// text, and the rows kept from loading are not refreshed: another Accept would work from the same
// old reading, which is why a changed row asks for closing and reopening.
bool MillageForm::ReportSave(const std::string &failure)
{
    frmMessage &wait = Instance<frmMessage>();
    wait.lblMessage.SetCaption(kSearchingMessage);
    wait.Unload();
    if (!failure.empty()) {
        MsgBox("The millages were not saved.\r\n" + failure, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return false;
    }
    MsgBox("Record Changed", vbOKOnly, kTitle);
    cmdClearScreen_Click();
    mbBusy = false;
    Unload();
    return true;
}

// mShown is left as it was, so a cleared box counts as changed in a later save unless it was shown
// blank or gets the same text again.
void MillageForm::cmdClearScreen_Click()
{
    lblTwpBoro.SetCaption("");
    for (Control *c : Controls())
        if (c->Kind() == ControlKind::TextBox)
            static_cast<TextBox *>(c)->SetText("");
    FirstBox().SetFocus();
}

void MillageForm::cmdExit_Click() { ExitForm(); }

void MillageForm::cmdPrintScreen_Click() { PrintScreen(); }

} // namespace bills
