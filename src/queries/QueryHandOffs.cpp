#include "QueryHandOffs.h"

using core::gbFromQuery;

namespace queries {

FromQuery::FromQuery() { gbFromQuery = true; }
FromQuery::~FromQuery() { gbFromQuery = false; }

void ShowTarget(forms::Form &form)
{
    form.Show();
    // A form that could not read its data has said so and closed: left closed.
    if (!form.IsLoaded())
        return;
    form.Refresh();
    form.SetFocus();
}

} // namespace queries
