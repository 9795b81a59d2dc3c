/*
 * Builds the Go to Line or Go to Page dialog with the caret's current line or page filled in. On
 * OK it checks the typed number against count() and moves the editor's selection there. Both modes
 * share count(): it is the editor's line count in line mode and the size of the page-start list in
 * page mode. The dialog closes before any check result is acted on, so a bad number is reported
 * over the parent window.
 */
#include "FrmLine.h"

#include "common/Version.h"
#include "editor/RichEditPro.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLine::TfrmLine(Mode mode, TRichEditPro *editor, const QList<int> &pageStarts, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_editor(editor)
    , m_pageStarts(pageStarts)
{
    const bool lines = mode == Lines;
    setObjectName(QStringLiteral("frmLine"));
    setWindowTitle(lines ? QStringLiteral("Go to Line") : QStringLiteral("Go to Page"));
    m_label = new QLabel(this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edLineNumber"));
    m_edit->setToolTip(lines ? QStringLiteral("Type the line number you want to go")
                             : QStringLiteral("Type the page number you want to go"));
    m_label->setBuddy(m_edit);
    const int n = count();
    m_label->setText((lines ? QStringLiteral("Enter a line number") : QStringLiteral("Enter a page number"))
                     + QStringLiteral(" (1-%1)").arg(n));
    int current = 1;
    const int caret = editor->selStart();
    if (lines) {
        // lineFromChar is zero-based here and lineIndex is too, hence the +1 now and the number -
        // 1 in accept().
        current = editor->lineFromChar(caret) + 1;
    } else {
        // Counts the page starts at or before the caret; for example, with starts {500, 1000} and
        // the caret at 700, one start counts and the page is 2. The result is then clamped to
        // count().
        current = 1;
        for (int start : pageStarts)
            if (start <= caret)
                ++current;
        current = qMin(current, n);
    }
    m_edit->setText(QString::number(current));
    m_edit->selectAll();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmLine::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmLine::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_edit->setMinimumWidth(220);
}

int TfrmLine::count() const
{
    return m_mode == Lines ? m_editor->lineCount() : int(m_pageStarts.size());
}

void TfrmLine::accept()
{
    const QString text = m_edit->text();
    bool ok = false;
    // Trimming lets surrounding spaces pass; an empty or non-numeric entry leaves ok false and
    // gives the "not a valid integer" message.
    const int number = text.trimmed().toInt(&ok);
    const int n = count();
    QString problem;
    if (!ok)
        problem = QStringLiteral("'%1' is not a valid integer value").arg(text);
    else if (number < 1 || number > n)
        problem = QStringLiteral("%1 is not within the valid range of %2..%3").arg(number).arg(1).arg(n);
    // The dialog is accepted first in every case, so an invalid entry shows its message after the
    // dialog is gone and the caret stays where it was.
    QDialog::accept();
    if (!problem.isEmpty()) {
        QMessageBox::critical(parentWidget(), QStringLiteral(QUILLORA_NAME), problem);
        return;
    }
    if (m_mode == Lines) {
        const int start = m_editor->lineIndex(number - 1);
        // The line's text without its line end.
        QString line = m_editor->lineText(number - 1);
        // Line ends are chopped one character at a time, so CR, LF and a line separator are all
        // removed and the selection covers only the visible text.
        while (line.endsWith(u'\n') || line.endsWith(u'\r') || line.endsWith(QChar::LineSeparator))
            line.chop(1);
        m_editor->setSelection(start, int(line.size()));
    } else {
        // Page 1 always starts at 0, and page k starts at m_pageStarts[k - 2]. The zero length
        // leaves a caret there rather than a selection.
        m_editor->setSelection(number == 1 ? 0 : m_pageStarts.at(number - 2), 0);
    }
}
