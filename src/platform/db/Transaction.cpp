#include "Codec.h"
#include "Connection.h"
#include "Internal.h"
#include "TextMark.h"

#include "../vb/Error.h"

namespace db {

// ---------------------------------------------------------------- Transaction

// The outermost unit is the transaction itself, begun with the lock of its mode:
// a save with the write lock, so that one that reads and then writes waits for
// another program's lock as long as the busy timeout allows, where a deferred one
// would be refused at its first write. The units inside it are savepoints.
Transaction::Transaction(Connection &c, Mode mode) : impl_(c.impl_)
{
    impl_->requireOpen();
    // A transaction open with no unit of ours: a save that could not be ended.
    if (impl_->transactionDepth == 0 && !sqlite3_get_autocommit(impl_->db)) impl_->unsettled = true;
    impl_->settle();
    if (impl_->transactionDepth > 0) {
        name_ = "quarvel_unit_" + std::to_string(++impl_->savepoints);
        impl_->exec("SAVEPOINT " + name_, detail::StatementKind::Begin);
    } else {
        static constexpr const char *kBegin[] = {"BEGIN DEFERRED", "BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"};
        impl_->exec(kBegin[static_cast<int>(mode)], detail::StatementKind::Begin);
        BeganUnit();
    }
    generation_ = impl_->generation;
    ++impl_->transactionDepth;
    active_ = true;
}

void Transaction::BeganUnit()
{
    sqlite3 *db = impl_->db;
    counter_ = detail::changeCounter(db);
    keepsMark_ = impl_->textsMarkTrusted && counter_ && detail::textsMarkedOne(db);
    changes_ = sqlite3_total_changes64(db);
    structureChanges_ = impl_->structureChanges;
    markAtCommit_ = false;
}

void Transaction::CommittingUnit()
{
    sqlite3 *db = impl_->db;
    const bool changed =
        impl_->structureChanges != structureChanges_ || sqlite3_total_changes64(db) != changes_;
    // This program writes only UTF-8 text: a unit of its own keeps a matching
    // mark matching. Not written, the mark only makes the next opening look
    // through the texts again.
    if (counter_ && ((keepsMark_ && changed) || markAtCommit_)) detail::markTextsOne(db, *counter_);
    if (markAtCommit_) impl_->textsMarkTrusted = true;
    markAtCommit_ = false;
}

void Transaction::MarkTextsOne()
{
    if (!active_ || !name_.empty()) raiseDatabase("The texts of the file are marked by the outermost unit of work.");
    markAtCommit_ = true;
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
        if (name_.empty()) CommittingUnit();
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
