#pragma once
// The receipt printer's own language (DPL): a receipt file becomes one
// label, each line one text record, from the last line up; accented letters
// lose their marks, lines are centred or split into two columns in the width
// of their size class.
#include <QByteArray>
#include <QList>
#include <optional>

namespace dpl {

// Windows-1250 text with every accented letter replaced by its base letter.
QByteArray withoutAccents(QByteArray text);

// One receipt line (Windows-1250, without its line end) as the text of its
// record: the record prefix, row, column and the formatted text.
struct Record {
    QByteArray text;
    int step = 10;
};
Record record(const QByteArray& line, int row);

struct Stream {
    QList<QByteArray> blocks;  // as handed to the printer, in order
    QList<QByteArray> records; // the text records sent, for tuctenka.txt
};
// The whole label for the lines of a receipt file, with the logo's bytes
// first when there is a logo.
Stream build(const QList<QByteArray>& lines, const std::optional<QByteArray>& logo);

// Blocks as the Windows pass-through escape takes them: at most 255 bytes
// each; a longer one is split, so the printer receives the same bytes.
QList<QByteArray> passThroughBlocks(const QList<QByteArray>& blocks);

} // namespace dpl
