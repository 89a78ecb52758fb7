/*
 * Paints form backgrounds, pictures and focused buttons, and shows a DataGrid in a table view.
 * GridModel holds no cells: it asks the DataGrid for counts, headings and values each time the
 * view wants them. Focus changes run from GridTable through its focusMoved callback to GridWidget,
 * which recolours the caption bar and the selected row. Column sizing turns designed twips into
 * pixels, raises each width to what its caption needs, then cuts the total to the table's room.
 * The model keeps a plain pointer, so Detach has to run before the grid goes if the model outlives
 * it.
 */
#include "Widgets.h"

#include "Support.h"

#include "vb/Runtime.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace forms::qt::detail {

void Surface::SetPicture(QPixmap picture)
{
    picture_ = std::move(picture);
    update();
}

void Surface::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

void ImageWidget::SetPicture(QPixmap picture, bool stretch)
{
    picture_ = std::move(picture);
    stretch_ = stretch;
    update();
}

void ImageWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter p(this);
    // contentsRect leaves out the frame's border, so the picture starts inside it.
    QRect inside = contentsRect();
    if (stretch_)
        p.drawPixmap(inside, picture_);
    else
        p.drawPixmap(inside.topLeft(), picture_);
}

GridModel::GridModel(DataGrid &grid, QObject *parent) : QAbstractTableModel(parent), grid_(&grid) {}

// A valid parent means a cell, and cells of a table have no children, so it gets 0 rows. A
// detached model has none either.
int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() || !grid_ ? 0 : grid_->RowCount(); }

int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() || !grid_ ? 0 : grid_->ColumnCount(); }

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!grid_ || !index.isValid() || index.column() >= grid_->ColumnCount())
        return {};
    const GridColumn &column = grid_->Column(index.column());
    if (role == Qt::TextAlignmentRole)
        return int(ToQAlignment(column.Alignment) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    vb::Variant value = grid_->CellValue(index.row(), index.column());
    if (value.isNull() || value.isEmpty())
        return QString();
    // With the format "$#,##0.00" a value of 1234.5 reads "$1,234.50"; null and empty values have
    // already been answered with blank text.
    return ToQ(column.NumberFormat.empty() ? vb::Format(value) : vb::Format(value, column.NumberFormat));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!grid_ || orientation != Qt::Horizontal || section < 0 || section >= grid_->ColumnCount())
        return {};
    const GridColumn &column = grid_->Column(section);
    if (role == Qt::DisplayRole)
        return ToQ(column.Caption);
    if (role == Qt::TextAlignmentRole)
        return int(ToQAlignment(column.Alignment) | Qt::AlignVCenter);
    return {};
}

// The reset makes the views drop their indexes and ask again for counts and cells; no data is held
// here, so nothing happens between the two calls.
void GridModel::Reload()
{
    beginResetModel();
    endResetModel();
}

void GridModel::Detach()
{
    beginResetModel();
    // Cleared inside the reset, so views that ask again when it ends find no rows or columns and
    // the grid is not touched.
    grid_ = nullptr;
    endResetModel();
}

void Button::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(1, 1, -1, -1);
    QPainter p(this);
    QPen pen(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
    p.setPen(pen);
    // A one pixel pen draws a rectangle one pixel wider and higher than its size, so 59 by 19
    // covers 60 by 20.
    p.drawRect(inside.adjusted(0, 0, -1, -1));
}

void GridTable::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // An empty std::function throws when called, and GridWidget clears this one in its destructor.
    if (focusMoved)
        focusMoved(true);
}

void GridTable::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    if (focusMoved)
        focusMoved(false);
}

GridWidget::GridWidget(DataGrid &grid, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption_->setAutoFillBackground(true);
    caption_->setBackgroundRole(QPalette::Button);
    layout->addWidget(caption_);
    table_ = new GridTable(this);
    model_ = new GridModel(grid, table_);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    // Tab is left to move the focus on instead of stepping through cells.
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The record selector column of the grid: narrow, no numbers.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->verticalHeader()->hide();
    layout->addWidget(table_, 1);
    table_->focusMoved = [this](bool focused) { ShowFocus(focused); };
    // Sets the colours for the start without focus; both the caption and the table must exist by
    // now.
    ShowFocus(false);
}

// The table goes after this widget's own members: it tells nobody when its focus goes with it.
GridWidget::~GridWidget() { table_->focusMoved = nullptr; }

void GridWidget::ShowFocus(bool focused)
{
    // Colours come from this widget's own palette, since the children's palettes are overwritten
    // below and would give back the last state's colours.
    const QPalette base = palette();
    QPalette bar = caption_->palette();
    bar.setColor(QPalette::Button, focused ? base.color(QPalette::Highlight) : base.color(QPalette::Button));
    bar.setColor(QPalette::WindowText, focused ? base.color(QPalette::HighlightedText) : base.color(QPalette::WindowText));
    caption_->setPalette(bar);
    QPalette rows = table_->palette();
    // Both groups get the active colours, so the row looks the same when the window is not the
    // active one.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        rows.setColor(g, QPalette::Highlight, focused ? base.color(QPalette::Active, QPalette::Highlight)
                                                      : base.color(QPalette::Active, QPalette::Mid));
        rows.setColor(g, QPalette::HighlightedText, focused ? base.color(QPalette::Active, QPalette::HighlightedText)
                                                            : base.color(QPalette::Active, QPalette::Text));
    }
    table_->setPalette(rows);
}

int GridWidget::CaptionWidth(int column) const { return table_->horizontalHeader()->sectionSizeHint(column); }

int GridWidget::ColumnRoom() const
{
    // A search fills more rows than the grid shows: the vertical scroll bar is
    // counted as there.
    const int frame = 2 * table_->frameWidth();
    const int bar = table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_->verticalScrollBar());
    return width() - frame - bar;
}

std::vector<int> GridWidget::ColumnWidths(const DataGrid &grid, double twipsPerPixel) const
{
    const int n = grid.ColumnCount();
    std::vector<int> width(n), least(n);
    for (int i = 0; i < n; ++i) {
        least[i] = CaptionWidth(i);
        // 2500 twips at 15 to the pixel is 166.67, rounded to 167; a wider caption wins.
        width[i] = std::max(int(std::lround(grid.Column(i).Width / twipsPerPixel)), least[i]);
    }
    int excess = std::accumulate(width.begin(), width.end(), 0) - ColumnRoom();
    int slack = 0;
    for (int i = 0; i < n; ++i)
        slack += width[i] - least[i];
    if (excess <= 0 || slack <= 0)
        return width;
    // Each column gives in proportion to what it has beyond its caption.
    const int wanted = std::min(excess, slack);
    int left = wanted;
    for (int i = 0; i < n && left > 0; ++i) {
        const int spare = width[i] - least[i];
        // Rounding up makes the cuts reach the total, and left stops them from passing it. Widths
        // 100, 60, 40 with captions of 40 and an excess of 30: spares are 60, 20, 0, the cuts are
        // 23, then 7 instead of 8, giving 77, 53, 40.
        const int cut = std::min({left, spare, int(std::ceil(double(wanted) * spare / slack))});
        width[i] -= cut;
        left -= cut;
    }
    return width;
}

// The grid must be the one the model shows, because the caption widths are measured from the
// table's own header.
void GridWidget::SizeColumns(const DataGrid &grid, double twipsPerPixel)
{
    const std::vector<int> widths = ColumnWidths(grid, twipsPerPixel);
    for (int i = 0; i < int(widths.size()); ++i)
        table_->setColumnWidth(i, widths[i]);
}

} // namespace forms::qt::detail
