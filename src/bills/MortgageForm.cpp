#include "MortgageForm.h"

#include "FormSupport.h"

#include "printing/Printer.h"
#include "vb/Error.h"

#include <cstdint>
#include <string>

namespace bills {

namespace {

struct Fill {
    forms::TextBox &box;
    const char *field;
};

} // namespace

void ShowBillRow(const MortgageBillPanel &panel, const db::Recordset &row)
{
    panel.control.SetText(row["Control"].text());
    Fill fills[] = {{panel.name, "Name"},         {panel.addr1, "Addr1"},       {panel.addr2, "Addr2"},
                    {panel.city, "City"},         {panel.zipCode, "ZipCode"},   {panel.zipCode2, "ZipCode2"},
                    {panel.map, "Map"},           {panel.desc1, "Desc1"},       {panel.desc2, "Desc2"},
                    {panel.desc3, "Desc3"},       {panel.deedBook, "DeedBook"}, {panel.deedPage, "DeedPage"},
                    {panel.acreage, "Acreage"}};
    for (Fill &f : fills)
        f.box.SetText(Trimmed(row, f.field));
    panel.state.SetText(Trimmed(row, "State"));
    panel.landUse.SetText(Trimmed(row, "LandUse"));
    int64_t land = WholeOf(row["AssLand"]), impr = WholeOf(row["AssImpr"]);
    panel.assLand.SetText(std::to_string(land));
    panel.assImpr.SetText(std::to_string(impr));
    panel.assTotal.SetText(std::to_string(land + impr));
}

void ShowChangedAddress(const MortgageBillPanel &panel, const db::Recordset &address)
{
    Fill fills[] = {{panel.name, "Name"}, {panel.addr1, "Addr1"},     {panel.addr2, "Addr2"},
                    {panel.city, "City"}, {panel.zipCode, "ZipCode"}, {panel.zipCode2, "ZipCode2"}};
    for (Fill &f : fills) {
        f.box.SetText(Trimmed(address, f.field));
        f.box.Refresh();
    }
    panel.state.SetText(Trimmed(address, "State"));
    panel.state.Refresh();
}

void SetUpErrorReportPage()
{
    printing::PrinterObject &p = printing::Printer();
    p.Orientation(printing::vbPRORPortrait);
    p.PaperSize(printing::vbPRPSLetter);
    try {
        p.Duplex(printing::vbPRDPVertical);
    } catch (const vb::Error &) {
        // A printer without duplex keeps its own setting.
    }
    p.DrawWidth(5);
    p.ScaleMode(printing::vbUser);
    p.ScaleLeft(0);
    p.ScaleTop(0);
    p.CurrentX(0);
    p.FontItalic(false);
    p.FontStrikethru(false);
    p.FontUnderline(false);
    p.FontName("ARIAL");
    p.FontSize(9);
    p.FontBold(true);
}

} // namespace bills
