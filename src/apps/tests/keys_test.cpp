// Where the keys go, in every program: the adjustment form's action list moves
// by the arrows like any list and takes the entry shown on Enter or when it is
// left, a pick from the open list at once; after a search the focus is on the
// grid the search filled.
#include "ShellFixture.h"

#include "apps/MenuForms.h"
#include "core/EditionSettings.h"
#include "forms/DataGrid.h"

#include <cctype>
#include <stdexcept>
#include <string>

using core::EditionSettingsFor;

using namespace forms;

namespace {

Control &ControlOf(Form &f, const std::string &name)
{
    for (Control *c : f.Controls())
        if (c->Name() == name)
            return *c;
    throw std::runtime_error(f.Name() + " has no " + name);
}
template <class T>
T &Named(Form &f, const std::string &name)
{
    return dynamic_cast<T &>(ControlOf(f, name));
}

class Keys : public ShellTest, public ::testing::WithParamInterface<Edition> {
protected:
    Form &Open(const char *item)
    {
        std::vector<Form *> opened = OpenedBy(MenuActionFor(GetParam(), item));
        EXPECT_FALSE(opened.empty()) << item;
        return *opened.front();
    }
};

TEST_P(Keys, TheActionListMovesByTheArrowsAndTakesItsEntryOnEnterOrWhenLeft)
{
    Database(GetParam(), 5);
    frmZivIduvezudu &main = Start();
    Form &f = Open("mnuPaymentsAdjustTaxBill");
    auto &list = Named<ComboBox>(f, "cboAction");
    auto &billNo = Named<TextBox>(f, "txtBillNo");
    auto &clear = Named<CommandButton>(f, "cmdClearScreen");
    ASSERT_EQ(App().Focused(), &list);
    const std::string adjust = list.List(0), add = list.List(1);

    // Down, Down, Up: the entries go by, none is taken.
    driver.Nav(NavKey::Down);
    EXPECT_EQ(list.Text(), adjust);
    driver.Nav(NavKey::Down);
    EXPECT_EQ(list.Text(), add);
    driver.Nav(NavKey::Up);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_TRUE(list.Enabled());
    EXPECT_FALSE(billNo.Enabled());
    EXPECT_EQ(App().Focused(), &list);
    // Enter takes the entry shown: the bill number is asked for.
    driver.Enter();
    EXPECT_FALSE(list.Enabled());
    EXPECT_EQ(App().Focused(), &billNo);

    // Left by Tab on "Add": the added bill is proposed, the focus where the action puts it.
    driver.Click(clear);
    ASSERT_EQ(App().Focused(), &list);
    ASSERT_EQ(list.ListIndex(), -1);
    driver.Nav(NavKey::Down);
    driver.Nav(NavKey::Down);
    driver.Tab();
    EXPECT_FALSE(list.Enabled());
    EXPECT_EQ(billNo.Text().substr(0, 1), "A");
    EXPECT_EQ(driver.FocusedName(), "txtControl");

    // A pick from the open list is taken at once.
    driver.Click(clear);
    driver.Choose(list, 0);
    EXPECT_FALSE(list.Enabled());
    EXPECT_EQ(App().Focused(), &billNo);

    // A list left for another window keeps its entry waiting, not taken.
    driver.Click(clear);
    driver.Nav(NavKey::Down);
    EXPECT_TRUE(list.ChoicePending());
    f.Unload();
    CloseAnsweringNo(main);
}

TEST_P(Keys, ASearchLeavesTheFocusOnTheGridItFilled)
{
    Database(GetParam(), 5);
    fixtures::Receipt r;
    r.recNum = "201904150001";
    r.billNo = "    1";
    r.map = "01-001";
    r.payFlag = "F";
    r.disbNum = "      ";
    PrepareReceipt(r);
    frmZivIduvezudu &main = Start();
    for (const char *item : {"mnuQueryTaxpayers", "mnuQueryReceipts"}) {
        SCOPED_TRACE(item);
        Form &f = Open(item);
        auto &grid = Named<DataGrid>(f, "dtgMasterList");
        driver.Click(Named<CommandButton>(f, "cmdSearch"));
        EXPECT_EQ(App().Focused(), &grid);
        EXPECT_GE(grid.CurrentRow(), 0);
        // Clear Screen sends it back to the box of the chosen key.
        driver.Click(Named<CommandButton>(f, "cmdClearScreen"));
        ASSERT_NE(App().Focused(), nullptr);
        EXPECT_EQ(App().Focused()->Kind(), ControlKind::TextBox);
        // Searched again by Enter from that box: the grid again.
        driver.Enter();
        if (Named<CommandButton>(f, "cmdSearch").DefaultFlag()) {
            EXPECT_EQ(App().Focused(), &grid);
        }
        f.Unload();
    }
    CloseAnsweringNo(main);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, Keys, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string name = EditionSettingsFor(info.param).DeliverableName;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
