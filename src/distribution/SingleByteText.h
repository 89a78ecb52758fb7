#pragma once
// The distribution files are one byte per character: the database's text as
// Latin-1, anything beyond it as "?".
#include <string>
#include <string_view>

std::string ToSingleByte(std::string_view utf8);
