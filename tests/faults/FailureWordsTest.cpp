// What the collector reads when a save or a search fails from outside the
// program: another program holding the file, the table it writes gone, a
// damaged page of that table, a full disk. Each run writes nothing and shows no
// success; its message says what was not done, why in the office's words and
// what to do, never the database library's own text; and once the cause is
// gone the same press goes through.
#include "Actions.h"
#include "Harness.h"

#include "county_interim/InterimQueries.h"
#include "queries/frmQueryIndividual.h"
#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"

#include "OpenDatabase.h"
#include "Receipts.h"
#include "queries/QuerySupport.h"
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "db/FaultHook.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using core::gcnWritable;

using namespace faults;
using namespace forms;

namespace {

enum class Kind { InUse, TableGone, DamagedPage, DiskFull };

struct Cause {
    const char *name;
    Kind kind;
    const char *why, *toDo;
};

const Cause kCauses[] = {
    {"another_program", Kind::InUse, "Another program is using the database file.", "Wait a moment, then try again."},
    {"table_gone", Kind::TableGone, "The database file is damaged, or it is not this program's database.",
     "Restore the last backup (Utilities, Restore Database), then try again."},
    {"damaged_page", Kind::DamagedPage, "The database file is damaged, or it is not this program's database.",
     "Restore the last backup (Utilities, Restore Database), then try again."},
    {"full_disk", Kind::DiskFull, "The disk that holds the database file is full.",
     "Free space on the disk, then try again."},
};

// The database library's words, which the collector is never shown.
const char *const kLibraryTexts[] = {"database is locked", "no such table", "malformed", "database or disk is full",
                                     "disk I/O error"};

// A second connection of the test's own on the file, for what another program does to it.
struct Raw {
    sqlite3 *db = nullptr;
    explicit Raw(const std::string &path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
    ~Raw() { sqlite3_close_v2(db); }
    void Exec(const std::string &sql)
    {
        char *err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
    }
    long Number(const std::string &sql, const std::string &text = {})
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        if (!text.empty())
            sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        const long n = sqlite3_step(st) == SQLITE_ROW ? long(sqlite3_column_int64(st, 0)) : -1;
        sqlite3_finalize(st);
        return n;
    }
};

// The 4-byte change counter of the file's header moved on, so that the
// program's connection reads its pages afresh rather than from its cache.
void TouchHeader(std::fstream &file)
{
    unsigned char counter[4];
    file.seekg(24);
    file.read(reinterpret_cast<char *>(counter), 4);
    for (int i = 3; i >= 0 && ++counter[i] == 0; --i) {
    }
    file.seekp(24);
    file.write(reinterpret_cast<const char *>(counter), 4);
}

// One cause applied to a file and taken away again.
class Applied {
public:
    Applied(const Cause &cause, const std::string &path, const std::string &table, Lock lock)
        : kind_(cause.kind), path_(path), table_(table)
    {
        switch (kind_) {
        case Kind::InUse:
            holder_ = std::make_unique<LockHolder>(path, lock);
            break;
        case Kind::TableGone:
            Raw(path).Exec("ALTER TABLE " + table + " RENAME TO " + table + "_gone");
            break;
        case Kind::DamagedPage: {
            // The root pages of the table and of its indexes: a read through
            // either meets the damage.
            long pageSize = 0;
            std::vector<long> roots;
            {
                Raw raw(path);
                pageSize = raw.Number("PRAGMA page_size");
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v2(raw.db, "SELECT rootpage FROM sqlite_master WHERE tbl_name = ? AND rootpage > 1",
                                   -1, &st, nullptr);
                sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW)
                    roots.push_back(long(sqlite3_column_int64(st, 0)));
                sqlite3_finalize(st);
            }
            EXPECT_FALSE(roots.empty()) << table;
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            for (long root : roots) {
                Page page{(root - 1) * pageSize, std::string(std::size_t(pageSize), '\0')};
                file.seekg(page.offset);
                file.read(page.bytes.data(), pageSize);
                file.seekp(page.offset);
                file.write(std::string(std::size_t(pageSize), '\xA5').data(), pageSize);
                pages_.push_back(std::move(page));
            }
            TouchHeader(file);
            break;
        }
        case Kind::DiskFull:
            full_.emplace(Count::Writes, 1);
            break;
        }
    }
    ~Applied()
    {
        switch (kind_) {
        case Kind::InUse:
            holder_.reset();
            break;
        case Kind::TableGone:
            Raw(path_).Exec("ALTER TABLE " + table_ + "_gone RENAME TO " + table_);
            break;
        case Kind::DamagedPage: {
            std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
            for (const Page &page : pages_) {
                file.seekp(page.offset);
                file.write(page.bytes.data(), std::streamsize(page.bytes.size()));
            }
            TouchHeader(file);
            break;
        }
        case Kind::DiskFull:
            full_.reset();
            break;
        }
    }
    Applied(const Applied &) = delete;
    Applied &operator=(const Applied &) = delete;

private:
    Kind kind_;
    std::string path_, table_;
    std::unique_ptr<LockHolder> holder_;
    std::optional<Armed> full_;
    struct Page {
        std::streamoff offset;
        std::string bytes;
    };
    std::vector<Page> pages_; // as they were
};

struct Target {
    const char *name;
    Action (*make)();
    const char *table; // the table the press writes (or reads)
    Lock lock;         // the lock another program holds to refuse it
};

// The press's cause applied once, the run then checked for the words.
void RunWithCause(const Target &target, const Cause &cause)
{
    Action a = target.make();
    a.name += std::string(" (") + cause.name + ")";
    std::string path;
    auto prepare = a.prepare;
    a.prepare = [&path, prepare](Session &run) {
        path = run.database.path();
        prepare(run);
    };
    a.checkFaulted = [&cause, first = a.failure](Session &run) {
        const std::string said = run.dialogs.Said();
        for (const char *line : {first.c_str(), cause.why, cause.toDo})
            EXPECT_NE(said.find(line), std::string::npos) << "missing \"" << line << "\"; said " << said;
        for (const char *text : kLibraryTexts)
            EXPECT_EQ(said.find(text), std::string::npos) << "the library's text shown; said " << said;
    };
    std::unique_ptr<Applied> applied;
    int armedWith = 0;
    const OutsideFault fault{[&](int n) {
                                 applied.reset();
                                 armedWith = n;
                                 if (n == 1)
                                     applied = std::make_unique<Applied>(cause, path, target.table, target.lock);
                             },
                             [&] { return armedWith == 1; }, [] { return 1; }};
    RunAllOutsideFailurePoints(a, fault);
}

// A search of a query form: nothing to save, shown as the rows it found.
template <class Q>
Action Search(const char *name, Edition edition, void (*type)(Session &, Q &), bool (*shown)(Q &))
{
    Action a;
    a.name = name;
    a.edition = edition;
    a.failure = "The search was not made.";
    a.prepare = [type](Session &run) {
        Q &query = Instance<Q>();
        query.Show();
        type(run, query);
        run.form = &query;
        run.button = &query.cmdSearch;
    };
    a.saved = [shown](Session &) { return shown(Instance<Q>()); };
    return a;
}

void ByName(Session &run, queries::BillQueryForm &query)
{
    run.driver.Click(query.optName);
    run.driver.Type(query.txtName, "A");
}

Action TaxpayerSearch()
{
    return Search<frmQueryTC>("taxpayer search", Edition::County, [](Session &run, frmQueryTC &q) { ByName(run, q); },
                              [](frmQueryTC &q) { return q.dtgMasterList.DataSource() != nullptr; });
}

Action IndividualSearch()
{
    return Search<frmQueryIndividual>(
        "individual search", Edition::County, [](Session &run, frmQueryIndividual &q) { ByName(run, q); },
        [](frmQueryIndividual &q) { return !q.txtBillNo1.Text().empty(); });
}

// The forward arrow from the empty boxes: the first bill of the order.
Action IndividualBrowse()
{
    Action a = IndividualSearch();
    a.name = "individual browse";
    a.act = [](Session &run) { run.driver.Click(Instance<frmQueryIndividual>().cmdForward); };
    return a;
}

Action ReceiptSearch()
{
    Action a = Search<frmQueryReceipts>(
        "receipt search", Edition::County,
        [](Session &run, frmQueryReceipts &q) {
            fixtures::AddReceipt(gcnWritable, Edition::County, fixtures::Receipt{});
            run.driver.Click(q.optRecNum);
            run.driver.Type(q.txtRecNum, "2019");
        },
        [](frmQueryReceipts &q) { return q.dtgMasterList.DataSource() != nullptr; });
    return a;
}

const Target kSaves[] = {
    {"county_payment", CountyPaymentAction, "TCReceipt", Lock::Reserved},
    {"school_payment", SchoolPaymentAction, "TCReceipt", Lock::Reserved},
    {"county_void", CountyVoidAction, "TCReceipt", Lock::Reserved},
    {"school_void", SchoolVoidAction, "TCReceipt", Lock::Reserved},
    {"county_adjustment", CountyAdjustmentAction, "TCMaster", Lock::Reserved},
    {"school_adjustment", SchoolAdjustmentAction, "TCMaster", Lock::Reserved},
    {"county_distribution", CountyDistributionAction, "TCReceipt", Lock::Reserved},
    {"school_distribution", SchoolDistributionAction, "TCReceipt", Lock::Reserved},
};

// A read is refused only by a lock that keeps readers out.
const Target kSearches[] = {
    {"taxpayer_search", TaxpayerSearch, "TCMaster", Lock::Exclusive},
    {"individual_search", IndividualSearch, "TCMaster", Lock::Exclusive},
    {"individual_browse", IndividualBrowse, "TCMaster", Lock::Exclusive},
    {"receipt_search", ReceiptSearch, "TCReceipt", Lock::Exclusive},
};

class FailureWords : public ::testing::TestWithParam<std::tuple<Target, Cause>> {
protected:
    // A lock is waited for only briefly: each run is refused, not waited through.
    void SetUp() override { db::detail::busyTimeoutMs = 100; }
    void TearDown() override { db::detail::busyTimeoutMs = saved_; }

private:
    int saved_ = db::detail::busyTimeoutMs;
};

TEST_P(FailureWords, NothingWrittenAndTheMessageSaysWhyAndWhatToDo)
{
    const auto &[target, cause] = GetParam();
    RunWithCause(target, cause);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Target, Cause>> &info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Saves, FailureWords,
                         ::testing::Combine(::testing::ValuesIn(kSaves), ::testing::ValuesIn(kCauses)), CaseName);
// A search writes nothing: a full disk does not stop it.
std::vector<Cause> CausesOfARead()
{
    std::vector<Cause> causes;
    for (const Cause &c : kCauses)
        if (c.kind != Kind::DiskFull)
            causes.push_back(c);
    return causes;
}

INSTANTIATE_TEST_SUITE_P(Searches, FailureWords,
                         ::testing::Combine(::testing::ValuesIn(kSearches), ::testing::ValuesIn(CausesOfARead())),
                         CaseName);

// A read of a query after its search, while another program holds the file:
// told in the same words, no error leaves it, and once the lock is gone the
// same read and a new search go through.
template <class Q>
void ReadUnderLock(Edition edition, void (*type)(Session &, Q &), void (*read)(Session &, Q &), const char *notDone)
{
    fixtures::TempDatabase database(edition, 3);
    const int patience = db::detail::busyTimeoutMs;
    db::detail::busyTimeoutMs = 100;
    StartAfresh(edition);
    {
        RecordingDialogs dialogs;
        forms::testing::FormDriver driver;
        Session run{database, dialogs, driver, database.folder()};
        gcnWritable.Open(database.connectionString());
        Q &query = Instance<Q>();
        query.Show();
        type(run, query);
        driver.Click(query.cmdSearch);
        EXPECT_EQ(dialogs.Said(), "");
        {
            LockHolder other(database.path(), Lock::Exclusive);
            dialogs.prompts.clear();
            AsHandler([&](Session &s) { read(s, query); }, run);
            const std::string said = dialogs.Said();
            for (const char *line : {notDone, kCauses[0].why, kCauses[0].toDo})
                EXPECT_NE(said.find(line), std::string::npos) << "missing \"" << line << "\"; said " << said;
            EXPECT_EQ(said.find("database is locked"), std::string::npos) << said;
        }
        dialogs.prompts.clear();
        read(run, query);
        driver.Click(query.cmdClearScreen);
        type(run, query);
        driver.Click(query.cmdSearch);
        EXPECT_EQ(dialogs.Said().find(notDone), std::string::npos) << dialogs.Said();
        EXPECT_EQ(dialogs.Said().find(kSearchNotMade), std::string::npos) << dialogs.Said();
        App().Reset();
        gcnWritable.Close();
    }
    db::detail::busyTimeoutMs = patience;
}

void SomeReceipt(Session &run, frmQueryReceipts &q)
{
    if (fixtures::Count("TCReceipt") == 0)
        fixtures::AddReceipt(gcnWritable, Edition::County, fixtures::Receipt{});
    run.driver.Click(q.optRecNum);
    run.driver.Type(q.txtRecNum, "2019");
}

template <class Q>
void Refill(Session &, Q &query)
{
    query.Query_ReQuery();
}

template <class Q>
void PaymentInfo(Session &run, Q &query)
{
    run.driver.Click(query.cmdPaymentInfo);
}

// The list read again after a save elsewhere is empty until the next search, as said.
TEST(FailureWordsQueries, TheTaxpayerListReadAgain)
{
    ReadUnderLock<frmQueryTC>(
        Edition::County, [](Session &run, frmQueryTC &q) { ByName(run, q); }, Refill<frmQueryTC>, kListNotRefreshed);
    EXPECT_EQ(Instance<frmQueryTC>().dtgMasterList.RowCount(), 0);
}

TEST(FailureWordsQueries, TheReceiptListReadAgain)
{
    ReadUnderLock<frmQueryReceipts>(Edition::County, SomeReceipt, Refill<frmQueryReceipts>, kListNotRefreshed);
}

// Every bill paid at face, so that its information reads its receipts.
void PaidByName(Session &run, queries::BillQueryForm &query)
{
    run.Execute("Update TCMaster set PayFlag = 'F'");
    ByName(run, query);
}

TEST(FailureWordsQueries, ThePaymentInformation)
{
    ReadUnderLock<frmQueryTC>(
        Edition::County, [](Session &run, frmQueryTC &q) { PaidByName(run, q); }, PaymentInfo<frmQueryTC>,
        kPaymentInfoNotRead);
    ReadUnderLock<frmQueryIndividual>(
        Edition::County, [](Session &run, frmQueryIndividual &q) { PaidByName(run, q); },
        PaymentInfo<frmQueryIndividual>, kPaymentInfoNotRead);
    // The county interim edition's own "Payment Info", which looks up the receipt that paid in full.
    ReadUnderLock<frmQueryIndividual>(
        Edition::CountyInterim1,
        [](Session &run, frmQueryIndividual &q) {
            county_interim::UseInterimQueries();
            PaidByName(run, q);
        },
        PaymentInfo<frmQueryIndividual>, kPaymentInfoNotRead);
}

} // namespace
