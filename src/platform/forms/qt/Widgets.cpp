#include "Widgets.h"

#include "Support.h"

#include "vb/Runtime.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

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
    QRect inside = contentsRect();
    if (stretch_)
        p.drawPixmap(inside, picture_);
    else
        p.drawPixmap(inside.topLeft(), picture_);
}

GridModel::GridModel(DataGrid &grid, QObject *parent) : QAbstractTableModel(parent), grid_(&grid) {}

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

void GridModel::Reload()
{
    beginResetModel();
    endResetModel();
}

void GridModel::Detach()
{
    beginResetModel();
    grid_ = nullptr;
    endResetModel();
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
    table_ = new QTableView(this);
    model_ = new GridModel(grid, table_);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The record selector column of the grid: narrow, no numbers.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->verticalHeader()->hide();
    layout->addWidget(table_, 1);
}

} // namespace forms::qt::detail
