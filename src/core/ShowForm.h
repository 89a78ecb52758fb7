#pragma once
// The way the menus and the hand-offs open a form: the single instance, shown
// without being modal (brought to the front when it is open already, its contents
// kept) and repainted at once.
#include "forms/Forms.h"

namespace core {

template <class T>
void ShowForm()
{
    T &form = forms::Instance<T>();
    form.Show();
    form.Refresh();
}

// The same, with the focus put on the form (the query forms a hand-off returns to).
template <class T>
void ShowFormFocused()
{
    ShowForm<T>();
    // Not when it closed itself on opening: the focus would open it again.
    if (forms::Instance<T>().IsLoaded())
        forms::Instance<T>().SetFocus();
}

} // namespace core
