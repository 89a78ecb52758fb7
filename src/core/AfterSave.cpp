#include "AfterSave.h"

#include "vb/Error.h"

void RefreshAfterSave(const std::function<void()> &refresh)
{
    try {
        refresh();
    } catch (const vb::Error &) {
    }
}
