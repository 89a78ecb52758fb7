/*
 * Keeps two connections, each with a reader built on it, in one static array. Opening, closing and
 * reading all reach it through Of, which refuses numbers other than 1 and 2.
 */
#include "InterimFiles.h"

#include "db/Connection.h"

#include <array>
#include <stdexcept>

namespace ledger {

namespace {

struct Interim {
    db::Connection file;
    // Must follow file, which it is built from.
    db::Reader reader{file};
};

Interim &Of(int which)
{
    static std::array<Interim, 2> interims;
    if (which < 1 || which > 2)
        throw std::out_of_range("no such interim database");
    return interims[static_cast<std::size_t>(which - 1)];
}

} // namespace

const db::Reader &InterimFile(int which) { return Of(which).reader; }

void OpenInterimFile(int which, const std::string &dataSource)
{
    Interim &interim = Of(which);
    interim.file.Close();
    interim.file.Open(dataSource);
}

void CloseInterimFiles()
{
    for (int which : {1, 2})
        Of(which).file.Close();
}

} // namespace ledger
