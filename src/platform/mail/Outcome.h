#pragma once
// What the collector is told of a message that did not go, or may have gone:
// what happened, what the county may or may not have received, and what to
// set where a setting would help.
#include "Conversation.h"
#include "Link.h"
#include "Mail.h"

#include <filesystem>
#include <string>

namespace mail::detail {

struct Ending {
    Ending(const Said &said, const Watch &watch, const Link &link) : said(said), watch(watch), link(link) {}
    const Said &said;
    const Watch &watch;
    const Link &link;
    Opened opened = Opened::Ready;
    bool inText = false;      // the server had said 354 and the final "." had not gone to the connection
    bool handedWhole = false; // the final "." went to the connection, every byte of it
    std::string server, to, from;
    int port = 0;
    Encryption encryption = Encryption::WhereOffered;
    std::filesystem::path caFile;
};

// MailError for a message not sent, OutcomeUnknown for one that may have arrived.
[[noreturn]] void Fail(const Ending &e);

} // namespace mail::detail
