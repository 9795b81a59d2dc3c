/*
 * Builds a non-modal Find or Replace dialog and runs its searches through the editor's search
 * object. Each action takes the editor's current cursor and passes it to the search with the typed
 * text and the options read from the checkboxes. It then puts the resulting cursor back into the
 * editor and moves the dialog off the new selection if it covers it. The replace variant has a
 * "Replace with" field and no direction group, so m_with is null in find mode and m_up/m_down are
 * null in replace mode; every use checks for that.
 */
#include "FindDialog.h"

#include "RichEditPro.h"
#include "common/Messages.h"
#include "common/Version.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

TFindDialog::TFindDialog(TRichEditPro *editor, bool replace, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_replace(replace)
{
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);
    auto *fields = new QFormLayout;
    m_find = new QLineEdit;
    fields->addRow(QStringLiteral("Fi&nd what:"), m_find);
    // Only the replace dialog creates m_with.
    if (replace) {
        m_with = new QLineEdit;
        fields->addRow(QStringLiteral("Re&place with:"), m_with);
    }
    m_word = new QCheckBox(QStringLiteral("Match &whole word only"));
    m_case = new QCheckBox(QStringLiteral("Match &case"));
    auto *options = new QVBoxLayout;
    options->addWidget(m_word);
    options->addWidget(m_case);
    auto *row = new QHBoxLayout;
    row->addLayout(options);
    // Only the find dialog gets Up/Down; Down starts checked.
    if (!replace) {
        auto *direction = new QGroupBox(QStringLiteral("Direction"));
        auto *dl = new QHBoxLayout(direction);
        m_up = new QRadioButton(QStringLiteral("&Up"));
        m_down = new QRadioButton(QStringLiteral("&Down"));
        m_down->setChecked(true);
        dl->addWidget(m_up);
        dl->addWidget(m_down);
        row->addWidget(direction);
    }
    auto *buttons = new QVBoxLayout;
    auto *next = new QPushButton(QStringLiteral("&Find Next"));
    next->setDefault(true);
    buttons->addWidget(next);
    connect(next, &QPushButton::clicked, this, [this] {
        if (!findNext())
            notFound();
    });
    if (replace) {
        auto *one = new QPushButton(QStringLiteral("&Replace"));
        auto *all = new QPushButton(QStringLiteral("Replace &All"));
        buttons->addWidget(one);
        buttons->addWidget(all);
        connect(one, &QPushButton::clicked, this, [this] {
            if (!replaceOne())
                notFound();
        });
        connect(all, &QPushButton::clicked, this, [this] {
            const int n = replaceAll();
            QMessageBox::information(this, QStringLiteral(QUILLORA_NAME), msg::searchComplete().arg(n));
        });
    }
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(row);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);
    // Find Next is enabled only while the find text is non-empty. It starts disabled because the
    // field starts empty and no textChanged has fired yet.
    connect(m_find, &QLineEdit::textChanged, this, [next](const QString &t) { next->setEnabled(!t.isEmpty()); });
    next->setEnabled(false);
}

QString TFindDialog::findText() const
{
    return m_find->text();
}

void TFindDialog::setFindText(const QString &text)
{
    m_find->setText(text);
    // Selected so that typing replaces the preset text.
    m_find->selectAll();
}

void TFindDialog::setReplaceText(const QString &text)
{
    if (m_with)
        m_with->setText(text);
}

TFindOptions TFindDialog::options() const
{
    TFindOptions o;
    o.matchCase = m_case->isChecked();
    o.wholeWord = m_word->isChecked();
    // With no direction group (the replace dialog), m_up is null and searches always go down.
    o.down = !m_up || !m_up->isChecked();
    return o;
}

void TFindDialog::setOptions(const TFindOptions &o)
{
    m_case->setChecked(o.matchCase);
    m_word->setChecked(o.wholeWord);
    if (m_up) {
        m_up->setChecked(!o.down);
        m_down->setChecked(o.down);
    }
}

bool TFindDialog::findNext()
{
    QTextCursor c = m_editor->textCursor();
    const bool found = m_editor->search().findNext(c, findText(), options());
    if (found) {
        m_editor->setTextCursor(c);
        moveOffSelection();
    }
    return found;
}

bool TFindDialog::replaceOne()
{
    QTextCursor c = m_editor->textCursor();
    const bool found = m_editor->search().replace(c, findText(), m_with ? m_with->text() : QString(), options());
    // The cursor is handed back whether or not a match was found, so whatever the replace left in
    // it shows in the editor.
    m_editor->setTextCursor(c);
    if (found)
        moveOffSelection();
    return found;
}

int TFindDialog::replaceAll()
{
    QTextCursor c = m_editor->textCursor();
    // All replacements run with the editor frozen and change notifications off. The call returns
    // the earlier notification setting, which is restored afterwards.
    m_editor->freeze();
    const bool notify = m_editor->setChangeNotifications(false);
    const int n = m_editor->search().replaceAll(c, findText(), m_with ? m_with->text() : QString(), options());
    m_editor->setChangeNotifications(notify);
    m_editor->setTextCursor(c);
    m_editor->unfreeze();
    // A single changed() and selectionChanged() stand for all n replacements, and are sent only
    // when at least one was made.
    if (n > 0) {
        moveOffSelection();
        Q_EMIT m_editor->changed();
        Q_EMIT m_editor->selectionChanged();
    }
    return n;
}

void TFindDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Ready for the text to look for.
    m_find->setFocus();
    m_find->selectAll();
}

void TFindDialog::notFound()
{
    QMessageBox::warning(this, QStringLiteral(QUILLORA_NAME), msg::cannotFind().arg(findText()));
}

void TFindDialog::moveOff(const QRect &match, const QRect &screen)
{
    const QRect frame = frameGeometry();
    const QPoint start = match.topLeft(), end = match.bottomRight();
    // The dialog stays put unless the match's top-left or bottom-right corner lies inside its
    // frame.
    if (!frame.contains(start) && !frame.contains(end))
        return;
    // Example: match top 500 and frame height 200 give 500 - 20 - 200 = 280; if that is at or
    // below the screen top, the dialog's bottom ends 20 pixels above the match. If neither
    // placement fits, the dialog does not move.
    if (match.top() - 20 - frame.height() >= screen.top()) {
        move(frame.left(), match.top() - 20 - frame.height());
    } else if (start.y() + 40 + frame.height() <= screen.bottom()) {
        move(frame.left(), start.y() + 40);
    }
}

void TFindDialog::moveOffSelection()
{
    if (!isVisible())
        return;
    const QRect match = m_editor->selectionScreenRect();
    const QScreen *s = screen();
    // With no screen known, a 65536-pixel square from the origin is used as the bounds.
    moveOff(match, s ? s->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16));
}
