// The spell checker without a window: languages and dictionaries found on
// disk, the word walk, the option bits, the user's word list and one run of
// the check over a document.
#include "spelling/SpellChecker.h"
#include "spelling/SpellLanguages.h"
#include "spelling/SpellSession.h"
#include "spelling/SpellWords.h"
#include "spelling/UserDictionary.h"

#include "TestFolders.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace spellwords;

namespace {

// The system folder the tests read dictionaries from; initTestCase stops the run when its en_US or
// de_DE files are absent.
const QString kSystem = QStringLiteral("/usr/share/hunspell");

// Looks only in kSystem and returns the first dictionary whose locale matches, or a
// default-constructed one when none does.
spelllanguages::TDictionary systemDictionary(const QString &locale)
{
    for (const auto &d : spelllanguages::installedDictionaries({kSystem}))
        if (d.locale == locale)
            return d;
    return {};
}

// Joins the word texts with '|', so an empty list gives an empty string and each row can state its
// expected words as one string.
QString joined(const QList<TWord> &words)
{
    QStringList out;
    for (const TWord &w : words)
        out << w.text;
    return out.join(QLatin1Char('|'));
}

} // namespace

class TstSpelling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A failure here ends the run before any test, with a message naming the package to install.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kSystem + QStringLiteral("/en_US.dic")), "hunspell-en-us is needed");
        QVERIFY2(QFile::exists(kSystem + QStringLiteral("/de_DE.dic")), "hunspell-de-de is needed");
    }

    void captions_data()
    {
        // Each row pairs a locale with its language number and caption. captions checks both
        // directions of the mapping, so each pair must map back.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("US") << "en_US" << 1033 << "English (US)";
        QTest::newRow("UK") << "en_GB" << 2057 << "English (UK)";
        QTest::newRow("AU") << "en_AU" << 3081 << "English (AU)";
        QTest::newRow("German") << "de_DE" << 1031 << "German";
        QTest::newRow("French") << "fr_FR" << 1036 << "French";
        QTest::newRow("Russian") << "ru_RU" << 1049 << "Russian";
    }
    void captions()
    {
        QFETCH(QString, locale);
        QFETCH(int, language);
        QFETCH(QString, caption);
        QCOMPARE(spelllanguages::languageOfLocale(locale), language);
        QCOMPARE(spelllanguages::localeOfLanguage(language), locale);
        QCOMPARE(spelllanguages::captionOf(locale), caption);
    }

    void unknownLocaleKeepsItsName()
    {
        // A locale with no known number gets one above 0xFFFF. It is the same on each call and
        // differs for a different name. Its caption is the locale itself, and the number does not
        // map back to a locale.
        const int id = spelllanguages::languageOfLocale(QStringLiteral("xx_Qyz"));
        QVERIFY(id > 0xFFFF);
        QCOMPARE(spelllanguages::languageOfLocale(QStringLiteral("xx_Qyz")), id); // stable
        QVERIFY(id != spelllanguages::languageOfLocale(QStringLiteral("xy_Qyz")));
        QCOMPARE(spelllanguages::captionOf(QStringLiteral("xx_Qyz")), QStringLiteral("xx_Qyz"));
        QCOMPARE(spelllanguages::localeOfLanguage(id), QString());
    }

    // The system folder holds de_BE and de_LU as links to de_DE: one German.
    void installedDictionariesWithoutAliases()
    {
        // sys gets a copy of de_DE and two links to it; user gets en_US, plus the same files again
        // under tlh_Qaa. Expected result: German once, then English (US), then tlh_Qaa under its
        // bare name, with the sys folder's entries before the user folder's.
        QTemporaryDir dir;
        const QString sys = dir.filePath(QStringLiteral("sys")), user = dir.filePath(QStringLiteral("user"));
        QDir().mkpath(sys);
        QDir().mkpath(user);
        for (const char *ext : {".aff", ".dic"}) {
            QVERIFY(QFile::copy(kSystem + "/de_DE" + ext, sys + "/de_DE" + ext));
            QVERIFY(QFile::link(sys + "/de_DE" + ext, sys + "/de_BE" + ext));
            QVERIFY(QFile::link(sys + "/de_DE" + ext, sys + "/de_LU" + ext));
            QVERIFY(QFile::copy(kSystem + "/en_US" + ext, user + "/en_US" + ext));
            QVERIFY(QFile::copy(kSystem + "/en_US" + ext, user + "/tlh_Qaa" + ext));
        }
        writeFile(sys + "/half_DIC.dic", "1\nword\n"); // no .aff: not a dictionary
        const auto found = spelllanguages::installedDictionaries({sys, user});
        QStringList captions;
        for (const auto &d : found)
            captions << d.caption;
        QCOMPARE(captions.size(), 3);
        QCOMPARE(captions.mid(0, 2), (QStringList{"German", "English (US)"}));
        QCOMPARE(captions.at(2), QStringLiteral("tlh_Qaa"));
        // The English entry's .dic path points into the user folder it was found in.
        QCOMPARE(found.at(1).dicPath, user + "/en_US.dic");
    }

    void userFolderFollowsDataHome()
    {
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        qputenv("DICPATH", "/nowhere:/elsewhere");
        const QStringList folders = spelllanguages::dictionaryFolders();
        qunsetenv("DICPATH");
        // With DICPATH set, its colon-separated entries come first in order, then "hunspell" under
        // XDG_DATA_HOME; the system folder is not in this list.
        QCOMPARE(folders, (QStringList{"/nowhere", "/elsewhere", dir.path() + "/hunspell"}));
        // Without DICPATH, the system folder comes first.
        QCOMPARE(spelllanguages::dictionaryFolders().first(), kSystem);
    }

    void walk_data()
    {
        // An apostrophe, whether plain, typographic or modifier, stays inside a word but is cut
        // from its edges, and alone it is no word. Digits belong to words. Hyphens, punctuation,
        // emoji, tab, and line and paragraph separators split words. Letters of any script,
        // combining marks and letters outside the basic plane stay whole.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("apostrophe inside") << "don't stop" << "don't|stop";
        QTest::newRow("typographic apostrophe") << QString::fromUtf8("it\u2019s here") << QString::fromUtf8("it\u2019s|here");
        QTest::newRow("modifier apostrophe") << QString::fromUtf8("o\u02BCclock") << QString::fromUtf8("o\u02BCclock");
        QTest::newRow("quotes around") << "'quoted' words'" << "quoted|words";
        QTest::newRow("lone apostrophes") << "' '' x" << "x";
        QTest::newRow("digits inside") << "abc123 x2y 42" << "abc123|x2y|42";
        QTest::newRow("hyphen splits") << "well-known" << "well|known";
        QTest::newRow("punctuation") << "one,two.three;four!(five)" << "one|two|three|four|five";
        QTest::newRow("any script") << QString::fromUtf8("Grüße Москва 東京 ελληνικά")
                                    << QString::fromUtf8("Grüße|Москва|東京|ελληνικά");
        QTest::newRow("combining mark") << QString::fromUtf8("cafe\u0301 ok") << QString::fromUtf8("cafe\u0301|ok");
        QTest::newRow("astral letter") << QString::fromUtf8("\U0001D400bc d") << QString::fromUtf8("\U0001D400bc|d");
        QTest::newRow("emoji ends a word") << QString::fromUtf8("smile\U0001F600face") << "smile|face";
        QTest::newRow("paragraphs") << QString::fromUtf16(u"one\u2029two\u2028three\tfour") << "one|two|three|four";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no words") << " ,.- " << "";
    }
    void walk()
    {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QCOMPARE(joined(spellwords::words(text)), words);
    }

    void walkPositions()
    {
        // Positions count QString units. The quote at 2 is cut, so "it's" starts at 3 and runs for
        // 4; the closing quote at 7 is cut too.
        const QString text = QStringLiteral("  'it's' x");
        const QList<TWord> w = spellwords::words(text);
        QCOMPARE(w.size(), 2);
        QCOMPARE(w[0].start, 3);
        QCOMPARE(w[0].length, 4);
        QCOMPARE(text.mid(w[1].start, w[1].length), QStringLiteral("x"));
    }

    void markup_data()
    {
        // With the second argument true, text from '<' to '>' yields no words, so misspelled tag
        // and attribute names are not returned. A newline or paragraph separator also ends markup,
        // so "zwei" is read. A '<' with no end drops what follows it, as "more" shows.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outsideMarkup");
        QTest::newRow("tags") << "<pp clas=\"x\">wordd</pp>" << "wordd";
        QTest::newRow("between two tags") << "<b>one</b> <i>two</i>" << "one|two";
        QTest::newRow("line end closes") << QString::fromUtf16(u"a <tagg\u2029zwei") << "a|zwei";
        QTest::newRow("newline closes") << "a <tagg\nzwei" << "a|zwei";
        QTest::newRow("word before the bracket") << "less<more" << "less";
        QTest::newRow("no markup") << "plain text" << "plain|text";
    }
    void markup()
    {
        QFETCH(QString, text);
        QFETCH(QString, outsideMarkup);
        QCOMPARE(joined(spellwords::words(text, true)), outsideMarkup);
    }

    void options_data()
    {
        // IgnoreAllCaps skips words in capitals in any script, but not a capitalised word.
        // IgnoreMixedDigits skips words that hold digits. IgnoreRomanNumerals skips only
        // well-formed numerals in capitals, so "IIII" and lower-case "mix" are still checked. An
        // ordinary word is not skipped even with all three bits set.
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("skipped");
        const int all = IgnoreAllCaps | IgnoreMixedDigits | IgnoreRomanNumerals;
        QTest::newRow("upper case, ignored") << "NASAQ" << int(IgnoreAllCaps) << true;
        QTest::newRow("upper case, checked") << "NASAQ" << 0 << false;
        QTest::newRow("capitalised is no upper case") << "Nasaq" << all << false;
        QTest::newRow("Cyrillic upper case") << QString::fromUtf8("МОСКВАА") << int(IgnoreAllCaps) << true;
        QTest::newRow("digits, ignored") << "abc123" << int(IgnoreMixedDigits) << true;
        QTest::newRow("digits, checked") << "abc123" << int(IgnoreAllCaps) << false;
        QTest::newRow("roman, ignored") << "MCMXCIV" << int(IgnoreRomanNumerals) << true;
        QTest::newRow("roman, checked") << "XIV" << 0 << false;
        QTest::newRow("not roman") << "IIII" << int(IgnoreRomanNumerals) << false;
        QTest::newRow("lower-case roman is a word") << "mix" << int(IgnoreRomanNumerals) << false;
        QTest::newRow("plain word") << "speling" << all << false;
    }
    void options()
    {
        QFETCH(QString, word);
        QFETCH(int, options);
        QFETCH(bool, skipped);
        QCOMPARE(spellwords::skippedByOptions(word, options), skipped);
    }

    void optionBitsFromSettings()
    {
        // Argument k, counting from 0, sets bit 1 << k: all four give 0xF, the first alone gives
        // 0x1, and the second and fourth give 0xA (0x2 | 0x8).
        QCOMPARE(spellwords::optionBits(true, true, true, true), 0xF);
        QCOMPARE(spellwords::optionBits(true, false, false, false), 0x1);
        QCOMPARE(spellwords::optionBits(false, true, false, true), 0xA);
    }

    void checker_data()
    {
        // The typographic apostrophe is accepted like the plain one. The options turn otherwise
        // wrong words into correct ones. Each dictionary knows only its own language, and a
        // 500-letter word is rejected.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("correct");
        QTest::newRow("en correct") << "en_US" << "hello" << 0 << true;
        QTest::newRow("en wrong") << "en_US" << "helo" << 0 << false;
        QTest::newRow("en apostrophe") << "en_US" << "don't" << 0 << true;
        QTest::newRow("en typographic apostrophe") << "en_US" << QString::fromUtf8("don\u2019t") << 0 << true;
        QTest::newRow("en upper case wrong") << "en_US" << "HELO" << 0 << false;
        QTest::newRow("en upper case ignored") << "en_US" << "HELO" << int(IgnoreAllCaps) << true;
        QTest::newRow("en digits wrong") << "en_US" << "helo2" << 0 << false;
        QTest::newRow("en digits ignored") << "en_US" << "helo2" << int(IgnoreMixedDigits) << true;
        QTest::newRow("de correct") << "de_DE" << QString::fromUtf8("Grüße") << 0 << true;
        QTest::newRow("de wrong") << "de_DE" << QString::fromUtf8("Grüsse") << 0 << false;
        QTest::newRow("en knows no German") << "en_US" << QString::fromUtf8("Grüße") << 0 << false;
        QTest::newRow("overlong") << "en_US" << QString(500, u'a') << 0 << false;
    }
    void checker()
    {
        QFETCH(QString, locale);
        QFETCH(QString, word);
        QFETCH(int, options);
        QFETCH(bool, correct);
        // A fresh checker for each row, with its user list in a temporary folder, so no added word
        // carries over between rows; the options are set after open.
        QTemporaryDir dir;
        TSpellChecker c;
        QVERIFY(c.open(systemDictionary(locale), dir.filePath("user.txt")));
        c.setOptions(options);
        QCOMPARE(c.isCorrect(word), correct);
    }

    void suggestions()
    {
        QTemporaryDir dir;
        TSpellChecker c;
        QVERIFY(c.open(systemDictionary("en_US"), dir.filePath("user.txt")));
        QVERIFY(c.suggest("helo").contains("hello"));
        // A 500-letter word gets no suggestions at all.
        QVERIFY(c.suggest(QString(500, u'a')).isEmpty());
    }

    // Added words are correct at once and in the next run, and the file holds
    // one word a line; the suggestions offer them only when the bit is set.
    void userDictionary()
    {
        QTemporaryDir dir;
        // pathFor puts "Spelling/<locale>.txt" under the folder it is given, which is passed with
        // a trailing slash.
        const QString path = TUserDictionary::pathFor(dir.path() + "/", "en_US");
        QCOMPARE(path, dir.path() + "/Spelling/en_US.txt");
        {
            TSpellChecker c;
            QVERIFY(c.open(systemDictionary("en_US"), path));
            QVERIFY(!c.isCorrect("Quillorax"));
            QVERIFY(c.addToUserDictionary("Quillorax"));
            QVERIFY(c.addToUserDictionary(QString::fromUtf8("Zürichx")));
            // Adding a word that is already there still reports success, but as the file check
            // shows, it writes no second line.
            QVERIFY(c.addToUserDictionary("Quillorax")); // once only
            QVERIFY(c.isCorrect("Quillorax"));
        }
        // UTF-8, with an LF after each word including the last; the first checker has been
        // destroyed by this point.
        QCOMPARE(fileBytes(path), QByteArray("Quillorax\nZ\xc3\xbcrichx\n"));
        TSpellChecker again;
        QVERIFY(again.open(systemDictionary("en_US"), path));
        QVERIFY(again.isCorrect("Quillorax"));
        again.setOptions(SuggestFromUserDict);
        QVERIFY(again.suggest("Quillorx").contains("Quillorax"));
        again.setOptions(0);
        QVERIFY(!again.suggest("Quillorx").contains("Quillorax"));
    }

    // A file that cannot be written leaves list and disk as they were.
    void userDictionaryWriteFails()
    {
        QTemporaryDir dir;
        // A plain file named "Spelling" stands where pathFor's folder would be, so the list cannot
        // be written.
        writeFile(dir.filePath("Spelling"), "a file where the folder should be");
        TUserDictionary d(TUserDictionary::pathFor(dir.path() + "/", "en_US"));
        // load succeeds when there is no list on disk, and the list stays empty.
        QVERIFY(d.load());
        QString error;
        // add fails and fills `error`; the word is not kept in memory and the blocking file is
        // left untouched.
        QVERIFY(!d.add("word", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(d.words().isEmpty());
        QCOMPARE(fileBytes(dir.filePath("Spelling")), QByteArray("a file where the folder should be"));
    }

    void userDictionaryReadsLoosely()
    {
        QTemporaryDir dir;
        // Mixes CR LF and LF line ends, an empty line, spaces around a word, a repeated word and a
        // last line with no line end.
        writeFile(dir.filePath("w.txt"), "one\r\n\n  two  \none\nthree");
        TUserDictionary d(dir.filePath("w.txt"));
        QVERIFY(d.load());
        // Lines are trimmed, empty ones are dropped, and a repeat is kept once, at its first
        // place.
        QCOMPARE(d.words(), (QStringList{"one", "two", "three"}));
    }

    // One run over a document: the answers given, in order, and the text left.
    void session_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("answers"); // "r:text", "a:text", "s", "S", "x"
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("result");
        // An end of -1 runs to the end of the document. ReplaceAll changes the later "teh" without
        // asking, even across the newline. SkipAll passes over later copies, but "tehh" is still
        // asked. Stop ends the run, so "tehh" is never asked.
        QTest::newRow("nothing wrong") << "All is well." << 0 << -1 << QStringList{} << QStringList{} << "All is well.";
        QTest::newRow("replace") << "A speling test." << 0 << -1 << QStringList{"r:spelling"} << QStringList{"speling"}
                                 << "A spelling test.";
        QTest::newRow("replace all") << "teh cat, teh dog\nteh end" << 0 << -1 << QStringList{"a:the"}
                                     << QStringList{"teh"} << "the cat, the dog\nthe end";
        QTest::newRow("skip all") << "teh cat, teh dog, tehh" << 0 << -1 << QStringList{"S", "s"}
                                  << QStringList{"teh", "tehh"} << "teh cat, teh dog, tehh";
        QTest::newRow("stop") << "teh cat, tehh" << 0 << -1 << QStringList{"x"} << QStringList{"teh"} << "teh cat, tehh";
        // The range 5..16 holds "wrongg" and "is"
        // and the start of "wrongz"; after the longer replacement it still ends
        // after "wrongz"'s start.
        QTest::newRow("selection, longer replacement")
            << "xyzq wrongg is wrongz zzq" << 5 << 16 << QStringList{"r:much longer", "r:fixed"}
            << QStringList{"wrongg", "wrongz"} << "xyzq much longer is fixed zzq";
        // The range 4..11 starts after the first "teh", so only the second one is asked and
        // changed.
        QTest::newRow("words before the range") << "teh cat teh" << 4 << 11 << QStringList{"r:the"} << QStringList{"teh"}
                                                << "teh cat the";
        // "bodyy" and "clas" lie inside tags and are never asked; only "wrongg" is.
        QTest::newRow("markup skipped") << "<bodyy clas=x>wrongg</bodyy>" << 0 << -1 << QStringList{"s"}
                                        << QStringList{"wrongg"} << "<bodyy clas=x>wrongg</bodyy>";
        // The same wrong word in two paragraphs is asked twice, and each answer applies only to
        // its own place.
        QTest::newRow("paragraphs") << "one wrongg\ntwo wrongg" << 0 << -1 << QStringList{"r:right", "r:left"}
                                    << QStringList{"wrongg", "wrongg"} << "one right\ntwo left";
    }
    void session()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, result);
        QTemporaryDir dir;
        TSpellChecker c;
        QVERIFY(c.open(systemDictionary("en_US"), dir.filePath("user.txt")));
        QTextDocument doc;
        doc.setPlainText(text);
        TSpellSession s(&doc, c);
        s.setIgnoreMarkup(true);
        QStringList seen;
        // ask is called once for each wrong word, with its position in the current text, after
        // earlier replacements have shifted it. Once the listed answers run out, "s" (Skip) is
        // used.
        s.ask = [&](const QString &word, int position) {
            seen << word;
            const QString a = answers.value(seen.size() - 1, QStringLiteral("s"));
            // QCOMPARE returns from the function it is in when it fails, and ask must return an
            // Answer, so the check sits in a lambda that returns void.
            [&] { QCOMPARE(doc.toPlainText().mid(position, word.size()), word); }();
            if (a.startsWith("r:"))
                return TSpellSession::Answer{TSpellSession::Action::Replace, a.mid(2)};
            if (a.startsWith("a:"))
                return TSpellSession::Answer{TSpellSession::Action::ReplaceAll, a.mid(2)};
            if (a == "S")
                return TSpellSession::Answer{TSpellSession::Action::SkipAll, {}};
            if (a == "x")
                return TSpellSession::Answer{TSpellSession::Action::Stop, {}};
            return TSpellSession::Answer{TSpellSession::Action::Skip, {}};
        };
        // run returns whether any wrong word was found, which here means whether ask was called at
        // all.
        const bool found = s.run(start, end);
        QCOMPARE(seen, asked);
        QCOMPARE(found, !asked.isEmpty());
        QCOMPARE(doc.toPlainText(), result);
    }
};

// Runs the tests under a QCoreApplication, with no window.
QTEST_GUILESS_MAIN(TstSpelling)
#include "tst_spelling.moc"
