#pragma once
// The four sections of the county tax bill page, drawn in this order on the
// current printer (the tax bill printer the run chose): the notice from Y 600,
// the taxpayer copy from Y 4300, the collector copy from Y 7000, the mailer from
// Y 11200. None starts a page or ends the job.
//
// A section sets only the printer properties it needs changed, so the font face,
// weight and line width one section leaves carry into the next: the notice leaves
// Arial 8.5 regular with line width 3, which the taxpayer copy prints in (setting
// only the size) and draws with; the collector copy prints in the face the
// taxpayer copy leaves; the mailer starts with bold off and leaves line width 5.
#include "BillPrintContext.h"

#include "vb/Currency.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace taxbill {

void PrintBillNotice(BillPrintContext &context);
void PrintTaxpayerCopy(BillPrintContext &context);
void PrintCollectorCopy(BillPrintContext &context);
void PrintBillMailer(BillPrintContext &context);

// The town and permit lines of a postage imprint.
struct Imprint {
    const char *town;
    const char *permit;
};

// The sections as the county bill draws them. An edition that prints the same
// page with a few lines of its own derives from this and overrides the hooks.
class BillSections {
public:
    virtual ~BillSections() = default;

    void PrintBillNotice(BillPrintContext &c) const;
    void PrintTaxpayerCopy(BillPrintContext &c) const;
    void PrintCollectorCopy(BillPrintContext &c) const;
    void PrintBillMailer(BillPrintContext &c) const;

protected:
    // A measured width, or an offset worked out from one, as the bill holds it:
    // whole twips, halves to the even neighbour.
    virtual double Held(double measured) const;
    // Right-aligned at `right`: the text's width held as Held gives it, taken off.
    void PrintRightAt(double right, double y, std::string_view text) const;

    // The notice's bill number under the county name, in 14 point bold.
    virtual std::string NoticeBillNumber(const BillPrintContext &c) const;
    // Where that bill number begins, printed there and the office hours stopping
    // short of it: ending at the county name's edge.
    virtual int NoticeBillNumberLeft(const BillPrintContext &c) const;
    // The X of the office hours beside the payee: just right of the widest payee
    // line, measured regular, never beyond 4500. Leaves the weight bold.
    virtual int OfficeHoursColumn(BillPrintContext &c) const;
    // The Millfile lines of the notice's payee block, under "Payable To:".
    virtual std::span<const char *const> NoticePayeeLines() const;
    // Face, size and line width for the frames of the tax table and schedule.
    virtual void StartNoticeFrames() const;
    // The rows of the tax table from Y 2375, in Arial 9 regular.
    virtual void PrintTaxRows(BillPrintContext &c) const;
    // The "TOTAL TAX DUE" amount.
    virtual vb::Currency TotalTaxDue(const BillPrintContext &c) const;
    // The three rows of the payment schedule from rowY; the Y the last row leaves.
    virtual int PrintSchedule(BillPrintContext &c, int rowY) const;
    // The property block at the foot of the notice.
    virtual void PrintNoticeProperty(BillPrintContext &c) const;
    // Until when and to whom the taxpayer pays, beside the taxpayer's address.
    virtual void PrintPaymentTerms(BillPrintContext &c) const;
    // The collector copy's bill number at Y 7000, in 12 point bold.
    virtual void PrintCollectorBillNumber(BillPrintContext &c) const;
    // The collector copy's title line, under the heading, in 9 point regular.
    virtual void PrintCollectorTitle(BillPrintContext &c) const;
    // How far the collector copy's schedule box reaches below Y 7500.
    virtual int CollectorScheduleBoxHeight() const { return 700; }
    // The collector copy's property block, a line below the schedule.
    virtual void PrintCollectorProperty(BillPrintContext &c) const;
    // The District and Ward rows the collector copy's property block reads.
    virtual const db::Recordset &CollectorPropertySource(const BillPrintContext &c) const;
    // What the mailer's key line carries between the control and the bill number.
    virtual const char *KeyLineKind() const { return " CT R "; }
    // What the mailer's key line carries after the bill number.
    virtual std::string KeyLineSuffix(const db::Recordset &) const { return {}; }
    // The mailer's heading at Y 12700, in 14 point bold.
    struct Heading {
        int x;
        const char *text;
    };
    virtual Heading MailerHeading() const { return {4000, "*** OFFICIAL TAX BILL  ***"}; }
    // The postage imprint for the installation's District and Ward; none where
    // the stamp goes.
    virtual std::optional<Imprint> PermitImprint(std::string_view districtWard) const;

    // The four lines of payment terms from Y, in the font in force.
    static void PrintTermsFrom(BillPrintContext &c, int y);
    // The same four lines from the line the printer stands on.
    static void PrintTerms(BillPrintContext &c);
};

// The fixed postage permits by the installation's District and Ward ("020"):
// the town line and the permit line of the imprint; null for an installation
// that has none (the mailer then draws the stamp frame).
struct PostagePermit {
    const char *code;
    const char *town;
    const char *permit;
};
const PostagePermit *PermitFor(std::string_view districtWard);

} // namespace taxbill
