#include "AfterSave.h"

#include "forms/Application.h"
#include "forms/Constants.h"
#include "vb/Error.h"
#include "FailureMessage.h"

namespace core {

void RefreshAfterSave(const std::function<void()> &refresh)
{
    try {
        refresh();
    } catch (const vb::Error &) {
        // Nothing to say: the save is committed and is told next; the query is a
        // window of its own, whose next search reads the rows again.
    }
}

bool ReadOrTell(const std::function<void()> &reads, const std::string &what, const std::string &title)
{
    try {
        reads();
        return true;
    } catch (const vb::Error &e) {
        forms::MsgBox(FailureMessage(what, e), forms::vbOKOnly | forms::vbCritical, title);
        return false;
    }
}

void LookUpOrClear(const std::function<void()> &lookup, const std::function<void()> &clear,
                   const std::string &title, const std::string &what)
{
    if (!ReadOrTell(lookup, what, title))
        clear();
}

} // namespace core
