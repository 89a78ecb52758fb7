/*
 * Reads the few rows the main window's title is built from and turns a missing one into a message.
 * ReadTitleRows stops at the first absent row and records which it was, MissingRowMessage words
 * that result, and ApplyTitle puts the values into the caption and gstrTaxYear.
 */
#include "ShellStartup.h"

#include "Globals.h"

#include "db/Recordset.h"
#include "forms/Application.h"

TitleRows ReadTitleRows(db::Connection &connection, const EditionSettings &settings, const std::string &taxYearQuery)
{
    TitleRows rows;
    db::Recordset rsMill, rsDistrict, rsTwpboro;
    rsMill.Open(taxYearQuery, connection);
    if (rsMill.Eof()) {
        rows.missing = MissingRow::Millfile;
        return rows;
    }
    rows.TaxYear = rsMill["TaxYear"].text();
    rsMill.Close();
    // Without this setting the tax year is enough, and District, Ward and Borough keep their
    // initial values.
    if (!settings.ReadsBTFlag)
        return rows;

    rsDistrict.Open("Select * from tbl_District", connection);
    if (rsDistrict.Eof()) {
        rows.missing = MissingRow::District;
        return rows;
    }
    rows.District = rsDistrict["District"].text();
    rows.Ward = rsDistrict["Ward"].text();
    rsDistrict.Close();

    // Both sides are the two texts joined, so District 05 and Ward 1 look for 051.
    rsTwpboro.Open("Select * from tbl_Twpboro where District+Ward = ?", connection, {rows.District + rows.Ward});
    if (rsTwpboro.Eof()) {
        rows.missing = MissingRow::Twpboro;
        return rows;
    }
    rows.Borough = IsBoroughFlag(rsTwpboro["BTFlag"].text());
    rsTwpboro.Close();
    return rows;
}

std::string MissingRowMessage(const TitleRows &rows, const std::string &taxYearQuery)
{
    switch (rows.missing) {
    case MissingRow::None:
        return {};
    case MissingRow::Millfile:
        // The query text tells which row was sought: '000' is District 00 joined to Ward 0.
        if (taxYearQuery.find("'000'") != std::string::npos)
            return "The database has no county-wide Millfile row (District 00, Ward 0).";
        return "The database has no Millfile row.";
    case MissingRow::District:
        return "The database has no installation row in tbl_District.";
    case MissingRow::Twpboro:
        return "The database has no tbl_Twpboro row for District " + rows.District + ", Ward " + rows.Ward + ".";
    }
    return {};
}

void ApplyTitle(const EditionSettings &settings, const TitleRows &rows)
{
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->SetCaption(MainWindowTitle(settings, rows.TaxYear, rows.Borough));
    gstrTaxYear = rows.TaxYear;
}
