#pragma once
// A generated sample duplicate: the installation, its rates and lookup tables,
// and N bills whose amounts follow from the rates exactly as the bill adjustment
// form works them out. The same seed always gives the same database.
#include "Editions.h"

#include "vb/Currency.h"

#include <cstdint>
#include <string>

namespace db {
class Connection;
}

namespace setup {

// Small, fixed generator: the standard library's distributions differ between
// library versions, and a seed must give the same duplicate everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    uint64_t below(uint64_t n) { return n ? next() % n : 0; }
    // lo .. hi inclusive
    int64_t between(int64_t lo, int64_t hi) { return lo + int64_t(below(uint64_t(hi - lo + 1))); }
    bool chance(int percent) { return below(100) < uint64_t(percent); }

private:
    uint64_t state_;
};

// Rounding to cents, half away from zero, decided on the value written with 15
// significant digits (5.005 gives 5.01), as the forms round amounts.
vb::Currency roundCents(double value);

struct CountyRates {
    double countyMill = 0, c1Mill = 0, c2Mill = 0, twpMill = 0;
    double specMill[3] = {0, 0, 0};
    bool specUsed[3] = {false, false, false};
    double countyDiscount = 0, countyPenalty = 0; // SD, SP of the county-wide row
    double localDiscount = 0, localPenalty = 0;   // TD, TP of the installation
};

struct CountyBill {
    // face, discount period, penalty period of County, C1, C2, Twp, S1, S2, S3
    vb::Currency amounts[7][3];
};
CountyBill countyAmounts(const CountyRates &r, int64_t assessedTotal);

struct SchoolRates {
    double mill = 0, s1Mill = 0, discount = 0, penalty = 0; // SMR, S1MR, SD, SP
    bool installmentDistrict = false;                       // District "06" or "11"
};

struct SchoolBill {
    vb::Currency school, sDiscount, sPenalty, school1, s1Discount, s1Penalty;
    vb::Currency payment[3], penPayment[3];
    int64_t hsExclusion = 0, fsExclusion = 0;
    vb::Currency excFace, dExcFace, pExcFace, hsReduction, fsReduction;
    bool installments = false;
};
// hf: the bill carries a homestead/farmstead exclusion of hs and fs (capped here).
SchoolBill schoolAmounts(const SchoolRates &r, int64_t land, int64_t impr, const std::string &landUse, bool hf,
                         int64_t hs, int64_t fs);

// An owner's ZIP code from three random digits: in Pennsylvania one of the
// county's own area (17xxx), elsewhere one of the owner's state.
std::string ownerZipCode(const std::string &state, const std::string &drawn);

// Writes the installation, rates, lookup tables and `bills` bills into an open
// database that has the edition's schema and no rows.
void loadSample(db::Connection &connection, Edition e, long bills, uint64_t seed);
// What an empty database needs to be usable at all: the two counters and one
// printer row per role.
void loadCounters(db::Connection &connection, long nextAddedBill = 1);

// Gives every printer role (report, tax bill, receipt) that device.
void assignPrinters(db::Connection &connection, const std::string &deviceName);

} // namespace setup
