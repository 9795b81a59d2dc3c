#pragma once

#include <QDialog>

// Our own properties window of a file or folder, for a desktop whose file
// manager does not show its own: name, kind, location, size, dates, owner
// and permissions.
class TfrmFileProperties : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFileProperties(const QString &path, QWidget *parent = nullptr);

    // The file manager's own properties window of the path, asked over the
    // session bus; this window, over `parent`, when no file manager answers.
    static void showFor(const QString &path, QWidget *parent);
};
