#pragma once
// The distribution forms of the school interim programs: the school edition's
// forms without the installment columns, which the interim tables lack, and a
// 110-character distribution file the desktop copy hands on as it stands.
#include "distribution/frmCreateDistributionFile.h"
#include "distribution/frmDistributeReceipts.h"
#include "distribution/frmTransferDistribution.h"

#include "db/Recordset.h"

#include <string>

namespace school_interim {

class frmDistributeReceipts : public ::distribution::frmDistributeReceipts {
protected:
    std::vector<std::string> ColumnsBeforeNumber() const override;
    std::vector<std::string> ColumnsAfterNumber() const override;
    std::pair<int, int> FormSize() const override;
};

class frmCreateDistributionFile : public ::distribution::frmCreateDistributionFile {
protected:
    std::pair<int, int> FormSize() const override;
};

// Copies the distribution file itself to the desktop; nothing is zipped.
class frmTransferDistributionDesktop : public ::distribution::TransferDistributionForm {
public:
    frmTransferDistributionDesktop();

protected:
    void Transfer(const std::string &nn) override;
    std::string FailureMessage() const override { return "Error Copying File To Desktop."; }
    std::string MessageTitle() const override { return "Transfer Distribution To Desktop"; }
    std::string DoneMessage(const std::string &nn) const override;
    bool ZipsTheFile() const override { return false; }
};

} // namespace school_interim
