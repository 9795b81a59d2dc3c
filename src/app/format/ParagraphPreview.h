#pragma once

#include "editor/ParaAttributes.h"

#include <QTextDocument>
#include <QWidget>

// A small page in the Paragraph dialog: a grey paragraph before and after
// the sample one, which is laid out with the paragraph's alignment,
// indents and spacing as the dialog would set them.
class TParagraphPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TParagraphPreview(const QString &sampleText, QWidget *parent = nullptr);

    void showParagraph(const TParaAttributes &paragraph);
    // The sample paragraph as laid out now.
    TParaAttributes paragraph() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable QTextDocument m_page; // reading a paragraph takes a cursor on it
};
