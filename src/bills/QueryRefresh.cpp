/*
 * Reaches the taxpayer query through forms::Instance, so the calling forms need not hold it
 * themselves.
 */
#include "QueryRefresh.h"

#include "Globals.h"

#include "queries/frmQueryTC.h"

void ShowTaxpayerQuery()
{
    frmQueryTC &query = forms::Instance<frmQueryTC>();
    query.Show();
    query.Refresh();
    query.SetFocus();
}

void RequeryTaxpayerQuery()
{
    if (gbQueryTCOpen)
        forms::Instance<frmQueryTC>().Query_ReQuery();
}
