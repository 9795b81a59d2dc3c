// The spelling check without its dialog: a text file read into a document,
// then every word walked and looked up as the Spell Checking command does,
// each misspelt one skipped. Prints the words that were misspelt, one a
// line (as `hunspell -l` does), unless --count is given.
//   quillora_spell_bench LOCALE FILE [--count]
#include "common/ByteIO.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellLanguages.h"
#include "spelling/SpellSession.h"
#include "spelling/SpellWords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: quillora_spell_bench LOCALE FILE [--count]\n");
        return 2;
    }
    const QString locale = QString::fromLocal8Bit(argv[1]);
    const bool countOnly = argc > 3 && std::strcmp(argv[3], "--count") == 0;
    spelllanguages::TDictionary dictionary;
    for (const auto &d : spelllanguages::installedDictionaries())
        if (d.locale == locale)
            dictionary = d;
    if (dictionary.locale.isEmpty()) {
        std::fprintf(stderr, "no dictionary for %s\n", argv[1]);
        return 1;
    }
    QByteArray data;
    if (!byteio::readFile(QString::fromLocal8Bit(argv[2]), data)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    QTemporaryDir user;
    TSpellChecker checker;
    if (!checker.open(dictionary, user.filePath(QStringLiteral("words.txt"))))
        return 1;
    // Every word goes to the dictionary, as with all options off.
    checker.setOptions(0);
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(data));

    QElapsedTimer walk;
    walk.start();
    TSpellSession session(&document, checker);
    qint64 misspelt = 0;
    QByteArray out;
    session.ask = [&](const QString &word, int) {
        ++misspelt;
        if (!countOnly)
            out += word.toUtf8() + '\n';
        return TSpellSession::Answer{TSpellSession::Action::Skip, {}};
    };
    session.run();
    const double ms = walk.nsecsElapsed() / 1e6;
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fprintf(stderr, "walk %.0f ms, %lld misspelt\n", ms, misspelt);
    return 0;
}
