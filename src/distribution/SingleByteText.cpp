#include "SingleByteText.h"

#include "vb/CodePage.h"

std::string ToSingleByte(std::string_view utf8) { return vb::ToWindows1252(utf8); }
