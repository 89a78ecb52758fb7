#pragma once
// A program's main window on a temporary database of its edition, with
// recording printers installed and the scripted dialogs answering.
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "ledger/ShellStartup.h"
#include "TempDatabase.h"
#include "apps/frmZivIduvezudu.h"

#include "forms/FormDriver.h"
#include "printing/Recording.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class ShellTest : public forms::testing::FormTest {
protected:
    ShellTest()
    {
        printing::InstallRecordingPrinters({{"LASER-1"}, {"Bill's O'Neil Printer"}, {"PDF"}}, 0);
        ResetGlobalState();
    }
    ~ShellTest() override
    {
        // Whatever a test left open: no handlers, just the connection.
        gcnDatabase.Close();
        SetProgramEdition(Edition::County);
    }

    // A fresh database of the edition; the program's edition follows it.
    fixtures::TempDatabase &Database(Edition edition = Edition::County, long bills = 5)
    {
        SetProgramEdition(edition);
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
            dialogs.ExpectMessage({kBackupQuestion, "Backup Data", forms::vbYesNo | forms::vbQuestion}, forms::vbNo);
        driver.Close(main);
    }

    std::unique_ptr<fixtures::TempDatabase> db_;
};
