#pragma once
// What the school district edition's main window does in its own way: start-up
// with the installation row kept open and the address-column upgrade, the exit
// with its backup offer, and the "Print &Tax Bill" item chosen by District. The
// main window calls these from its own handlers.
#include "core/EditionSettings.h"

#include "db/Connection.h"
#include "forms/Forms.h"

#include <string>

namespace school {

// The start-up: shows the main window and the backdrop, opens gcnDatabase on the
// edition's data source, sets the title and gstrTaxYear from the first Millfile
// row (bringing the file up to date, TCAddress with it), and opens grsDistrict. False when the program
// cannot go on: the collector has been told and the main window unloaded.
bool MainWindowLoad(forms::MdiForm &main, const core::EditionSettings &settings);

// The exit: offers the backup while the connection is open (the backup form
// modal on Yes), then closes grsDistrict, the connection and the backdrop,
// ignoring errors.
void MainWindowUnload();

// "Print &Tax Bill": the district coupon bill form at District "06" and "11",
// the school tax bill form everywhere else.
void mnuReportsPrintTaxBill_Click();

// grsDistrict opened again on gcnDatabase: at start-up and whenever the
// connection was given back (backup, restore). A database without the table
// leaves it closed; the District rules then read no District.
void OpenInstallation();

// The District of grsDistrict as stored; empty when there is no row or no value.
std::string InstallationDistrict();

} // namespace school
