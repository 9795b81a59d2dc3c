#pragma once

#include "spelling/SpellSession.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QEventLoop;

// "Quillora Spell Checking": the misspelt word (or what replaces it), the
// dictionary's suggestions and the answers. It stays up for the whole run,
// taking one answer per word, and steps aside from the word it asks about.
class TfrmSpell : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSpell(QWidget *parent = nullptr);

    // " - " and the language after the caption.
    void setLanguageName(const QString &name);

    // Shows the word and its suggestions, moves out of the way of the
    // selection (screen coordinates) and waits for an answer. "&Add to
    // Dictionary" answers Skip after addWord has taken the text box's word.
    TSpellSession::Answer ask(const QString &word, const QStringList &suggestions, const QRect &selection);
    std::function<void(const QString &word)> addWord;
    // Whether it waits for an answer now.
    bool isAsking() const { return m_loop != nullptr; }

    QLineEdit *edWord() const { return m_word; }
    QListWidget *lstSuggestions() const { return m_suggestions; }
    QPushButton *button(const QString &objectName) const;

    // Where the dialog goes so as not to cover the selection: the point of
    // its start and the point 20 pixels below its end stay visible.
    static QRect placeAside(const QRect &dialog, const QRect &selection, const QRect &screen);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(TSpellSession::Action action);
    void takeSuggestion();

    QString m_caption;
    QLineEdit *m_word;
    QListWidget *m_suggestions;
    QEventLoop *m_loop = nullptr;
    TSpellSession::Answer m_answer;
};
