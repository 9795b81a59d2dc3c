#pragma once

#include "snippets/SnippetLibraries.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TRichEditPro;

// "Add Snippet" / "Edit Snippet": the description, the text before and the
// text after the caret or selection, plain or rich.
class TfrmEditSnippet : public QDialog
{
    Q_OBJECT
public:
    TfrmEditSnippet(const TSnippet &snippet, bool adding, QWidget *parent = nullptr);

    // The snippet as the dialog's fields say (after OK).
    TSnippet snippet() const;

    QLineEdit *edDescription = nullptr;
    QCheckBox *chkReplace = nullptr;
    QCheckBox *chkPlain = nullptr;
    TRichEditPro *edStart = nullptr;
    TRichEditPro *edEnd = nullptr;

private:
    void replaceToggled(bool replace);
    void plainToggled(bool plain);
    static QString textOf(const TRichEditPro *editor, bool plain);
    static void fill(TRichEditPro *editor, const QString &text, bool plain);
};
