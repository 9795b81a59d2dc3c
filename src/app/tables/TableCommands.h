#pragma once

#include <QObject>

#include <functional>

class QWidget;
class TActionList;
class TDocumentSet;
class TPrintCommands;
struct TPrintSettings;
struct TTableRequest;

// Insert › Table... and the Insert bar's table and column pickers: each turns
// its choice into a table request, and the generator's fragment goes into the
// active document at the caret. Widths come from the printer's printable
// width, lengths in the dialog from the measurement system.
class TTableCommands : public QObject
{
    Q_OBJECT
public:
    TTableCommands(QWidget *window, TActionList *actions, TDocumentSet *documents, TPrintCommands *printing,
                   const TPrintSettings &print);

    // Reads the table in at the caret of the active document.
    void insert(const TTableRequest &request);

private:
    // The width between the margins in printer pixels, and the printer's
    // horizontal resolution.
    void printableWidth(int &pixels, int &dpiX) const;
    void showDialog();
    // The Insert bar's button of `command` opens a picker instead: `name`
    // and `hint` ("tooltip|status") are the button's.
    void attachPicker(const QString &command, const QString &name, const QString &hint, bool columns);
    void showPicker(QWidget *button, bool columns);

    QWidget *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TPrintCommands *m_printing;
    const TPrintSettings &m_print;
};
