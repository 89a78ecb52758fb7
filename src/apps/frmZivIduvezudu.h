#pragma once
// The main window of every program: the menus of the edition (each item's action
// from the edition's menu table), start-up on the edition's data source (tax
// year and version in the title), and the exit with its backup offer.
#include "core/EditionSettings.h"

#include "forms/Forms.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class frmZivIduvezudu : public forms::MdiForm {
public:
    // The edition is the program's (ProgramEdition).
    frmZivIduvezudu();

    void MDIForm_Load() override;
    void MDIForm_Unload() override;
    // Closed while a message is being sent: the program ends once it has gone
    // and its form has told how it went.
    bool MDIForm_QueryUnload() override;

    // A menu item by its name ("mnuPaymentsReceivePayments"); nullptr when the
    // edition does not carry it.
    forms::MenuItem *Item(const std::string &name) const;

private:
    void BuildMenus();

    const core::EditionSettings &settings_;
    std::vector<std::unique_ptr<forms::MenuItem>> items_;
    std::map<std::string, forms::MenuItem *> byName_;
    bool mbCloseAfterMail = false;
};
