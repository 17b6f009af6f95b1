/*
 * Keeps a profile file as a list of text lines. The constructor decodes the file once, and find
 * scans the lines for the first matching section and its first matching key. Reads go through
 * find. Each write edits lines_ and then rewrites the whole file through save, so untouched lines
 * go back out as read, apart from line ends.
 */
#include "core/ProfileFile.h"

#include "core/Cp1250.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool sectionHeader(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    // A '[' without a ']' is no header and is scanned like any other line; text after the ']' is
    // ignored.
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool keyLine(const QString& line, QString* key, QString* value) {
    // Only the first '=' splits the line, so a value may itself contain '='.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        // A value wrapped in a matching pair of quotes is read without them.
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    exists_ = true;
    // Notepad saves "UTF-8" with a byte-order mark; such a file is read as
    // UTF-8 and written back the same way, so its own editor still reads it.
    QByteArray bytes = f.readAll();
    // Only the mark selects UTF-8; any other file, including UTF-8 without a mark, is decoded as
    // Windows-1250.
    utf8_ = bytes.startsWith("\xEF\xBB\xBF");
    QString text = utf8_ ? QString::fromUtf8(bytes.mid(3)) : cp1250::decode(bytes);
    // CR LF goes first so it becomes one line end, not two; lone CRs then count as line ends too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    lines_ = text.split(u'\n');
    // A final line end would leave an empty last entry, which save would write out as an extra
    // blank line.
    if (!lines_.isEmpty() && lines_.back().isEmpty())
        lines_.removeLast();
}

ProfileFile::Found ProfileFile::find(const QString& section, const QString& key) const {
    Found found;
    bool inSection = false;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        QString name;
        if (sectionHeader(line, &name)) {
            if (inSection)
                break; // only the first section of that name counts
            if (sameName(name, section)) {
                inSection = true;
                found.sectionLine = i;
                found.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!line.trimmed().isEmpty())
            found.sectionEnd = i + 1;
        QString k;
        if (found.keyLine < 0 && keyLine(line, &k, nullptr) && sameName(k, key))
            found.keyLine = i;
    }
    return found;
}

bool ProfileFile::hasKey(const QString& section, const QString& key) const {
    return find(section, key).keyLine >= 0;
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    const Found f = find(section, key);
    if (f.keyLine < 0)
        return defaultValue;
    QString k, v;
    keyLine(lines_[f.keyLine], &k, &v);
    return v;
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = readString(section, key, QString());
    bool ok = false;
    // Empty, fractional or out-of-range text fails the conversion and gives the default; a missing
    // key arrives here as empty text.
    const int value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    const Found f = find(section, key);
    const QString line = key + u'=' + value;
    if (f.keyLine >= 0) {
        lines_[f.keyLine] = line;
    } else if (f.sectionLine >= 0) {
        lines_.insert(f.sectionEnd, line);
    } else {
        // A new section is set off from earlier text by one blank line, unless the file already
        // ends with one.
        if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(u'[' + section + u']');
        lines_.append(line);
    }
    const bool saved = save();
    exists_ = exists_ || saved;
    return saved;
}

bool ProfileFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool ProfileFile::save() const {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = utf8_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString& line : lines_)
        bytes += (utf8_ ? line.toUtf8() : cp1250::encode(line)) + "\r\n";
    f.write(bytes);
    return f.commit();
}
