/*
 * Keeps one record of fixed values for each edition and answers the questions that depend on them.
 * EditionSettingsFor picks the record by the edition's enumerator value; the record's own
 * EditionId then chooses the column of the menu table in which CarriesMenuItem and MenuCaption
 * look. The records are filled once, on the first call, and are read-only afterwards.
 * MainWindowTitle and MailRecipient keep no state and join their texts from what the caller
 * passes.
 */
#include "EditionSettings.h"

#include <array>

namespace core {

namespace {

constexpr std::size_t kEditions = kEveryEdition.size();

// The enumerator's value indexes both the settings table and the captions of a menu row, so the
// enumerators must run from 0 without gaps, in the column order named at MenuItemRow. Reordering
// them without moving the captions would give one edition the menu of another.
std::size_t indexOf(Edition e) { return static_cast<std::size_t>(e); }

const std::string kCopiedZipped = " has been copied to the desktop as a zipped file.";
const std::string kCopied = " has been copied.";

const std::array<EditionSettings, kEditions> &settingsTable()
{
    // The lambda runs on the first call only; later calls get the same const table. A field that a
    // block does not set keeps its default from the header: no block sets DistributionRecipient,
    // so it is Mailbox::CountyOffice in all five records.
    static const std::array<EditionSettings, kEditions> table = [] {
        std::array<EditionSettings, kEditions> t{};

        EditionSettings &r = t[indexOf(Edition::County)];
        // Must name the same edition as the index above: the menu lookups go by EditionId, not by
        // the record's place in the table.
        r.EditionId = Edition::County;
        r.Code = EditionCode(Edition::County);
        r.DeliverableName = "quarvel-county";
        r.DataSourceName = "DSN=TC2019-R";
        r.WindowCaption = "County - Valcrest County Tax Collector";
        // The title texts carry their own blanks at both ends, because MainWindowTitle puts the
        // year and the version directly against them.
        r.TitleTextBorough = " County/Borough - Valcrest County Tax Collector     Version ";
        r.TitleTextTownship = " County/Township - Valcrest County Tax Collector     Version ";
        r.TaxYearFrom = TaxYearRow::CountyWide;
        r.ReadsBTFlag = true;
        r.Version = {13, 1, 1};
        // Each entry repeats the DataSourceName of an interim edition's record, so the two must be
        // changed together. The interim records leave the list empty.
        r.InterimDataSources = {"DSN=TC2019-R1"};
        // This name starts with a backslash and the zip name below does not; code that joins
        // either to a folder depends on that difference.
        r.DatabaseFileName = "\\Taxcoll-R.mdb";
        r.ZipFileName = "Taxcoll-R.zip";
        r.DataFileMailSubject = "County Data File - District ";
        r.DataFileMailDone = "County Data File has been E-Mailed";
        r.DataFileRecipient = Mailbox::Support;
        r.DistributionFilePrefix = "\\Dist-R\\County-";
        r.DistributionZipPrefix = "County-";
        r.DistributionMailSubject = "County Distribution #";
        r.DistributionDoneName = "County Distribution #";
        r.DesktopTransferDone = kCopiedZipped;
        r.CarriesSelectFile = true;
        r.CarriesPaymentInfo = true;
        r.CarriesProperCase = true;

        // Reads BTFlag and the county-wide tax year row as the county edition does, but leaves
        // CarriesPaymentInfo and CarriesProperCase at false.
        EditionSettings &r1 = t[indexOf(Edition::CountyInterim1)];
        r1.EditionId = Edition::CountyInterim1;
        r1.Code = EditionCode(Edition::CountyInterim1);
        r1.DeliverableName = "quarvel-county-interim1";
        r1.DataSourceName = "DSN=TC2019-R1";
        r1.WindowCaption = "County Interim #1 - Valcrest County Tax Collector";
        r1.TitleTextBorough = " #1 County/Borough Interim - Valcrest County Tax Collector     Version ";
        r1.TitleTextTownship = " #1 County/Township Interim - Valcrest County Tax Collector     Version ";
        r1.TaxYearFrom = TaxYearRow::CountyWide;
        r1.ReadsBTFlag = true;
        r1.Version = {13, 0, 2};
        r1.DatabaseFileName = "\\Taxcoll-R1.mdb";
        r1.ZipFileName = "Taxcoll-R1.zip";
        r1.DataFileMailSubject = "County Interim #1 Data File - District ";
        r1.DataFileMailDone = "County Interim #1 Data File has been E-Mailed";
        r1.DataFileRecipient = Mailbox::Support;
        r1.DistributionFilePrefix = "\\Dist-R1\\County1-";
        r1.DistributionZipPrefix = "County1-";
        r1.DistributionMailSubject = "County Distribution #";
        r1.DistributionDoneName = "County Interim #1 Distribution #";
        r1.DesktopTransferDone = kCopiedZipped;
        r1.CarriesSelectFile = true;

        EditionSettings &s = t[indexOf(Edition::School)];
        s.EditionId = Edition::School;
        s.Code = EditionCode(Edition::School);
        s.DeliverableName = "quarvel-district";
        s.DataSourceName = "DSN=TC2019-S";
        s.WindowCaption = "School - Valcrest County Tax Collector";
        s.TitleTextBorough = " School - Valcrest County Tax Collector     Version ";
        // Copied from the line above, so the borough text has to be set first. With ReadsBTFlag
        // left false the title never uses this copy.
        s.TitleTextTownship = s.TitleTextBorough;
        s.TaxYearFrom = TaxYearRow::First;
        s.Version = {13, 1, 2};
        s.InterimDataSources = {"DSN=TC2019-S1", "DSN=TC2019-S2"};
        s.DatabaseFileName = "\\Taxcoll-S.mdb";
        s.ZipFileName = "Taxcoll-S.zip";
        s.DataFileMailSubject = "School Data File - District ";
        s.DataFileMailDone = "School Data File has been E-Mailed";
        s.DataFileRecipient = Mailbox::Support;
        s.DistributionFilePrefix = "\\Dist-S\\School-";
        s.DistributionZipPrefix = "School-";
        s.DistributionMailSubject = "School Distribution #";
        s.DistributionDoneName = "School Distribution #";
        // The distribution goes to the bare address here, while the data file keeps the default
        // "smtp:" prefix. School interim #1 has it the other way round.
        s.DistributionRecipientSmtpPrefix = false;
        s.DesktopTransferDone = kCopiedZipped;
        s.PrintTaxBillKVForDistricts = true;
        s.CarriesPaymentInfo = true;
        s.CarriesProperCase = true;

        EditionSettings &s1 = t[indexOf(Edition::SchoolInterim1)];
        s1.EditionId = Edition::SchoolInterim1;
        s1.Code = EditionCode(Edition::SchoolInterim1);
        s1.DeliverableName = "quarvel-district-interim1";
        s1.DataSourceName = "DSN=TC2019-S1";
        s1.WindowCaption = "School Interim #1 - Valcrest County Tax Collector";
        s1.TitleTextBorough = " #1 School Interim - Valcrest County Tax Collector     Version ";
        s1.TitleTextTownship = s1.TitleTextBorough;
        s1.TaxYearFrom = TaxYearRow::First;
        s1.Version = {13, 0, 1};
        s1.DatabaseFileName = "\\Taxcoll-S1.mdb";
        s1.ZipFileName = "Taxcoll-S1.zip";
        s1.DataFileMailSubject = "School Interim #1 Data File - District ";
        s1.DataFileMailDone = "School Interim #1 Data File has been E-Mailed";
        // The one record whose data file goes to the county office instead of the support mailbox.
        s1.DataFileRecipient = Mailbox::CountyOffice;
        s1.DataFileRecipientSmtpPrefix = false;
        s1.DistributionFilePrefix = "\\Dist-S1\\School1-";
        s1.DistributionZipPrefix = "School1-";
        s1.DistributionMailSubject = "School Distribution #";
        s1.DistributionDoneName = "School Interim #1 Distribution #";
        s1.DesktopTransferDone = kCopied;
        s1.CarriesSelectFile = true;
        s1.CarriesPaymentInfo = true;

        EditionSettings &s2 = t[indexOf(Edition::SchoolInterim2)];
        s2.EditionId = Edition::SchoolInterim2;
        s2.Code = EditionCode(Edition::SchoolInterim2);
        s2.DeliverableName = "quarvel-district-interim2";
        s2.DataSourceName = "DSN=TC2019-S2";
        s2.WindowCaption = "School Interim #2 - Valcrest County Tax Collector";
        s2.TitleTextBorough = " #2 School Interim - Valcrest County Tax Collector     Version ";
        s2.TitleTextTownship = s2.TitleTextBorough;
        s2.TaxYearFrom = TaxYearRow::First;
        s2.Version = {13, 0, 1};
        s2.DatabaseFileName = "\\Taxcoll-S2.mdb";
        s2.ZipFileName = "Taxcoll-S2.zip";
        s2.DataFileMailSubject = "School Interim #2 Data File - District ";
        s2.DataFileMailDone = "School Interim #2 Data File has been E-Mailed";
        s2.DataFileRecipient = Mailbox::Support;
        s2.DistributionFilePrefix = "\\Dist-S2\\School2-";
        s2.DistributionZipPrefix = "School2-";
        s2.DistributionMailSubject = "School Distribution #";
        s2.DistributionDoneName = "School Interim #2 Distribution #";
        s2.DesktopTransferDone = kCopied;
        s2.CarriesSelectFile = true;
        s2.CarriesPaymentInfo = true;
        return t;
    }();
    return table;
}

// The menu items that differ between editions: the caption each edition shows,
// empty where the edition does not carry the item. Columns: county, county interim
// #1, school, school interim #1, school interim #2.
struct MenuItemRow {
    std::string_view name;
    std::array<std::string_view, kEditions> captions;
};

// An empty caption is the mark for "not carried" that CarriesMenuItem tests, so an item that is
// carried can't have an empty caption here.
constexpr std::string_view kNo{};
// A menu item with the caption "-" is drawn as a separator line. It is not empty, so the separator
// counts as carried.
constexpr std::string_view kDash = "-";

// Only items that some edition lacks or words differently need a row. Names are compared exactly:
// the two Returns Proof rows differ by one letter, the first serving the county columns and the
// second the school ones. The array size must follow the number of rows, since a spare row would
// have an empty name and match an empty search.
constexpr std::array<MenuItemRow, 14> kMenuItems{{
    {"mnuDistributionPrintCounty", {"Print &County Distribution", "Print &County Distribution", kNo, kNo, kNo}},
    {"mnuDistributionPrintTwp", {"Print &Twp/Boro Distribution", "Print &Twp/Boro Distribution", kNo, kNo, kNo}},
    {"mnuDistributionPrintSchool",
     {kNo, kNo, "Print &School Distribution", "Print &School Distribution", "Print &School Distribution"}},
    {"mnuDistributionCreateDistributionFile",
     {"Create Distribution &File", "Create Distribution &File", "C&reate Distribution File",
      "C&reate Distribution File", "C&reate Distribution File"}},
    {"mnuDistributionDash3", {kDash, kNo, kDash, kNo, kNo}},
    {"mnuDistributionReverseDistribution", {"Re&verse Distribution", kNo, "Re&verse Distribution", kNo, kNo}},
    {"mnuReportsDash1", {kDash, kDash, kDash, kNo, kNo}},
    {"mnuReportsDash2", {kDash, kDash, kDash, kNo, kNo}},
    {"mnuReportsDash3", {kDash, kDash, kDash, kNo, kNo}},
    {"mnuReportsDash4", {kDash, kDash, kDash, kNo, kNo}},
    {"mnuReportsPrintReturnsProof", {"Print R&eturns Proof", "Print R&eturns Proof", kNo, kNo, kNo}},
    {"mnueReportsPrintReturnsProof", {kNo, kNo, "Print R&eturns Proof", "Print R&eturns Proof", "Print R&eturns Proof"}},
    {"mnuReportsPrintLeftForCollectionReport", {"Print Ta&x Returns", kNo, "Print Ta&x Returns", kNo, kNo}},
    {"mnuUtilitiesVerifyData", {"&Verify Data", kNo, kNo, kNo, kNo}},
}};

// "&Verify Data" comes with the separator after it.
constexpr MenuItemRow kVerifyDataSeparator{"mnuUtilitiesDash3", {kDash, kNo, kNo, kNo, kNo}};

// Null means that the item has no row and is the same in every edition. A row found points into
// constant data, so the pointer stays valid for the whole run.
const MenuItemRow *findMenuItem(std::string_view name)
{
    for (const auto &row : kMenuItems)
        if (row.name == name) return &row;
    // The separator stands outside the table and needs its own comparison; without it the line
    // would count as an ordinary item and show in every edition.
    if (kVerifyDataSeparator.name == name) return &kVerifyDataSeparator;
    return nullptr;
}

} // namespace

std::string EditionVersion::ToString() const
{
    return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Revision);
}

bool EditionSettings::CarriesMenuItem(std::string_view itemName) const
{
    const MenuItemRow *row = findMenuItem(itemName);
    // An item without a row is carried. "mnuDistributionReverseDistribution" has a caption in the
    // county column, giving true, and an empty one for county interim #1, giving false.
    return !row || !row->captions[indexOf(EditionId)].empty();
}

std::string EditionSettings::MenuCaption(std::string_view itemName, std::string_view designCaption) const
{
    const MenuItemRow *row = findMenuItem(itemName);
    // The row's caption wins over the design caption even when it is empty, so an item the edition
    // does not carry yields an empty text; CarriesMenuItem tells whether the caption is to be
    // used. The result is a copy and doesn't depend on the caller's view.
    return std::string(row ? row->captions[indexOf(EditionId)] : designCaption);
}

// The reference is to the shared table and stays valid for the whole run. The index is not
// checked, so the edition must be one of the enumerators.
const EditionSettings &EditionSettingsFor(Edition edition)
{
    return settingsTable()[indexOf(edition)];
}

std::string MainWindowTitle(const EditionSettings &settings, std::string_view taxYear, bool borough)
{
    // The township text needs both conditions: an edition that reads BTFlag and a place that is
    // not a borough. For the county edition, "2019" and false give "2019 County/Township - ...
    // Version 13.1.1"; for the school edition the flag changes nothing.
    const std::string &text = settings.ReadsBTFlag && !borough ? settings.TitleTextTownship : settings.TitleTextBorough;
    return std::string(taxYear) + text + settings.Version.ToString();
}

std::string MailRecipient(std::string_view address, bool smtpPrefix)
{
    // The address is not examined: one that already begins with "smtp:" would get the prefix a
    // second time.
    return (smtpPrefix ? "smtp:" : "") + std::string(address);
}

} // namespace core
