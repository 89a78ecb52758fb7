/*
 * Pins what each of the five editions is set to: its code, data sources, file names, window title,
 * menu items, forms and mail recipients. The tests look the settings up through EditionSettingsFor
 * and compare them with literal values, or with a rule that holds for all editions but a named
 * one. They change nothing, so they can run in any order. A change to an edition's settings is
 * meant to show up here and needs its expected value changed along with it.
 */
#include "core/EditionSettings.h"

#include <gtest/gtest.h>

#include <set>

using core::EditionSettings;
using core::EditionSettingsFor;
using core::MailRecipient;
using core::Mailbox;
using core::MainWindowTitle;

namespace {

// The order matters: the rows of five flags further down are matched to editions by their position
// in this array.
const Edition kAll[] = {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                        Edition::SchoolInterim2};

} // namespace

TEST(EditionSettings, CodesFindTheirEditions)
{
    struct Case { const char *code; Edition edition; } cases[] = {
        {"R", Edition::County}, {"R1", Edition::CountyInterim1}, {"S", Edition::School},
        {"S1", Edition::SchoolInterim1}, {"S2", Edition::SchoolInterim2},
    };
    // Goes both ways, from code to edition and from edition back to code, so two editions with
    // swapped settings would fail.
    for (const auto &c : cases) {
        EXPECT_EQ(EditionFromCode(c.code), c.edition) << c.code;
        EXPECT_EQ(EditionSettingsFor(c.edition).Code, c.code);
        EXPECT_EQ(EditionSettingsFor(c.edition).EditionId, c.edition);
    }
    // The lookup is exact: lower case, a leading blank, an empty text and a number no edition has
    // all find nothing.
    for (const char *code : {"", "r", "R2", "S3", " R"})
        EXPECT_FALSE(EditionFromCode(code).has_value()) << code;
}

TEST(EditionSettings, CountyInterimOpensItsOwnDataSourceOnly)
{
    const EditionSettings &r1 = EditionSettingsFor(Edition::CountyInterim1);
    EXPECT_EQ(r1.DataSourceName, "DSN=TC2019-R1");
    EXPECT_TRUE(r1.InterimDataSources.empty());
    // The names are rebuilt from the edition's own code, for example "S1" gives "DSN=TC2019-S1"
    // and "Taxcoll-S1.zip". An entry copied from another edition with only its code changed would
    // fail here.
    for (Edition e : kAll) {
        const EditionSettings &s = EditionSettingsFor(e);
        EXPECT_EQ(s.DataSourceName, "DSN=TC2019-" + s.Code);
        EXPECT_EQ(s.DatabaseFileName, "\\Taxcoll-" + s.Code + ".mdb");
        EXPECT_EQ(s.ZipFileName, "Taxcoll-" + s.Code + ".zip");
    }
    // Only the two full editions are expected to list interim sources, County one and School two.
    // Vectors compare in order, so S1 has to stand before S2.
    EXPECT_EQ(EditionSettingsFor(Edition::County).InterimDataSources, std::vector<std::string>{"DSN=TC2019-R1"});
    EXPECT_EQ(EditionSettingsFor(Edition::School).InterimDataSources,
              (std::vector<std::string>{"DSN=TC2019-S1", "DSN=TC2019-S2"}));
}

TEST(EditionSettings, TitlesOfEveryEdition)
{
    // The year is passed in by the caller, while the version belongs to the edition. The borough
    // flag switches between Borough and Township in the county titles, both full and interim.
    struct Case { Edition edition; bool borough; const char *title; } cases[] = {
        {Edition::County, true, "2019 County/Borough - Valcrest County Tax Collector     Version 13.1.1"},
        {Edition::County, false, "2019 County/Township - Valcrest County Tax Collector     Version 13.1.1"},
        {Edition::CountyInterim1, true, "2019 #1 County/Borough Interim - Valcrest County Tax Collector     Version 13.0.2"},
        {Edition::CountyInterim1, false, "2019 #1 County/Township Interim - Valcrest County Tax Collector     Version 13.0.2"},
        {Edition::School, false, "2019 School - Valcrest County Tax Collector     Version 13.1.2"},
        {Edition::SchoolInterim1, true, "2019 #1 School Interim - Valcrest County Tax Collector     Version 13.0.1"},
        // Interim #2 has its own text, not interim #1's; the flag changes nothing there.
        {Edition::SchoolInterim2, false, "2019 #2 School Interim - Valcrest County Tax Collector     Version 13.0.1"},
        {Edition::SchoolInterim2, true, "2019 #2 School Interim - Valcrest County Tax Collector     Version 13.0.1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainWindowTitle(EditionSettingsFor(c.edition), "2019", c.borough), c.title);
}

TEST(EditionSettings, SchoolInterimsLeaveOutReversalReturnsAndVerification)
{
    // Separator items are listed with the commands, since they are menu items with names of their
    // own and are left out by name too.
    const char *omitted[] = {"mnuDistributionReverseDistribution", "mnuDistributionDash3",
                             "mnuReportsPrintLeftForCollectionReport", "mnuUtilitiesVerifyData", "mnuUtilitiesDash3",
                             "mnuReportsDash1", "mnuReportsDash2", "mnuReportsDash3", "mnuReportsDash4"};
    for (Edition e : {Edition::SchoolInterim1, Edition::SchoolInterim2})
        for (const char *item : omitted)
            EXPECT_FALSE(EditionSettingsFor(e).CarriesMenuItem(item)) << item;
    // The same names are asked of County, which carries them all: the refusals above therefore
    // come from the edition and not from items that are missing everywhere.
    const EditionSettings &county = EditionSettingsFor(Edition::County);
    for (const char *item : omitted)
        EXPECT_TRUE(county.CarriesMenuItem(item)) << item;
    // Items no edition changes are carried everywhere under their design caption.
    for (Edition e : kAll) {
        EXPECT_TRUE(EditionSettingsFor(e).CarriesMenuItem("mnuPaymentsReceivePayments"));
        // The second argument is the design caption, which comes back unchanged where the edition
        // has no caption of its own.
        EXPECT_EQ(EditionSettingsFor(e).MenuCaption("mnuUtilitiesZipAndEmail", "Zip and Email Data File To &Zendral"),
                  "Zip and Email Data File To &Zendral");
    }
}

TEST(EditionSettings, MenusAndFormsByEdition)
{
    // Which edition carries an item: county, county interim #1, school, school interim #1, #2.
    struct Case { const char *item; std::array<bool, 5> carried; } cases[] = {
        {"mnuDistributionPrintCounty", {true, true, false, false, false}},
        {"mnuDistributionPrintTwp", {true, true, false, false, false}},
        {"mnuDistributionPrintSchool", {false, false, true, true, true}},
        {"mnuDistributionReverseDistribution", {true, false, true, false, false}},
        {"mnuReportsDash1", {true, true, true, false, false}},
        {"mnuReportsPrintReturnsProof", {true, true, false, false, false}},
        {"mnueReportsPrintReturnsProof", {false, false, true, true, true}},
        {"mnuReportsPrintLeftForCollectionReport", {true, false, true, false, false}},
        {"mnuUtilitiesVerifyData", {true, false, false, false, false}},
    };
    // The names mnuReportsPrintReturnsProof and mnueReportsPrintReturnsProof differ by one letter
    // and are separate items. Their rows are opposites, so each edition carries exactly one of
    // them. The edition number in a failure is the position in kAll, counted from 0.
    for (const auto &c : cases)
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(EditionSettingsFor(kAll[i]).CarriesMenuItem(c.item), c.carried[i]) << c.item << " edition " << i;

    // "x" stands in for the design caption, so a lookup that missed the edition's own caption
    // would return "x" and fail.
    EXPECT_EQ(EditionSettingsFor(Edition::County).MenuCaption("mnuDistributionCreateDistributionFile", "x"),
              "Create Distribution &File");
    EXPECT_EQ(EditionSettingsFor(Edition::SchoolInterim2).MenuCaption("mnuDistributionCreateDistributionFile", "x"),
              "C&reate Distribution File");

    // Each flag is gathered over all editions and compared as a row, so a failure shows the whole
    // pattern and not a single edition.
    std::array<bool, 5> selectFile{}, paymentInfo{}, properCase{}, kv{};
    for (std::size_t i = 0; i < 5; ++i) {
        const EditionSettings &s = EditionSettingsFor(kAll[i]);
        selectFile[i] = s.CarriesSelectFile;
        paymentInfo[i] = s.CarriesPaymentInfo;
        properCase[i] = s.CarriesProperCase;
        kv[i] = s.PrintTaxBillKVForDistricts;
    }
    // School alone goes without the select-file form, and county interim #1 alone without payment
    // info. Proper case belongs to the two full editions, and the last flag to School only.
    EXPECT_EQ(selectFile, (std::array<bool, 5>{true, true, false, true, true}));
    EXPECT_EQ(paymentInfo, (std::array<bool, 5>{true, false, true, true, true}));
    EXPECT_EQ(properCase, (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_EQ(kv, (std::array<bool, 5>{false, false, true, false, false}));
}

TEST(EditionSettings, MailRecipientsAndPrefixRule)
{
    // Only the school distribution mail and the school interim #1 data-file mail
    // hand over the bare address.
    for (Edition e : kAll) {
        const EditionSettings &s = EditionSettingsFor(e);
        EXPECT_EQ(s.DistributionRecipient, Mailbox::CountyOffice);
        // The exceptions differ: School loses the prefix on its distribution mail, school interim
        // #1 on its data-file mail. Interim #1 is also the one edition whose data file goes to the
        // county office, while the others send theirs to support.
        EXPECT_EQ(s.DistributionRecipientSmtpPrefix, e != Edition::School);
        EXPECT_EQ(s.DataFileRecipientSmtpPrefix, e != Edition::SchoolInterim1);
        EXPECT_EQ(s.DataFileRecipient, e == Edition::SchoolInterim1 ? Mailbox::CountyOffice : Mailbox::Support);
    }
    // The prefix is put in front of the address with no blank between, and without it the address
    // is returned as it is.
    EXPECT_EQ(MailRecipient("a@b.example.org", true), "smtp:a@b.example.org");
    EXPECT_EQ(MailRecipient("a@b.example.org", false), "a@b.example.org");
    // The leading blank is part of the expected text.
    EXPECT_EQ(EditionSettingsFor(Edition::SchoolInterim1).DesktopTransferDone, " has been copied.");
    EXPECT_EQ(EditionSettingsFor(Edition::CountyInterim1).DistributionFilePrefix, "\\Dist-R1\\County1-");
    // The subject carries no interim number, unlike the done name below it, so the two texts
    // cannot be made from one another by a shared rule.
    EXPECT_EQ(EditionSettingsFor(Edition::CountyInterim1).DistributionMailSubject, "County Distribution #");
    EXPECT_EQ(EditionSettingsFor(Edition::CountyInterim1).DistributionDoneName, "County Interim #1 Distribution #");
}
