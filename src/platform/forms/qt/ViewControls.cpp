// A form's controls built as widgets from the model, and every property the
// model changes shown on its widget.
#include "ViewImpl.h"

#include "Support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace forms::qt {

using namespace detail;

namespace {

// Pictures the desktop draws itself, by name: the arrows of the search buttons.
struct StandardPicture {
    const char *name;
    QStyle::StandardPixmap icon;
};
constexpr StandardPicture kStandardPictures[] = {
    {"arrow-left", QStyle::SP_ArrowLeft},
    {"arrow-right", QStyle::SP_ArrowRight},
};

} // namespace

// Every widget of the view refuses focus by click, Tab and wheel (the model
// moves the focus), offers no context menu, takes no drops and no input method.
void Tame(QWidget *w)
{
    QList<QWidget *> all = w->findChildren<QWidget *>();
    all.prepend(w);
    for (QWidget *x : all) {
        x->setFocusPolicy(Qt::NoFocus);
        x->setContextMenuPolicy(Qt::PreventContextMenu);
        x->setAcceptDrops(false);
        x->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
}

// The widget and all it holds drawn in the forms' style (a style set on a
// widget does not pass to its children).
void UseFormStyle(QWidget *w)
{
    QList<QWidget *> all = w->findChildren<QWidget *>();
    all.prepend(w);
    for (QWidget *x : all)
        if (x->style() != FormStyle())
            x->setStyle(FormStyle());
}

QPixmap View::Impl::LoadPicture(const std::string &name) const
{
    if (name.empty())
        return {};
    QImage img = options.loadPicture ? options.loadPicture(name) : QImage(ToQ(name));
    if (img.isNull())
        for (const auto &e : kStandardPictures)
            if (name == e.name)
                return QApplication::style()->standardIcon(e.icon).pixmap(16, 16);
    return QPixmap::fromImage(img);
}

QWidget *View::Impl::Parent(FormView &fv, Control &c)
{
    if (Frame *frame = c.Container())
        if (ControlView *cv = fv.byControl[frame])
            return cv->widget;
    return fv.client;
}

void View::Impl::BuildControl(FormView &fv, Control &c)
{
    auto cv = std::make_unique<ControlView>();
    cv->control = &c;
    QWidget *parent = Parent(fv, c);
    QWidget *w = nullptr;
    ControlView *raw = cv.get();
    switch (c.Kind()) {
    case ControlKind::TextBox:
        if (static_cast<TextBox &>(c).MultiLine()) {
            auto *e = new QPlainTextEdit(parent);
            e->setUndoRedoEnabled(false);
            e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            QObject::connect(e, &QPlainTextEdit::cursorPositionChanged, q, [this, raw] { PushSelection(*raw); });
            QObject::connect(e, &QPlainTextEdit::selectionChanged, q, [this, raw] { PushSelection(*raw); });
            w = e;
        } else {
            auto *e = new QLineEdit(parent);
            e->setMaxLength(32767);
            QObject::connect(e, &QLineEdit::cursorPositionChanged, q, [this, raw] { PushSelection(*raw); });
            QObject::connect(e, &QLineEdit::selectionChanged, q, [this, raw] { PushSelection(*raw); });
            w = e;
        }
        break;
    case ControlKind::Label: {
        auto *l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true); // labels wrap within their width
        l->setAutoFillBackground(true);
        w = l;
        break;
    }
    case ControlKind::CommandButton: {
        auto *b = new Button(parent);
        b->setAutoDefault(false);
        w = b;
        break;
    }
    case ControlKind::ComboBox:
    case ControlKind::DriveListBox: {
        auto *cb = new QComboBox(parent);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->view(); // its list's window made now, to be drawn in the forms' style too
        QObject::connect(cb, &QComboBox::activated, q, [this, raw](int index) { Chosen(*raw, index); });
        w = cb;
        break;
    }
    case ControlKind::CheckBox: {
        auto *b = new QCheckBox(parent);
        b->setTristate(true);
        b->setAutoFillBackground(true);
        w = b;
        break;
    }
    case ControlKind::OptionButton: {
        auto *b = new QRadioButton(parent);
        b->setAutoExclusive(false); // the model keeps the group
        b->setAutoFillBackground(true);
        w = b;
        break;
    }
    case ControlKind::Frame: {
        auto *g = new QGroupBox(parent);
        g->setAutoFillBackground(true);
        w = g;
        break;
    }
    case ControlKind::Image:
        w = new ImageWidget(parent);
        break;
    case ControlKind::DataGrid:
        w = new GridWidget(static_cast<DataGrid &>(c), parent);
        break;
    case ControlKind::DirListBox:
    case ControlKind::FileListBox: {
        auto *l = new QListWidget(parent);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        w = l;
        break;
    }
    }
    cv->widget = w;
    // The runtime draws labels on the form itself, beneath every other
    // control: a caption's empty part never hides the box beside it.
    if (c.Kind() == ControlKind::Label)
        w->lower();
    Tame(w);
    UseFormStyle(w);
    widgets.insert(w, {&fv, raw});
    fv.byControl[&c] = raw;
    fv.controls.push_back(std::move(cv));
    ApplyAll(*raw);
    raw->conn = c.Changed.Connect([this, raw](Control &, Prop p) {
        Depth depth(applying);
        Apply(*raw, p);
    });
}

void View::Impl::ApplyAll(ControlView &cv)
{
    for (Prop p : {Prop::Style, Prop::Font, Prop::BackColor, Prop::ForeColor, Prop::Caption, Prop::List,
                   Prop::Text, Prop::ListIndex, Prop::Value, Prop::Alignment, Prop::Locked, Prop::BorderStyle,
                   Prop::WordWrap, Prop::Default, Prop::Picture, Prop::ToolTipText, Prop::Columns, Prop::Rows,
                   Prop::CurrentRow, Prop::Path, Prop::Selection, Prop::Enabled, Prop::Geometry, Prop::Visible})
        Apply(cv, p);
}

void View::Impl::SetColours(QWidget *w, QPalette::ColorRole backRole, QPalette::ColorRole foreRole, const Control &c)
{
    QPalette pal = w->palette();
    QColor back = ToQColor(c.BackColor(), QApplication::palette(w));
    QColor fore = TextColour(c.ForeColor(), c.BackColor(), QApplication::palette(w));
    pal.setColor(backRole, back);
    // A disabled control keeps the desktop's grey text.
    pal.setColor(QPalette::Active, foreRole, fore);
    pal.setColor(QPalette::Inactive, foreRole, fore);
    // A label of its own enabled keeps its colour inside a disabled frame, as
    // the runtime draws it: the captions of the amounts stay readable.
    if (c.Kind() == ControlKind::Label && c.EnabledFlag())
        pal.setColor(QPalette::Disabled, foreRole, fore);
    if (c.Kind() == ControlKind::TextBox || c.Kind() == ControlKind::ComboBox) {
        // The collector reads amounts, states and land uses in disabled
        // display boxes: their back stays the box's own (a list-only combo's
        // face too) and their grey text far enough from it to read.
        pal.setColor(QPalette::Disabled, backRole, back);
        if (c.Kind() == ControlKind::ComboBox)
            pal.setColor(QPalette::Disabled, QPalette::Button, back);
        pal.setColor(QPalette::Disabled, foreRole, DisabledTextColour(fore, back));
    }
    w->setPalette(pal);
}

void View::Impl::Apply(ControlView &cv, Prop p)
{
    Control &c = *cv.control;
    QWidget *w = cv.widget;
    if (!w || !c.Parent().IsLoaded())
        return;
    switch (p) {
    case Prop::Enabled:
        if (cv.textPending)
            ApplyPendingText(cv);
        w->setEnabled(c.EnabledFlag());
        if (c.Kind() == ControlKind::Label)
            ApplyColours(cv);
        return;
    case Prop::Visible:
        w->setVisible(c.VisibleFlag());
        return;
    case Prop::Geometry:
        w->setGeometry(Pixels(c.Left(), c.Top(), c.Width(), c.Height()));
        RewrapCaption(cv);
        if (auto *g = dynamic_cast<GridWidget *>(w))
            g->SizeColumns(static_cast<DataGrid &>(c), tpp);
        return;
    case Prop::ToolTipText:
        w->setToolTip(ToQ(c.ToolTipText()));
        return;
    case Prop::Font:
        w->setFont(ToQFont(c.Font()));
        if (auto *g = dynamic_cast<GridWidget *>(w)) {
            g->Table()->verticalHeader()->setDefaultSectionSize(QFontMetrics(w->font()).height() + 4);
            g->SizeColumns(static_cast<DataGrid &>(c), tpp);
        }
        RewrapCaption(cv);
        return;
    case Prop::BackColor:
    case Prop::ForeColor:
        ApplyColours(cv);
        return;
    default:
        break;
    }
    switch (c.Kind()) {
    case ControlKind::TextBox: ApplyTextBox(cv, p); break;
    case ControlKind::Label: ApplyLabel(cv, p); break;
    case ControlKind::CommandButton: ApplyButton(cv, p); break;
    case ControlKind::ComboBox: ApplyCombo(cv, p); break;
    case ControlKind::CheckBox: ApplyCheck(cv, p); break;
    case ControlKind::OptionButton: ApplyOption(cv, p); break;
    case ControlKind::Frame: ApplyFrame(cv, p); break;
    case ControlKind::Image: ApplyImage(cv, p); break;
    case ControlKind::DataGrid: ApplyGrid(cv, p); break;
    case ControlKind::DriveListBox:
    case ControlKind::DirListBox:
    case ControlKind::FileListBox: ApplyFileList(cv, p); break;
    }
}

// A button's, check box's or option button's caption, broken into the lines
// its control's width holds (the size and the font decide).
void View::Impl::RewrapCaption(ControlView &cv)
{
    if (IsControlKind(*cv.control, {ControlKind::CommandButton, ControlKind::CheckBox, ControlKind::OptionButton}))
        Apply(cv, Prop::Caption);
}

QString View::Impl::Wrapped(const Control &c, QAbstractButton *b, const std::string &caption)
{
    return WrapCaption(ToQ(caption), b->fontMetrics(), CaptionRoom(c.Kind(), b->size(), b->style()));
}

void View::Impl::ApplyColours(ControlView &cv)
{
    Control &c = *cv.control;
    QWidget *w = cv.widget;
    switch (c.Kind()) {
    case ControlKind::CommandButton:
        SetColours(w, QPalette::Button, QPalette::ButtonText, c);
        break;
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::Image:
        SetColours(w, QPalette::Window, QPalette::WindowText, c);
        break;
    case ControlKind::DataGrid:
        SetColours(static_cast<GridWidget *>(w)->Table(), QPalette::Base, QPalette::Text, c);
        break;
    default:
        SetColours(w, QPalette::Base, QPalette::Text, c);
        break;
    }
}

// The widget a text box's text lives in, either kind.
void View::Impl::SetDisplayedText(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->text() != text)
            e->setText(text);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        if (e->toPlainText() != text)
            e->setPlainText(text);
    }
}

void View::Impl::ApplyTextBox(ControlView &cv, Prop p)
{
    auto &box = static_cast<TextBox &>(*cv.control);
    QWidget *w = cv.widget;
    auto *line = qobject_cast<QLineEdit *>(w);
    auto *plain = qobject_cast<QPlainTextEdit *>(w);
    switch (p) {
    case Prop::MultiLine:
        if (box.MultiLine() != (plain != nullptr))
            Rebuild(cv);
        break;
    case Prop::Text:
        // A disabled box on show (a run's progress box, set for every row),
        // and any box while a long run holds the input, shows its latest
        // text when the form is next drawn: laying out the widget's text for
        // every row would cost more than the row.
        if ((!box.EnabledFlag() || app.CurrentRun()) && w->isVisible()) {
            DeferText(cv);
            break;
        }
        cv.textPending = false;
        SetDisplayedText(w, DisplayText(box.Text(), plain != nullptr));
        ApplyTextBox(cv, Prop::Selection);
        break;
    case Prop::Selection: {
        if (cv.pushing)
            break; // the widget already shows what the user selected
        if (cv.textPending)
            break; // set with the text when it is drawn
        std::string text = box.Text();
        int a = DisplayIndex(text, box.SelStart(), plain != nullptr);
        int b = DisplayIndex(text, box.SelStart() + box.SelLength(), plain != nullptr);
        // Only the box with the focus shows its selection: the keys go
        // there, and nowhere else is text seen as about to be typed over.
        if (app.Focused() != &box)
            b = a;
        if (line) {
            if (b > a)
                line->setSelection(a, b - a);
            else
                line->setCursorPosition(a);
        } else if (plain) {
            QTextCursor cur(plain->document());
            cur.setPosition(std::min(a, plain->document()->characterCount() - 1));
            cur.setPosition(std::min(b, plain->document()->characterCount() - 1), QTextCursor::KeepAnchor);
            plain->setTextCursor(cur);
        }
        break;
    }
    case Prop::Alignment:
        if (line)
            line->setAlignment(ToQAlignment(box.Alignment()) | Qt::AlignVCenter);
        else if (plain)
            for (QTextBlock b = plain->document()->begin(); b.isValid(); b = b.next()) {
                QTextCursor cur(b);
                QTextBlockFormat f = cur.blockFormat();
                f.setAlignment(ToQAlignment(box.Alignment()));
                cur.setBlockFormat(f);
            }
        break;
    case Prop::Locked:
        if (line)
            line->setReadOnly(box.Locked());
        else if (plain)
            plain->setReadOnly(box.Locked());
        break;
    default:
        break;
    }
}

void View::Impl::DeferText(ControlView &cv)
{
    cv.textPending = true;
    if (std::exchange(textFlushQueued, true))
        return;
    // Drawn as soon as the event loop runs, if no repaint asks first.
    QTimer::singleShot(0, q, [this] {
        textFlushQueued = false;
        for (auto &fv : forms)
            ApplyPendingTexts(*fv);
    });
}

void View::Impl::ApplyPendingText(ControlView &cv)
{
    cv.textPending = false;
    auto &box = static_cast<TextBox &>(*cv.control);
    if (QWidget *w = cv.widget) {
        SetDisplayedText(w, DisplayText(box.Text(), qobject_cast<QPlainTextEdit *>(w) != nullptr));
        ApplyTextBox(cv, Prop::Selection);
    }
}

void View::Impl::ApplyPendingTexts(FormView &fv)
{
    Depth depth(applying);
    for (auto &cv : fv.controls)
        if (cv->textPending)
            ApplyPendingText(*cv);
}

// A widget that cannot change its kind in place: build it again.
void View::Impl::Rebuild(ControlView &cv)
{
    FormView *fv = Find(&cv.control->Parent());
    if (!fv)
        return;
    Control &c = *cv.control;
    c.Changed.Disconnect(cv.conn);
    widgets.remove(cv.widget.data());
    QPointer<QWidget> old = cv.widget;
    auto it = std::find_if(fv->controls.begin(), fv->controls.end(), [&](auto &p) { return p.get() == &cv; });
    std::unique_ptr<ControlView> keep = std::move(*it);
    fv->controls.erase(it);
    fv->byControl.erase(&c);
    BuildControl(*fv, c);
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // `keep` goes now; signals of the old widget can no longer reach it.
    if (old)
        QObject::disconnect(old, nullptr, q, nullptr);
    if (app.Focused() == &c)
        SyncFocus();
}

void View::Impl::ApplyLabel(ControlView &cv, Prop p)
{
    auto &label = static_cast<Label &>(*cv.control);
    auto *l = static_cast<QLabel *>(cv.widget.data());
    switch (p) {
    case Prop::Caption:
        l->setText(BreakLines(FromQ(PlainCaption(label.Caption()))));
        break;
    case Prop::Alignment:
        l->setAlignment(ToQAlignment(label.Alignment()) | Qt::AlignTop);
        break;
    case Prop::BorderStyle:
        l->setFrameStyle(label.BorderStyle() == BorderStyle::FixedSingle ? QFrame::Panel | QFrame::Sunken
                                                                        : QFrame::NoFrame);
        break;
    default:
        break;
    }
}

void View::Impl::ApplyButton(ControlView &cv, Prop p)
{
    auto &button = static_cast<CommandButton &>(*cv.control);
    auto *b = static_cast<QPushButton *>(cv.widget.data());
    switch (p) {
    case Prop::Caption:
        b->setText(Wrapped(button, b, button.Caption()));
        b->setShortcut(QKeySequence()); // the model handles access keys
        break;
    case Prop::Default:
        b->setDefault(button.DefaultFlag());
        break;
    case Prop::Picture:
    case Prop::Style: {
        QPixmap pic = button.Style() == ButtonStyle::Graphical ? LoadPicture(button.Picture()) : QPixmap();
        b->setIcon(pic.isNull() ? QIcon() : QIcon(pic));
        if (!pic.isNull())
            b->setIconSize(pic.size().boundedTo(b->size()));
        break;
    }
    default:
        break;
    }
}

void View::Impl::ApplyCombo(ControlView &cv, Prop p)
{
    auto &combo = static_cast<ComboBox &>(*cv.control);
    auto *cb = static_cast<QComboBox *>(cv.widget.data());
    QSignalBlocker block(cb);
    switch (p) {
    case Prop::Style: {
        bool editable = combo.Style() == ComboStyle::DropdownCombo;
        if (cb->isEditable() != editable) {
            cb->setEditable(editable);
            Tame(cb);
            UseFormStyle(cb);
            if (cb->lineEdit())
                cb->lineEdit()->setMaxLength(32767);
        }
        ApplyCombo(cv, Prop::Text);
        break;
    }
    case Prop::List: {
        QStringList items;
        for (int i = 0; i < combo.ListCount(); ++i)
            items << ToQ(combo.List(i));
        cb->clear();
        cb->addItems(items);
        ApplyCombo(cv, Prop::Text);
        break;
    }
    case Prop::Text:
    case Prop::ListIndex:
        cb->setCurrentIndex(combo.ListIndex());
        if (cb->isEditable() && cb->currentText() != ToQ(combo.Text()))
            cb->setEditText(ToQ(combo.Text()));
        break;
    default:
        break;
    }
}

void View::Impl::ApplyCheck(ControlView &cv, Prop p)
{
    auto &check = static_cast<CheckBox &>(*cv.control);
    auto *b = static_cast<QCheckBox *>(cv.widget.data());
    if (p == Prop::Caption) {
        b->setText(Wrapped(check, b, check.Caption()));
        b->setShortcut(QKeySequence());
    } else if (p == Prop::Value) {
        int v = check.Value();
        b->setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    }
}

void View::Impl::ApplyOption(ControlView &cv, Prop p)
{
    auto &option = static_cast<OptionButton &>(*cv.control);
    auto *b = static_cast<QRadioButton *>(cv.widget.data());
    if (p == Prop::Caption) {
        b->setText(Wrapped(option, b, option.Caption()));
        b->setShortcut(QKeySequence());
    } else if (p == Prop::Value) {
        b->setChecked(option.ValueFlag());
    }
}

void View::Impl::ApplyFrame(ControlView &cv, Prop p)
{
    auto &frame = static_cast<Frame &>(*cv.control);
    auto *g = static_cast<QGroupBox *>(cv.widget.data());
    if (p != Prop::Caption && p != Prop::BorderStyle)
        return;
    // Without a border a frame shows neither its line nor its caption. The
    // caption is shown without the "&", so Qt grabs no shortcut for it.
    bool border = frame.BorderStyle() != BorderStyle::None;
    g->setFlat(!border);
    g->setTitle(border ? PlainCaption(frame.Caption()) : QString());
    if (!border)
        g->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    else
        g->setStyleSheet(QString());
}

void View::Impl::ApplyImage(ControlView &cv, Prop p)
{
    auto &image = static_cast<Image &>(*cv.control);
    auto *w = static_cast<ImageWidget *>(cv.widget.data());
    if (p == Prop::Picture || p == Prop::Style)
        w->SetPicture(LoadPicture(image.Picture()), image.Stretch());
    else if (p == Prop::BorderStyle)
        w->setFrameStyle(image.BorderStyle() == BorderStyle::FixedSingle ? QFrame::Box | QFrame::Plain
                                                                        : QFrame::NoFrame);
}

void View::Impl::ApplyGrid(ControlView &cv, Prop p)
{
    auto &grid = static_cast<DataGrid &>(*cv.control);
    auto *g = static_cast<GridWidget *>(cv.widget.data());
    switch (p) {
    case Prop::Caption:
        g->CaptionBar()->setText(ToQ(grid.Caption()));
        g->CaptionBar()->setVisible(!grid.Caption().empty());
        break;
    case Prop::Columns:
    case Prop::Rows:
        g->Model()->Reload();
        // A column at least as wide as its caption (a cut heading, "Addr",
        // says nothing), all of them inside the grid.
        g->SizeColumns(grid, tpp);
        // Newly bound rows: the current row (a search's find) heads the
        // grid, the rows after it below; the last rows fill the grid up to it.
        ShowCurrentRow(grid, *g, QAbstractItemView::PositionAtTop);
        break;
    case Prop::CurrentRow:
        ShowCurrentRow(grid, *g, QAbstractItemView::EnsureVisible);
        break;
    default:
        break;
    }
}

// Selects the grid's current row and scrolls it whole into view.
void View::Impl::ShowCurrentRow(const DataGrid &grid, GridWidget &g, QAbstractItemView::ScrollHint hint)
{
    QTableView *t = g.Table();
    int row = grid.CurrentRow();
    QItemSelectionModel *sel = t->selectionModel();
    QSignalBlocker block(sel);
    if (row < 0 || row >= grid.RowCount()) {
        sel->clear();
        return;
    }
    QModelIndex index = g.Model()->index(row, 0);
    sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    t->viewport()->update();
    // The scroll range follows the rows only once the table has laid them out.
    t->doItemsLayout();
    t->scrollTo(index, hint);
}

void View::Impl::ApplyFileList(ControlView &cv, Prop p)
{
    Control &c = *cv.control;
    if (p != Prop::List && p != Prop::Path && p != Prop::ListIndex && p != Prop::Text)
        return;
    if (c.Kind() == ControlKind::DriveListBox) {
        auto &drives = static_cast<DriveListBox &>(c);
        auto *cb = static_cast<QComboBox *>(cv.widget.data());
        QSignalBlocker block(cb);
        QStringList items;
        for (int i = 0; i < drives.ListCount(); ++i)
            items << ToQ(drives.List(i));
        cb->clear();
        cb->addItems(items);
        cb->setCurrentIndex(drives.ListIndex());
        return;
    }
    auto *l = static_cast<QListWidget *>(cv.widget.data());
    QSignalBlocker block(l);
    l->clear();
    int selected = -1;
    if (c.Kind() == ControlKind::DirListBox) {
        auto &dirs = static_cast<DirListBox &>(c);
        // The open folder heads the list; its subfolders follow.
        auto *head = new QListWidgetItem(ToQ(dirs.Path()), l);
        QFont bold = l->font();
        bold.setBold(true);
        head->setFont(bold);
        head->setFlags(Qt::ItemIsEnabled);
        for (int i = 0; i < dirs.ListCount(); ++i) {
            std::string path = dirs.List(i);
            auto slash = path.find_last_of('/');
            new QListWidgetItem(QStringLiteral("  ") + ToQ(slash == std::string::npos ? path : path.substr(slash + 1)), l);
        }
        selected = dirs.ListIndex() >= 0 ? dirs.ListIndex() + 1 : -1;
    } else {
        auto &files = static_cast<FileListBox &>(c);
        for (int i = 0; i < files.ListCount(); ++i)
            new QListWidgetItem(ToQ(files.List(i)), l);
        selected = files.ListIndex();
    }
    l->setCurrentRow(selected);
}

} // namespace forms::qt
