#include "Reader.h"

#include "Codec.h"
#include "Internal.h"
#include "Recordset.h"

namespace db {

void requireReadOnly(ConnectionImpl &c, const std::string &sql)
{
    c.requireOpen();
    const std::shared_ptr<const Translation> t = c.translation(sql);
    // The translator's word is not taken for it: SQLite says what the prepared statement does.
    if (t->kind == Translation::Kind::Select && sqlite3_stmt_readonly(c.prepare(t->sql, t.get()).st))
        return;
    raiseDatabase("A reader runs no statement that changes the file: " + sql);
}

Recordset Reader::Execute(const std::string &sql, const Params &params) const
{
    Recordset rs;
    rs.setActiveConnection(*this);
    rs.setSource(sql);
    rs.openWith(params, true);
    return rs;
}

} // namespace db
