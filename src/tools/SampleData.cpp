/*
 * Fills an empty tax collector database with made-up but consistent data and works out the tax
 * amounts its bills carry. loadSample draws an installation and rates from a seeded random source,
 * writes the counters, reference rows, millages and special taxes, then writes the bills, all in
 * one transaction. The rates must be complete before the first bill, because countyAmounts and
 * schoolAmounts price from them. Rows go through the small Row helper, which gathers columns and
 * values and clears itself on insert. Adding, removing or moving a random draw changes the data
 * that follows it for a given seed.
 */
#include "SampleData.h"

#include "Schema.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Date.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace setup {

using vb::Currency;
using vb::Variant;

// Rounds to whole cents, halves away from zero, by adding half a cent, printing 15 significant
// digits and cutting at the decimal point. Printing absorbs binary error: 1.005 becomes about
// 100.99999999999999 after the half is added, prints as 101 and gives 1.01, where plain truncation
// would give 1.00.
Currency roundCents(double value)
{
    double x = value * 100.0;
    x += value >= 0 ? 0.5 : -0.5;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    std::string s = buf;
    // From 1e15 upwards %.15g switches to exponent form, which has no plain integer part to cut
    // out, so the number itself is truncated.
    if (s.find_first_of("eE") != std::string::npos) return Currency::fromCents(int64_t(std::trunc(x)));
    std::size_t dot = s.find('.');
    if (dot != std::string::npos) s = s.substr(0, dot);
    return Currency::fromCents(std::strtoll(s.c_str(), nullptr, 10));
}

namespace {

// A whole number as the runtime makes one: halves to the even neighbour.
int wholeHalfEven(double v) { return int(std::nearbyint(v)); }

// A mill is one thousandth of the assessed value: 4.6 mills on 35000 give 161.00.
Currency millFace(double mill, int64_t assessed) { return roundCents(mill / 1000.0 * double(assessed)); }

// County bodies: whole-number percentages, the part taken to currency first.
void countyRule(const CountyRates &r, Currency face, Currency out[3])
{
    // Fractions of a percent are lost here, so a stored 2.5 counts as 2. With 2 and 10 percent a
    // face of 161.00 gives 157.78 and 177.10. The results are placed as face, discount, penalty,
    // the order setCountyAmounts relies on.
    int d = wholeHalfEven(r.countyDiscount), p = wholeHalfEven(r.countyPenalty);
    Currency dPart = Currency::fromDouble(face.toDouble() * (d / 100.0));
    Currency pPart = Currency::fromDouble(face.toDouble() * (p / 100.0));
    out[0] = face;
    out[1] = roundCents((face - dPart).toDouble());
    out[2] = roundCents((face + pPart).toDouble());
}

// Local bodies: the percentages as stored, a fraction of a percent counting.
void localRule(const CountyRates &r, Currency face, Currency out[3])
{
    // The percentage is used unrounded and the result is rounded once at the end: 2.5 percent off
    // 70.00 gives 68.25, where countyRule would take 2 percent and give 68.60.
    double f = face.toDouble();
    out[0] = face;
    out[1] = roundCents(f - f * (r.localDiscount / 100.0));
    out[2] = roundCents(f + f * (r.localPenalty / 100.0));
}

} // namespace

// Prices an assessment for the seven county bill amounts: index 0 is the county, 1 and 2 its two
// further taxes, 3 the township and 4 to 6 the special taxes. The first three follow countyRule,
// the rest localRule. A tax that is not levied keeps the zeros of the initial value.
CountyBill countyAmounts(const CountyRates &r, int64_t total)
{
    CountyBill b{};
    countyRule(r, millFace(r.countyMill, total), b.amounts[0]);
    if (r.c1Mill != 0) countyRule(r, millFace(r.c1Mill, total), b.amounts[1]);
    if (r.c2Mill != 0) countyRule(r, millFace(r.c2Mill, total), b.amounts[2]);
    localRule(r, millFace(r.twpMill, total), b.amounts[3]);
    for (int i = 0; i < 3; ++i)
        if (r.specUsed[i]) localRule(r, millFace(r.specMill[i], total), b.amounts[4 + i]);
    return b;
}

// Prices a school bill in a fixed order: full face, exclusion taken off, installments, then
// discount and penalty. Each step reads the school face the earlier ones left, so the discount and
// penalty are those of the reduced tax.
SchoolBill schoolAmounts(const SchoolRates &r, int64_t land, int64_t impr, const std::string &landUse, bool hf,
                         int64_t hs, int64_t fs)
{
    SchoolBill b;
    int64_t total = land + impr;
    b.school = millFace(r.mill, total);
    b.school1 = r.s1Mill != 0 ? millFace(r.s1Mill, total) : Currency();
    b.installments = r.installmentDistrict || hf ||
                     ((!landUse.empty() && (landUse[0] == 'C' || landUse[0] == 'I')) && impr > 0);
    if (hf) {
        // The exclusions may not exceed the assessment, and the homestead part is served first.
        // With 10000 and 5000 allowed, a total of 12000 gives 10000 and 2000, and a total of 8000
        // gives 8000 and 0, which brings the school face down to zero.
        if (total < hs) hs = total;
        if (total < hs + fs) fs = total - hs;
        b.hsExclusion = hs;
        b.fsExclusion = fs;
        if (r.mill != 0) {
            // The three amounts are rounded separately, so the two reductions can differ by a cent
            // from the excluded face when added up.
            b.excFace = roundCents(r.mill / 1000.0 * double(hs + fs));
            b.hsReduction = roundCents(r.mill / 1000.0 * double(hs));
            b.fsReduction = roundCents(r.mill / 1000.0 * double(fs));
        }
        double e = b.excFace.toDouble();
        b.dExcFace = roundCents(e - r.discount / 100.0 * e);
        b.pExcFace = roundCents(e + r.penalty / 100.0 * e);
        // The exclusion lowers the main school tax alone; school1 stays at its full face.
        b.school = b.school - b.excFace;
    }
    if (b.installments) {
        Currency t = b.school + b.school1;
        // Each payment starts at a third of both taxes, rounded down to the cent, so the three
        // together do not exceed the total.
        Currency third = Currency::fromCents(int64_t(std::floor(t.toDouble() / 3.0 * 100.0)));
        for (Currency &p : b.payment) p = third;
        // Hands out the missing cents from the first payment on until the sum meets the total. For
        // 100.00 the thirds are 33.33, and the payments become 33.34, 33.33 and 33.33; for 100.01
        // the first two get a cent each. The sum is taken afresh on each pass because the previous
        // one may have changed it.
        for (Currency &p : b.payment)
            if (b.payment[0] + b.payment[1] + b.payment[2] < t) p = p + Currency::fromCents(1);
        // Starts at 1: a penalty amount is worked out for the second and third payments, not for
        // the first.
        for (int i = 1; i < 3; ++i) {
            double p = b.payment[i].toDouble();
            b.penPayment[i] = roundCents(p + r.penalty / 100.0 * p);
        }
    } else {
        // Reached with hf false, since hf forces installments, so no exclusion worked out above is
        // thrown away here.
        b.hsExclusion = b.fsExclusion = 0;
        b.excFace = b.dExcFace = b.pExcFace = b.hsReduction = b.fsReduction = Currency();
    }
    double s = b.school.toDouble();
    b.sDiscount = roundCents(s - r.discount / 100.0 * s);
    b.sPenalty = roundCents(s + r.penalty / 100.0 * s);
    // Without a second millage these two amounts keep their initial values.
    if (r.s1Mill != 0) {
        double s1 = b.school1.toDouble();
        b.s1Discount = roundCents(s1 - r.discount / 100.0 * s1);
        b.s1Penalty = roundCents(s1 + r.penalty / 100.0 * s1);
    }
    return b;
}

namespace {

// One row's values by column name; the statement text repeats for rows with the
// same columns, so the connection reuses its prepared statement.
class Row {
public:
    // Columns and values are kept in two parallel lists, so position i of one belongs to position
    // i of the other. Setting the same column twice before an insert would name it twice in the
    // statement.
    Row &set(const std::string &col, Variant v)
    {
        cols_.push_back(col);
        vals_.push_back(std::move(v));
        return *this;
    }
    void insert(db::Connection &c, const std::string &table)
    {
        // Table and column names are joined into the text, while values are bound to question
        // marks, so a name such as O'NEIL needs no quoting. Two columns a and b give "(a, b)
        // values (?, ?)".
        std::string sql = "Insert into " + table + " (";
        std::string marks;
        for (std::size_t i = 0; i < cols_.size(); ++i) {
            sql += (i ? ", " : "") + cols_[i];
            marks += i ? ", ?" : "?";
        }
        c.Execute(sql + ") values (" + marks + ")", vals_);
        // Clearing after the insert lets the caller use one Row for many inserts. Nothing carries
        // over, so values common to two rows have to be set again.
        cols_.clear();
        vals_.clear();
    }

private:
    std::vector<std::string> cols_;
    db::Params vals_;
};

// Takes one draw, and N comes from the array itself, so lengthening a list needs no other change
// but shifts which entries a seed selects.
template <std::size_t N> const char *pick(Random &r, const char *const (&list)[N]) { return list[r.below(N)]; }

const char *const kSurnames[] = {"SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "MILLER", "DAVIS", "GARCIA",
                                 "WILSON", "ANDERSON", "TAYLOR", "THOMAS", "MOORE", "MARTIN", "JACKSON", "THOMPSON",
                                 "WHITE", "HARRIS", "CLARK", "LEWIS", "ROBINSON", "WALKER", "YOUNG", "ALLEN",
                                 "KING", "WRIGHT", "SCOTT", "HILL", "GREEN", "ADAMS", "BAKER", "NELSON",
                                 "O'NEIL", "O'BRIEN", "MC DONALD", "MCCARTHY", "SCHMIDT", "MUELLER", "KOVACS",
                                 "NOVAK", "YODER", "STOLTZFUS", "ZIMMERMAN", "HOFFMAN", "WAGNER", "BECKER", "KLINE",
                                 "SHAFFER", "RUTH", "FISHER", "HESS", "LANDIS", "MILLER-HESS", "VAN HORN"};
const char *const kFirst[] = {"JOHN", "MARY", "ROBERT", "PATRICIA", "JAMES", "LINDA", "MICHAEL", "BARBARA",
                              "WILLIAM", "ELIZABETH", "DAVID", "SUSAN", "RICHARD", "JESSICA", "JOSEPH", "SARAH",
                              "CHARLES", "KAREN", "THOMAS", "NANCY", "DANIEL", "LISA", "PAUL", "BETTY", "MARK",
                              "DOROTHY", "GEORGE", "SANDRA", "KENNETH", "ASHLEY", "STEVEN", "KIMBERLY"};
const char *const kStreets[] = {"MAIN ST", "CHURCH ST", "MARKET ST", "HIGH ST", "MILL RD", "OAK LN", "MAPLE AVE",
                                "WALNUT ST", "CHESTNUT ST", "SPRUCE ST", "PINE ST", "RIDGE RD", "VALLEY RD",
                                "CREEK RD", "SCHOOL LN", "FARM LN", "HILLSIDE DR", "LINCOLN HWY", "PARK AVE",
                                "WATER ST"};
const char *const kCities[] = {"VALCREST", "MILLBROOK", "NEW HOLLAND", "FAIRVIEW", "SPRINGFIELD", "OAK HILL",
                               "RIVERTON", "GREENVILLE", "CEDAR RUN", "STONE MILL"};
const char *const kStates[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID",
                               "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO",
                               "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
                               "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};

// The first three digits of each state's ZIP codes, lowest and highest.
struct ZipPrefixes {
    // Kept as numbers, so leading zeros are lost: 60 stands for 060 and ownerZipCode puts the zero
    // back. Both ends of the range count.
    const char *state;
    int low, high;
};
const ZipPrefixes kZipPrefixes[] = {
    {"AL", 350, 369}, {"AK", 995, 999}, {"AZ", 850, 865}, {"AR", 716, 729}, {"CA", 900, 961}, {"CO", 800, 816},
    {"CT", 60, 69},   {"DE", 197, 199}, {"DC", 200, 205}, {"FL", 320, 349}, {"GA", 300, 319}, {"HI", 967, 968},
    {"ID", 832, 838}, {"IL", 600, 629}, {"IN", 460, 479}, {"IA", 500, 528}, {"KS", 660, 679}, {"KY", 400, 427},
    {"LA", 700, 714}, {"ME", 39, 49},   {"MD", 206, 219}, {"MA", 10, 27},   {"MI", 480, 499}, {"MN", 550, 567},
    {"MS", 386, 397}, {"MO", 630, 658}, {"MT", 590, 599}, {"NE", 680, 693}, {"NV", 889, 898}, {"NH", 30, 38},
    {"NJ", 70, 89},   {"NM", 870, 884}, {"NY", 100, 149}, {"NC", 270, 289}, {"ND", 580, 588}, {"OH", 430, 459},
    {"OK", 730, 749}, {"OR", 970, 979}, {"PA", 150, 196}, {"RI", 28, 29},   {"SC", 290, 299}, {"SD", 570, 577},
    {"TN", 370, 385}, {"TX", 750, 799}, {"UT", 840, 847}, {"VT", 50, 59},   {"VA", 220, 246}, {"WA", 980, 994},
    {"WV", 247, 268}, {"WI", 530, 549}, {"WY", 820, 831}};

// The weight is relative to the sum of all weights, which is 100 at present, so each one reads as
// a percentage.
struct LandUse {
    const char *code;
    const char *desc;
    int weight;
};
// The position of EXEMPT matters: loadBill takes it by index 6 for the exempt bills. A new entry
// placed before it would give those bills another land use.
const LandUse kLandUses[] = {{"R", "RESIDENTIAL", 60}, {"C", "COMMERCIAL", 8},   {"I", "INDUSTRIAL", 3},
                             {"F", "FARM", 10},        {"V", "VACANT LAND", 12}, {"A", "AGRICULTURAL", 4},
                             {"E", "EXEMPT", 3}};

const LandUse &pickLandUse(Random &r)
{
    // Walks the weights, taking each one off the draw until it falls inside one. A draw of 65 is
    // not below 60, leaves 5, and 5 is below 8, so it selects COMMERCIAL. The final return is
    // there for a draw that no weight covers.
    int total = 0;
    for (const LandUse &l : kLandUses) total += l.weight;
    int x = int(r.below(uint64_t(total)));
    for (const LandUse &l : kLandUses) {
        if (x < l.weight) return l;
        x -= l.weight;
    }
    return kLandUses[0];
}

// Brings the text to exactly n characters, so a longer one is cut as well as a shorter one filled.
std::string padRight(std::string s, std::size_t n)
{
    s.resize(n, ' ');
    return s;
}

// Puts a number into the fixed-width form of the bill numbers, 1 in width 5 becoming four spaces
// and a 1. Unlike padRight it leaves a longer text whole.
std::string rightJustify(const std::string &s, std::size_t n)
{
    return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

// Takes n draws, one a digit, and keeps leading zeros because the result is text.
std::string digits(Random &r, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + r.below(10));
    return s;
}

// The format must hold one conversion for a long, such as %04ld, and the result is limited to 31
// characters.
std::string fmt(const char *f, long a)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

vb::Date ymd(int y, int m, int d) { return vb::Date::fromYMD(y, m, d); }

struct Installation {
    std::string district, ward;
    long intNo = 0;
    std::string municipality;
    bool borough = false;
};

} // namespace

// The three digits drawn are the same for every state, so that a seed gives the
// same duplicate otherwise.
std::string ownerZipCode(const std::string &state, const std::string &drawn)
{
    // Maps the three drawn digits into the state's range of prefixes and keeps the last two as the
    // end of the code. For NJ, 70 to 89, and "123": 123 % 20 is 3, so the prefix is 73, padded to
    // 073, and the code is 07323. PA, and a state not in the table, get 17 followed by the digits,
    // here 17123. The text drawn must be three digits, as std::stoi throws on letters.
    if (state != "PA")
        for (const ZipPrefixes &z : kZipPrefixes)
            if (state == z.state) {
                std::string prefix = std::to_string(z.low + std::stoi(drawn) % (z.high - z.low + 1));
                prefix.insert(0, 3 - prefix.size(), '0');
                return prefix + drawn.substr(1);
            }
    return "17" + drawn;
}

// The next added bill number has to follow those the sample creates: with A0001 and A0002 loaded
// it is 3, so a later addition does not repeat a number.
void loadCounters(db::Connection &c, long nextAddedBill)
{
    Row row;
    row.set("ReceiptNum", 1).insert(c, "TCReceiptNum");
    row.set("BillNum", nextAddedBill).insert(c, "TCBillNum");
    // Each printer role gets its row now with no device; assignPrinters only updates rows, so it
    // needs these to exist.
    for (const char *role : {"Report", "TaxBill", "Receipt"})
        row.set("PrinterType", role).set("DeviceName", vb::Null).insert(c, "tbl_Printers");
    for (const char *s : kStates) row.set("State", s).insert(c, "tbl_States");
}

void assignPrinters(db::Connection &c, const std::string &deviceName)
{
    // There is no where clause, so the three roles all get the same device.
    c.Execute("Update tbl_Printers set DeviceName = ?", {deviceName});
}

namespace {

// How many bills of each kind a duplicate of `bills` holds: a few added bills
// "A0001".. and exempt ones "X0001".. come with it.
struct BillCounts {
    long added = 0, exempt = 0, regular = 0;
};

BillCounts countBills(long bills)
{
    // From ten bills on, each special kind is a thousandth of the total, held between its minimum
    // and 9. Ten bills give 2 added, 1 exempt and 7 regular; 5000 give 5, 5 and 4990; three give 1
    // exempt and 2 regular.
    BillCounts n;
    n.added = bills >= 10 ? std::min(9L, std::max(2L, bills / 1000)) : (bills >= 4 ? 1 : 0);
    n.exempt = bills >= 10 ? std::min(9L, std::max(1L, bills / 1000)) : (bills >= 3 ? 1 : 0);
    n.regular = bills - n.added - n.exempt;
    // Regular numbers have five characters, so 99999 is the last one; with 9 added and 9 exempt
    // bills that makes 100,017. loadSample calls this before it opens the transaction, so too
    // large a count writes nothing.
    if (n.regular > 99999) throw std::runtime_error("at most 100,017 bills fit the five-character bill numbers");
    return n;
}

// The installation: never District 06 or 11, whose bills all pay in installments.
Installation drawInstallation(Random &rnd, Edition e)
{
    static const char *const kDistricts[] = {"01", "02", "03", "04", "05", "07", "08", "09", "10", "12", "14", "15"};
    Installation inst;
    inst.district = pick(rnd, kDistricts);
    inst.ward = std::to_string(rnd.between(0, 3));
    // The interim number follows from the edition and takes no draw: 1 for both first interims, 2
    // for the second school interim, 0 for the regular editions.
    inst.intNo = e == Edition::CountyInterim1 || e == Edition::SchoolInterim1 ? 1 : e == Edition::SchoolInterim2 ? 2 : 0;
    inst.borough = rnd.chance(50);
    inst.municipality = std::string(pick(rnd, kCities)) + (inst.borough ? " BOROUGH" : " TOWNSHIP");
    return inst;
}

// The installation's row, its municipality and the neighbours', the county and the land uses.
void loadReferenceRows(db::Connection &c, Edition e, const Installation &inst)
{
    const bool school = isSchool(e);
    const unsigned mask = maskOf(e);
    // One Row serves every table below, as each insert empties it. The mask and edition tests
    // decide which columns a statement names. No random draw is made here.
    Row row;
    row.set("District", inst.district).set("Ward", inst.ward).set("IntNo", inst.intNo).insert(c, "tbl_District");

    // Entry 0 is the installation itself; the others are neighbours numbered 21 to 23 in ward 0.
    // Those numbers lie outside the districts drawInstallation chooses from, so they cannot clash
    // with the installation's.
    for (int i = 0; i < 4; ++i) {
        bool own = i == 0;
        std::string d = own ? inst.district : fmt("%02ld", 20 + i);
        row.set("District", d).set("Ward", own ? inst.ward : "0");
        row.set("Twpboro", own ? inst.municipality : std::string(kCities[i]) + " TOWNSHIP");
        if (mask & (R | R1 | S)) row.set("BTFlag", own ? (inst.borough ? "B" : "T") : "T");
        // The bills add " School Dist." to the name.
        if (school) row.set("SchoolName", "VALCREST AREA");
        row.insert(c, "tbl_Twpboro");
    }

    row.set("County", "VALCREST");
    if (e == Edition::School) row.set("Address1", "TAX CLAIM BUREAU");
    row.set("Address2", "COURTHOUSE, 2 SOUTH MAIN STREET").set("City", "VALCREST").set("State", "PA");
    row.set("ZipCode", "17001").insert(c, "tbl_County");

    for (const LandUse &l : kLandUses) row.set("LandUse", l.code).set("Desc1", l.desc).insert(c, "tbl_LandUse");
}

struct Rates {
    CountyRates county;
    SchoolRates school;
    int64_t hsYear = 0, fsYear = 0; // the school's homestead and farmstead exclusions
};

// Percentages of whole numbers on the county row; the local discount may carry
// a fraction, which counts for the local bodies.
Rates drawRates(Random &rnd)
{
    Rates r;
    // County and school rates are both drawn whatever the edition, so the number of draws here
    // does not depend on it. The millages are drawn as whole tenths, 46 becoming 4.6. The county's
    // second tax and the local special taxes are not set here; loadSpecialTaxes adds them.
    CountyRates &cr = r.county;
    cr.countyMill = double(rnd.between(30, 60)) / 10.0;
    // The millage is drawn only when the chance comes up; otherwise it is 0, which the pricing
    // functions and the Millfile row take as no such tax.
    cr.c1Mill = rnd.chance(50) ? double(rnd.between(1, 5)) / 10.0 : 0.0;
    cr.countyDiscount = 2;
    cr.countyPenalty = 10;
    cr.twpMill = double(rnd.between(5, 40)) / 10.0;
    cr.localDiscount = rnd.chance(30) ? 2.5 : 2.0;
    cr.localPenalty = 10;
    SchoolRates &sr = r.school;
    sr.mill = double(rnd.between(150, 250)) / 10.0;
    sr.s1Mill = rnd.chance(50) ? double(rnd.between(5, 20)) / 10.0 : 0.0;
    sr.discount = 2;
    sr.penalty = 10;
    r.hsYear = 10000 + 500 * rnd.between(0, 10);
    r.fsYear = 5000;
    return r;
}

void setPeriodDates(Row &r, bool school, int taxYear)
{
    // Sets the columns without inserting, so the caller can add more. The periods join without a
    // gap: for the county the discount ends on April 30, face runs from May 1 to June 30 and the
    // penalty starts on July 1. TaxDate falls in January of the following year.
    if (school) {
        r.set("MailDate", ymd(taxYear, 7, 1)).set("DiscDate", ymd(taxYear, 8, 31)).set("FaceDate1", ymd(taxYear, 9, 1));
        r.set("FaceDate2", ymd(taxYear, 10, 31)).set("PenDate", ymd(taxYear, 11, 1));
    } else {
        r.set("MailDate", ymd(taxYear, 3, 1)).set("DiscDate", ymd(taxYear, 4, 30)).set("FaceDate1", ymd(taxYear, 5, 1));
        r.set("FaceDate2", ymd(taxYear, 6, 30)).set("PenDate", ymd(taxYear, 7, 1));
    }
    r.set("LastDate", ymd(taxYear, 12, 31)).set("TaxDate", ymd(taxYear + 1, 1, 15));
}

void setCollectorLines(Row &r, unsigned mask)
{
    // The school interim editions get 30 characters a line and the others 50. The present texts
    // all fit into 30, so the cut matters once a longer one is put in.
    std::size_t w = (mask & SchoolInterims) ? 30 : 50;
    // As the bills print them: the payee, the street and the city line of the
    // collector's address (the municipality's "Tax Coll." line comes between
    // the payee and the street), then the office hours.
    const char *text[] = {"JANE Q COLLECTOR",      "100 MAIN STREET",        "VALCREST PA 17001",
                          "MON - FRI 9 AM - 4 PM", "SAT 9 AM - 12 NOON",     "",
                          "CLOSED ON HOLIDAYS"};
    for (int i = 0; i < 7; ++i) r.set("Line" + std::to_string(i + 1), std::string(text[i]).substr(0, w));
    r.set("PLine1", std::string("PAYMENT IN PERSON OR BY MAIL").substr(0, w)).set("PLine2", "");
    if (mask & (R | R1 | S)) r.set("TCPhone", "(717) 555-0142");
}

// The county-wide row (county editions) and the installation's.
void loadMillfile(db::Connection &c, Edition e, const Installation &inst, const Rates &rates, int taxYear)
{
    const bool school = isSchool(e);
    const unsigned mask = maskOf(e);
    const CountyRates &cr = rates.county;
    const SchoolRates &sr = rates.school;
    Row row;
    // County taxes and township taxes sit on separate rows. This one, District 00 and Ward 0,
    // carries the county rates with zeros for the township; the installation's row below has them
    // the other way round. A school edition has just the installation's row.
    if (!school) {
        row.set("District", "00").set("Ward", "0").set("TaxYear", std::to_string(taxYear));
        row.set("SMR", cr.countyMill).set("SMO", 0.0).set("SPC", 0.0).set("SD", cr.countyDiscount).set("SP", cr.countyPenalty);
        row.set("S1MR", cr.c1Mill).set("S1TaxName", cr.c1Mill != 0 ? "LIBRARY" : "");
        row.set("TMR", 0.0).set("TMO", 0.0).set("TPC", 0.0).set("TD", 0.0).set("TP", 0.0);
        setCollectorLines(row, mask);
        setPeriodDates(row, school, taxYear);
        row.set("Tolerance", Currency::fromCents(100)).insert(c, "Millfile");
    }
    // The insert above emptied the row, so the year, collector lines and dates are set again in
    // full.
    row.set("District", inst.district).set("Ward", inst.ward).set("TaxYear", std::to_string(taxYear));
    if (school) {
        row.set("SMR", sr.mill).set("SMO", 0.0).set("SPC", 5.0).set("SD", sr.discount).set("SP", sr.penalty);
        row.set("S1MR", sr.s1Mill).set("S1TaxName", sr.s1Mill != 0 ? "DEBT" : "");
    } else {
        row.set("SMR", 0.0).set("SMO", 0.0).set("SPC", 0.0).set("SD", 0.0).set("SP", 0.0).set("S1MR", 0.0).set("S1TaxName", "");
        row.set("TMR", cr.twpMill).set("TMO", 0.0).set("TPC", 10.0).set("TD", cr.localDiscount).set("TP", cr.localPenalty);
    }
    setCollectorLines(row, mask);
    setPeriodDates(row, school, taxYear);
    if (e == Edition::School) {
        row.set("Payment1Date", ymd(taxYear, 8, 31)).set("Payment2Date", ymd(taxYear, 10, 31)).set("Payment3Date", ymd(taxYear, 12, 31));
        // The yearly exclusions are stored from the same Rates that setSchoolAmounts prices with,
        // so the bills agree with this row.
        row.set("HSExclusion", double(rates.hsYear)).set("FSExclusion", double(rates.fsYear));
    }
    row.set("Tolerance", Currency::fromCents(100)).insert(c, "Millfile");
}

// The county's special tax, and one or two of the installation's; their
// millages go into the county rates the bills are priced by.
void loadSpecialTaxes(db::Connection &c, Edition e, const Installation &inst, Random &rnd, CountyRates &cr)
{
    const bool school = isSchool(e);
    Row row;
    if (!school) {
        // Besides writing the row, this changes the caller's rates. Until it has run,
        // countyAmounts has no second county tax or local special taxes to charge, so it must come
        // before the bills.
        cr.c2Mill = 0.5;
        row.set("District", "00").set("Ward", "0").set("TaxKey", "CS0001").set("Desc1", "COMM COLL").set("Mill", cr.c2Mill).insert(c, "Spectax");
    }
    if (e != Edition::School) {
        // A school interim gets one local tax without a draw; a county edition draws the number.
        // The school bills are priced from the school rates, so there the tax appears in Spectax
        // alone.
        int locals = school ? 1 : int(rnd.between(1, 2));
        const char *names[] = {"FIRE", "LIGHT"};
        const double mills[] = {0.75, 0.25};
        for (int i = 0; i < locals; ++i) {
            // The flag and millage at index i belong to the tax with key i + 1: FIRE is LS0001 at
            // index 0. The third slot is not filled, so S3Face is not charged.
            cr.specUsed[i] = true;
            cr.specMill[i] = mills[i];
            row.set("District", inst.district).set("Ward", inst.ward).set("TaxKey", fmt("LS%04ld", i + 1));
            row.set("Desc1", names[i]).set("Mill", mills[i]).insert(c, "Spectax");
        }
    }
}

// Bill n's number: the regular bills first, then the added, then the exempt ones.
std::string billNumber(long n, const BillCounts &counts)
{
    // With 7 regular, 2 added and 1 exempt bill, n from 0 to 6 gives 1 to 7 right-justified, 7 and
    // 8 give A0001 and A0002, and 9 gives X0001. loadBill reads the kind back from the first
    // character.
    if (n < counts.regular) return rightJustify(std::to_string(n + 1), 5);
    if (n < counts.regular + counts.added) return fmt("A%04ld", n - counts.regular + 1);
    return fmt("X%04ld", n - counts.regular - counts.added + 1);
}

void setCountyAmounts(Row &row, const CountyRates &cr, bool isExempt, int64_t assessed)
{
    // An exempt bill keeps the zeros, so its amounts are stored as 0 and not left out.
    CountyBill b{};
    if (!isExempt) b = countyAmounts(cr, assessed);
    // The rows of this table must match the order of amounts in countyAmounts, and the columns the
    // face, discount, penalty order of the two rules. A swap would still insert without an error,
    // but under the wrong tax.
    const char *cols[7][3] = {{"County", "DCounty", "PCounty"}, {"C1Face", "DC1Face", "PC1Face"},
                              {"C2Face", "DC2Face", "PC2Face"}, {"Twp", "DTwp", "PTwp"},
                              {"S1Face", "DS1Face", "PS1Face"}, {"S2Face", "DS2Face", "PS2Face"},
                              {"S3Face", "DS3Face", "PS3Face"}};
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 3; ++k) row.set(cols[i][k], b.amounts[i][k]);
}

// The assessment of a school bill: its land and improvement, the one it had
// before the interim's increase, and its land use.
struct Assessment {
    int64_t land = 0, impr = 0, oldLand = 0, oldImpr = 0;
    std::string landUse;
};

void setSchoolAmounts(Row &row, Edition e, const Rates &rates, Random &rnd, bool isExempt, const Assessment &a)
{
    const SchoolRates &sr = rates.school;
    SchoolBill b;
    if (e == Edition::School) {
        // The draw is made only for a taxable R or F bill, because && stops early; other bills
        // leave the random source untouched. The farmstead allowance goes to F alone.
        bool hf = !isExempt && (a.landUse == "R" || a.landUse == "F") && rnd.chance(45);
        int64_t fs = a.landUse == "F" ? rates.fsYear : 0;
        if (!isExempt) b = schoolAmounts(sr, a.land, a.impr, a.landUse, hf, rates.hsYear, fs);
    } else if (!isExempt) {
        // Interim faces are typed by the collector; here: the levy on the increase.
        int64_t increase = (a.land + a.impr) - (a.oldLand + a.oldImpr);
        b.school = roundCents(sr.mill / 1000.0 * double(increase));
        b.school1 = sr.s1Mill != 0 ? roundCents(sr.s1Mill / 1000.0 * double(increase)) : Currency();
        double s = b.school.toDouble(), s1 = b.school1.toDouble();
        b.sDiscount = roundCents(s - s * sr.discount / 100.0);
        b.sPenalty = roundCents(s + s * sr.penalty / 100.0);
        if (sr.s1Mill != 0) {
            b.s1Discount = roundCents(s1 - s1 * sr.discount / 100.0);
            b.s1Penalty = roundCents(s1 + s1 * sr.penalty / 100.0);
        }
    }
    row.set("School", b.school).set("SDiscount", b.sDiscount).set("SPenalty", b.sPenalty);
    row.set("School1", b.school1).set("S1Discount", b.s1Discount).set("S1Penalty", b.s1Penalty);
    if (e == Edition::School) {
        for (int i = 0; i < 3; ++i) row.set("Payment" + std::to_string(i + 1), b.payment[i]);
        for (int i = 0; i < 3; ++i) row.set("PenPayment" + std::to_string(i + 1), b.penPayment[i]);
        // The flags are read from the exclusions left after the cap, not from the draw above. A
        // farm assessed at 8000 uses it all up for the homestead part and gets H but no F.
        bool hf = b.hsExclusion > 0 || b.fsExclusion > 0;
        row.set("HFFlag", hf ? "A" : " ").set("HomesteadFlag", hf && b.hsExclusion > 0 ? "H" : " ");
        row.set("FarmsteadFlag", hf && b.fsExclusion > 0 ? "F" : " ");
        row.set("HSExclusion", b.hsExclusion).set("FSExclusion", b.fsExclusion);
        row.set("ExcFace", b.excFace).set("DExcFace", b.dExcFace).set("PExcFace", b.pExcFace);
        row.set("HSReduction", b.hsReduction).set("FSReduction", b.fsReduction);
    }
}

// Bill n: its TCMaster row, and an added bill's TCAdds row.
void loadBill(db::Connection &c, Edition e, const Installation &inst, const Rates &rates, Random &rnd, long n,
              const BillCounts &counts, int taxYear)
{
    const bool school = isSchool(e);
    const unsigned mask = maskOf(e);
    const std::string billNo = billNumber(n, counts);
    // Exemption depends on the number's prefix, not on the land use. An exempt bill takes its land
    // use from the fixed entry and makes no draw for it.
    const bool isExempt = billNo[0] == 'X';
    const LandUse &lu = isExempt ? kLandUses[6] : pickLandUse(rnd);
    Assessment a;
    a.landUse = lu.code;
    a.land = 10 * rnd.between(100, 5000);
    // Vacant land has no improvement and skips that draw as well.
    a.impr = (a.landUse == "V") ? 0 : 10 * rnd.between(500, 15000);
    if (mask & SchoolInterims) {
        // An interim bill: the assessment rose during the year.
        a.oldLand = a.land;
        // Integer division: an improvement of 5010 had 2505 before. setSchoolAmounts taxes the
        // difference.
        a.oldImpr = a.impr / 2;
    }
    std::string name = std::string(pick(rnd, kSurnames)) + " " + pick(rnd, kFirst);
    // The second chance is tried only if the first fails, so about 40 percent of names have a
    // second first name, 30 percent an initial and 30 percent neither. The result is then cut to
    // 30 characters.
    if (rnd.chance(40)) name += std::string(" & ") + pick(rnd, kFirst);
    else if (rnd.chance(50)) name += std::string(" ") + char('A' + rnd.below(26));
    if (name.size() > 30) name.resize(30);
    std::string city = pick(rnd, kCities);
    std::string state = rnd.chance(92) ? "PA" : pick(rnd, kStates);

    Row row;
    row.set("District", inst.district).set("Ward", inst.ward).set("Control", std::to_string(100000 + n + 1));
    row.set("BillNo", billNo);
    // An added interim bill carries no interim number of its own.
    const std::string iBillNo = billNo[0] == 'A' ? "    0" : rightJustify(std::to_string(n + 1), 5);
    if (mask & Interims) row.set("IBillNo", iBillNo).set("IntNo", inst.intNo);
    row.set("Name", name);
    row.set("Map", fmt("%02ld-", rnd.between(1, 40)) + digits(rnd, 3) + "-" + digits(rnd, 3) + ".000");
    row.set("Addr1", std::to_string(rnd.between(1, 2999)) + " " + pick(rnd, kStreets));
    row.set("Addr2", rnd.chance(15) ? "PO BOX " + std::to_string(rnd.between(1, 999)) : "");
    row.set("City", city).set("State", state).set("ZipCode", ownerZipCode(state, digits(rnd, 3)));
    row.set("ZipCode2", rnd.chance(60) ? digits(rnd, 4) : "");
    row.set("Desc1", std::string("LOT ") + std::to_string(rnd.between(1, 400)) + " " + pick(rnd, kStreets));
    row.set("Desc2", rnd.chance(30) ? "DWELLING & GARAGE" : "").set("Desc3", "");
    row.set("Acreage", fmt("%ld.", rnd.between(0, 80)) + digits(rnd, 2));
    row.set("LandUse", a.landUse).set("LDesc", padRight(lu.desc, 30));
    if (mask & SchoolInterims) row.set("OldLand", a.oldLand).set("OldImpr", a.oldImpr);
    row.set("Assland", a.land).set("AssImpr", a.impr);
    if (mask & (R | R1 | S)) row.set("MVLand", a.land * 2).set("MVImpr", a.impr * 2);
    row.set("DeedBook", digits(rnd, 4)).set("DeedPage", digits(rnd, 4));

    if (!school)
        setCountyAmounts(row, rates.county, isExempt, a.land + a.impr);
    else
        setSchoolAmounts(row, e, rates, rnd, isExempt, a);
    // The flags are stored as a blank, not as an empty text, and mark a bill with no adjustment,
    // payment or changed address.
    row.set("AdjFlag", " ").set("PayFlag", " ").set("CAddrFlag", " ");
    if (e == Edition::School) row.set("Pay1Flag", " ").set("Pay2Flag", " ").set("Pay3Flag", " ");
    if (mask & SchoolInterims) row.set("IntDate", ymd(taxYear, int(rnd.between(3, 10)), int(rnd.between(1, 28))));
    row.insert(c, "TCMaster");

    // An added bill also needs its TCAdds row, tied to the master row by the same Control and
    // BillNo. The Row is empty again after the insert above, so both are set anew.
    if (billNo[0] == 'A') {
        row.set("Control", std::to_string(100000 + n + 1)).set("BillNo", billNo);
        if (mask & Interims) row.set("IBillNo", iBillNo);
        row.set("AdjDate", ymd(taxYear, int(rnd.between(3, 9)), int(rnd.between(1, 28))));
        row.set("Reason", "NEW CONSTRUCTION").insert(c, "TCAdds");
    }
}

} // namespace

// The draws of the random source come in one fixed order, so that a seed gives
// the same duplicate: the installation, the rates, the special taxes, the bills.
void loadSample(db::Connection &c, Edition e, long bills, uint64_t seed)
{
    // The one random source for the whole load; it is passed by reference so that each function
    // continues where the last one stopped.
    Random rnd(seed);
    const int taxYear = 2019;
    const Installation inst = drawInstallation(rnd, e);
    const BillCounts counts = countBills(bills);

    // Everything from here to Commit belongs to one transaction, so the tables and the bills that
    // depend on them become permanent together.
    db::Transaction tx(c);
    loadCounters(c, counts.added + 1);
    loadReferenceRows(c, e, inst);
    Rates rates = drawRates(rnd);
    loadMillfile(c, e, inst, rates, taxYear);
    loadSpecialTaxes(c, e, inst, rnd, rates.county);
    for (long n = 0; n < bills; ++n)
        loadBill(c, e, inst, rates, rnd, n, counts, taxYear);
    tx.Commit();
}

} // namespace setup
