#pragma once
// A read-only grid bound to a row source. The grid does not know the database:
// the recordset adapter implements GridSource. The designed columns belong to
// the grid and survive unbinding and rebinding.
#include "Control.h"

#include "vb/Variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace forms {

class DataGrid;

class GridSource {
public:
    GridSource() = default;
    GridSource(const GridSource &) = delete;
    GridSource &operator=(const GridSource &) = delete;
    // A source that goes away unbinds the grids that still show it.
    virtual ~GridSource();

    virtual int RowCount() const = 0;
    virtual int CurrentRow() const = 0; // 0-based; -1 when before the first or after the last row
    virtual void SetCurrentRow(int row) = 0;
    virtual vb::Variant Value(int row, std::string_view field) const = 0;

protected:
    // The rows were read again (a requery): bound grids re-read them.
    void NotifyRowsChanged();
    // The current row moved by code: bound grids follow it.
    void NotifyCurrentChanged();

private:
    friend class DataGrid;
    std::vector<DataGrid *> grids_;
};

struct GridColumn {
    std::string Caption;
    std::string DataField;
    forms::Alignment Alignment = forms::Alignment::LeftJustify;
    std::string NumberFormat; // a Format mask the view applies; empty shows the value as stored
    double Width = 1000;
    bool operator==(const GridColumn &) const = default;
};

class DataGrid : public Control {
public:
    DataGrid(Place place, std::string name, int index = -1);
    ~DataGrid() override;

    std::string Caption() const;
    void SetCaption(std::string value);

    void AddColumn(GridColumn column);
    int ColumnCount() const;
    const GridColumn &Column(int index) const;

    // A column of the current row, found by caption (then by field name,
    // ignoring case). Unknown captions raise an error.
    class ColumnRef {
    public:
        ColumnRef(const DataGrid &grid, int index) : grid_(&grid), index_(index) {}
        const std::string &Caption() const { return grid_->Column(index_).Caption; }
        const std::string &DataField() const { return grid_->Column(index_).DataField; }
        vb::Variant Value() const; // Empty when nothing is bound or there is no current row
    private:
        const DataGrid *grid_;
        int index_;
    };
    ColumnRef Columns(std::string_view caption) const;
    ColumnRef Columns(int index) const;

    // Binding: nullptr unbinds; the grid then shows no rows but keeps its columns.
    void SetDataSource(GridSource *source);
    GridSource *DataSource() const;
    int RowCount() const;    // 0 when unbound
    int CurrentRow() const;  // the source's current row; -1 when unbound
    void SetCurrentRow(int row);
    vb::Variant CellValue(int row, int column) const;
    // Re-reads the rows (the runtime's ReBind and Refresh both come here).
    void ReBind();

    void SaveDesign() override;
    void RestoreDesign() override;

    // Input: the user clicks a row (current row moves, then Click).
    void InputSelectRow(int row);

private:
    friend class GridSource;
    void SourceGone();
    void Detach();
    struct State {
        std::string caption;
        std::vector<GridColumn> columns;
    } s_, design_;
    GridSource *source_ = nullptr;
};

} // namespace forms
