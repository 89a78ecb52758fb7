#pragma once
// The options a job states to its print queue. Internal to the printing layer
// (and its tests): plain C++, no print service.
#include <string>
#include <vector>

namespace printing {

struct JobOption {
    std::string name;
    std::string value;
};

// The print service's name for a paper the printers know, or null.
const char *MediaName(int paperSize);

// Every option a job states: its paper, its orientation and its sides, and
// whatever a queue's own defaults could change of where the page lands, each
// set to leave the page as the program laid it out (PlacedAsLaidOut).
std::vector<JobOption> JobOptions(int paperSize, int orientation, int duplex);

// The options stated whatever the job, so that no default of the queue's
// scales, turns, mirrors, imposes, frames, labels or drops the program's pages.
const std::vector<JobOption> &PlacedAsLaidOut();

} // namespace printing
