#include "Codec.h"
#include "Connection.h"
#include "Internal.h"

#include "../vb/Error.h"

namespace db {

// ---------------------------------------------------------------- Transaction

// The outermost unit is the transaction itself, begun with the write lock: a save
// that reads and then writes waits for another program's lock as long as the busy
// timeout allows, where a deferred one would be refused at its first write. The
// units inside it are savepoints.
Transaction::Transaction(Connection &c) : impl_(c.impl_)
{
    impl_->requireOpen();
    // A transaction open with no unit of ours: a save that could not be ended.
    if (impl_->transactionDepth == 0 && !sqlite3_get_autocommit(impl_->db)) impl_->unsettled = true;
    impl_->settle();
    if (impl_->transactionDepth > 0) {
        name_ = "quarvel_unit_" + std::to_string(++impl_->savepoints);
        impl_->exec("SAVEPOINT " + name_, detail::StatementKind::Begin);
    } else {
        impl_->exec("BEGIN IMMEDIATE", detail::StatementKind::Begin);
        impl_->beganUnit();
    }
    generation_ = impl_->generation;
    ++impl_->transactionDepth;
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            Rollback();
        } catch (...) {
            // The connection stays unsettled: the next statement rolls back first.
        }
    }
}

void Transaction::Commit()
{
    if (!active_) raiseDatabase("The transaction is no longer open.");
    active_ = false;
    if (impl_->generation != generation_ || !impl_->db) raiseDatabase("The connection was closed before the commit.");
    --impl_->transactionDepth;
    if (impl_->unsettled) {
        // A part of it could not be undone: none of it is kept.
        Undo();
        raiseDatabase("A part of this save failed and could not be undone, so none of it was kept.");
    }
    try {
        if (name_.empty()) impl_->committingUnit();
        impl_->exec(name_.empty() ? "COMMIT" : "RELEASE " + name_, detail::StatementKind::Commit);
    } catch (const vb::Error &e) {
        // A commit that fails must not leave the unit open: everything after it
        // would join it and be lost with it.
        if (!Undo())
            throw vb::Error(vb::ErrorNumber::Database, e.description() + "\r\n" + kNotEnded, vb::Failure::Other,
                            kNotEnded);
        throw;
    }
}

void Transaction::Rollback()
{
    if (!active_) return;
    active_ = false;
    if (impl_->generation != generation_ || !impl_->db) return;
    --impl_->transactionDepth;
    if (!Undo()) raiseDatabase(kNotEnded);
}

bool Transaction::Undo()
{
    if (name_.empty()) {
        if (impl_->rollBackAll()) {
            impl_->unsettled = false;
            return true;
        }
    } else {
        try {
            impl_->exec("ROLLBACK TO " + name_ + "; RELEASE " + name_, detail::StatementKind::Rollback);
            return true;
        } catch (const vb::Error &) {
            // Its part stays in the outer transaction, which must not commit it.
        }
    }
    impl_->unsettled = true;
    return false;
}
} // namespace db
