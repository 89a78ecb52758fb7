/*
 * Reads only the first row the query returns; with no row, both texts stay empty.
 */
#include "Installation.h"

#include "Database.h"

#include "db/Recordset.h"

Installation ReadInstallation()
{
    Installation inst;
    db::Recordset rs;
    rs.Open("Select * from tbl_District", gcnDatabase);
    if (!rs.Eof()) {
        inst.found = true;
        inst.District = rs["District"].text();
        inst.Ward = rs["Ward"].text();
    }
    rs.Close();
    return inst;
}
