#include "QueryRefresh.h"

#include "Globals.h"

#if QUARVEL_HAVE_QUERIES
#include "queries/frmQueryTC.h"
#endif

void ShowTaxpayerQuery()
{
#if QUARVEL_HAVE_QUERIES
    frmQueryTC &query = forms::Instance<frmQueryTC>();
    query.Show();
    query.Refresh();
    query.SetFocus();
#endif
}

void RequeryTaxpayerQuery()
{
#if QUARVEL_HAVE_QUERIES
    if (gbQueryTCOpen)
        forms::Instance<frmQueryTC>().Query_ReQuery();
#endif
}
