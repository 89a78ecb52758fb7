#pragma once
// "Create Distribution File": writes the fixed-width file of one distribution
// for the county office, one line per distributed void, then per receipt.
#include "core/CommonForm.h"
#include "DistributionLine.h"
#include "ledger/Installation.h"

#include "db/Recordset.h"
#include "shell/Shell.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class frmCreateDistributionFile : public CommonForm {
public:
    frmCreateDistributionFile();

    forms::Label lblDisbNum{this, "lblDisbNum"};
    forms::TextBox txtDisbNum{this, "txtDisbNum"};
    forms::CommandButton cmdCreate{this, "cmdCreate"};
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::TextBox txtVoid{this, "txtVoid"};

    void Form_Load() override;
    void Form_Unload() override;
    void cmdCreate_Click();
    void txtDisbNum_Change();

protected:
    // One file the run writes, line by line, put in place when the run is whole.
    struct OutputFile {
        std::string path;
        std::shared_ptr<shell::SafeFileWriter> writer; // opened as the run starts
        std::shared_ptr<std::string> written = std::make_shared<std::string>(); // its bytes, for its stamp
        void Add(std::string_view line) const
        {
            writer->Write(line);
            writer->Write("\r\n");
            written->append(line).append("\r\n");
        }
    };

    // Width and height of the form, in twips.
    virtual std::pair<int, int> FormSize() const;
    // The four-character year the distribution numbers start with; throws when
    // the millage file has none.
    virtual std::string TaxYear();
    // The distributed rows of one distribution table, the number bound as the one parameter.
    virtual std::string DistributedRows(const std::string &table) const;
    // The files this edition writes for the distribution, all still empty.
    virtual std::vector<OutputFile> OutputFiles(const ledger::Installation &inst, const std::string &taxYear,
                                                const std::string &nn) const;
    // The edition's fixed-width line.
    virtual const DistributionLayout &Layout() const;
    // Adds one distributed row, its fixed-width line made, to the files.
    virtual void AddRow(const db::Recordset &row, const std::string &line, const ledger::Installation &inst,
                        std::vector<OutputFile> &files) const;

    db::Recordset rsMillfile;
};
