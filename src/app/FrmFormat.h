#pragma once

#include <QDialog>

class QRadioButton;
class TRichEditPro;

// "AutoFormat": the whole document as plain text in the default font, or its
// rich text unified after its first left-aligned body paragraph.
class TfrmFormat : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFormat(TRichEditPro *editor, QWidget *parent = nullptr);

    // 0 plain text, 1 rich text.
    int choice() const;
    void setChoice(int index);

    static void formatPlain(TRichEditPro *editor);
    static void formatRich(TRichEditPro *editor);

    void accept() override;

private:
    TRichEditPro *m_editor;
    QRadioButton *m_plain, *m_rich;
};
