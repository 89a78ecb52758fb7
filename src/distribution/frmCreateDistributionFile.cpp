#include "distribution/frmCreateDistributionFile.h"

#include "core/TypedEntry.h"
#include "core/Database.h"
#include "BatchFiles.h"
#include "DistributionLine.h"
#include "ledger/BatchStamps.h"
#include "ledger/Installation.h"
#include "ProgramPaths.h"
#include "core/ProgramEdition.h"

#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <filesystem>
#include <optional>
#include <unistd.h>

using namespace forms;
namespace fs = std::filesystem;

namespace {

const char *kTitle = "Create Distribution File";
const char *kNumberTitle = "Enter Distribution Number";

} // namespace

std::pair<int, int> frmCreateDistributionFile::FormSize() const
{
    return {4800, 3600};
}

std::string frmCreateDistributionFile::TaxYear()
{
    rsMillfile.MoveFirst();
    return vb::FixedLength(rsMillfile["TaxYear"].text(), 4);
}

std::string frmCreateDistributionFile::DistributedRows(const std::string &table) const
{
    return "Select * from " + table + " where DisbNum = ?";
}

std::vector<frmCreateDistributionFile::OutputFile>
frmCreateDistributionFile::OutputFiles(const ledger::Installation &inst, const std::string &, const std::string &nn) const
{
    return {{DistributionFilePath(ProgramEdition(), inst, nn), {}}};
}

const DistributionLayout &frmCreateDistributionFile::Layout() const { return kCountyLayout; }

void frmCreateDistributionFile::AddRow(const db::Recordset &, const std::string &line, const ledger::Installation &,
                                       std::vector<OutputFile> &files) const
{
    files.front().Add(line);
}

frmCreateDistributionFile::frmCreateDistributionFile() : CommonForm("frmCreateDistributionFile")
{
    SetMDIChild(true);
    SetCaption("Create Distribution File");
    lblDisbNum.SetCaption("Enter Distribution # To Be Transfered:");
    lblDisbNum.SetWordWrap(true);
    lblDisbNum.Move(360, 480, 2175, 495);
    txtDisbNum.Move(2640, 540, 495, 285);
    txtDisbNum.SetMaxLength(2);
    cmdCreate.SetCaption("&Create File");
    cmdCreate.SetDefault(true);
    cmdCreate.Move(1560, 1320, 1575, 495);
    lblRecnum.SetCaption("Receipt #:");
    lblRecnum.Move(600, 2190, 855, 255);
    txtRecnum.Move(1560, 2160, 1455, 285);
    txtRecnum.SetMaxLength(12);
    txtRecnum.SetEnabled(false);
    txtVoid.Move(3120, 2160, 285, 285);
    txtVoid.SetMaxLength(1);
    txtVoid.SetEnabled(false);
    txtVoid.SetFontBold(true);
    txtDisbNum.Change = [this] { txtDisbNum_Change(); };
    cmdCreate.Click = [this] { cmdCreate_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmCreateDistributionFile::Form_Load()
{
    const auto [width, height] = FormSize();
    SizeAndCentre(width, height);
    ledger::OpenFirstMillfile(rsMillfile);
}

void frmCreateDistributionFile::Form_Unload() { rsMillfile.Close(); }

void frmCreateDistributionFile::txtDisbNum_Change()
{
    if (vb::Len(txtDisbNum.Text()) == 2)
        cmdCreate.SetFocus();
}

void frmCreateDistributionFile::cmdCreate_Click()
{
    mbBusy = true;
    const std::optional<int32_t> number = EntryWholeNumber(txtDisbNum.Text());
    if (!number) {
        MsgBox("Distribution Number Must Be Numeric", vbOKOnly | vbExclamation, kNumberTitle);
        txtDisbNum.SetText("");
        txtDisbNum.SetFocus();
        mbBusy = false;
        return;
    }
    txtDisbNum.SetText(vb::Format(vb::Variant(long(*number)), "00"));
    const std::string nn = txtDisbNum.Text();

    std::vector<OutputFile> files;
    std::string problem, stamp;
    // The window's close box stops the run: no file is put in place then.
    std::optional<LongRun> run;
    run.emplace(*this, nullptr);
    bool cancelled = false;
    try {
        const std::string taxYear = TaxYear();
        const std::string disbNum = taxYear + nn;
        const ledger::Installation inst = ledger::ReadInstallation();
        // The batch as the rows are read: what the file will hold.
        stamp = ledger::BatchStamp(disbNum);
        // Read as they are written: the file holds the rows, the run only the current one.
        db::Recordset receipts = gcnDatabase.Execute(DistributedRows("TCDistribution"), {disbNum});
        db::Recordset voids = gcnDatabase.Execute(DistributedRows("TCVoidDistribution"), {disbNum});
        if (receipts.Eof() && voids.Eof()) {
            MsgBox("There Are No Receipts Distributed For This Distribution Number.", vbOKOnly | vbExclamation,
                   kNumberTitle);
            txtDisbNum.SetFocus();
            mbBusy = false;
            return;
        }
        files = OutputFiles(inst, taxYear, nn);
        // Each written beside its name and put in place only when whole, so a failed
        // run never leaves the county office half a distribution under the real name.
        for (OutputFile &f : files) {
            const fs::path target = f.path;
            if (!problem.empty())
                break;
            if (!shell::EnsureFolder(target.parent_path())) {
                problem = "The folder " + target.parent_path().string() + " cannot be created.";
                break;
            }
            f.writer = std::make_shared<shell::SafeFileWriter>(target);
            problem = f.writer->Problem();
        }
        for (db::Recordset *rs : {&voids, &receipts}) {
            const bool isVoid = rs == &voids;
            const DistributionLines lines(*rs, Layout());
            for (; !rs->Eof() && problem.empty() && !cancelled; rs->MoveNext()) {
                if ((cancelled = run->Cancelled()))
                    break;
                txtRecnum.SetText(lines.RecNum());
                txtRecnum.Refresh();
                if (isVoid) {
                    txtVoid.SetText("V");
                    txtVoid.Refresh();
                }
                const std::string line = lines.Line(isVoid, problem);
                if (problem.empty())
                    AddRow(*rs, line, inst, files);
                for (const OutputFile &f : files)
                    if (problem.empty())
                        problem = f.writer->Problem();
            }
        }
        receipts.Close();
        voids.Close();
    } catch (const vb::Error &e) {
        problem = FailureReason(e);
    }

    run.reset();
    if (cancelled) {
        // Every file is dropped unfinished: the county office gets all of a
        // distribution or none of it.
        files.clear();
        Unload();
        return;
    }
    // The stamp first: a file left as it was, should its commit fail, no longer
    // matches it, and is not sent as this batch's.
    if (problem.empty() && !files.empty())
        problem = RecordBatchWritten(files.front().path, stamp, *files.front().written);
    for (const OutputFile &f : files) {
        if (!problem.empty())
            break;
        problem = f.writer->Commit();
    }
    if (!problem.empty()) {
        MsgBox("The distribution file was not created.\r\n" + problem, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }
    MsgBox("Distribution File Created", vbOKOnly, kTitle);
    Unload();
}
