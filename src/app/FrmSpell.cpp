/*
 * Builds the spell-check dialog and uses it as a blocking question for each word. ask() fills in
 * the word and suggestions, moves the window off the selection, and runs a local QEventLoop. A
 * button, a double-click, Esc or the close box calls answer(), which stores the action with the
 * text box's word and quits that loop, so ask() returns it. m_loop is non-null only while ask()
 * waits. The window stays shown between calls and only its contents change.
 */
#include "FrmSpell.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// One button of the dialog: its object name, its caption with mnemonic, its hint, and the action
// it answers with.
struct ButtonRow
{
    const char *name, *caption, *hint;
    TSpellSession::Action action;
};

// Add to Dictionary answers Skip; the constructor recognises it by its object name and calls
// addWord first.
const ButtonRow kButtons[] = {
    {"btnReplace", "&Replace", "Replace the selected word", TSpellSession::Action::Replace},
    {"btnReplaceAll", "Replace All", "Replace all words", TSpellSession::Action::ReplaceAll},
    {"btnSkip", "&Skip", "Skip the selected word", TSpellSession::Action::Skip},
    {"btnSkipAll", "Skip All", "Skip all words", TSpellSession::Action::SkipAll},
    {"btnAdd", "&Add to Dictionary", "Add the selected word to the custom dictionary", TSpellSession::Action::Skip},
    {"btnClose", "&Close", "Close this window", TSpellSession::Action::Stop},
};

} // namespace

TfrmSpell::TfrmSpell(QWidget *parent)
    : QDialog(parent)
    , m_caption(QStringLiteral("Quillora Spell Checking"))
{
    setWindowTitle(m_caption);
    setObjectName(QStringLiteral("frmSpell"));
    auto *grid = new QGridLayout(this);
    m_word = new QLineEdit(this);
    m_word->setObjectName(QStringLiteral("edWord"));
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("lstSuggestions"));
    m_suggestions->setToolTip(QStringLiteral("Suggestions"));
    grid->addWidget(m_word, 0, 0);
    grid->addWidget(m_suggestions, 1, 0);
    auto *column = new QVBoxLayout;
    for (const ButtonRow &row : kButtons) {
        auto *b = new QPushButton(QString::fromUtf8(row.caption), this);
        b->setObjectName(QLatin1String(row.name));
        b->setToolTip(QString::fromUtf8(row.hint));
        b->setStatusTip(QString::fromUtf8(row.hint));
        b->setAutoDefault(false);
        const TSpellSession::Action action = row.action;
        const bool adds = QLatin1String(row.name) == QLatin1String("btnAdd");
        // Replace actions first copy a selected suggestion into the text box, because the answer
        // carries the box's text. Add hands that text to addWord, if one is set, before answering.
        connect(b, &QPushButton::clicked, this, [this, action, adds] {
            if (action == TSpellSession::Action::Replace || action == TSpellSession::Action::ReplaceAll)
                takeSuggestion();
            if (adds && addWord)
                addWord(m_word->text());
            answer(action);
        });
        column->addWidget(b);
    }
    column->addStretch();
    grid->addLayout(column, 0, 1, 2, 1);
    // Every button has autoDefault off, so only Replace reacts to Enter.
    button(QStringLiteral("btnReplace"))->setDefault(true);
    // A double-click takes the clicked suggestion and answers Replace in one step.
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] {
        takeSuggestion();
        answer(TSpellSession::Action::Replace);
    });
    // Enter in the text box is the default button's.
    connect(m_word, &QLineEdit::returnPressed, button(QStringLiteral("btnReplace")), &QPushButton::click);
}

QPushButton *TfrmSpell::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

void TfrmSpell::setLanguageName(const QString &name)
{
    setWindowTitle(m_caption + QStringLiteral(" - ") + name);
}

void TfrmSpell::takeSuggestion()
{
    // Only a current item that is also selected counts, so a deselected row does not overwrite
    // what was typed.
    if (QListWidgetItem *item = m_suggestions->currentItem(); item && item->isSelected())
        m_word->setText(item->text());
}

void TfrmSpell::answer(TSpellSession::Action action)
{
    m_answer = {action, m_word->text()};
    // The loop is quit only while ask() waits; outside it the answer is just stored.
    if (m_loop)
        m_loop->quit();
}

TSpellSession::Answer TfrmSpell::ask(const QString &word, const QStringList &suggestions, const QRect &selection)
{
    m_word->setText(word);
    m_suggestions->clear();
    m_suggestions->addItems(suggestions);
    // Stop with the unchanged word is the answer until something calls answer().
    m_answer = {TSpellSession::Action::Stop, word};
    if (!isVisible()) {
        // The first ask makes the window application-modal and shows it; later asks reuse the
        // visible window.
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    const QScreen *s = screen();
    // Without a screen the limit is a null rect, which placeAside treats as having no screen edge.
    const QRect aside = placeAside(frameGeometry(), selection, s ? s->availableGeometry() : QRect());
    if (aside.topLeft() != frameGeometry().topLeft())
        move(aside.topLeft());
    raise();
    activateWindow();
    m_word->setFocus();
    m_word->selectAll();
    // The local loop blocks the caller while events keep flowing. m_loop is cleared before
    // returning, so isAsking() turns false.
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
    return m_answer;
}

// If the dialog covers neither the selection's top-left nor the point 20 px below its
// bottom-right, it stays where it is. Otherwise it first tries to sit with its bottom 20 px above
// the selection's top, provided its top stays on screen or there is no screen.
QRect TfrmSpell::placeAside(const QRect &dialog, const QRect &selection, const QRect &screen)
{
    const QPoint start = selection.topLeft();
    const QPoint below(selection.right(), selection.bottom() + 20);
    if (!dialog.contains(start) && !dialog.contains(below))
        return dialog;
    QRect up = dialog;
    up.moveBottom(start.y() - 20);
    if (screen.isNull() || up.top() >= screen.top())
        return up;
    // Example: selection top at y=100, screen 0..1079, dialog 300 tall. Up puts the top at 80 -
    // 299 = -219, which is off screen. Down puts the top at 140 and the bottom at 439, which fits.
    // If neither fits, the dialog does not move.
    QRect down = dialog;
    down.moveTop(start.y() + 40);
    if (down.bottom() <= screen.bottom())
        return down;
    return dialog;
}

void TfrmSpell::keyPressEvent(QKeyEvent *event)
{
    // Esc is "&Skip", not the end of the run.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        button(QStringLiteral("btnSkip"))->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSpell::closeEvent(QCloseEvent *event)
{
    // The window's own close box ends the run as "&Close" does.
    answer(TSpellSession::Action::Stop);
    QDialog::closeEvent(event);
}
