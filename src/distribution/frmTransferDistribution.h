#pragma once
// The two transfers of a written distribution file: zipped and e-mailed to the
// county office, or zipped and copied to the desktop. Both take the distribution
// number the same way and pack the file with cZip beside it.
#include "core/CommonForm.h"
#include "cZip.h"

#include <string>

namespace distribution {

// The number box, its button and the file names both transfers share.
class TransferDistributionForm : public core::CommonForm {
public:
    TransferDistributionForm(std::string name, std::string caption, std::string buttonCaption);

    forms::Label lblDisbNum{this, "lblDisbNum"};
    forms::TextBox txtDisbNum{this, "txtDisbNum"};
    forms::CommandButton cmdTransfer{this, "cmdTransfer"};

    void Form_Load() override;
    void txtDisbNum_Change();
    void cmdTransfer_Click();

protected:
    // The transfer proper once the file is known to exist; throws on failure.
    virtual void Transfer(const std::string &nn) = 0;
    virtual std::string FailureMessage() const = 0;
    // The title of both the failure and the completion message.
    virtual std::string MessageTitle() const = 0;
    virtual std::string DoneMessage(const std::string &nn) const = 0;
    // Whether the file goes zipped (into mstrZipFile, named mstrZipName) or as it stands.
    virtual bool ZipsTheFile() const { return true; }
    // Whether the transfer mails the file: one mailing at a time.
    virtual bool Mails() const { return false; }

    // Packs the distribution file into the archive beside it; throws on failure.
    void ZipDistributionFile();

    cZip mZip;
    std::string mstrDistributionFile; // .../Dist-R/County-130-05.txt
    std::string mstrZipFile;          // .../Dist-R/County-130-05.zip
    std::string mstrZipName;          // County-130-05.zip
    std::string mstrDistrict, mstrWard;
};

class frmTransferDistributionEMail : public TransferDistributionForm {
public:
    frmTransferDistributionEMail();

protected:
    void Transfer(const std::string &nn) override;
    std::string FailureMessage() const override;
    std::string MessageTitle() const override { return "Transfer Distribution By EMail"; }
    std::string DoneMessage(const std::string &nn) const override;
    bool Mails() const override { return true; }
};

class frmTransferDistributionDesktop : public TransferDistributionForm {
public:
    frmTransferDistributionDesktop();

protected:
    void Transfer(const std::string &nn) override;
    std::string FailureMessage() const override { return "Error Copying File To Desktop."; }
    std::string MessageTitle() const override { return "Transfer Distribution To Desktop"; }
    std::string DoneMessage(const std::string &nn) const override;
};

} // namespace distribution
