// Dpl: the receipt printer's own language.
#include "printing/Dpl.h"

namespace dpl {

namespace {

// The STX byte opens a printer command and the CR byte ends a record; block() adds them where a
// block needs them.
constexpr char kStx = 2;
constexpr char kCr = 13;

// A line's size digit picks one of these. The prefix starts each record, the step is how far the
// row advances after the record, and the width is the number of characters a line is centred or
// spread across.
struct SizeClass {
    const char* prefix;
    int step;
    int width;
};
// Indexed by the size digit 0 to 3. record() uses index 1 for any other digit.
const SizeClass kClasses[] = {
    {"1111000", 5, 60}, {"1211000", 10, 40}, {"1311000", 15, 30}, {"1411000", 20, 23}};

// Base letters of Windows-1250's accented letters, by code.
char baseLetter(unsigned char c) {
    // Any byte not listed returns 0, which withoutAccents reads as "keep this byte".
    switch (c) {
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC4:
    case 0xA5:
        return 'A';
    case 0xE1:
    case 0xE2:
    case 0xE3:
    case 0xE4:
    case 0xB9:
        return 'a';
    case 0xC6:
    case 0xC7:
    case 0xC8:
        return 'C';
    case 0xE6:
    case 0xE7:
    case 0xE8:
        return 'c';
    case 0xCF:
    case 0xD0:
        return 'D';
    case 0xEF:
    case 0xF0:
        return 'd';
    case 0xC9:
    case 0xCA:
    case 0xCB:
    case 0xCC:
        return 'E';
    case 0xE9:
    case 0xEA:
    case 0xEB:
    case 0xEC:
        return 'e';
    case 0xCD:
    case 0xCE:
        return 'I';
    case 0xED:
    case 0xEE:
        return 'i';
    case 0xA3:
    case 0xBC:
    case 0xC5:
        return 'L';
    case 0xB3:
    case 0xBE:
    case 0xE5:
        return 'l';
    case 0xD1:
    case 0xD2:
        return 'N';
    case 0xF1:
    case 0xF2:
        return 'n';
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0xD6:
        return 'O';
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF6:
        return 'o';
    case 0xC0:
    case 0xD8:
        return 'R';
    case 0xE0:
    case 0xF8:
        return 'r';
    case 0x8A:
    case 0x8C:
    case 0xAA:
        return 'S';
    case 0x9A:
    case 0x9C:
    case 0xBA:
        return 's';
    case 0x8D:
    case 0xDE:
        return 'T';
    case 0x9D:
    case 0xFE:
        return 't';
    case 0xD9:
    case 0xDA:
    case 0xDB:
    case 0xDC:
        return 'U';
    case 0xF9:
    case 0xFA:
    case 0xFB:
    case 0xFC:
        return 'u';
    case 0xDD:
        return 'Y';
    case 0xFD:
        return 'y';
    case 0x8E:
    case 0x8F:
    case 0xAF:
        return 'Z';
    case 0x9E:
    case 0x9F:
    case 0xBF:
        return 'z';
    default:
        return 0;
    }
}

// Strips every byte up to and including the blank from both ends, not just whitespace. Bytes above
// 0x7F stay because of the unsigned cast. Example: "\x01 ab \x02" gives "ab".
QByteArray trimmed(const QByteArray& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.mid(b, e - b);
}

// Commands get STX in front. Records and commands end with CR. The closing "o" block has STX and
// no CR.
QByteArray block(const QByteArray& text, bool stx, bool cr) {
    QByteArray b;
    if (stx)
        b += kStx;
    b += text;
    if (cr)
        b += kCr;
    return b;
}

} // namespace

QByteArray withoutAccents(QByteArray text) {
    for (char& c : text)
        if (const char base = baseLetter(static_cast<unsigned char>(c)))
            c = base;
    return text;
}

Record record(const QByteArray& rawLine, int row) {
    // Only text goes into a text record: a control byte (STX starts a
    // command, CR ends a record) from a receipt file becomes a blank.
    QByteArray line = withoutAccents(rawLine);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    const qsizetype hash = line.indexOf('#');
    bool ok = false;
    // The size digit is the text before the first "#", or the whole line when there is none.
    // Example: "2#Ubytování;KEMP" gives 2. A line without "#" has no content, so its record is all
    // blanks.
    int size = (hash < 0 ? line : line.left(hash)).trimmed().toInt(&ok);
    if (!ok || size < 0 || size > 3)
        size = 1; // another program's file with an odd size digit: the usual class
    const SizeClass& c = kClasses[size];
    QByteArray content = hash < 0 ? QByteArray() : line.mid(hash + 1);
    // Only the content up to a second "#" is printed.
    const qsizetype next = content.indexOf('#');
    if (next >= 0)
        content = content.left(next);
    QList<QByteArray> fields = content.split(';');
    if (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast(); // a trailing empty field is no column
    QByteArray text;
    if (fields.size() > 1) {
        const QByteArray left = trimmed(fields[0]);
        const QByteArray right = trimmed(fields[1]);
        // Two columns fill the width with blanks between them. Example: in class 1 (width 40),
        // "Celkem:" (7) and "120" (3) get 30 blanks. If the columns exceed the width, no blank is
        // put between them. A third or later field is dropped.
        text = left + QByteArray(std::max<qsizetype>(0, c.width - left.size() - right.size()), ' ') + right;
    } else {
        // Blanks are appended first, then prepended, so an odd remainder goes to the right.
        // Example: "ab" in width 5 gives " ab  ". Text longer than the width is left as it is.
        text = trimmed(fields.value(0));
        while (text.size() < c.width) {
            text += ' ';
            if (text.size() < c.width)
                text.prepend(' ');
        }
    }
    // The row is zero-padded to four digits: row 20 gives "0020". Only the last four digits are
    // kept.
    const QByteArray rowText = (QByteArray("000") + QByteArray::number(row)).right(4);
    return {QByteArray(c.prefix) + rowText + "0005" + text, c.step};
}

Stream build(const QList<QByteArray>& lines, const std::optional<QByteArray>& logo) {
    Stream s;
    if (logo)
        for (char byte : *logo)
            s.blocks.append(QByteArray(1, byte));
    for (const char* setup : {"n", "c0290", "M0320", "L"})
        s.blocks.append(block(setup, true, true));
    if (logo) {
        s.blocks.append(block("D22", false, true));
        s.blocks.append(block(QByteArray("1Y11000") + "0060" + "0050LOGO", false, true));
    }
    s.blocks.append(block("D11", false, true));
    // Rows start at 20 and grow by each record's step. The file's last line is sent first and gets
    // row 20; if it is of class 1, the next one gets row 30.
    int row = 20;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const Record r = record(lines[i], row);
        // The record texts are also kept for the copy that printout() writes.
        s.records.append(r.text);
        s.blocks.append(block(r.text, false, true));
        row += r.step;
    }
    s.blocks.append(block("D21", false, true));
    s.blocks.append(block("o", true, false));
    return s;
}

QList<QByteArray> passThroughBlocks(const QList<QByteArray>& blocks) {
    QList<QByteArray> out;
    for (const QByteArray& b : blocks)
        for (qsizetype at = 0; at < b.size() || (at == 0 && b.isEmpty()); at += 255) {
            out.append(b.mid(at, 255));
            if (b.isEmpty())
                break;
        }
    return out;
}

} // namespace dpl
