#pragma once
// The edition's database as it is written. Only the ledger's procedures and the
// backup and restore service (and the tests, which set up their files) are built
// with QUARVEL_RECORDS_WRITER; every other source reads through gcnDatabase
// (core/Database.h) and cannot name this connection nor begin a unit of work.
#if !defined(QUARVEL_RECORDS_WRITER)
#error "Only the ledger and the backup and restore service write the records: read through gcnDatabase (core/Database.h), write through a ledger procedure."
#endif
#include "core/Database.h"

#include "db/Connection.h"

namespace core {

// A type of its own, so that a source without this header cannot declare the
// object for itself and use it.
class WritableDatabase final : public db::Connection {
public:
    WritableDatabase() = default;
};

extern WritableDatabase gcnWritable;

} // namespace core
