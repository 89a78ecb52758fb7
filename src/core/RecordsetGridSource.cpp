#include "RecordsetGridSource.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <cctype>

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
    // A grid has a few columns: a short list compared in place, with no copy per
    // cell. A grid asks by the same spelling every time: that is compared first,
    // byte for byte, before the comparison without regard to case.
    for (const auto &[name, index] : fieldIndex_)
        if (name == field)
            return index;
    for (const auto &[name, index] : fieldIndex_)
        if (vb::SameText(name, field))
            return index;
    int found = -1;
    for (int i = 0, n = rs_.FieldCount(); i < n; ++i)
        if (vb::SameText(rs_.FieldName(i), field)) {
            found = i;
            break;
        }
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
