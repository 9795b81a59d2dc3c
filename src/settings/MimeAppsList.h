#pragma once

#include <QString>
#include <QStringList>

// The user's mimeapps.list ($XDG_CONFIG_HOME/mimeapps.list), where desktop
// environments keep the default application of each MIME type. Only the
// [Default Applications] entries are changed; every other line stays as it was.
class TMimeAppsList
{
public:
    explicit TMimeAppsList(const QString &path);

    static QString defaultPath();

    // The first desktop id listed as the default for the type, or "".
    QString defaultFor(const QString &mimeType) const;
    void setDefault(const QString &mimeType, const QString &desktopId);
    void removeDefault(const QString &mimeType);

    bool save() const;

private:
    int findSection(const QString &name) const;
    int findEntry(int section, const QString &key) const;

    QString m_path;
    QStringList m_lines;
};
