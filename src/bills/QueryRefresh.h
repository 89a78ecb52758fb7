#pragma once
// The taxpayer query as the bill maintenance forms use it: shown by their Query
// buttons, requeried after a change when it is open.

// Shows the taxpayer query form, refreshes it and gives it the focus.
void ShowTaxpayerQuery();
// When the taxpayer query is open (gbQueryTCOpen), its grid reads the rows again.
void RequeryTaxpayerQuery();
