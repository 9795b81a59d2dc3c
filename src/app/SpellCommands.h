#pragma once

#include "spelling/SpellLanguages.h"

#include <QObject>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMainWindow;

class TActionList;
class TDocumentSet;
class TDockableForm;
class TSpellChecker;
class TSpellMarker;
struct TSettings;

// Spell checking from the Tools menu: the Language submenu over the installed
// dictionaries, the check of the active document with its dialog, and the
// suggestions in the document's pop-up menu.
class TSpellCommands : public QObject
{
    Q_OBJECT
public:
    TSpellCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings);
    ~TSpellCommands() override;

    // One radio entry per installed dictionary in a "Language" submenu put
    // before `before`; with none, the command and the submenu are disabled.
    void FillLanguageMenu(QMenu *menu, QAction *before);
    void SelectLanguage(QAction *entry);
    QMenu *languageMenu() const { return m_languageMenu; }
    const QList<spelllanguages::TDictionary> &dictionaries() const { return m_dictionaries; }

    void CheckSpelling();

    // The suggestions for a misspelt word at the caret after the pop-up
    // menu's own entries (those of the last time removed first).
    void AddPopupSuggestions(QMenu *popup);
    // The word around the caret replaced by the text, the caret after it.
    void ReplaceWordAtCaret(const QString &text);

    // Misspelt words underlined while typing, in every document.
    void setMarking(bool on);
    // The settings the marking and the checks follow (after the options changed).
    void applySettings();

    // The checker of the chosen language with the current option bits, its
    // dictionary read on first use; null when there is no dictionary.
    std::shared_ptr<TSpellChecker> checker();

    // Told when the language changed (the underline marking starts over).
    std::function<void()> languageChanged;
    // Messages the user closes; replaceable for tests.
    std::function<void(const QString &message)> inform, report;

private:
    TDockableForm *active() const;
    // The checker, read now; errors are said unless quiet.
    std::shared_ptr<TSpellChecker> loadedChecker(bool quiet);
    void attachMarker(TDockableForm *document);
    void updateMarkers();

    QMainWindow *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TSettings &m_settings;
    QList<spelllanguages::TDictionary> m_dictionaries;
    QPointer<QMenu> m_languageMenu;
    QActionGroup *m_group = nullptr;
    std::shared_ptr<TSpellChecker> m_checker;
    QList<QPointer<TSpellMarker>> m_markers;
    QString m_reported;        // the last checker error said
    int m_appliedOptions = -1; // option bits and markup rule the marks were made with
};
