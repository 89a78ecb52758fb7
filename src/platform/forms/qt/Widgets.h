#pragma once
// The widgets the view draws controls with, where Qt's own do not fit. Internal.
#include "forms/DataGrid.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QTableView;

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

// A data grid: its caption bar over the table.
class GridWidget : public QWidget {
public:
    GridWidget(DataGrid &grid, QWidget *parent);
    QTableView *Table() const { return table_; }
    QLabel *CaptionBar() const { return caption_; }
    GridModel *Model() const { return model_; }

private:
    QLabel *caption_;
    QTableView *table_;
    GridModel *model_;
};

} // namespace forms::qt::detail
