#pragma once
// A settings file in the Windows profile layout ("[section]", "key=value"),
// read and written the way the suite's other programs see it: section and key
// names without regard to letter case, text in Windows-1250, CR LF line ends.
// A file that begins with a UTF-8 byte-order mark is read and kept as UTF-8.
#include <QString>
#include <QStringList>

class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString& path() const { return path_; }
    bool exists() const { return exists_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value that is not a whole number gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Replaces the key's value in place, or adds it (and its section) at the
    // end; everything else in the file stays as it was. Returns false when the
    // file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);

private:
    struct Found {
        int sectionLine = -1; // line of "[section]", -1 when missing
        int keyLine = -1;     // line of "key=...", -1 when missing
        int sectionEnd = 0;   // one past the section's last non-empty line
    };
    Found find(const QString& section, const QString& key) const;
    bool save() const;

    QString path_;
    bool exists_ = false;
    bool utf8_ = false; // the file began with a UTF-8 byte-order mark
    QStringList lines_;
};
