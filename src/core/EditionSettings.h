#pragma once
// The fixed values that tell the five deliverables apart: data source, window
// texts, file names, mail texts and recipients, and the menu items and forms each
// edition carries. Fixed when a deliverable is built; nothing here is changed at
// run time. The mailbox addresses themselves are installation settings
// (InstallationSettings.h); here stands only which mailbox receives what.
#include "edition/Edition.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class Mailbox { CountyOffice, Support };

// Which Millfile row gives a tax year. Every row carries the same year; where
// they disagree this says whose word stands.
enum class TaxYearRow {
    CountyWide, // District "00", Ward "0"
    First,      // the first row of the table, whatever its District and Ward
};

struct EditionVersion {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    std::string ToString() const; // "13.1.1"
};

struct EditionSettings {
    Edition EditionId;
    std::string Code;            // "R", "R1", "S", "S1", "S2"
    std::string DeliverableName; // "quarvel-county", ...

    std::string DataSourceName;
    std::string WindowCaption;
    std::string TitleTextBorough;
    std::string TitleTextTownship;
    // The row the main window's tax year comes from, at start-up and again after
    // a backup or a restore; a restored file must hold it.
    TaxYearRow TaxYearFrom = TaxYearRow::First;
    bool ReadsBTFlag = false;
    EditionVersion Version;
    std::vector<std::string> InterimDataSources;

    std::string DatabaseFileName;
    std::string ZipFileName;
    std::string DataFileMailSubject;
    std::string DataFileMailDone;
    Mailbox DataFileRecipient = Mailbox::Support;
    // The mail system gets the address with "smtp:" in front, except where the
    // edition hands over the bare address.
    bool DataFileRecipientSmtpPrefix = true;

    std::string DistributionFilePrefix;
    std::string DistributionZipPrefix;
    std::string DistributionMailSubject;
    std::string DistributionDoneName;
    Mailbox DistributionRecipient = Mailbox::CountyOffice;
    bool DistributionRecipientSmtpPrefix = true;
    std::string DesktopTransferDone;

    // Forms and procedures that not every edition carries.
    bool PrintTaxBillKVForDistricts = false; // "Print &Tax Bill" shows frmPrintTaxBillKV for District "06"/"11"
    bool CarriesSelectFile = false;          // frmSelectFile of the mortgage-company update
    bool CarriesPaymentInfo = false;         // GetPaymentInfo (MdlPaymentInfo)
    bool CarriesProperCase = false;          // ProperCase, ProperCaseDots

    // Menu items: every item of the main window is carried with its design caption
    // unless the edition table says otherwise.
    bool CarriesMenuItem(std::string_view itemName) const;
    std::string MenuCaption(std::string_view itemName, std::string_view designCaption) const;
};

const EditionSettings &EditionSettingsFor(Edition edition);

// The main window's title: the tax year, the borough or township title text, then
// the version ("2019" + " County/Borough - ... Version " + "13.1.1"). Editions that
// do not read BTFlag have one title text, whatever `borough` says.
std::string MainWindowTitle(const EditionSettings &settings, std::string_view taxYear, bool borough);

// The recipient as handed to the mail system: the mailbox's address, with "smtp:"
// in front when the edition's rule asks for it.
std::string MailRecipient(std::string_view address, bool smtpPrefix);

} // namespace core
