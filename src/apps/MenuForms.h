#pragma once
// What each menu item of the main window does, per edition: most show one form;
// the two receipt-report items set the order first; "Print &Voided Receipts"
// does nothing. Each edition's rows stand in a table of their own.
#include "core/ProgramEdition.h"
#include "core/ShowForm.h"

#include <span>
#include <string_view>

using MenuAction = void (*)();

struct MenuRow {
    const char *item; // the menu item's name, "mnuPaymentsReceivePayments"
    MenuAction action;
};

// The action of the item in the edition; nullptr when the item does nothing.
MenuAction MenuActionFor(Edition edition, std::string_view item);

// The tables, each in its own file. The county interim edition's rows are those
// where it differs from the county edition; the shared rows hold the forms every
// edition that carries the item shows alike.
std::span<const MenuRow> CountyMenuRows();
std::span<const MenuRow> CountyInterimMenuRows();
std::span<const MenuRow> SchoolMenuRows();
std::span<const MenuRow> SchoolInterimMenuRows();
std::span<const MenuRow> SharedMenuRows();

// The two "Print &Receipts For Deposit" items: the order, then the form.
void SetReceiptOrder(const char *order);
template <class Report>
void ReceiptReportByNumber()
{
    SetReceiptOrder("RECN");
    core::ShowForm<Report>();
}
template <class Report>
void ReceiptReportByBill()
{
    SetReceiptOrder("BILL");
    core::ShowForm<Report>();
}
