#pragma once
// What the mortgage company update forms share: the bill panel they show for the
// record in hand (the bill's address, description, deed and assessment boxes) and
// the page of their error report.
#include "db/Recordset.h"
#include "forms/Forms.h"

namespace bills {

struct MortgageBillPanel {
    forms::TextBox &control;
    forms::TextBox &name;
    forms::TextBox &addr1;
    forms::TextBox &addr2;
    forms::TextBox &city;
    forms::TextBox &zipCode;
    forms::TextBox &zipCode2;
    forms::TextBox &map;
    forms::TextBox &desc1;
    forms::TextBox &desc2;
    forms::TextBox &desc3;
    forms::TextBox &deedBook;
    forms::TextBox &deedPage;
    forms::TextBox &acreage;
    forms::ComboBox &state;
    forms::ComboBox &landUse;
    forms::TextBox &assLand;
    forms::TextBox &assImpr;
    forms::TextBox &assTotal;
};

// The bill's row (TCMaster or a TCAdjust version) on the panel; the assessed
// total is land plus improvements.
void ShowBillRow(const MortgageBillPanel &panel, const db::Recordset &row);
// A TCAddress row over the bill's own address, repainted at once so a run shows
// the address it posts under.
void ShowChangedAddress(const MortgageBillPanel &panel, const db::Recordset &address);

// The printer set for the error report: letter portrait, duplex where the printer
// has it, 9 point bold Arial.
void SetUpErrorReportPage();

} // namespace bills
