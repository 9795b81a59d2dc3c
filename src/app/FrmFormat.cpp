/*
 * Rewrites the editor's whole document in one of two ways, chosen in a small dialog or called
 * directly through the two static methods. The plain way replaces everything with its own text in
 * the default attributes. The rich way first looks for a reference paragraph, the first
 * left-aligned one without numbering, and takes its indents, line spacing, font and size. A second
 * pass then sorts each paragraph by kind and gives body, list and heading paragraphs their own
 * look. Both ways keep all their edits in one undo step and put the caller's selection back
 * afterwards.
 */
#include "FrmFormat.h"

#include "editor/RichEditPro.h"
#include "textops/AutoformatRules.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <optional>

namespace {

// Everything one run of Autoformat changes is undone by one Undo.
class OneUndoStep
{
public:
    // The cursor is used only as a handle on the document, so its edit block can be opened here
    // and closed by the destructor when the scope ends.
    explicit OneUndoStep(TRichEditPro *editor)
        : m_group(editor->document())
    {
        m_group.beginEditBlock();
    }
    ~OneUndoStep() { m_group.endEditBlock(); }
    // A copy would close the same edit block a second time, so copying is forbidden.
    OneUndoStep(const OneUndoStep &) = delete;
    OneUndoStep &operator=(const OneUndoStep &) = delete;

private:
    QTextCursor m_group;
};

} // namespace

TfrmFormat::TfrmFormat(TRichEditPro *editor, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("frmFormat"));
    setWindowTitle(QStringLiteral("AutoFormat"));
    auto *group = new QGroupBox(QStringLiteral("Format paragraphs as"), this);
    auto *g = new QVBoxLayout(group);
    m_plain = new QRadioButton(QStringLiteral("Plain Text (ASCII Files)"), group);
    m_rich = new QRadioButton(QStringLiteral("Rich Text (RTF, DOC, ETF)"), group);
    g->addWidget(m_plain);
    g->addWidget(m_rich);
    // Plain text is the preselected choice until setChoice says otherwise.
    m_plain->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmFormat::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int TfrmFormat::choice() const
{
    return m_rich->isChecked() ? 1 : 0;
}

void TfrmFormat::setChoice(int index)
{
    (index == 1 ? m_rich : m_plain)->setChecked(true);
}

void TfrmFormat::accept()
{
    // Formatting runs before the dialog closes, so the document has already changed by the time
    // exec returns Accepted.
    if (choice() == 1)
        formatRich(m_editor);
    else
        formatPlain(m_editor);
    QDialog::accept();
}

void TfrmFormat::formatPlain(TRichEditPro *editor)
{
    OneUndoStep step(editor);
    // The selection is saved as offsets and set again at the end. After the rewrite these offsets
    // point into the new text.
    const int start = editor->selStart(), length = editor->selLength();
    const QString text = editor->text();
    // The selected range starts at 0 and spans the document's character count, so the replacement
    // covers the whole document.
    editor->setSelection(0, editor->document()->characterCount());
    editor->setSelAttributes(editor->defAttributes());
    // Plain text in place of everything: pictures and formatting go.
    editor->replaceSelection(text);
    // An empty selection at 0 means only the paragraph at the start of the document is set to left
    // alignment.
    editor->setSelection(0, 0);
    TParaAttributes p = editor->paraAttributes();
    p.alignment = TParaAlignment::Left;
    editor->setParaAttributes(p);
    editor->setSelection(start, length);
}

void TfrmFormat::formatRich(TRichEditPro *editor)
{
    OneUndoStep step(editor);
    const int start = editor->selStart(), length = editor->selLength();
    QTextDocument *doc = editor->document();
    // Text without a size of its own shows in the default font's size.
    const auto sizeOf = [editor](double size) { return qRound(size > 0 ? size : editor->defAttributes().size); };

    struct Reference {
        double left, first, spacing;
        TLineSpacingRule spacingRule;
        QString font;
        int size;
    };
    std::optional<Reference> ref;
    // The loop stops at the first match, so later paragraphs never change the reference.
    for (QTextBlock b = doc->begin(); b.isValid() && !ref; b = b.next()) {
        editor->setSelection(b.position(), 0);
        const TParaAttributes p = editor->paraAttributes();
        if (p.alignment != TParaAlignment::Left || p.numbering != TNumberingStyle::None)
            continue;
        QTextCursor at(b);
        // After one step forward, the cursor's char format is the format of the paragraph's first
        // character. An empty paragraph, which has length 1 counting only its separator, uses the
        // block's own format instead.
        at.movePosition(QTextCursor::NextCharacter);
        const TCharAttributes c = TCharAttributes::from(b.length() > 1 ? at.charFormat() : b.charFormat());
        ref = Reference{p.leftIndent, p.firstIndent, p.lineSpacing, p.lineSpacingRule, c.name, sizeOf(c.size)};
    }

    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The block length counts the paragraph separator, so one is subtracted to select just the
        // text.
        const int textLength = b.length() - 1;
        editor->setSelection(b.position(), textLength);
        TParaAttributes p = editor->paraAttributes();
        switch (autoformat::kindOf(p.alignment, p.numbering)) {
        case autoformat::Kind::Body: {
            // Without a reference paragraph there is nothing to follow.
            if (!ref)
                break;
            p.leftIndent = ref->left;
            p.firstIndent = ref->first;
            p.lineSpacing = ref->spacing;
            p.lineSpacingRule = ref->spacingRule;
            editor->setParaAttributes(p);
            // An empty paragraph keeps its character format; only its paragraph attributes change.
            if (textLength > 0) {
                QTextCharFormat f;
                // An empty font name or a size of 0 from the reference is skipped, so that part of
                // the text is left as it is.
                if (!ref->font.isEmpty())
                    f.setFontFamilies({ref->font});
                if (ref->size > 0)
                    f.setFontPointSize(ref->size);
                editor->mergeCurrentAttributes(f);
            }
            break;
        }
        case autoformat::Kind::ListItem: {
            p.alignment = TParaAlignment::Left;
            // List items are set to left alignment with a left indent of 10, keep their numbering,
            // and turn italic.
            p.leftIndent = 10;
            editor->setParaAttributes(p);
            if (textLength > 0) {
                QTextCharFormat f;
                f.setFontItalic(true);
                editor->mergeCurrentAttributes(f);
            }
            break;
        }
        case autoformat::Kind::Heading: {
            p.leftIndent = 0;
            p.firstIndent = 0;
            editor->setParaAttributes(p);
            if (textLength > 0) {
                const int size = sizeOf(editor->selAttributes().size);
                QTextCharFormat f;
                // The heading size is only worked out when there is a reference size to compare
                // against; bold is applied in any case.
                if (ref && size > 0)
                    f.setFontPointSize(autoformat::headingSize(size, ref->size));
                f.setFontWeight(QFont::Bold);
                editor->mergeCurrentAttributes(f);
            }
            break;
        }
        case autoformat::Kind::Other:
            break;
        }
    }
    // The saved selection is restored before the destructor closes the edit block, so restoring it
    // is part of the same undo step.
    editor->setSelection(start, length);
}
