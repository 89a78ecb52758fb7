#pragma once
// What the pieces of the application object share: the tab order's key, the
// flag kept for a scope, the removal of a form from a list.
#include "Control.h"
#include "Form.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace forms::detail {

inline auto TabKey(const Control *c) { return std::make_tuple(c->TabIndexValue(), c->CreationOrder()); }

// Clears a flag when the scope ends, also when what it guards throws.
struct FlagScope {
    explicit FlagScope(bool &flag) : flag(flag) { flag = true; }
    ~FlagScope() { flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;
    bool &flag;
};

inline bool Erase(std::vector<Form *> &v, Form *f)
{
    auto it = std::find(v.begin(), v.end(), f);
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

} // namespace forms::detail
