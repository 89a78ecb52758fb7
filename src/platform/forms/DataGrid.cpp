/*
 * Shows the rows of a bound source under columns that the grid owns. It stores no cell data:
 * counts, the current row and cell values are fetched from the source when asked for. A binding is
 * recorded at both ends, in the grid's source_ and in the source's grids_, and the two must be
 * changed together. News travels from source to grid as a rows or current-row notification, while
 * a row chosen in the grid is passed back to the source.
 */
#include "DataGrid.h"

#include "Application.h"
#include "Form.h"

#include "vb/Error.h"

#include <algorithm>
#include <cctype>

namespace forms {

GridSource::~GridSource()
{
    // Looping over a copy keeps the iteration valid if a grid binds or unbinds itself while it is
    // being told.
    auto grids = grids_;
    for (DataGrid *g : grids)
        g->SourceGone();
}

void GridSource::NotifyRowsChanged()
{
    auto grids = grids_;
    for (DataGrid *g : grids)
        g->Changed(*g, Prop::Rows);
}

void GridSource::NotifyCurrentChanged()
{
    auto grids = grids_;
    for (DataGrid *g : grids)
        g->Changed(*g, Prop::CurrentRow);
}

DataGrid::DataGrid(Place place, std::string name, int index)
    : Control(ControlKind::DataGrid, place, std::move(name), index) {}

DataGrid::~DataGrid() { Detach(); }

std::string DataGrid::Caption() const { Touch(); return s_.caption; }
void DataGrid::SetCaption(std::string value) { SetAndNotify(s_.caption, std::move(value), Prop::Caption); }

void DataGrid::AddColumn(GridColumn column)
{
    Touch();
    s_.columns.push_back(std::move(column));
    Notify(Prop::Columns);
}

int DataGrid::ColumnCount() const { Touch(); return int(s_.columns.size()); }

const GridColumn &DataGrid::Column(int index) const
{
    Touch();
    if (index < 0 || index >= int(s_.columns.size()))
        throw vb::Error(vb::ErrorNumber::InvalidProcedureCall, "Column index out of range");
    return s_.columns[index];
}

DataGrid::ColumnRef DataGrid::Columns(std::string_view caption) const
{
    Touch();
    // An exact caption anywhere in the grid wins over a field name, even one in an earlier column,
    // because the field names are only tried in a second pass.
    for (size_t i = 0; i < s_.columns.size(); ++i)
        if (s_.columns[i].Caption == caption)
            return ColumnRef(*this, int(i));
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (size_t i = 0; i < s_.columns.size(); ++i)
        if (same(s_.columns[i].DataField, caption))
            return ColumnRef(*this, int(i));
    throw vb::Error(vb::ErrorNumber::InvalidProcedureCall, "No grid column \"" + std::string(caption) + "\"");
}

DataGrid::ColumnRef DataGrid::Columns(int index) const
{
    Column(index); // range check
    return ColumnRef(*this, index);
}

vb::Variant DataGrid::ColumnRef::Value() const
{
    // The row is looked up at each call, so a ColumnRef that is kept follows the current row. It
    // holds a plain pointer and must not outlive its grid.
    int row = grid_->CurrentRow();
    if (row < 0)
        return vb::Variant();
    return grid_->CellValue(row, index_);
}

void DataGrid::SetDataSource(GridSource *source)
{
    Touch();
    // Setting the same source again doesn't register the grid twice, but still notifies, so the
    // view reads the rows again.
    if (source != source_) {
        Detach();
        source_ = source;
        if (source_)
            source_->grids_.push_back(this);
    }
    Notify(Prop::Rows);
    Notify(Prop::CurrentRow);
}

GridSource *DataGrid::DataSource() const { Touch(); return source_; }
int DataGrid::RowCount() const { Touch(); return source_ ? source_->RowCount() : 0; }
int DataGrid::CurrentRow() const { Touch(); return source_ ? source_->CurrentRow() : -1; }

void DataGrid::SetCurrentRow(int row)
{
    Touch();
    if (!source_ || row < 0 || row >= source_->RowCount())
        return;
    source_->SetCurrentRow(row);
    Notify(Prop::CurrentRow);
}

vb::Variant DataGrid::CellValue(int row, int column) const
{
    Touch();
    if (!source_ || row < 0 || row >= source_->RowCount() || column < 0 || column >= int(s_.columns.size()))
        return vb::Variant();
    return source_->Value(row, s_.columns[column].DataField);
}

void DataGrid::ReBind()
{
    Touch();
    Notify(Prop::Rows);
    Notify(Prop::CurrentRow);
}

void DataGrid::InputSelectRow(int row)
{
    SetCurrentRow(row);
    Fire(Click);
}

void DataGrid::SaveDesign() { Control::SaveDesign(); design_ = s_; }

void DataGrid::RestoreDesign()
{
    Control::RestoreDesign();
    s_ = design_;
    Detach(); // a binding is made by code, never at design time
}

void DataGrid::SourceGone()
{
    // Cleared before notifying: the derived part of the source is already destroyed here, so a
    // view that asks for rows must get 0 from the grid and not reach the source's pure virtual
    // functions.
    source_ = nullptr;
    Notify(Prop::Rows);
}

void DataGrid::Detach()
{
    // Without this the source would go on notifying a grid that has left it or been destroyed.
    if (source_)
        std::erase(source_->grids_, this);
    source_ = nullptr;
}

} // namespace forms
