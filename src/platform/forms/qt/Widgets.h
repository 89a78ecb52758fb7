#pragma once
// The widgets the view draws controls with, where Qt's own do not fit. Internal.
#include "forms/DataGrid.h"

#include <functional>

#include <QAbstractTableModel>
#include <QFrame>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <vector>

class QLabel;

namespace forms::qt::detail {

// A form's client area: its back colour and its picture at the top left.
class Surface : public QWidget {
public:
    using QWidget::QWidget;
    void SetPicture(QPixmap picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
};

// An image control: the picture at its own size, or stretched to the control.
class ImageWidget : public QFrame {
public:
    using QFrame::QFrame;
    void SetPicture(QPixmap picture, bool stretch);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
    bool stretch_ = false;
};

// The rows of a data grid, read from the grid (and through it from its source)
// only when shown, so a grid over a whole bill table costs nothing up front.
class GridModel : public QAbstractTableModel {
public:
    GridModel(DataGrid &grid, QObject *parent);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reload();
    // The form went away: nothing more is read from the grid.
    void Detach();

private:
    DataGrid *grid_;
};

// A button that tells the focus apart from being the default button: the
// default button has the style's heavier frame, the focused one a dotted
// rectangle inside its frame as well.
class Button : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The table of a data grid; it tells its grid when it gains or loses the focus.
class GridTable : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void(bool)> focusMoved;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// A data grid: its caption bar over the table. With the focus its caption bar
// is drawn in the selection colours and its current row in the highlight;
// without it the current row is grey, so the collector sees where the keys go.
class GridWidget : public QWidget {
public:
    GridWidget(DataGrid &grid, QWidget *parent);
    ~GridWidget() override;
    QTableView *Table() const { return table_; }
    QLabel *CaptionBar() const { return caption_; }
    GridModel *Model() const { return model_; }

    // The columns at their designed widths, each at least as wide as its
    // caption needs; when together they are wider than the table's room, the
    // columns wider than their caption give up the difference between them.
    void SizeColumns(const DataGrid &grid, double twipsPerPixel);
    // The widths SizeColumns gives, in pixels.
    std::vector<int> ColumnWidths(const DataGrid &grid, double twipsPerPixel) const;
    // The width the columns have inside the table beside its vertical scroll bar.
    int ColumnRoom() const;
    // The least width a column takes: its caption whole.
    int CaptionWidth(int column) const;

private:
    void ShowFocus(bool focused);
    QLabel *caption_;
    GridTable *table_;
    GridModel *model_;
};

} // namespace forms::qt::detail
