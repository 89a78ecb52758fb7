#pragma once
// The C library's reason for an error number, in English whatever language the
// desktop runs in: the programs' own messages are English, and a reason in
// another language inside them reads as two programs talking.
#include <string>

namespace vb {

std::string SystemErrorText(int errorNumber);

} // namespace vb
