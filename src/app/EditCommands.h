#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMainWindow;
class TActionList;
class TDocumentSet;
class TDockableForm;
class TFindDialog;
struct TSettings;

// The Edit menu's editor commands and the small Insert commands: undo,
// clipboard, purge, select all, find and replace, signature, picture, page
// break, the symbol keys; plus Help, Home Page, Create Shortcut and Escape.
class TEditCommands : public QObject
{
    Q_OBJECT
public:
    TEditCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings);

    // Enables the commands that depend on the active editor's state, and
    // names what Undo and Redo would take back.
    void updateEnabled();
    // "&Undo " and "&Redo " followed by the kind of action.
    void setUndoCaptions(const QString &undo, const QString &redo);

    void insertSignature(TDockableForm *document);
    bool insertPicture(TDockableForm *document, const QString &file);
    // A desktop launcher for the document; false when it cannot be made.
    bool createShortcut(TDockableForm *document, const QString &desktopFolder);

    // Questions and messages, replaceable for tests.
    std::function<QString()> choosePicture;
    // The picture file dialog's filter, in the dialog's own form.
    static QString pictureFilter();
    std::function<void(const QString &message)> warn;

signals:
    // After a command changed the text's formatting: refresh ruler and bars.
    void formattingChanged();

private:
    TDockableForm *active() const;
    void openFind(bool replace);
    void findNext();

    QMainWindow *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TSettings &m_settings;
    QPointer<TFindDialog> m_find;
};
