/*
 * Drives the options dialog of the main window with simulated mouse and keyboard input. It checks
 * that each change reaches the settings file, the dialog at its next opening and the running
 * window. Every test opens the dialog from the Edit menu through withOptions, which arms a
 * ModalScript step that receives the modal dialog and runs the test's body on it. Nested modal
 * boxes (colour, font, file and message dialogs) are each answered by a further ModalScript set up
 * before the click that opens them. change() turns a data row's action name into input on the
 * named control, and verifyShown() reads it back when the dialog is opened again. init() deletes
 * the settings file before each test, so no test sees settings saved by an earlier one.
 */
#include "app/MainForm.h"
#include "app/options/PagesDlg.h"
#include "commands/ActionList.h"
#include "settings/OptionsTable.h"
#include "settings/SettingsStore.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

#include "app/AutosaveControl.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "editor/RichEditPro.h"
#include "formats/StrengthLabel.h"

#include <QFileDialog>
#include <QProcess>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The node of a page clicked in the tree, as the user chooses a page.
void choosePage(TPagesDlg *dialog, const QString &node)
{
    // The node is searched recursively, so child pages such as "Themes" under "View" are found by
    // their own text alone.
    auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("tvPages"));
    const QList<QTreeWidgetItem *> found = tree->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on the
    // item and not on empty space.
    tree->scrollToItem(found.first());
    const QRect r = tree->visualItemRect(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    // The click must make the item current, which is what switches the page. A failed QVERIFY here
    // leaves only this helper; the test is already marked failed.
    QCOMPARE(tree->currentItem(), found.first());
}

// Clicks a named button as a user would, failing when it is missing, hidden or disabled, because a
// real click could not reach such a control.
void clickButton(QWidget *root, const QString &name)
{
    auto *b = root->findChild<QAbstractButton *>(name);
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(name));
    // On the indicator of a check box or a radio button, in the middle of a push button.
    const QPoint at = qobject_cast<QPushButton *>(b) ? b->rect().center() : QPoint(8, b->height() / 2);
    QTest::mouseClick(b, Qt::LeftButton, {}, at);
}

// Replaces the whole content of an editable widget: Ctrl+A selects everything and Delete clears it
// before typeText enters the new text, so old text never mixes with the new.
void selectAllAndType(QWidget *w, const QString &text)
{
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    typeText(w, text);
}

// The list entry "list#row" clicked, then its check toggled with the space bar.
void toggleListEntry(QWidget *root, const QString &control)
{
    // The control string is split at '#': for "lstView#3", section 0 gives the list name "lstView"
    // and section 1 gives row 3.
    auto *list = root->findChild<QListWidget *>(control.section(u'#', 0, 0));
    QVERIFY(list);
    QListWidgetItem *item = list->item(control.section(u'#', 1, 1).toInt());
    QVERIFY(item);
    list->scrollToItem(item);
    // The click makes the row current, so the following Space toggles the check of this row and
    // not of whichever row had focus before.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QTest::keyClick(list->viewport(), Qt::Key_Space);
}

// A message box answered with its default button.
void answerMessage(QWidget *modal, QString *text)
{
    // Any modal widget that is not a message box is left alone, so this step can be armed even
    // when another dialog might appear first.
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box)
        return;
    if (text)
        *text = box->text();
    // Return triggers the box's default button; the text is copied before that, while the box
    // still exists.
    QTest::keyClick(box, Qt::Key_Return);
}

// What one change by the user does: how, on which control, what it types.
void change(TPagesDlg *dialog, const QString &action, const QString &control, const QString &value)
{
    // "click" toggles a check box or push button by its object name.
    if (action == QLatin1String("click")) {
        clickButton(dialog, control);
    } else if (action == QLatin1String("entry")) {
        toggleListEntry(dialog, control);
    } else if (action == QLatin1String("radio")) {
        // Radio buttons are named "group_value": for control "radEncoding" and value "1" the
        // button clicked is "radEncoding_1".
        clickButton(dialog, control + u'_' + value);
    } else if (action == QLatin1String("combo")) {
        auto *combo = dialog->findChild<QComboBox *>(control);
        QVERIFY(combo);
        combo->setFocus();
        // Home selects the first entry and each Down moves one entry further, so value "2" ends on
        // index 2 whatever the combo showed before.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < value.toInt(); ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    } else if (action == QLatin1String("type")) {
        QWidget *w = dialog->findChild<QWidget *>(control);
        QVERIFY2(w, qPrintable(control));
        // Typing must go to the inner line edit: an editable combo box and a spin box each hold
        // one, and keys sent to the outer widget would not replace its text.
        if (auto *combo = qobject_cast<QComboBox *>(w))
            w = combo->lineEdit();
        if (auto *spin = qobject_cast<QSpinBox *>(w))
            w = spin->findChild<QLineEdit *>();
        selectAllAndType(w, value);
    } else if (action == QLatin1String("color")) {
        // The script is armed before the colour button is clicked, so it is waiting when the modal
        // colour dialog opens; finish() afterwards must confirm the step ran.
        ModalScript colour({[value](QWidget *modal) {
            auto *d = qobject_cast<QColorDialog *>(modal);
            QVERIFY(d);
            // The dialog's "HTML" box takes the colour as text.
            QLineEdit *html = nullptr;
            // The colour dialog's edits are not named, so the one whose text starts with '#' is
            // taken; if several match, the last one found wins.
            for (QLineEdit *e : d->findChildren<QLineEdit *>())
                if (e->text().startsWith(u'#'))
                    html = e;
            QVERIFY(html);
            selectAllAndType(html, value);
            // Tab leaves the edit so the typed colour is taken over before Return accepts the
            // dialog.
            QTest::keyClick(html, Qt::Key_Tab);
            QTest::keyClick(d, Qt::Key_Return);
        }});
        clickButton(dialog, control);
        QVERIFY(colour.finish());
    } else if (action == QLatin1String("fontsize")) {
        ModalScript font({[value](QWidget *modal) {
            auto *d = qobject_cast<QFontDialog *>(modal);
            QVERIFY(d);
            QLineEdit *size = nullptr;
            // The size box is recognised by the text "10" it shows when the dialog opens; with any
            // other starting size none matches and QVERIFY fails.
            for (QLineEdit *e : d->findChildren<QLineEdit *>())
                if (e->text() == QLatin1String("10"))
                    size = e;
            QVERIFY(size);
            selectAllAndType(size, value);
            QTest::keyClick(size, Qt::Key_Tab);
            QTest::keyClick(d, Qt::Key_Return);
        }});
        clickButton(dialog, control);
        QVERIFY(font.finish());
    } else if (action == QLatin1String("signature")) {
        // The text signature radio is chosen first, so the plain text edit is the signature in use
        // before its text is replaced.
        clickButton(dialog, QStringLiteral("radTextSignature"));
        selectAllAndType(dialog->findChild<QPlainTextEdit *>(control), value);
    } else if (action == QLatin1String("backup")) {
        // The backup check box is switched on first; the radio button chosen next sets how many
        // backups are kept.
        clickButton(dialog, QStringLiteral("chkBackup"));
        clickButton(dialog, control);
    } else if (action == QLatin1String("extension")) {
        // The extension is typed into the new-extension combo and then added with the button; the
        // data row typing "LOG" expects the key ".log" in the Associations section.
        selectAllAndType(dialog->findChild<QComboBox *>(QStringLiteral("cmbNewExtension"))->lineEdit(), value);
        clickButton(dialog, control);
    } else if (action == QLatin1String("highlighter")) {
        // The extension to map is typed, the highlighter combo gets focus, and P picks its first
        // definition starting with "p"; for "PAS" the row expects key "pas" with value
        // "pascal.syn".
        selectAllAndType(dialog->findChild<QComboBox *>(QStringLiteral("cmbExtension"))->lineEdit(), value);
        auto *hl = dialog->findChild<QComboBox *>(QStringLiteral("cmbHighlighter"));
        hl->setFocus();
        QTest::keyClick(hl, Qt::Key_P); // the first definition starting with "p"
        clickButton(dialog, control);
    } else {
        // An action name this helper does not know fails the test at once, so a misspelt data row
        // cannot pass silently.
        QFAIL(qPrintable(action));
    }
}

// What a control shows at the next opening, compared with what was set.
void verifyShown(TPagesDlg *dialog, const QString &action, const QString &control, const QVariant &shown)
{
    // Each branch mirrors the matching branch of change() and reads the control in the way that
    // action set it.
    if (action == QLatin1String("entry")) {
        auto *list = dialog->findChild<QListWidget *>(control.section(u'#', 0, 0));
        QCOMPARE(list->item(control.section(u'#', 1, 1).toInt())->checkState() == Qt::Checked, shown.toBool());
    } else if (action == QLatin1String("click") || action == QLatin1String("backup")) {
        auto *b = dialog->findChild<QAbstractButton *>(control);
        QCOMPARE(b->isChecked(), shown.toBool());
    } else if (action == QLatin1String("radio")) {
        // Only the radio named after the shown value is checked: for "radWrap" and shown 0 that is
        // "radWrap_0".
        QVERIFY(dialog->findChild<QRadioButton *>(control + u'_' + shown.toString())->isChecked());
    } else if (action == QLatin1String("combo")) {
        QCOMPARE(dialog->findChild<QComboBox *>(control)->currentIndex(), shown.toInt());
    } else if (action == QLatin1String("type")) {
        QWidget *w = dialog->findChild<QWidget *>(control);
        // The type of the control found decides how it is read: a combo box by its text, a spin
        // box by its number, anything else as a line edit.
        if (auto *combo = qobject_cast<QComboBox *>(w))
            QCOMPARE(combo->currentText(), shown.toString());
        else if (auto *spin = qobject_cast<QSpinBox *>(w))
            QCOMPARE(spin->value(), shown.toInt());
        else
            QCOMPARE(qobject_cast<QLineEdit *>(w)->text(), shown.toString());
    } else if (action == QLatin1String("signature")) {
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(control)->toPlainText(), shown.toString());
        QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("radTextSignature"))->isChecked());
    } else if (action == QLatin1String("extension")) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstExtensions"));
        QVERIFY(!list->findItems(shown.toString(), Qt::MatchExactly).isEmpty());
    } else if (action == QLatin1String("highlighter")) {
        auto *map = dialog->findChild<QTreeWidget *>(QStringLiteral("lvExtensions"));
        // The extension map is searched in column 0 only, where the extension itself stands.
        QVERIFY(!map->findItems(shown.toString(), Qt::MatchExactly, 0).isEmpty());
    } else if (action == QLatin1String("fontsize")) {
        // The sample label ends with the size, so shown " 14 pt." confirms the font size; actions
        // without a branch here check nothing.
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("lblFontSample"))->text().endsWith(shown.toString()));
    }
}

// With ZoredeRidiz enabled and no server to reach, every Apply and every
// start asks whether to download it: each such question answered No.
class DownloadDecliner
{
public:
    // The timer polls the active modal widget every 10 ms and answers No only to the box whose
    // text starts with the install question; other boxes are left for their own scripts.
    DownloadDecliner()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A box already answered is skipped, so a box that stays visible for a moment after
            // the click is not counted twice.
            if (!box || !box->isVisible() || box == m_last
                || !box->text().startsWith(QLatin1String("ZoredeRidiz Autocompletion Server is not installed")))
                return;
            m_last = box;
            ++asked;
            box->button(QMessageBox::No)->click();
        });
        m_poll.start();
    }
    // How many install questions were answered; the test compares it with the number of Apply and
    // OK clicks that should ask.
    int asked = 0;

private:
    // As a member the timer stops when the decliner is destroyed; its lambda captures this, so the
    // object must stay where it was built, which optional::emplace ensures.
    QTimer m_poll;
    // A QPointer becomes null when its box is deleted, so a new box is never confused with a
    // destroyed one.
    QPointer<QMessageBox> m_last;
};

// Opens Edit › Options… by the mouse and runs `inside` on the dialog.
bool withOptions(TMainForm &form, const std::function<void(TPagesDlg *)> &inside)
{
    // ran is set only when the modal was the options dialog and the body returned, so a wrong
    // dialog makes the helper report failure.
    bool ran = false;
    // The script must exist before the menu click, since the click opens the modal dialog.
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TPagesDlg *>(modal);
        QVERIFY(dialog);
        inside(dialog);
        ran = true;
    }});
    // If the menu item cannot be reached by clicks, the dialog never opened and false is returned
    // at once.
    if (!clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("EditMenu")),
                       form.actions()->action(QStringLiteral("EditOptionsCmd"))))
        return false;
    // finish() must report the script ran, and ran must be set, for the caller's QVERIFY to pass.
    return script.finish() && ran;
}

} // namespace

// Each private slot is one test; QtTest calls init() before every one of them and initTestCase()
// once before all.
class TestOptionsDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void everyPageInItsTree();
    void controlsReachTheStore_data();
    void controlsReachTheStore();
    void everyTableRowIsTested();
    void cancelAfterApplyKeepsWhatApplyDid();
    void toolbarsPageShowsAndHidesTheBars();
    void restartNoticeOnlyWhenTheNumberChanges();
    void passphraseAndModeReachTheSavedFile();
    void differingPassphrasesKeepTheDialogOpen();
    void autosaveSwitchedOnRuns();
    void themeSwitchedAtOnceByApply();
    void highlighterErrorsAndPreview();

private:
    // Temporary folder that holds the user folders, the settings file and the files the tests
    // write; it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestOptionsDialog::initTestCase()
{
    // Points the user folders into the temporary folder, so the tests never touch real user
    // settings.
    useTemporaryUserFolders(m_dir);
}

void TestOptionsDialog::init()
{
    // Deleting the settings file before each test keeps settings written by one test out of the
    // next.
    QFile::remove(TSettingsStore::defaultPath());
}

void TestOptionsDialog::everyPageInItsTree()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Checks that the dialog opens on "General", has its twelve top-level pages in this order and
    // the named child pages, and that choosing a page updates the banner.
    QVERIFY(withOptions(form, [](TPagesDlg *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Options"));
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("tvPages"));
        auto *banner = dialog->findChild<QLabel *>(QStringLiteral("lblBanner"));
        QCOMPARE(banner->text(), QStringLiteral("General"));
        QStringList top;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            top << tree->topLevelItem(i)->text(0);
        QCOMPARE(top, QStringList({"General", "View", "Signature", "Mail", "Security", "File Types",
                                   "Backup and Autosave", "Spelling", "Folders", "Docking", "Syntax Highlighting",
                                   "Advanced"}));
        auto children = [tree](const QString &node) {
            QStringList names;
            // Only top-level items are searched here, without Qt::MatchRecursive; a missing node
            // gives a null item and so an empty list.
            QTreeWidgetItem *item = tree->findItems(node, Qt::MatchExactly).value(0);
            for (int i = 0; item && i < item->childCount(); ++i)
                names << item->child(i)->text(0);
            return names;
        };
        QCOMPARE(children("View"), QStringList({"Toolbars", "Themes"}));
        QCOMPARE(children("File Types"), QStringList({"Icons"}));
        QCOMPARE(children("Advanced"), QStringList({"Default Font", "ZoredeRidiz"}));
        choosePage(dialog, QStringLiteral("Themes"));
        QCOMPARE(banner->text(), QStringLiteral("Themes"));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("lblThemeDescription"))->isVisible());
        // Escape closes the dialog without applying anything, so withOptions can finish.
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
}

void TestOptionsDialog::controlsReachTheStore_data()
{
    // page is the tree node, action selects the branch of change(), control and value are what is
    // changed and typed, key and name locate the setting in the file, stored is its expected text
    // ("*" means any value) and shown is what the dialog should show when opened again.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("shown");
    auto row = [](const char *page, const char *action, const char *control, const char *value, const char *key,
                  const char *name, const char *stored, const QVariant &shown) {
        // Each row is named after its page and control, such as "General radEncoding", so a
        // failure names the control.
        QTest::addRow("%s %s", page, control) << page << action << control << value << key << name << stored << shown;
    };
    row("General", "radio", "radEncoding", "1", "Options", "Encoding", "1", 1);
    row("General", "radio", "radWrap", "0", "Options", "Wrap", "0", 0);
    row("General", "radio", "radMeasureUnit", "1", "Print", "MeasureUnit", "1", 1);
    row("General", "type", "edDocumentFolder", "/tmp/letters", "Options", "DocumentFolder", "/tmp/letters", "/tmp/letters");
    row("View", "entry", "lstView#0", "", "Options", "ShowSplash", "0", false);
    row("View", "entry", "lstView#1", "", "Options", "FontPreview", "0", false);
    row("View", "entry", "lstView#2", "", "Options", "ShowPageCount", "0", false);
    row("View", "entry", "lstView#3", "", "Options", "StayOnTop", "1", true);
    // An invalid shown value, as in these colour rows, means only the settings file is checked and
    // the dialog is not opened again.
    row("View", "color", "btnColor", "#102030", "Options", "Background", "3153936", {});
    row("View", "color", "btnColor", "#102030", "Options", "FontColor", "13623279", {});
    row("Toolbars", "entry", "lstToolbars#5", "", "Options", "Ruler", "0", false);
    row("Toolbars", "entry", "lstToolbars#6", "", "Options", "StatusBar", "0", false);
    // "entry-select" has no branch in change(); controlsReachTheStore clicks the row with the
    // given index itself.
    row("Themes", "entry-select", "lstThemes", "1", "Options", "Theme", "Stripes", {});
    row("Signature", "signature", "edSignature", "Regards", "Signature", "Default", "Regards", "Regards");
    row("Signature", "signature", "edSignature", "Regards", "Options", "SignatureLocation", "[Registry]", "Regards");
    row("Signature", "click", "chkAddSignature", "", "Options", "AddSignature", "0", false);
    row("Mail", "type", "edName", "Ann Lee", "Mail", "Name", "Ann Lee", "Ann Lee");
    row("Mail", "type", "edAddress", "ann@example.org", "Mail", "Address", "ann@example.org", "ann@example.org");
    row("Mail", "type", "edHost", "smtp.example.org:2525", "Mail", "Host", "smtp.example.org:2525", "smtp.example.org:2525");
    row("Mail", "click", "chkExternalMailer", "", "Mail", "ExternalMailer", "1", true);
    row("File Types", "extension", "btnAddExtension", "LOG", "Associations", ".log", "*", ".log");
    row("Backup and Autosave", "type", "edAutoSaveInterval", "5", "Options", "AutoSaveInterval", "5", 5);
    row("Backup and Autosave", "backup", "radBackup3", "", "Options", "Backup", "4", true);
    row("Backup and Autosave", "backup", "radBackup1", "", "Options", "Backup", "2", true);
    row("Spelling", "click", "chkIgnoreAllCaps", "", "Spelling", "IgnoreAllCaps", "0", false);
    row("Spelling", "click", "chkIgnoreMixedDigits", "", "Spelling", "IgnoreMixedDigits", "0", false);
    row("Spelling", "click", "chkIgnoreRomanNumerals", "", "Spelling", "IgnoreRomanNumerals", "0", false);
    row("Spelling", "click", "chkIgnoreMarkupLangs", "", "Spelling", "IgnoreMarkupLangs", "0", false);
    row("Spelling", "click", "chkSuggestFromUserDict", "", "Spelling", "SuggestFromUserDict", "0", false);
    row("Spelling", "click", "chkAutoSuggest", "", "Spelling", "AutoSuggest", "0", false);
    row("Folders", "type", "edCatalogs", "/tmp/cat", "Directories", "Catalogs", "/tmp/cat/", "/tmp/cat/");
    row("Folders", "type", "edContacts", "/tmp/con", "Directories", "Contacts", "/tmp/con/", "/tmp/con/");
    row("Folders", "type", "edPlugins", "/tmp/plug", "Directories", "Plugins", "/tmp/plug/", "/tmp/plug/");
    row("Folders", "type", "edSnippets", "/tmp/snip", "Directories", "Snippets", "/tmp/snip/", "/tmp/snip/");
    row("Folders", "type", "edTemplates", "/tmp/tpl", "Directories", "Templates", "/tmp/tpl/", "/tmp/tpl/");
    row("Docking", "entry", "lstDocking#0", "", "Docking", "CharacterMap", "1", true);
    row("Docking", "entry", "lstDocking#1", "", "Docking", "Snippets", "1", true);
    row("Docking", "entry", "lstDocking#2", "", "Docking", "Catalog", "1", true);
    row("Docking", "entry", "lstDocking#3", "", "Docking", "ClipboardManager", "1", true);
    row("Docking", "entry", "lstDocking#4", "", "Docking", "WebBrowserPreview", "1", true);
    row("Syntax Highlighting", "highlighter", "btnAddHighlighter", "PAS", "Highlighting", "pas", "pascal.syn", "pas");
    row("Advanced", "combo", "cmbEscAction", "2", "Options", "EscAction", "2", 2);
    row("Advanced", "type", "cmbDefaultExt", "etf", "Options", "DefaultExt", "etf", "etf");
    row("Advanced", "entry", "lstAdvanced#0", "", "Options", "Tray", "1", true);
    row("Advanced", "entry", "lstAdvanced#1", "", "Options", "MultipleInstances", "1", true);
    row("Advanced", "entry", "lstAdvanced#2", "", "Options", "URL", "0", false);
    // This row expects the stored text "0" but a checked entry when the dialog is opened again.
    row("Advanced", "entry", "lstAdvanced#3", "", "Options", "InPlace", "0", true);
    row("Advanced", "entry", "lstAdvanced#4", "", "Options", "BlockSelection", "0", false);
    row("Advanced", "entry", "lstAdvanced#5", "", "Options", "WordSelection", "0", false);
    row("Advanced", "entry", "lstAdvanced#6", "", "Options", "AutoKeyboardLayout", "0", false);
    row("Advanced", "type", "edRecentFiles", "9", "Options", "RecentFiles", "9", 9);
    // The font size set to 14 shows as the sample label ending in " 14 pt.".
    row("Default Font", "fontsize", "btnFont", "14", "Options", "FontSize", "14", " 14 pt.");
    row("ZoredeRidiz", "click", "chkZoredeRidiz", "", "ZoredeRidiz", "Enabled", "1", true);
    row("ZoredeRidiz", "type", "edUasLocation", "/opt/uas/uas", "ZoredeRidiz", "Location", "/opt/uas/uas", "/opt/uas/uas");
}

void TestOptionsDialog::controlsReachTheStore()
{
    QFETCH(QString, page);
    QFETCH(QString, action);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QVariant, shown);
    // The settings file is read after the window has closed, to see what was actually written.
    const QString ini = TSettingsStore::defaultPath();
    // Only rows in the ZoredeRidiz section can raise the install question, so the decliner is
    // created just for them.
    std::optional<DownloadDecliner> decliner;
    if (key == QLatin1String("ZoredeRidiz"))
        decliner.emplace();
    {
        // The form lives in this block, so it is closed and destroyed before the settings file is
        // read below.
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QString notice;
        QVERIFY(withOptions(form, [&](TPagesDlg *dialog) {
            choosePage(dialog, page);
            // Some controls wait for another one first.
            if (control == QLatin1String("edUasLocation"))
                clickButton(dialog, QStringLiteral("chkZoredeRidiz"));
            if (action == QLatin1String("entry-select")) {
                auto *list = dialog->findChild<QListWidget *>(control);
                // Clicking the list row with index value selects it, as the user picks a theme.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(value.toInt())).center());
            } else {
                change(dialog, action, control, value);
            }
            // The restart notice of the recent files number comes up on Apply.
            std::optional<ModalScript> answer;
            // The answer for the restart notice must be armed before Apply, which brings the
            // message box up.
            if (name == QLatin1String("RecentFiles"))
                answer.emplace(QList<ModalScript::Step>{[&notice](QWidget *modal) { answerMessage(modal, &notice); }});
            clickButton(dialog, QStringLiteral("btnApply"));
            if (answer)
                QVERIFY(answer->finish());
            // OK after Apply applies and closes the dialog; the settings must then reach the file
            // when the window closes.
            clickButton(dialog, QStringLiteral("btnOK"));
        }));
        if (name == QLatin1String("RecentFiles"))
            QCOMPARE(notice, QStringLiteral("You must restart Quillora before the new settings will take effect."));
        // close() returns false if the window refused to close.
        QVERIFY(form.close());
    }
    const QString found = iniValue(fileBytes(ini), key, name);
    // "*" means the key must exist with any value; the whole file is printed when it does not.
    if (stored == QLatin1String("*"))
        QVERIFY2(found != QLatin1String("<missing>"), qPrintable(fileBytes(ini)));
    else
        QCOMPARE(found, stored);
    // Enabled with no server: asked at Apply and again at OK.
    if (decliner)
        QCOMPARE(decliner->asked, 2);

    // Rows with an invalid shown value end here.
    if (!shown.isValid())
        return;
    // A new main window reads the saved file, so what the dialog shows now comes from the store
    // and not from the first window.
    TMainForm again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QVERIFY(withOptions(again, [&](TPagesDlg *dialog) {
        choosePage(dialog, page);
        verifyShown(dialog, action, control, shown);
        // Cancel closes without changing anything, leaving the checked file as it was.
        clickButton(dialog, QStringLiteral("btnCancel"));
    }));
    again.close();
}

void TestOptionsDialog::everyTableRowIsTested()
{
    // The rows above name every control of the options table.
    // (QTest gives no access to another function's data rows, so the names
    // are listed here once more.)
    QStringList tested;
    // The list must match the binding table exactly, in count and in order, because QStringList
    // comparison is order-sensitive; a binding added to the table without a row here fails this
    // test.
    const QStringList named = {"radEncoding", "radWrap", "radMeasureUnit", "edDocumentFolder", "lstView#0", "lstView#1",
                               "lstView#2", "lstView#3", "edName", "edAddress", "edHost", "chkExternalMailer",
                               "chkIgnoreAllCaps", "chkIgnoreMixedDigits", "chkIgnoreRomanNumerals",
                               "chkIgnoreMarkupLangs", "chkSuggestFromUserDict", "chkAutoSuggest", "edCatalogs",
                               "edContacts", "edPlugins", "edSnippets", "edTemplates", "lstDocking#0", "lstDocking#1",
                               "lstDocking#2", "lstDocking#3", "lstDocking#4", "cmbEscAction", "cmbDefaultExt",
                               "lstAdvanced#0", "lstAdvanced#1", "lstAdvanced#2", "lstAdvanced#3", "lstAdvanced#4",
                               "lstAdvanced#5", "lstAdvanced#6", "edRecentFiles", "chkZoredeRidiz", "edUasLocation"};
    // Each binding contributes its control name as the table lists it.
    for (const options::Binding &b : options::bindings())
        tested << QLatin1String(b.control);
    QCOMPARE(tested, named);
}

void TestOptionsDialog::cancelAfterApplyKeepsWhatApplyDid()
{
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(withOptions(form, [](TPagesDlg *dialog) {
            choosePage(dialog, QStringLiteral("Spelling"));
            // One click on this check box sets IgnoreAllCaps to false and Apply commits it.
            clickButton(dialog, QStringLiteral("chkIgnoreAllCaps"));
            clickButton(dialog, QStringLiteral("btnApply"));
            choosePage(dialog, QStringLiteral("General"));
            // Choosing radWrap_0 after Apply is a change only the later Cancel sees, so it must be
            // thrown away.
            clickButton(dialog, QStringLiteral("radWrap_0"));
            clickButton(dialog, QStringLiteral("btnCancel"));
        }));
        // In memory and in the file alike, the applied change stays and the cancelled one is gone:
        // IgnoreAllCaps is false ("0") and Wrap is still true ("1").
        QCOMPARE(form.settings().IgnoreAllCaps, false);
        QCOMPARE(form.settings().Wrap, true);
        QVERIFY(form.close());
    }
    const QByteArray ini = fileBytes(TSettingsStore::defaultPath());
    QCOMPARE(iniValue(ini, "Spelling", "IgnoreAllCaps"), QStringLiteral("0"));
    QCOMPARE(iniValue(ini, "Options", "Wrap"), QStringLiteral("1"));
}

void TestOptionsDialog::toolbarsPageShowsAndHidesTheBars()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The toolbar at index 1 is the one controlled by row 1 of lstToolbars.
    QToolBar *format = form.actions()->toolbars().at(1);
    QVERIFY(format->isVisible());
    QVERIFY(withOptions(form, [](TPagesDlg *dialog) {
        choosePage(dialog, QStringLiteral("Toolbars"));
        // Unchecking row 1 and pressing OK must hide that toolbar.
        toggleListEntry(dialog, QStringLiteral("lstToolbars#1"));
        clickButton(dialog, QStringLiteral("btnOK"));
    }));
    QVERIFY(!format->isVisible());
    QVERIFY(withOptions(form, [](TPagesDlg *dialog) {
        choosePage(dialog, QStringLiteral("Toolbars"));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstToolbars"));
        // The dialog opened again shows the toolbar as hidden, matching the window.
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        // Hide All clears every check and Show All sets every check again; only the list changes
        // until Apply.
        clickButton(dialog, QStringLiteral("btnHideAll"));
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
        clickButton(dialog, QStringLiteral("btnShowAll"));
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->checkState(), Qt::Checked);
        // Apply shows all bars, and the later Cancel does not take that back.
        clickButton(dialog, QStringLiteral("btnApply"));
        clickButton(dialog, QStringLiteral("btnCancel"));
    }));
    QVERIFY(format->isVisible());
    QVERIFY(form.statusBar()->isVisible());
    form.close();
}

void TestOptionsDialog::restartNoticeOnlyWhenTheNumberChanges()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    int notices = 0;
    QVERIFY(withOptions(form, [&notices](TPagesDlg *dialog) {
        choosePage(dialog, QStringLiteral("Advanced"));
        // Changing the number of recent files to 7 must bring up the restart notice on the first
        // Apply.
        change(dialog, QStringLiteral("type"), QStringLiteral("edRecentFiles"), QStringLiteral("7"));
        ModalScript answer({[&notices](QWidget *modal) {
            ++notices;
            answerMessage(modal, nullptr);
        }});
        clickButton(dialog, QStringLiteral("btnApply"));
        QVERIFY(answer.finish());
        // The second Apply has nothing new to say.
        clickButton(dialog, QStringLiteral("btnApply"));
        // A short wait gives any message box time to appear; the dialog still being the active
        // modal widget shows none came up.
        QTest::qWait(50);
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        clickButton(dialog, QStringLiteral("btnOK"));
    }));
    QCOMPARE(notices, 1);
    // The new number is in the settings even though it takes effect only after a restart.
    QCOMPARE(form.settings().RecentFiles, 7);
    form.close();
}

void TestOptionsDialog::passphraseAndModeReachTheSavedFile()
{
    // The document is saved into the temporary folder under this name and then converted by the
    // program itself.
    const QString file = m_dir.filePath(QStringLiteral("secret.etf"));
    const QByteArray secret = "correct horse battery";
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TDockableForm *doc = form.documents()->ActiveDocument();
        // Focus in the editor and End before typing place the text at the end of the document.
        doc->Editor->setFocus();
        QVERIFY(pressKey(&form, Qt::Key_End));
        typeText(QApplication::focusWidget(), QStringLiteral("Hello sealed world"));
        QString strength;
        QVERIFY(withOptions(form, [&](TPagesDlg *dialog) {
            choosePage(dialog, QStringLiteral("Security"));
            auto *pass = dialog->findChild<QLineEdit *>(QStringLiteral("edPassphrase"));
            // Encryption off: nothing to type a passphrase into yet.
            QVERIFY(!pass->isEnabled());
            // Switching on encryption enables the passphrase edit, which hides its input.
            clickButton(dialog, QStringLiteral("chkEncryptDocument"));
            QVERIFY(pass->isEnabled());
            QCOMPARE(pass->echoMode(), QLineEdit::Password);
            selectAllAndType(pass, QString::fromUtf8(secret));
            selectAllAndType(dialog->findChild<QLineEdit *>(QStringLiteral("edPassphraseConfirmation")),
                             QString::fromUtf8(secret));
            // The strength label is read while the dialog is open, since it exists only there.
            strength = dialog->findChild<TStrengthLabel *>()->text();
            // Compression is checked by default; together with encryption the document ends up in
            // mode 3.
            QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("chkCompressDocument"))->isChecked());
            clickButton(dialog, QStringLiteral("btnOK"));
        }));
        QCOMPARE(strength, QStringLiteral("Encryption Strength: not breakable today"));
        QCOMPARE(doc->EtfMode, quint8(3));
        // The save dialog chooses the format by its visible file type name and types the full
        // path.
        ModalScript save({[&file](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            chooseFileType(dialog, QStringLiteral("Enhanced Text Format"));
            typeFileName(dialog, file);
        }});
        QVERIFY(pressKey(&form, Qt::Key_S, Qt::ControlModifier));
        QVERIFY(save.finish());
        // Saving may finish after the key press returns, so the file and the unmodified state are
        // awaited with QTRY.
        QTRY_VERIFY(QFileInfo::exists(file));
        QTRY_VERIFY(!doc->isModified());
        // Close must not prompt about unsaved documents; answering No keeps it from waiting on a
        // dialog.
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        QVERIFY(form.close());
    }
    // Mode byte 3: compressed and encrypted.
    QCOMPARE(fileBytes(file).left(1), QByteArray("\x03"));
    // The passphrase is nowhere in the settings.
    QVERIFY(!fileBytes(TSettingsStore::defaultPath()).contains(secret));

    // Converts the saved file to text by running the program with a passphrase file and returns
    // the exit code and the converted text.
    auto convert = [this, &file](const QByteArray &passphrase) {
        const QString pass = m_dir.filePath(QStringLiteral("pass.txt"));
        writeFile(pass, passphrase + "\n");
        const QString out = m_dir.filePath(QStringLiteral("out"));
        // The output folder is emptied before each run, so text left by an earlier run cannot be
        // mistaken for a result.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QProcess p;
        p.start(QStringLiteral(QUILLORA_BIN), {QStringLiteral("--convert-to"), QStringLiteral("txt"),
                                               QStringLiteral("--passphrase-file"), pass, QStringLiteral("--outdir"),
                                               out, file});
        // Waits at most 60 seconds for the conversion to end.
        p.waitForFinished(60000);
        return std::pair{p.exitCode(), fileBytes(out + QStringLiteral("/secret.txt"))};
    };
    // With the right passphrase, the conversion exits with 0 and the text typed earlier is in the
    // output.
    const auto [goodExit, text] = convert(secret);
    QCOMPARE(goodExit, 0);
    QVERIFY2(text.contains("Hello sealed world"), text.constData());
    // With a wrong passphrase, the exit code is not 0 and no output file is written, which
    // fileBytes reports as "<missing>".
    const auto [badExit, nothing] = convert("wrong passphrase");
    QVERIFY(badExit != 0);
    QCOMPARE(nothing, QByteArray("<missing>"));
}

void TestOptionsDialog::differingPassphrasesKeepTheDialogOpen()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString warning;
    bool stayedOpen = false;
    QVERIFY(withOptions(form, [&](TPagesDlg *dialog) {
        choosePage(dialog, QStringLiteral("Security"));
        clickButton(dialog, QStringLiteral("chkEncryptDocument"));
        // The two passphrases differ in their last word, so the check on closing must reject them.
        selectAllAndType(dialog->findChild<QLineEdit *>(QStringLiteral("edPassphrase")), QStringLiteral("one two"));
        selectAllAndType(dialog->findChild<QLineEdit *>(QStringLiteral("edPassphraseConfirmation")),
                         QStringLiteral("one three"));
        ModalScript answer({[&warning](QWidget *modal) { answerMessage(modal, &warning); }});
        // Even Cancel runs the passphrase check: the message appears and the dialog stays open.
        clickButton(dialog, QStringLiteral("btnCancel"));
        QVERIFY(answer.finish());
        // The short wait lets a closing dialog finish closing before its visibility is read.
        QTest::qWait(20);
        stayedOpen = dialog->isVisible();
        // With matching passphrases the next Cancel closes the dialog.
        selectAllAndType(dialog->findChild<QLineEdit *>(QStringLiteral("edPassphraseConfirmation")),
                         QStringLiteral("one two"));
        clickButton(dialog, QStringLiteral("btnCancel"));
    }));
    QCOMPARE(warning, QStringLiteral("The passphrases you entered do not match. Please try again."));
    QVERIFY(stayedOpen);
    // Cancel applied nothing.
    QCOMPARE(form.documents()->ActiveDocument()->EtfMode, quint8(1));
    QVERIFY(form.documents()->ActiveDocument()->passphrase().isEmpty());
    form.close();
}

void TestOptionsDialog::autosaveSwitchedOnRuns()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Autosave is not running with the default settings.
    QVERIFY(!form.autosave()->isRunning());
    TDockableForm *doc = form.documents()->ActiveDocument();
    doc->Editor->setFocus();
    // One key press in the editor gives the document a change that autosave can write.
    QVERIFY(pressKey(&form, Qt::Key_A));
    QVERIFY(withOptions(form, [](TPagesDlg *dialog) {
        choosePage(dialog, QStringLiteral("Backup and Autosave"));
        // An interval of 1 switches autosave on and checks its box; the test expects the timer to
        // fire after 60000 ms, one minute.
        change(dialog, QStringLiteral("type"), QStringLiteral("edAutoSaveInterval"), QStringLiteral("1"));
        QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("chkAutoSave"))->isChecked());
        clickButton(dialog, QStringLiteral("btnOK"));
    }));
    QVERIFY(form.autosave()->isRunning());
    // The minute passes quicker here: the timer the setting started, shortened.
    auto *timer = form.autosave()->findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    // Restarting the timer with 10 ms makes it fire almost at once, without waiting the minute.
    timer->start(10);
    const QString folder = form.autosave()->folder();
    // Waits up to 5 seconds for a file starting with "Autosave" in the autosave folder.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(folder).entryList({QStringLiteral("Autosave*")}, QDir::Files).isEmpty(), 5000);
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.close();
}

void TestOptionsDialog::themeSwitchedAtOnceByApply()
{
    TMainForm form;
    // A fixed size keeps the menu bar images of one run comparable with each other.
    form.resize(900, 500);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A fresh settings file starts with the OfficeXP theme, shown as "Office XP" in the list.
    QCOMPARE(form.settings().Theme, QStringLiteral("OfficeXP"));
    const QImage officeXP = form.menuBar()->grab().toImage();
    QImage afterApply, afterCancel;
    QString description;
    QVERIFY(withOptions(form, [&](TPagesDlg *dialog) {
        choosePage(dialog, QStringLiteral("Themes"));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstThemes"));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Office XP"));
        // Row 1 is the Stripes theme; selecting it fills the description label before anything is
        // applied.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        description = dialog->findChild<QLabel *>(QStringLiteral("lblThemeDescription"))->text();
        clickButton(dialog, QStringLiteral("btnApply"));
        // The image is taken while the dialog is still open, right after Apply, to show the change
        // needs no OK.
        afterApply = form.menuBar()->grab().toImage();
        clickButton(dialog, QStringLiteral("btnCancel"));
    }));
    afterCancel = form.menuBar()->grab().toImage();
    QVERIFY(description.startsWith(QStringLiteral("The Stripes Theme is inspired by the Mac version of MS Office.")));
    QVERIFY(description.endsWith(QStringLiteral("\n\nClick Apply to test the selected theme")));
    // The menu bar looks different at once, and stays so after Cancel.
    QVERIFY(afterApply != officeXP);
    // The image after Cancel equals the one after Apply, so Cancel does not restore the old theme.
    QCOMPARE(afterCancel, afterApply);
    QCOMPARE(form.settings().Theme, QStringLiteral("Stripes"));
    // And "Standard" is the desktop's own look again.
    QVERIFY(withOptions(form, [&](TPagesDlg *dialog) {
        choosePage(dialog, QStringLiteral("Themes"));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstThemes"));
        // Row 0 stores the theme name "Default".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        clickButton(dialog, QStringLiteral("btnOK"));
    }));
    QCOMPARE(form.settings().Theme, QStringLiteral("Default"));
    // The default theme leaves no style sheet on the menu bar, so it looks different from the
    // Stripes image.
    QVERIFY(form.menuBar()->styleSheet().isEmpty());
    QVERIFY(form.menuBar()->grab().toImage() != afterApply);
    form.close();
}

void TestOptionsDialog::highlighterErrorsAndPreview()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The highlighter definitions are read from and written into the folder named by the settings.
    const QString folder = form.settings().HighlighterFolder;
    // A definition with a mistake on its third line.
    QByteArray text = fileBytes(folder + QStringLiteral("ini.syn"));
    QVERIFY(text.contains("Open: '[';"));
    // Removing the colon after "Open" is the mistake the compiler must report in the copied file.
    text.replace("Open: '[';", "Open '[';");
    writeFile(folder + QStringLiteral("broken.syn"), text);
    QString errors, cleanErrors;
    int coloured = 0;
    QVERIFY(withOptions(form, [&](TPagesDlg *dialog) {
        choosePage(dialog, QStringLiteral("Syntax Highlighting"));
        auto *hl = dialog->findChild<QComboBox *>(QStringLiteral("cmbHighlighter"));
        hl->setFocus();
        // B picks broken.syn by its first letter, and choosing it compiles the definition and
        // fills the error label.
        QTest::keyClick(hl, Qt::Key_B); // broken.syn
        QCOMPARE(hl->currentText(), QStringLiteral("broken.syn"));
        errors = dialog->findChild<QLabel *>(QStringLiteral("lblCompileErrors"))->text();
        QTest::qWait(QApplication::keyboardInputInterval() + 100); // a new search, not "bi"
        QTest::keyClick(hl, Qt::Key_I); // ini.syn
        QCOMPARE(hl->currentText(), QStringLiteral("ini.syn"));
        cleanErrors = dialog->findChild<QLabel *>(QStringLiteral("lblCompileErrors"))->text();
        // The sample, coloured: characters in other colours than the text's.
        auto *preview = dialog->findChild<QTextEdit *>(QStringLiteral("edPreview"));
        QVERIFY(preview->toPlainText().contains(QStringLiteral("[Options]")));
        QSet<QRgb> colours;
        // Collects every distinct foreground colour set in the preview; a preview with no
        // highlighting would have none.
        for (QTextBlock b = preview->document()->begin(); b.isValid(); b = b.next())
            for (const QTextLayout::FormatRange &r : b.textFormats())
                if (r.format.hasProperty(QTextFormat::ForegroundBrush))
                    colours << r.format.foreground().color().rgb();
        coloured = int(colours.size());
        clickButton(dialog, QStringLiteral("btnCancel"));
    }));
    // The error text starts with the file name and the line number, 3 here.
    QVERIFY2(errors.startsWith(QStringLiteral("broken.syn:3:")), qPrintable(errors));
    QCOMPARE(cleanErrors, QStringLiteral("ini.syn: no errors"));
    // At least three different colours show that several kinds of token were coloured.
    QVERIFY(coloured >= 3); // section, key, value, comment
    form.close();
}

// Builds main() to run the private slots in declaration order; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
