#pragma once
// The two taxpayer queries as the county interim edition has them: the county
// forms, whose "Payment &Info" tells how the bill stands from its flag and its
// last receipt (an unpaid bill on the taxpayer query goes straight to the payment
// form). Their adjust and tax bill buttons reach this edition's adjustment and
// tax bill forms through the program's hand-offs.
//
// The program keeps the county query classes, so that the payment and
// adjustment forms requery the very query on the screen; the edition's
// "Payment &Info" is the forms' edition hook (EditionPaymentInfo).
class frmQueryTC;
class frmQueryIndividual;

namespace county_interim {

// The two query forms' "Payment &Info" hook set to this edition's steps (or,
// `interim` false, back to the shared ones): the program calls it as it
// connects its forms.
void UseInterimQueries(bool interim = true);

// "Payment &Info" of the taxpayer query, on its grid's current row.
void QueryTC_cmdPaymentInfo_Click(frmQueryTC &form);
// "&Receive Payment" of the taxpayer query: the grid's bill to the payment form.
void QueryTC_cmdPayment_Click(frmQueryTC &form);
// "Payment &Info" of the individual browser, on the bill it shows.
void QueryIndividual_cmdPaymentInfo_Click(frmQueryIndividual &form);

} // namespace county_interim
