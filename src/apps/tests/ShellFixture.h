#pragma once
// A program's main window on a temporary database of its edition, with
// recording printers installed and the scripted dialogs answering.
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "core/StartUpScreens.h"
#include "ledger/ShellStartup.h"
#include "Receipts.h"
#include "TempDatabase.h"
#include "apps/frmZivIduvezudu.h"

#include "forms/FormDriver.h"
#include "printing/Recording.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The five programs, in the order the walks go through them.
inline const Edition kPrograms[] = {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                                    Edition::SchoolInterim2};

// A control as a fault names it: with its index when it is one of an array.
inline std::string NameOf(const forms::Control &c)
{
    return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

// A form's control by its name, not one of an array; null when it has none.
inline forms::Control *ControlOf(forms::Form &f, const std::string &name)
{
    for (forms::Control *c : f.Controls())
        if (c->Name() == name && c->Index() < 0)
            return c;
    return nullptr;
}

// The faults of a walk, one a line, each under the place it was found.
inline std::string Listed(const std::map<std::string, std::string> &faults)
{
    std::string report;
    for (const auto &[where, what] : faults)
        report += "  " + where + ": " + what + "\n";
    return report;
}

// Answers every message with its first button and closes every modal form, so
// the walk runs unattended; what was said is kept.
class Unattended : public forms::DialogService {
public:
    Unattended() : previous_(forms::App().GetDialogService()) { forms::App().SetDialogService(this); }
    ~Unattended() override { forms::App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &) override
    {
        said.push_back(prompt);
        return forms::AnswersOf(style).front();
    }
    void ShowModal(forms::Form &form) override
    {
        if (form.IsLoaded())
            form.Unload();
    }
    std::vector<std::string> said;

private:
    forms::DialogService *previous_;
};

class ShellTest : public forms::testing::FormTest {
protected:
    ShellTest()
    {
        printing::InstallRecordingPrinters({{"LASER-1"}, {"Bill's O'Neil Printer"}, {"PDF"}}, 0);
        core::ResetGlobalState();
    }
    ~ShellTest() override
    {
        // Whatever a test left open: no handlers, just the connection.
        core::gcnWritable.Close();
        core::SetProgramEdition(Edition::County);
    }

    // A fresh database of the edition; the program's edition follows it.
    fixtures::TempDatabase &Database(Edition edition = Edition::County, long bills = 5)
    {
        core::SetProgramEdition(edition);
        db_ = std::make_unique<fixtures::TempDatabase>(edition, bills);
        return *db_;
    }

    // Runs a statement on the database before the program opens it.
    void Prepare(const std::string &sql, const db::Params &params = {})
    {
        db::Connection c = db_->open();
        c.Execute(sql, params);
        c.Close();
    }
    // A receipt on the database before the program opens it.
    void PrepareReceipt(const fixtures::Receipt &r)
    {
        db::Connection c = db_->open();
        fixtures::AddReceipt(c, db_->edition(), r);
        c.Close();
    }

    // The names of every menu item the program's main window carries.
    static std::set<std::string> MenuItemNames(frmZivIduvezudu &main)
    {
        std::set<std::string> names;
        std::function<void(forms::MenuItem &)> walk = [&](forms::MenuItem &item) {
            names.insert(item.Name());
            for (forms::MenuItem *sub : item.Items())
                walk(*sub);
        };
        for (forms::MenuItem *top : main.Menus())
            walk(*top);
        return names;
    }

    // Every item under the menu that does something (neither a submenu nor a
    // separator), in menu order; the menu itself if it is such an item.
    static void ForEachLeafItem(forms::MenuItem &menu, const std::function<void(forms::MenuItem &)> &visit)
    {
        for (forms::MenuItem *sub : menu.Items())
            ForEachLeafItem(*sub, visit);
        if (menu.Items().empty() && !menu.IsSeparator())
            visit(menu);
    }
    static void ForEachLeafItem(frmZivIduvezudu &main, const std::function<void(forms::MenuItem &)> &visit)
    {
        for (forms::MenuItem *top : main.Menus())
            ForEachLeafItem(*top, visit);
    }

    // The forms the action loaded that were not loaded before it, in load order.
    static std::vector<forms::Form *> OpenedBy(const std::function<void()> &action)
    {
        const std::vector<forms::Form *> before = forms::App().LoadedForms();
        action();
        std::vector<forms::Form *> opened;
        for (forms::Form *f : forms::App().LoadedForms())
            if (std::find(before.begin(), before.end(), f) == before.end())
                opened.push_back(f);
        return opened;
    }

    // A control the collector can type into or press now: enabled and shown,
    // not locked if a text box, and every frame around it enabled and shown.
    static bool Typeable(const forms::Control &c)
    {
        const auto *box = dynamic_cast<const forms::TextBox *>(&c);
        if (!c.Enabled() || !c.Visible() || (box && box->Locked()))
            return false;
        for (forms::Frame *frame = c.Container(); frame; frame = frame->Container())
            if (!frame->Enabled() || !frame->Visible())
                return false;
        return true;
    }

    frmZivIduvezudu &Start()
    {
        frmZivIduvezudu &main = forms::Instance<frmZivIduvezudu>();
        main.Load();
        return main;
    }

    // Closes the main window, answering No to the backup offer where it comes.
    void CloseAnsweringNo(frmZivIduvezudu &main)
    {
        if (db_ && (db_->edition() == Edition::County || db_->edition() == Edition::CountyInterim1 ||
                    db_->edition() == Edition::School || db_->edition() == Edition::SchoolInterim1 ||
                    db_->edition() == Edition::SchoolInterim2))
            dialogs.ExpectMessage({core::kBackupQuestion, "Backup Data", forms::vbYesNo | forms::vbQuestion}, forms::vbNo);
        driver.Close(main);
    }
    // Closes the program as a walk leaves it: the backup offer answered No, the
    // database closed and every form and global cleared for the next program.
    void CloseProgram(frmZivIduvezudu &main)
    {
        CloseAnsweringNo(main);
        dialogs.Verify();
        core::gcnWritable.Close();
        forms::App().Reset();
        core::ResetGlobalState();
    }

    std::unique_ptr<fixtures::TempDatabase> db_;
};
