#pragma once
// A recordset as the rows of a data grid: the grid's current row is the
// recordset's current record, in both directions.
#include "db/Recordset.h"
#include "forms/DataGrid.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

class RecordsetGridSource : public forms::GridSource {
public:
    RecordsetGridSource() = default;

    // The rows shown from now on; bound grids re-read them.
    void SetRecordset(const db::Recordset &rs);
    db::Recordset &Recordset() { return rs_; }

    int RowCount() const override;
    int CurrentRow() const override;
    void SetCurrentRow(int row) override;
    vb::Variant Value(int row, std::string_view field) const override;

    // The recordset was read again (a requery): bound grids re-read their rows.
    void RowsChanged();
    // The code moved the current record: bound grids follow it.
    void CurrentChanged();

private:
    int FieldIndex(std::string_view field) const;

    db::Recordset rs_;
    // Grids ask by field name for every cell they draw; the lookup is kept.
    mutable std::vector<std::pair<std::string, int>> fieldIndex_;
};

} // namespace core
