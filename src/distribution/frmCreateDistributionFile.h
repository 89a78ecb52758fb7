#pragma once
// "Create Distribution File": asks for the fixed-width file of one distribution
// for the county office (one line per distributed void, then per receipt) and
// tells what came of it; the file is the service's (file/DistributionFileService.h).
#include "core/CommonForm.h"
#include "distribution/file/DistributionFileService.h"

#include <string>
#include <utility>

namespace distribution {

class frmCreateDistributionFile : public core::CommonForm {
public:
    frmCreateDistributionFile();

    forms::Label lblDisbNum{this, "lblDisbNum"};
    forms::TextBox txtDisbNum{this, "txtDisbNum"};
    forms::CommandButton cmdCreate{this, "cmdCreate"};
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::TextBox txtVoid{this, "txtVoid"};

    void Form_Load() override;
    void cmdCreate_Click();
    void txtDisbNum_Change();

protected:
    // Width and height of the form, in twips.
    virtual std::pair<int, int> FormSize() const;
};

} // namespace distribution
