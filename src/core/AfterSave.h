#pragma once
// What a form does once its save is committed.
#include <functional>

// Refreshes an open query once a save is committed. The save stands whatever
// the refresh meets: a read that fails there leaves the query to its next
// search, and the collector is still told what was saved.
void RefreshAfterSave(const std::function<void()> &refresh);
