// A form's source as the build compiles it: with no QUARVEL_RECORDS_WRITER. The
// reading case must compile; every other case reaches past the reader for the
// records and must not (RecordsDoor.cmake).
#include "core/Database.h"

#include "db/Connection.h"
#include "db/Recordset.h"

using core::gcnDatabase;

#if defined(CASE_READS)
void Reads()
{
    db::Recordset rs = gcnDatabase.Execute("Select * from TCMaster where BillNo = ?", {"1"});
    db::Recordset bill;
    bill.Open("Select * from TCMaster", gcnDatabase);
    bill.setActiveConnection(gcnDatabase);
    const db::Reader &reader = gcnDatabase;
    (void)reader.DatabasePath();
}
#elif defined(CASE_WRITABLE_HEADER)
#include "core/WritableDatabase.h"
#elif defined(CASE_WRITE_PRIMITIVES)
#include "ledger/Rows.h"
#elif defined(CASE_UNIT_OF_WORK_ON_THE_READER)
void Unit() { db::Transaction unit(gcnDatabase); }
#elif defined(CASE_STRUCTURE_ON_THE_READER)
void Structure() { gcnDatabase.ExecuteNative("Drop table TCMaster"); }
#elif defined(CASE_CONNECTION_FROM_THE_READER)
void Connection() { db::Connection writable = gcnDatabase; }
#elif defined(CASE_READER_REBOUND)
void Rebound(const db::Connection &other) { gcnDatabase = other; }
#elif defined(CASE_WRITABLE_DECLARED_BY_HAND)
namespace core {
class WritableDatabase;
extern WritableDatabase gcnWritable;
} // namespace core
void ByHand() { db::Transaction unit(core::gcnWritable); }
#else
#error "no case"
#endif
