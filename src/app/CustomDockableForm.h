#pragma once

#include <QWidget>

// The base of every window that can sit in a tab strip, float, or share a
// floating host: a path, the short name shown as caption, tab and menu entry,
// and the tag a host uses to tell closed clients from counted ones.
class TCustomDockableForm : public QWidget
{
    Q_OBJECT
public:
    explicit TCustomDockableForm(QWidget *parent = nullptr);

    QString Path() const { return m_path; }
    QString ShortName() const { return m_shortName; }
    // Does nothing when the path is unchanged.
    void SetPath(const QString &path);

    // -1 once the window has been closed out of a host.
    int Tag = 0;

signals:
    void pathChanged(const QString &path);

protected:
    // Documents show the file name part; tool windows their whole title.
    virtual QString shortNameFor(const QString &path) const { return path; }

private:
    QString m_path, m_shortName;
};
