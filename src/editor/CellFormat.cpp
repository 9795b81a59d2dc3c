#include "CellFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

namespace cellformat {

namespace {

QTextCharFormat withoutCell(QTextCharFormat f)
{
    const auto properties = f.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const bool cellOwn = it.key() == QTextFormat::BackgroundBrush || it.key() == QTextFormat::ObjectType
                             || (it.key() >= QTextFormat::TableCellRowSpan
                                 && it.key() <= QTextFormat::TableCellRightBorderBrush);
        if (cellOwn)
            f.clearProperty(it.key());
    }
    return f;
}

} // namespace

QTextCharFormat markFormat(QTextCharFormat mark)
{
    return mark.isTableCellFormat() ? withoutCell(mark) : mark;
}

bool keepOutOfTyping(QTextCursor &cursor)
{
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    QTextTable *table = cursor.currentTable();
    // Only an empty paragraph that opens its cell types with the format of
    // the cell's opening character.
    if (!table || block.length() != 1 || table->cellAt(cursor).firstPosition() != block.position())
        return false;
    const QTextCharFormat f = cursor.charFormat();
    // A format the user chose for the caret is the user's.
    QTextCharFormat mark = block.charFormat();
    mark.clearProperty(QTextFormat::ObjectIndex);
    if (f != mark)
        return false;
    const QTextCharFormat own = withoutCell(f);
    if (own == f)
        return false;
    cursor.setCharFormat(own);
    return true;
}

} // namespace cellformat
