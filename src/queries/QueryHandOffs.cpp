#include "QueryHandOffs.h"

namespace queries {

FromQuery::FromQuery() { gbFromQuery = true; }
FromQuery::~FromQuery() { gbFromQuery = false; }

void ShowTarget(forms::Form &form)
{
    form.Show();
    form.Refresh();
    form.SetFocus();
}

} // namespace queries
