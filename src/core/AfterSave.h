#pragma once
// What a form does around the reads of a save: the refresh once it is committed,
// the reads ahead of it, and the lookup of the bill it will write to.
#include <functional>
#include <string>

namespace core {

// Refreshes an open query once a save is committed. The save stands whatever
// the refresh meets: a read that fails there leaves the query to its next
// search, and the collector is still told what was saved.
void RefreshAfterSave(const std::function<void()> &refresh);

// Runs reads that come before anything is written. A read that fails is told,
// `what` (what was not done) and the reason, instead of leaving the handler;
// false then, and nothing has been written.
bool ReadOrTell(const std::function<void()> &reads, const std::string &what, const std::string &title);

// Looks a bill (or a receipt) up. When a read fails the collector is told
// `what`, `clear` takes the half-shown bill off the form, and the form waits
// for the next number.
void LookUpOrClear(const std::function<void()> &lookup, const std::function<void()> &clear,
                   const std::string &title,
                   const std::string &what = "The bill could not be read; nothing was changed.");

} // namespace core
