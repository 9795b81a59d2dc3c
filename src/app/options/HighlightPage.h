#pragma once

#include "OptionsPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

// Syntax Highlighting: the highlighter folder, the extension map, and for the
// highlighter chosen its compile errors and a short sample coloured by it.
class THighlightPage : public TOptionsPage
{
    Q_OBJECT
public:
    explicit THighlightPage(TOptionsContext &context, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;

    // A short text in the language a definition file is named after.
    static QString sampleFor(const QString &definition);

private:
    void reloadHighlighters();
    void preview(const QString &definition);
    void updateAdd();

    QLineEdit *m_folder;
    QTreeWidget *m_map;
    QComboBox *m_extension;
    QComboBox *m_highlighter;
    QPushButton *m_add, *m_remove;
    QLabel *m_errors;
    QTextEdit *m_preview;
};
