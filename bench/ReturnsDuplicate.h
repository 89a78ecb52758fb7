#pragma once
// The tax returns' databases for a benchmark: a duplicate of `bills` bills, a
// third of them unpaid, and a county interim #1 database of 2,000 bills, in a
// folder of their own (with its own ODBC configuration) that goes with them.
// The report printer's role is given to `reportDevice`.
#include "tools/Setup.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "forms/Forms.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <unistd.h>

namespace bench {

// Every message the run says is answered OK, and a modal form goes at once.
class AnswerOK : public forms::DialogService {
public:
    int MsgBox(const std::string &, int, const std::string &) override { return forms::vbOK; }
    void ShowModal(forms::Form &form) override { form.Unload(); }
};

struct ReturnsDuplicate {
    static constexpr long kInterimBills = 2000;
    std::string folder;

    ReturnsDuplicate(long bills, const std::string &tag, const std::string &reportDevice)
    {
        std::string tmpl = std::filesystem::temp_directory_path().string() + "/quarvel-bench-" + tag + "-XXXXXX";
        folder = ::mkdtemp(tmpl.data());
        ::setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
        for (auto [edition, count, sub] : {std::tuple{setup::Edition::County, bills, "/main"},
                                           std::tuple{setup::Edition::CountyInterim1, kInterimBills, "/interim"}}) {
            std::filesystem::create_directories(folder + sub);
            setup::SetupOptions o;
            o.edition = edition;
            o.folder = folder + sub;
            o.bills = count;
            o.seed = 42;
            setup::createDatabase(o);
        }
        core::gcnWritable.Open("DSN=TC2019-R");
        // Two bills in three paid: a third is left to return.
        core::gcnWritable.ExecuteNative("UPDATE TCMaster SET PayFlag = 'F' WHERE rowid % 3 <> 0");
        core::gcnWritable.Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'Report'", {reportDevice});
    }
    ~ReturnsDuplicate()
    {
        core::gcnWritable.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    ReturnsDuplicate(const ReturnsDuplicate &) = delete;
    ReturnsDuplicate &operator=(const ReturnsDuplicate &) = delete;
};

} // namespace bench
