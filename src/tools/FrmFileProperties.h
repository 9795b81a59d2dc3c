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
};
