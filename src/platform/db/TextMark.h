#pragma once
// The file's mark that its texts are all UTF-8: the header's user version set
// to a value made from the change counter the commit leaves behind. Any program
// that writes the file moves the counter; only this program's units move the
// mark with it, so a mark that no longer matches says another program (or a
// copy that kept no mark) has written since the texts were last found one.
// Not part of the layer's API.
#include <sqlite3.h>

#include <cstdint>
#include <optional>

namespace db::detail {

// The change counter of the file open on `db`, as it lies in the file (bytes
// 24-27 of its header); nullopt when it cannot be read. Read through the
// library's own handle of the file, so that no descriptor of ours is closed on
// it (closing one drops every lock the process holds on the file).
std::optional<uint32_t> changeCounter(sqlite3 *db);

// Whether the mark matches the counter: read inside a transaction (or while no
// other program can write), as one state of the file.
bool textsMarkedOne(sqlite3 *db);

// Inside a write transaction of `db` begun when the counter stood at
// `counterAtBegin` and before it wrote anything: the mark its commit will leave
// matching. False when it could not be written (the transaction then decides).
bool markTextsOne(sqlite3 *db, uint32_t counterAtBegin);

// In a transaction of its own (the file held by nobody else): the mark made to
// match the file as it stands. For a copy whose source was marked.
bool markCopyTextsOne(sqlite3 *db);

} // namespace db::detail
