#pragma once

#include <QWidget>

class TDockGrabber;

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

    // A floating window keeps its native window when it is docked again, and
    // positions inside a host would then be mapped through the stale one:
    // the dock manager lets it go whenever the window leaves a floating place.
    void releaseNativeWindow() { destroy(); }

    // The picture of its tab (an image index): any dockable window has 77.
    virtual int tabImage() const { return 77; }

    // A modified document marks its caption with "*" where no tab shows it:
    // its floating frame and its grabber.
    void setModifiedMark(bool modified);

    // -1 once the window has been closed out of a host.
    int Tag = 0;

    // Off: dragging the grabber only moves the floating window; the program
    // may still dock it itself.
    bool DockByDrag = true;
    // The width it had when it last floated: a collapsed side panel opens to
    // it when the window is dropped there.
    int FloatingWidth = 0;
    // And its height then: floated again, it comes back at its own size,
    // not at the height of the panel it leaves.
    int FloatingHeight = 0;

    // Shown while the window floats or shares a conjoined host; subclasses
    // put it at the top of their layout.
    TDockGrabber *Grabber = nullptr;

signals:
    void pathChanged(const QString &path);

protected:
    // Documents show the file name part; tool windows their whole title.
    virtual QString shortNameFor(const QString &path) const { return path; }

private:
    void showCaption();

    QString m_path, m_shortName;
    bool m_marked = false;
};
