/*
 * Checks how a Variant is read, joined and converted, above all when it holds Null or nothing. Two
 * ways of reading are told apart: text(), money(), whole() and number() turn Null into an empty
 * text or zero, while the to... conversions throw on it. Joining differs likewise, since
 * concatPlus passes Null on and concatAmp takes it as empty.
 */
#include "vb/Error.h"
#include "vb/Runtime.h"
#include "vb/Variant.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(Variant, NullIsAValueNotACrash)
{
    Variant n = Null;
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(n.text(), "");
    EXPECT_EQ(n.money(), Currency());
    EXPECT_EQ(Variant().text(), "");
    EXPECT_EQ(Variant("  ").money(), Currency());
    for (const Variant &blank : {Variant(Null), Variant(), Variant(""), Variant(" ")}) {
        EXPECT_EQ(blank.whole(), 0);
        EXPECT_EQ(blank.number(), 0.0);
    }
    EXPECT_EQ(Variant("7").whole(), 7);
    EXPECT_EQ(Variant(2.5).number(), 2.5);
    // Each conversion must throw for Null. ADD_FAILURE is reached only when one returns, and an
    // error with a different number fails as well.
    for (auto f : std::initializer_list<void (*)(const Variant &)>{
             [](const Variant &v) { (void)v.toString(); }, [](const Variant &v) { (void)v.toCurrency(); },
             [](const Variant &v) { (void)v.toDouble(); }, [](const Variant &v) { (void)v.toLong(); },
             [](const Variant &v) { (void)v.toDate(); }, [](const Variant &v) { (void)v.toBool(); }}) {
        try {
            f(n);
            ADD_FAILURE() << "Null converted";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), ErrorNumber::InvalidUseOfNull);
        }
    }
}

TEST(Variant, JoiningTexts)
{
    EXPECT_TRUE(concatPlus("a", Null).isNull());
    EXPECT_TRUE(concatPlus(Null, "a").isNull());
    EXPECT_EQ(concatPlus("a", "b"), Variant("ab"));
    EXPECT_EQ(concatAmp("a", Null), "a");
    EXPECT_EQ(concatAmp(Null, Null), "");
    // 1250 cents are 12.50, and the default text drops the last zero.
    EXPECT_EQ(concatAmp("Total: ", Currency::fromCents(1250)), "Total: 12.5");
    EXPECT_EQ(concatAmp(Date::fromYMD(2019, 1, 5), ""), "1/5/2019");
    // concatPlus joins two texts but adds once a number takes part: Currency 1 and the text "2.5"
    // make 3.5.
    EXPECT_EQ(concatPlus(1, 2), Variant(3));
    EXPECT_EQ(concatPlus(Currency(1), "2.5"), Variant(*Currency::parse("3.5")));
}

TEST(Variant, DefaultTextForms)
{
    // A date without a time of day shows the date alone; with one, the hour follows the 12-hour
    // clock without a leading zero, so 13:04:05 reads 1:04:05 PM.
    struct Case { Variant value; const char *text; } cases[] = {
        {Currency::fromCents(123450), "1234.5"},
        {1234.5, "1234.5"},
        {42, "42"},
        {Date::fromYMD(2019, 1, 5), "1/5/2019"},
        {Date::fromYMDHMS(2019, 1, 5, 13, 4, 5), "1/5/2019 1:04:05 PM"},
        {true, "True"},
        {false, "False"},
        {"x", "x"},
        {Variant(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value.toString(), c.text);
}

TEST(Variant, ConversionsFollowTheRuntime)
{
    EXPECT_EQ(Variant("12.345").toCurrency(), *Currency::parse("12.345"));
    // The raw value counts ten-thousandths: 0.1 is 1000 of them.
    EXPECT_EQ(Variant(0.1).toCurrency(), Currency::fromRaw(1000));
    EXPECT_EQ(Variant(Currency::fromCents(250)).toDouble(), 2.5);
    EXPECT_EQ(Variant("1/5/2019").toDate(), Date::fromYMD(2019, 1, 5));
    // A number converts to a date as a count of days, in which 43470 is 5 January 2019.
    EXPECT_EQ(Variant(43470).toDate(), Date::fromYMD(2019, 1, 5));
    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    EXPECT_TRUE(Variant(-1).toBool());
    EXPECT_EQ(Variant(true).toLong(), -1);
    EXPECT_THROW(Variant("abc").toBool(), Error);
    EXPECT_THROW(Variant("abc").toDate(), Error);
    EXPECT_TRUE(Variant(1).isNumber());
    EXPECT_FALSE(Variant("1").isNumber());
    EXPECT_EQ(Variant(1).type(), VarType::Long);
    // Equality looks at the type too, so an expected Variant must be built from the same type as
    // the result.
    EXPECT_NE(Variant(1), Variant(1.0)); // same value, different types
}
