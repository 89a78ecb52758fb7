/*
 * Finds the action behind a menu item by searching the edition's own table first and the shared
 * one last, and sets the global receipt order for the receipt reports.
 */
#include "MenuForms.h"

#include "core/Globals.h"

using core::gstrReceiptOrder;

namespace {

MenuAction Find(std::span<const MenuRow> rows, std::string_view item)
{
    for (const MenuRow &row : rows)
        if (item == row.item)
            return row.action;
    return nullptr;
}

} // namespace

void SetReceiptOrder(const char *order) { gstrReceiptOrder = order; }

MenuAction MenuActionFor(Edition edition, std::string_view item)
{
    MenuAction action = nullptr;
    switch (edition) {
    case Edition::County:
        action = Find(CountyMenuRows(), item);
        break;
    case Edition::CountyInterim1:
        action = Find(CountyInterimMenuRows(), item);
        if (!action)
            action = Find(CountyMenuRows(), item);
        break;
    case Edition::School:
        action = Find(SchoolMenuRows(), item);
        break;
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2:
        action = Find(SchoolInterimMenuRows(), item);
        break;
    }
    // An edition's row wins over a shared row of the same name. The result is null when neither
    // has the item, so callers must check it.
    return action ? action : Find(SharedMenuRows(), item);
}
