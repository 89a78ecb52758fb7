// Walks every form of every program (each menu item of the five main windows,
// then the forms that only other forms open) and checks that the caption of
// every label, button, check box and option button, drawn in the control's font
// as the view draws it, fits the control: a button, check box or option button
// on its one line within its width, a label word-wrapped within its height.
#include "Database.h"
#include "Globals.h"
#include "ProgramEdition.h"
#include "TempDatabase.h"
#include "frmMessage.h"
#include "frmZivIduvezudu.h"

#include "bills/frmSelectFile.h"
#include "payments/frmRefund.h"
#include "school/coupon_bill/frmPrintTaxBillKV.h"
#include "school/payments/frmRefund.h"
#include "school_interim/frmRefund.h"

#include "forms/Forms.h"
#include "forms/qt/Support.h"
#include "forms/qt/View.h"
#include "printing/Recording.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

using namespace forms;

namespace {

// Message boxes get their safe answer (No, Cancel, or the only button) and
// modal forms are measured, then closed, so that the walk runs unattended.
class Unattended : public DialogService {
public:
    std::function<void(Form &)> onModal;
    int MsgBox(const std::string &, int style, const std::string &) override
    {
        std::vector<int> answers = AnswersOf(style);
        for (int safe : {vbNo, vbCancel, vbIgnore})
            for (int a : answers)
                if (a == safe)
                    return a;
        return answers.front();
    }
    void ShowModal(Form &form) override
    {
        if (onModal)
            onModal(form);
        if (form.IsLoaded())
            form.Unload();
    }
};

double TwipsPerPixel()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return 1440.0 / (s ? s->logicalDotsPerInch() : 96.0);
}

QRect PixelsOf(const Control &c)
{
    return qt::detail::ToPixels(c.Left(), c.Top(), c.Width(), c.Height(), TwipsPerPixel());
}

// How much room the caption needs, and has, in pixels; empty when it fits.
struct Misfit {
    QSize need, room;
};

std::optional<Misfit> LabelMisfit(const Label &label, QRect r)
{
    QFont font = qt::FontOf(label.Font());
    QFontMetrics fm(font);
    QString text = qt::detail::BreakLines(qt::detail::FromQ(qt::detail::PlainCaption(label.Caption())));
    QRect room(0, 0, r.width(), r.height());
    if (label.BorderStyle() == BorderStyle::FixedSingle) {
        // A sunken panel of one pixel; its text indented by half an "x" at the
        // aligned side and at the top, as a framed label draws it.
        room.adjust(1, 1, -1, -1);
        int indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        room.setTop(room.top() + indent);
        if (label.Alignment() != Alignment::Center)
            room.setWidth(room.width() - indent);
    }
    QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
    if (need.width() <= room.width() && need.height() <= room.height())
        return std::nullopt;
    // What it needs: its lines unbroken.
    return Misfit{fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text).size(), room.size()};
}

// Buttons, check boxes and option buttons break their caption into the lines
// their width holds; those lines must fit their height.
std::optional<Misfit> ButtonMisfit(const Control &c, const std::string &caption)
{
    QFontMetrics fm(qt::FontOf(c.Font()));
    QSize size = PixelsOf(c).size();
    int room = qt::detail::CaptionRoom(c.Kind(), size, QApplication::style());
    QString text = qt::detail::WrapCaption(qt::detail::BreakLines(caption), fm, room);
    int width = 0;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        width = std::max(width, fm.horizontalAdvance(qt::detail::PlainCaption(qt::detail::FromQ(line))));
    // One line fits any control at least as high as the font; more need their line spacing.
    int height = lines.size() == 1 ? 0 : fm.height() + (int(lines.size()) - 1) * fm.lineSpacing();
    int roomHeight = c.Kind() == ControlKind::CommandButton ? size.height() - 4 : size.height();
    if (width <= room && height <= roomHeight)
        return std::nullopt;
    return Misfit{QSize(width, height), QSize(room, roomHeight)};
}

std::optional<Misfit> MisfitOf(const Control &c)
{
    switch (c.Kind()) {
    case ControlKind::Label:
        return LabelMisfit(static_cast<const Label &>(c), PixelsOf(c));
    case ControlKind::CommandButton:
        return ButtonMisfit(c, static_cast<const CommandButton &>(c).Caption());
    case ControlKind::CheckBox:
        return ButtonMisfit(c, static_cast<const CheckBox &>(c).Caption());
    case ControlKind::OptionButton:
        return ButtonMisfit(c, static_cast<const OptionButton &>(c).Caption());
    default:
        return std::nullopt;
    }
}

std::string Caption(const Control &c)
{
    switch (c.Kind()) {
    case ControlKind::Label: return static_cast<const Label &>(c).Caption();
    case ControlKind::CommandButton: return static_cast<const CommandButton &>(c).Caption();
    case ControlKind::CheckBox: return static_cast<const CheckBox &>(c).Caption();
    case ControlKind::OptionButton: return static_cast<const OptionButton &>(c).Caption();
    default: return {};
    }
}

std::string NameOf(const Control &c)
{
    return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

// Every caption that does not fit, by edition, form, control and caption, so a
// form shared by editions is told once per edition.
class CaptionWalk {
public:
    void Measure(const std::string &edition, Form &form)
    {
        measured_.insert(edition + " " + form.Name());
        for (Control *c : form.Controls()) {
            std::string caption = Caption(*c);
            if (caption.empty())
                continue;
            std::string key = edition + " " + form.Name() + "." + NameOf(*c) + " \"" + caption + "\"";
            if (auto m = MisfitOf(*c))
                misfits_[key] = "needs " + std::to_string(m->need.width()) + "x" + std::to_string(m->need.height()) +
                                " px, has " + std::to_string(m->room.width()) + "x" +
                                std::to_string(m->room.height());
        }
    }
    const std::map<std::string, std::string> &Misfits() const { return misfits_; }
    bool Measured(const std::string &edition, const std::string &form) const
    {
        return measured_.count(edition + " " + form) > 0;
    }

private:
    std::map<std::string, std::string> misfits_;
    std::set<std::string> measured_;
};

void Leaves(MenuItem &item, std::vector<MenuItem *> &out)
{
    if (item.Items().empty()) {
        if (item.Click && !item.IsSeparator())
            out.push_back(&item);
        return;
    }
    for (MenuItem *child : item.Items())
        Leaves(*child, out);
}

struct EditionCase {
    Edition edition;
    const char *name;
};
constexpr EditionCase kEditions[] = {
    {Edition::County, "county"},
    {Edition::CountyInterim1, "county-interim1"},
    {Edition::School, "district"},
    {Edition::SchoolInterim1, "district-interim1"},
    {Edition::SchoolInterim2, "district-interim2"},
};

// Forms that no menu item shows: opened by other forms.
void MakeFormsOpenedByForms(Edition e)
{
    Instance<frmMessage>();
    Instance<frmSelectFile>();
    if (e == Edition::County || e == Edition::CountyInterim1) {
        Instance<frmRefund>();
    } else if (e == Edition::School) {
        Instance<school::frmRefund>();
        Instance<school::frmPrintTaxBillKV>();
    } else {
        Instance<school_interim::frmRefund>();
    }
}

class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App().Reset();
        printing::InstallRecordingPrinters({{"LASER-1"}, {"PDF"}}, 0);
    }
    void TearDown() override
    {
        gcnDatabase.Close();
        App().Reset();
        SetProgramEdition(Edition::County);
    }
};

TEST_F(CaptionsTest, EveryCaptionOfEveryFormFitsItsControl)
{
    CaptionWalk walk;
    for (const EditionCase &e : kEditions) {
        SCOPED_TRACE(e.name);
        App().Reset();
        ResetGlobalState();
        SetProgramEdition(e.edition);
        auto db = std::make_unique<fixtures::TempDatabase>(e.edition, 5);
        Unattended dialogs;
        dialogs.onModal = [&](Form &f) { walk.Measure(e.name, f); };
        App().SetDialogService(&dialogs);

        auto &main = Instance<frmZivIduvezudu>();
        main.Load();
        ASSERT_TRUE(main.IsLoaded());
        std::vector<MenuItem *> items;
        for (MenuItem *m : main.Menus())
            Leaves(*m, items);
        for (MenuItem *item : items) {
            SCOPED_TRACE(item->Name());
            App().MenuClick(*item);
            for (Form *f : App().LoadedForms())
                if (f != &main)
                    walk.Measure(e.name, *f);
            App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral"});
        }
        MakeFormsOpenedByForms(e.edition);
        // Every form made so far, loaded or not, with its captions as it stands.
        for (Form *f : App().Instances())
            if (f != &main)
                walk.Measure(e.name, *f);
        // The walk reached the forms of the menus and those opened by forms.
        for (const char *name : {"frmSelectPrinter", "frmReceivePayment", "frmAdjustTaxBill", "frmRefund", "frmMessage"})
            EXPECT_TRUE(walk.Measured(e.name, name)) << name;
        main.Unload();
        gcnDatabase.Close();
        App().Reset();
        App().SetDialogService(nullptr);
    }

    std::string report;
    for (const auto &[where, what] : walk.Misfits())
        report += "  " + where + ": " + what + "\n";
    EXPECT_TRUE(walk.Misfits().empty()) << walk.Misfits().size() << " captions do not fit:\n" << report;
}

} // namespace
