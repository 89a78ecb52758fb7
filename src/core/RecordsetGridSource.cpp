#include "RecordsetGridSource.h"

#include "vb/Error.h"

namespace core {

void RecordsetGridSource::SetRecordset(const db::Recordset &rs)
{
    rs_ = rs;
    // The form requeries after its own changes; until then the rows on screen
    // are read as the database stands rather than all taken before a write.
    rs_.setShowsLiveRows(true);
    RowsChanged();
}

int RecordsetGridSource::RowCount() const
{
    return rs_.IsOpen() ? int(rs_.RecordCount()) : 0;
}

int RecordsetGridSource::CurrentRow() const
{
    if (!rs_.IsOpen())
        return -1;
    return int(rs_.AbsolutePosition()) - 1; // 0 at BOF or EOF gives -1
}

void RecordsetGridSource::SetCurrentRow(int row)
{
    if (!rs_.IsOpen() || row < 0 || row >= RowCount())
        return;
    rs_.setAbsolutePosition(row + 1);
}

int RecordsetGridSource::FieldIndex(std::string_view field) const
{
    // A grid has a few columns and asks by the same spelling every time: a short
    // list of the spellings asked, compared in place byte for byte, with no copy
    // per cell. A new spelling is found as the recordset finds a field by name.
    for (const auto &[name, index] : fieldIndex_)
        if (name == field)
            return index;
    const int found = rs_.HasField(field) ? rs_.FieldIndex(field) : -1;
    fieldIndex_.emplace_back(std::string(field), found);
    return found;
}

vb::Variant RecordsetGridSource::Value(int row, std::string_view field) const
{
    if (!rs_.IsOpen() || row < 0 || row >= RowCount())
        return vb::Variant();
    int index = FieldIndex(field);
    if (index < 0)
        return vb::Variant();
    try {
        return rs_.ValueAt(row, index);
    } catch (const vb::Error &) {
        // A row removed since the count: drawn blank until the requery.
        return vb::Variant();
    }
}

void RecordsetGridSource::RowsChanged()
{
    fieldIndex_.clear();
    NotifyRowsChanged();
    NotifyCurrentChanged();
}

void RecordsetGridSource::CurrentChanged() { NotifyCurrentChanged(); }

} // namespace core
