/*
 * Spell checking for the document set: a Language submenu built from the installed dictionaries,
 * one checker made on first use for the language in the settings, a check of the active document
 * through a dialog, pop-up suggestions, and a TSpellMarker on each document for underlines while
 * typing. The checker lives in m_checker and is handed out as a shared pointer. SelectLanguage
 * drops it when the locale changes, and checker() rebuilds it on the next call, refreshing its
 * option bits on every call. Settings reach the markers through setMarking and applySettings,
 * which give each marker the checker, or null while marking is off.
 */
#include "SpellCommands.h"

#include "FrmSpell.h"
#include "DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "common/Version.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellMarker.h"
#include "spelling/SpellSession.h"
#include "spelling/SpellWords.h"
#include "spelling/UserDictionary.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

TSpellCommands::TSpellCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_settings(settings)
{
    // Both message callbacks default to boxes titled with the program name; tests may replace
    // them, and each use in this file checks them for null first.
    inform = [window](const QString &message) {
        QMessageBox::information(window, QStringLiteral(QUILLORA_NAME), message);
    };
    report = [window](const QString &message) { QMessageBox::critical(window, QStringLiteral(QUILLORA_NAME), message); };
    actions->bind(QStringLiteral("ToolsSpell"), [this] { CheckSpelling(); });
    // The marks command reads its own checked state when triggered, so the setting follows the
    // toggle; the initial check comes from the settings below.
    QAction *marks = actions->bind(QStringLiteral("ToolsSpellMarks"), [this] {
        setMarking(m_actions->action(QStringLiteral("ToolsSpellMarks"))->isChecked());
    });
    marks->setChecked(settings.MarkMisspellings);
    // Documents made later get a marker through the signal, those already open through the loop,
    // so each document in the set has one.
    connect(documents, &TDocumentSet::documentCreated, this, &TSpellCommands::attachMarker);
    for (TDockableForm *doc : documents->DocumentList())
        attachMarker(doc);
}

TSpellCommands::~TSpellCommands() = default;

TDockableForm *TSpellCommands::active() const
{
    return m_documents->ActiveDocument();
}

void TSpellCommands::FillLanguageMenu(QMenu *menu, QAction *before)
{
    // The dictionary list is read once here; each entry keeps its index in this list as data,
    // which SelectLanguage checks against the list.
    m_dictionaries = spelllanguages::installedDictionaries();
    m_languageMenu = new QMenu(QStringLiteral("Language"), menu);
    m_languageMenu->setObjectName(QStringLiteral("ToolsLanguageMenu"));
    m_languageMenu->menuAction()->setStatusTip(QStringLiteral("Spell checker languages"));
    m_languageMenu->menuAction()->setToolTip(QStringLiteral("Spell checker languages"));
    menu->insertMenu(before, m_languageMenu);
    m_group = new QActionGroup(m_languageMenu);
    m_group->setExclusive(true);
    QAction *chosen = nullptr;
    for (int i = 0; i < m_dictionaries.size(); ++i) {
        const spelllanguages::TDictionary &d = m_dictionaries[i];
        auto *entry = new QAction(d.caption, m_group);
        entry->setCheckable(true);
        entry->setData(i);
        entry->setStatusTip(QStringLiteral("Select language: ") + d.caption);
        entry->setToolTip(QStringLiteral("Select language: ") + d.caption);
        connect(entry, &QAction::triggered, this, [this, entry] { SelectLanguage(entry); });
        m_languageMenu->addAction(entry);
        // The first dictionary whose language equals the saved one is the entry checked.
        if (!chosen && d.language == m_settings.SpellLanguage)
            chosen = entry;
    }
    // With no dictionaries the spell command and the submenu are disabled, and returning here
    // keeps last() below off an empty group; AddPopupSuggestions then adds nothing, since it needs
    // that command enabled.
    if (m_dictionaries.isEmpty()) {
        m_actions->setEnabled(QStringLiteral("ToolsSpell"), false);
        m_languageMenu->menuAction()->setEnabled(false);
        m_languageMenu->setEnabled(false);
        return;
    }
    // When the saved language is not among them, triggering the last entry runs SelectLanguage
    // through its triggered connection, which stores that language in the settings and refreshes
    // the markers.
    if (chosen)
        chosen->setChecked(true);
    else
        m_group->actions().last()->trigger();
}

void TSpellCommands::SelectLanguage(QAction *entry)
{
    const int i = entry->data().toInt();
    // An index outside the dictionary list is ignored.
    if (i < 0 || i >= m_dictionaries.size())
        return;
    entry->setChecked(true);
    // changed is taken before the setting is overwritten: choosing the current language again
    // still checks the entry, but it neither rebuilds the markers nor calls languageChanged.
    const bool changed = m_settings.SpellLanguage != m_dictionaries[i].language;
    m_settings.SpellLanguage = m_dictionaries[i].language;
    // The checker is dropped only when its dictionary's locale differs from the new one; checker()
    // then makes a fresh one on its next call.
    if (m_checker && m_checker->dictionary().locale != m_dictionaries[i].locale)
        m_checker.reset();
    if (changed) {
        updateMarkers();
        if (languageChanged)
            languageChanged();
    }
}

std::shared_ptr<TSpellChecker> TSpellCommands::checker()
{
    const spelllanguages::TDictionary *chosen = nullptr;
    // The dictionary is looked up by the saved language on each call; a language no installed
    // dictionary has gives null, as does an empty list.
    for (const spelllanguages::TDictionary &d : std::as_const(m_dictionaries))
        if (d.language == m_settings.SpellLanguage) {
            chosen = &d;
            break;
        }
    if (!chosen)
        return nullptr;
    if (!m_checker) {
        // Read when first needed, by the marking's worker as a rule.
        m_checker = std::make_shared<TSpellChecker>();
        // The user dictionary's path comes from the data folder and the chosen dictionary's
        // locale.
        m_checker->openLater(*chosen, TUserDictionary::pathFor(m_settings.DataFolderBase, chosen->locale));
    }
    // Options are applied on every call, not only on creation, so applySettings can call this just
    // to push changed option bits into an existing checker.
    m_checker->setOptions(spellwords::optionBits(m_settings.SuggestFromUserDict, m_settings.IgnoreAllCaps,
                                                 m_settings.IgnoreMixedDigits, m_settings.IgnoreRomanNumerals));
    return m_checker;
}

std::shared_ptr<TSpellChecker> TSpellCommands::loadedChecker(bool quiet)
{
    const std::shared_ptr<TSpellChecker> spell = checker();
    if (!spell)
        return nullptr;
    QString error;
    // load tells whether the checker can be used; an error text may come back even when it can.
    const bool usable = spell->load(&error);
    // Said once: an unreadable user file leaves the checking without its words.
    if (!error.isEmpty() && !quiet && error != m_reported && report) {
        m_reported = error;
        report(error);
    }
    return usable ? spell : nullptr;
}

void TSpellCommands::CheckSpelling()
{
    TDockableForm *doc = active();
    if (!doc)
        return;
    // Not quiet: a failed load is reported, and the command then does nothing more.
    const std::shared_ptr<TSpellChecker> spell = loadedChecker(false);
    if (!spell)
        return;
    TRichEditPro *editor = doc->Editor;
    TfrmSpell dialog(m_window);
    dialog.setLanguageName(spell->dictionary().caption);
    // added is captured by reference, which holds because the dialog keeping the callback lives
    // only in this scope; the flag decides the recheck after the session.
    bool added = false;
    dialog.addWord = [this, spell, &added](const QString &word) {
        QString error;
        if (spell->addToUserDictionary(word, &error))
            added = true;
        else if (report)
            report(error);
    };

    // The session drives the check: it calls select and replace to move through the editor, and
    // ask to show each doubtful word with the checker's suggestions next to the selection.
    TSpellSession session(editor->document(), *spell);
    session.setIgnoreMarkup(m_settings.IgnoreMarkupLangs);
    session.select = [editor](int position, int length) { editor->setSelection(position, length); };
    session.replace = [editor](int position, int length, const QString &text) {
        editor->setSelection(position, length);
        editor->replaceSelection(text);
    };
    session.ask = [&dialog, editor, spell](const QString &word, int) {
        return dialog.ask(word, spell->suggest(word), editor->selectionScreenRect());
    };
    // A selection limits the check to itself: selStart 10 with length 5 gives start 10 and end 15;
    // without one, start 0 and end -1 are passed.
    const int start = editor->selLength() > 0 ? editor->selStart() : 0;
    const int end = editor->selLength() > 0 ? editor->selStart() + editor->selLength() : -1;
    const bool found = session.run(start, end);
    // The dialog is hidden before the markers recheck and before any message box.
    dialog.hide();
    // The added words lose their underlines everywhere.
    if (added)
        for (TSpellMarker *marker : std::as_const(m_markers))
            if (marker)
                marker->recheckAll();
    if (!found && inform)
        inform(QStringLiteral("No misspellings found."));
}

void TSpellCommands::AddPopupSuggestions(QMenu *popup)
{
    // Entries tagged spellSuggestion, the separator included, are removed each time, so
    // suggestions from an earlier opening of the same menu do not pile up.
    for (QAction *a : popup->actions())
        if (a->property("spellSuggestion").toBool()) {
            popup->removeAction(a);
            a->deleteLater();
        }
    QAction *command = m_actions->action(QStringLiteral("ToolsSpell"));
    TDockableForm *doc = active();
    // Suggestions follow the spell command: while it is disabled, as with no dictionaries, or
    // while AutoSuggest is off, none are added.
    if (!m_settings.AutoSuggest || !command || !command->isEnabled() || !doc)
        return;
    const QString word = doc->Editor->wordAtCaret();
    if (word.isEmpty())
        return;
    // Errors of the checker are no concern of the menu.
    const std::shared_ptr<TSpellChecker> spell = loadedChecker(true);
    // A correct word, or one with no suggestions, adds nothing, not even the separator.
    if (!spell || spell->isCorrect(word))
        return;
    const QStringList suggestions = spell->suggest(word);
    if (suggestions.isEmpty())
        return;
    popup->addSeparator()->setProperty("spellSuggestion", true);
    QFont bold = popup->font();
    bold.setBold(true);
    for (const QString &suggestion : suggestions) {
        QAction *item = popup->addAction(suggestion);
        item->setProperty("spellSuggestion", true);
        item->setStatusTip(QStringLiteral("Suggestion"));
        item->setToolTip(QStringLiteral("Suggestion"));
        item->setFont(bold);
        // Each item captures its suggestion by value, so the replacement uses the text shown even
        // after the menu is rebuilt.
        connect(item, &QAction::triggered, this, [this, suggestion] { ReplaceWordAtCaret(suggestion); });
    }
}

void TSpellCommands::ReplaceWordAtCaret(const QString &text)
{
    TDockableForm *doc = active();
    if (!doc)
        return;
    TRichEditPro *e = doc->Editor;
    const int caret = e->textCursor().position();
    // The word's start is the later of the two left positions; end is kept at or after start, so
    // when the right edge comes first the selection is empty and the text is only inserted.
    const int start = qMax(e->moveWordLeft(caret), e->wordLeftEdge(caret));
    const int end = qMax(start, e->wordRightEdge(caret));
    e->setSelection(start, end - start);
    e->replaceSelection(text);
    // The caret lands after the inserted text: start 4 with the text "word" puts it at 8.
    e->setSelection(start + int(text.size()), 0);
}

void TSpellCommands::attachMarker(TDockableForm *document)
{
    TRichEditPro *editor = document->Editor;
    // The marker is parented to the editor and goes with it; m_markers holds it through QPointer,
    // which then turns null.
    auto *marker = new TSpellMarker(editor->document(), editor);
    marker->setObjectName(QStringLiteral("SpellMarker"));
    // visibleRange lets the marker ask which part of the text is on screen, and each marksChanged
    // repaints the editor's viewport.
    marker->visibleRange = [editor] { return editor->visibleRange(); };
    connect(marker, &TSpellMarker::marksChanged, editor->viewport(), qOverload<>(&QWidget::update));
    m_markers << marker;
    // With marking off, the marker gets no checker until updateMarkers passes one.
    if (m_settings.MarkMisspellings)
        marker->setChecker(checker(), m_settings.IgnoreMarkupLangs);
}

void TSpellCommands::updateMarkers()
{
    // With marking off, every marker is given null instead of a checker.
    const std::shared_ptr<TSpellChecker> spell = m_settings.MarkMisspellings ? checker() : nullptr;
    // Markers of closed documents are dropped first, so the loop can use the pointers without
    // checking them.
    m_markers.removeAll(nullptr);
    for (TSpellMarker *marker : std::as_const(m_markers))
        marker->setChecker(spell, m_settings.IgnoreMarkupLangs);
}

void TSpellCommands::setMarking(bool on)
{
    m_settings.MarkMisspellings = on;
    m_actions->action(QStringLiteral("ToolsSpellMarks"))->setChecked(on);
    updateMarkers();
}

void TSpellCommands::applySettings()
{
    // The action's check is set from the settings, which may have changed since the last apply.
    m_actions->action(QStringLiteral("ToolsSpellMarks"))->setChecked(m_settings.MarkMisspellings);
    updateMarkers();
    // Other option bits or markup rules: what is marked may differ now.
    const int options = spellwords::optionBits(m_settings.SuggestFromUserDict, m_settings.IgnoreAllCaps,
                                               m_settings.IgnoreMixedDigits, m_settings.IgnoreRomanNumerals)
                        | (m_settings.IgnoreMarkupLangs ? 0x100 : 0);
    // m_appliedOptions starts at -1, and only a change in the combined value calls checker(),
    // whose setOptions refreshes an existing checker, and then rechecks every marker.
    if (options != m_appliedOptions) {
        m_appliedOptions = options;
        checker();
        for (TSpellMarker *marker : std::as_const(m_markers))
            if (marker)
                marker->recheckAll();
    }
}
