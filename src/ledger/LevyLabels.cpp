/*
 * Gathers the amount labels' captions by stepping one recordset through the county row, county
 * special taxes, municipality and local special taxes. The installation is read first, because its
 * District and Ward select the last two. A missing county row leaves its label hidden.
 */
#include "ledger/LevyLabels.h"

#include "ledger/Installation.h"
#include "ledger/ReferenceRows.h"
#include "ledger/StoredFlags.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Runtime.h"

namespace ledger {

LevyLabels ReadLevyLabels(const db::Reader &c)
{
    LevyLabels l;
    db::Recordset rs;
    const Installation inst = ReadInstallation(c);
    l.District = inst.District;
    l.Ward = inst.Ward;
    OpenCountyMillfile(rs, c);
    if (!rs.Eof() && rs["S1MR"].number() != 0) {
        l.C1Visible = true;
        l.C1Caption = vb::Trim(rs["S1TaxName"].text()) + ":";
    }
    OpenCountySpecialTaxes(rs, c);
    if (!rs.Eof()) {
        l.C2Visible = true;
        l.C2Caption = vb::Trim(rs["Desc1"].text()) + ":";
    }
    OpenMunicipality(rs, l.District, l.Ward, c);
    // With no municipality row the flag is judged as Null.
    if (!flag::IsBorough(rs.Eof() ? vb::Null : rs["BTFlag"]))
        l.TwpCaption = "Twp:";
    // The form has three boxes for local special taxes; a fourth row is not shown.
    OpenSpecialTaxes(rs, l.District, l.Ward, c);
    // SpecCount is both the index of the next box and the bound that keeps it inside the array.
    for (; !rs.Eof() && l.SpecCount < 3; rs.MoveNext())
        l.SpecCaptions[l.SpecCount++] = vb::Trim(rs["Desc1"].text()) + ":";
    rs.Close();
    return l;
}

} // namespace ledger
