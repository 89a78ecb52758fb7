#pragma once
// What the between-lookup-and-save tests share: the program's own file open for
// the test's run (and the form model reset as the run ends), and an edition's
// name in a test's name.
#include "core/WritableDatabase.h"
#include "edition/Edition.h"
#include "forms/Application.h"

#include <string>

namespace faults {

struct ProgramOpen {
    explicit ProgramOpen(const std::string &connection) { core::gcnWritable.Open(connection); }
    ~ProgramOpen()
    {
        forms::App().Reset();
        core::gcnWritable.Close();
    }
    ProgramOpen(const ProgramOpen &) = delete;
    ProgramOpen &operator=(const ProgramOpen &) = delete;
};

inline const char *EditionName(Edition e)
{
    switch (e) {
    case Edition::County: return "county";
    case Edition::CountyInterim1: return "county_interim";
    case Edition::School: return "school";
    case Edition::SchoolInterim1: return "school_interim1";
    case Edition::SchoolInterim2: return "school_interim2";
    }
    return "";
}

} // namespace faults
