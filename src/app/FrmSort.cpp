/*
 * Shows line-sorting options as checkboxes and text fields, converts them to and from
 * linesort::Options, and runs one pass on OK. run() splits the selection or the whole text into
 * lines, sorts them, then filters them with a progress callback that pumps events so Cancel can be
 * clicked. The text is replaced only if the filter reports completion and no cancel arrived.
 * m_running and m_cancelled tie accept, reject and run together: while a pass runs, OK is ignored
 * and Cancel only sets the flag.
 */
#include "FrmSort.h"

#include "formats/DialogParts.h"
#include "editor/RichEditPro.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

TfrmSort::TfrmSort(TRichEditPro *editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("frmSort"));
    setWindowTitle(QStringLiteral("Line Sorting"));
    auto check = [this](const char *name, const char *text) {
        auto *box = new QCheckBox(QString::fromLatin1(text), this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    m_case = check("chkCaseSensitive", "Case &sensitive");
    m_desc = check("chkDescOrder", "Descending &order");
    m_dups = check("chkRemoveDuplicates", "Remove &duplicates");
    m_empty = check("chkRemoveEmptyLines", "R&emove empty lines");
    m_trim = check("chkTrimSpaces", "Trim leading/trailing sp&aces");
    m_chkContains = check("chkContains", "Remove if &contains");
    m_chkNotContains = check("chkDoesNotContain", "Remove if doesn't co&ntain");
    m_contains = new QLineEdit(this);
    m_contains->setObjectName(QStringLiteral("edContains"));
    m_notContains = new QLineEdit(this);
    m_notContains->setObjectName(QStringLiteral("edDoesNotContain"));
    // Typing ticks the box; emptying the field unticks it.
    connect(m_contains, &QLineEdit::textChanged, this, [this](const QString &t) { m_chkContains->setChecked(!t.isEmpty()); });
    connect(m_notContains, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_chkNotContains->setChecked(!t.isEmpty()); });

    auto *sorting = new QGroupBox(QStringLiteral("Sorting"), this);
    auto *s = new QVBoxLayout(sorting);
    s->addWidget(m_case);
    s->addWidget(m_desc);
    auto *filter = new QGroupBox(QStringLiteral("Filter"), this);
    auto *f = new QGridLayout(filter);
    f->addWidget(m_dups, 0, 0, 1, 2);
    f->addWidget(m_empty, 1, 0, 1, 2);
    f->addWidget(m_trim, 2, 0, 1, 2);
    f->addWidget(m_chkContains, 3, 0);
    f->addWidget(m_contains, 3, 1);
    f->addWidget(m_chkNotContains, 4, 0);
    f->addWidget(m_notContains, 4, 1);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_ok, &QPushButton::clicked, this, &TfrmSort::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmSort::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sorting);
    layout->addWidget(filter);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    // A default-constructed Options makes the controls start from the library's defaults.
    setOptions(linesort::Options());
}

linesort::Options TfrmSort::options() const
{
    linesort::Options o;
    o.caseSensitive = m_case->isChecked();
    o.descending = m_desc->isChecked();
    o.removeDuplicates = m_dups->isChecked();
    o.removeEmpty = m_empty->isChecked();
    o.trim = m_trim->isChecked();
    o.removeIfContains = m_chkContains->isChecked();
    o.contains = m_contains->text();
    o.removeIfNotContains = m_chkNotContains->isChecked();
    o.notContains = m_notContains->text();
    return o;
}

// Text is set before the checkboxes because setText fires textChanged, which ticks or unticks the
// box. Setting the flags afterwards makes them win.
void TfrmSort::setOptions(const linesort::Options &o)
{
    m_case->setChecked(o.caseSensitive);
    m_desc->setChecked(o.descending);
    m_dups->setChecked(o.removeDuplicates);
    m_empty->setChecked(o.removeEmpty);
    m_trim->setChecked(o.trim);
    m_contains->setText(o.contains);
    m_notContains->setText(o.notContains);
    m_chkContains->setChecked(o.removeIfContains);
    m_chkNotContains->setChecked(o.removeIfNotContains);
}

void TfrmSort::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring happens after the base class has handled the show.
    dialogparts::centre(this);
}

bool TfrmSort::run()
{
    m_running = true;
    m_cancelled = false;
    // Disables every child except Cancel, the progress bar and any widget that contains Cancel,
    // because disabling a container would also disable Cancel.
    for (QWidget *w : findChildren<QWidget *>())
        if (w != m_cancel && w != m_progress && !w->isAncestorOf(m_cancel))
            w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Optimization... Please Wait..."));
    // With a selection only the selected text is used. Without one the whole text is read, and
    // before writing the whole document is selected so replaceSelection overwrites all of it.
    const bool selection = m_editor->textCursor().hasSelection();
    const QString source = selection ? m_editor->selText() : m_editor->text();
    const linesort::Options o = options();
    QStringList lines = linesort::splitLines(source);
    linesort::sort(lines, o);
    setWindowTitle(QStringLiteral("Sorting..."));
    // The callback shows the percentage and processes pending events so a Cancel click reaches
    // reject(). It returns false once that flag is set.
    const bool done = linesort::filter(lines, o, [this](int percent) {
        m_progress->setValue(percent);
        QCoreApplication::processEvents();
        return !m_cancelled;
    });
    setWindowTitle(QStringLiteral("Loading List..."));
    // The flag is checked again, so a Cancel that arrives during the final progress callback still
    // leaves the text unchanged.
    const bool write = done && !m_cancelled;
    if (write) {
        if (!selection)
            m_editor->setSelection(0, m_editor->document()->characterCount());
        m_editor->replaceSelection(linesort::join(lines));
    }
    QApplication::restoreOverrideCursor();
    m_running = false;
    return write;
}

void TfrmSort::accept()
{
    // OK is ignored while a pass runs, because processEvents inside run() could otherwise start a
    // second, nested pass.
    if (m_running)
        return;
    run();
    // The dialog closes after run() whether or not it wrote anything; run()'s result is not used
    // here.
    QDialog::accept();
}

void TfrmSort::reject()
{
    // While the pass runs, Cancel only raises the flag; the pass ends itself.
    if (m_running) {
        m_cancelled = true;
        return;
    }
    // A Cancel outside a pass closes the dialog as usual.
    QDialog::reject();
}
