/*
 * Keeps one set of links, built on the first call and shared by every caller.
 */
#include "QueryLinks.h"

namespace school {

QueryLinks &Queries()
{
    static QueryLinks links;
    return links;
}

} // namespace school
