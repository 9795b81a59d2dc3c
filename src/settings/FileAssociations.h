#pragma once

#include <QString>
#include <QStringList>

class TSettingsStore;

// File associations for the user on a freedesktop desktop: a desktop entry
// for Quillora, the default application of each associated extension's MIME
// type in the user's mimeapps.list, and what each extension was associated
// with before, kept in the store's Associations key so that removing an
// extension puts it back.
struct TAssociationPaths
{
    QString applicationsDir; // ~/.local/share/applications
    QString mimeDir;         // ~/.local/share/mime
    QString mimeAppsList;    // ~/.config/mimeapps.list
    QString programPath;     // the executable the desktop entry starts
    // The desktop entry installed with the program (<prefix>/share/
    // applications/quillora.desktop beside <prefix>/bin); empty when the
    // program runs from its build folder.
    QString installedEntry;

    static TAssociationPaths forUser(const QString &programPath);
    static QString installedEntryFor(const QString &programPath);
};

struct TAssociationChoice
{
    int iconChoice = 0;         // 0, 1 or 2
    QStringList extensions;     // each with its leading dot: ".txt"
    bool contextMenu = false;   // "Open with Quillora" offered for every file
};

class TFileAssociations
{
public:
    TFileAssociations(TSettingsStore &store, const TAssociationPaths &paths);

    static QString desktopId() { return QStringLiteral("quillora.desktop"); }
    static QString openWithDesktopId() { return QStringLiteral("quillora-open-with.desktop"); }

    // What the options dialog shows when it opens.
    TAssociationChoice current() const;

    // Applies a new choice against the one the dialog opened with. Returns
    // true when anything changed (the desktop databases are then refreshed).
    bool apply(const TAssociationChoice &wanted, const TAssociationChoice &before);

    // The MIME type that stands for an extension; extensions unknown to the
    // shared MIME database get a type of the program's own.
    static QString mimeTypeForExtension(const QString &extension);

private:
    bool isOwnType(const QString &mimeType) const;
    void writeDesktopEntry(int iconChoice, const QStringList &extensions) const;
    void writeEntryOverInstalled(int icon, const QStringList &types) const;
    void writeOwnMimeTypes(const QStringList &extensions) const;
    void refreshShellIcons() const;

    TSettingsStore &m_store;
    TAssociationPaths m_paths;
};
