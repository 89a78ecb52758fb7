#pragma once
// What the distribution forms say when another program recorded or reversed a
// batch after the form read the last one.
#include "ledger/Distributions.h"

#include "vb/Runtime.h"

#include <string>

namespace distribution {

inline std::string BatchesChangedMessage(const ledger::LastBatch &standing)
{
    const std::string now = standing.any ? "the last distribution is now #" +
                                               vb::Format(vb::Variant(standing.number), "00") + " of " + standing.date
                                         : "there is now no distribution on file";
    return "Another program has recorded or reversed a distribution since this form was opened: " + now + ".";
}

} // namespace distribution
