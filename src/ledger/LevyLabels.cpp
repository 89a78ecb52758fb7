#include "ledger/LevyLabels.h"

#include "ledger/Installation.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Runtime.h"

namespace ledger {

LevyLabels ReadLevyLabels(db::Connection &c)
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
    rs.Open("Select * from Spectax where District = '00' and Ward = '0' order by TaxKey", c);
    if (!rs.Eof()) {
        l.C2Visible = true;
        l.C2Caption = vb::Trim(rs["Desc1"].text()) + ":";
    }
    rs.Open("Select * from tbl_Twpboro where District = ? and Ward = ?", c, {l.District, l.Ward});
    if (!rs.Eof() && rs["BTFlag"].text() == "T")
        l.TwpCaption = "Twp:";
    // The form has three boxes for local special taxes; a fourth row is not shown.
    rs.Open("Select * from Spectax where District = ? and Ward = ? order by TaxKey", c, {l.District, l.Ward});
    for (; !rs.Eof() && l.SpecCount < 3; rs.MoveNext())
        l.SpecCaptions[l.SpecCount++] = vb::Trim(rs["Desc1"].text()) + ":";
    rs.Close();
    return l;
}

} // namespace ledger
