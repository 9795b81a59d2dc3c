// The view the clipboard manager picks for the formats a source offers, in
// the order it offered them.
#include "clipboard/ClipboardView.h"

#include <QtTest>

Q_DECLARE_METATYPE(TClipboardViewFormat)

class TestClipboardView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chooseView_data();
    void chooseView();
};

void TestClipboardView::chooseView_data()
{
    using F = TClipboardViewFormat;
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<F>("view");

    QTest::newRow("nothing") << QStringList{} << F::cvEmpty;
    QTest::newRow("plain text") << QStringList{"text/plain"} << F::cvText;
    QTest::newRow("text with its charset") << QStringList{"text/plain;charset=utf-8"} << F::cvText;
    // A word processor offers rich text first: it is shown formatted.
    QTest::newRow("rich text before text") << QStringList{"text/rtf", "application/rtf", "text/plain"}
                                           << F::cvRichText;
    QTest::newRow("application/rtf first") << QStringList{"application/rtf", "text/plain"} << F::cvRichText;
    // A plain editor that also offers rich text after its text.
    QTest::newRow("text before rich text") << QStringList{"text/plain", "text/rtf"} << F::cvText;
    QTest::newRow("html and text") << QStringList{"text/html", "text/plain"} << F::cvText;
    QTest::newRow("a picture") << QStringList{"image/png"} << F::cvBitmap;
    QTest::newRow("a picture Qt put there") << QStringList{"application/x-qt-image"} << F::cvBitmap;
    QTest::newRow("a picture and its name") << QStringList{"image/bmp", "text/plain"} << F::cvText;
    QTest::newRow("rich text before a picture") << QStringList{"text/rtf", "image/png"} << F::cvRichText;
    QTest::newRow("a picture before rich text") << QStringList{"image/png", "text/rtf"} << F::cvBitmap;
    QTest::newRow("files only") << QStringList{"text/uri-list"} << F::cvUnknown;
    QTest::newRow("a private format") << QStringList{"application/x-qt-windows-mime;value=\"Foo\""} << F::cvUnknown;
}

void TestClipboardView::chooseView()
{
    QFETCH(QStringList, formats);
    QFETCH(TClipboardViewFormat, view);
    QCOMPARE(clipview::chooseView(formats), view);
}

QTEST_APPLESS_MAIN(TestClipboardView)
#include "tst_clipboardview.moc"
