/*
 * Sets up the school's mortgage company form for the interim edition through one constant handed
 * to the base constructor; all behaviour is inherited.
 */
#include "school_interim/bills/frmMortgageCompanies.h"

namespace school_interim {

namespace {

const school::frmMortgageCompanies::SchoolEdition kInterimEdition{
    {"Diskette Update From Mortgage Companies", 9765, 7875, bills::MortgageFields::AsRead, false, true, 960, 0,
     {1440, 4440, 7560}},
    false,
    false};

} // namespace

frmMortgageCompanies::frmMortgageCompanies() : school::frmMortgageCompanies(kInterimEdition) {}

} // namespace school_interim
