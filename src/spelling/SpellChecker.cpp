/*
 * Wraps one Hunspell dictionary and the user's word list behind a single mutex, so every public
 * call can run on any thread. open and openLater only record which files to use and drop the old
 * state. loadLocked reads the files on the first call that needs them and remembers the outcome
 * until openLater is called again. Words reach Hunspell through encode and decode in the
 * dictionary's own encoding. The lookups go by spellwords::lookupForm of the word, while the user
 * list is asked for both the word as given and that form.
 */
#include "SpellChecker.h"

#include "SpellWords.h"

#include <QFile>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

TSpellChecker::TSpellChecker() = default;
TSpellChecker::~TSpellChecker() = default;

bool TSpellChecker::open(const spelllanguages::TDictionary &dictionary, const QString &userDictionaryPath,
                         QString *error)
{
    openLater(dictionary, userDictionaryPath);
    QString problem;
    const bool usable = load(&problem);
    if (error)
        *error = problem;
    // An unreadable user file makes open return false even though the dictionary works, whereas
    // load returns true in that case.
    return usable && problem.isEmpty();
}

void TSpellChecker::openLater(const spelllanguages::TDictionary &dictionary, const QString &userDictionaryPath)
{
    QMutexLocker lock(&m_mutex);
    // Dropping the old Hunspell together with m_loaded means the next call that needs the
    // dictionary reads the new files.
    m_hunspell.reset();
    m_loaded = false;
    m_usable = false;
    m_loadError.clear();
    m_dictionary = dictionary;
    m_user = TUserDictionary(userDictionaryPath);
}

bool TSpellChecker::load(QString *error)
{
    QMutexLocker lock(&m_mutex);
    return loadLocked(error);
}

bool TSpellChecker::loadLocked(QString *error) const
{
    if (!m_loaded) {
        // Set before reading, so a missing dictionary is tried once and not again on every later
        // call; only openLater clears it.
        m_loaded = true;
        if (!QFile::exists(m_dictionary.affPath) || !QFile::exists(m_dictionary.dicPath)) {
            m_loadError = m_dictionary.dicPath + QStringLiteral("\r\nThe dictionary cannot be read.");
        } else {
            m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(m_dictionary.affPath).constData(),
                                                    QFile::encodeName(m_dictionary.dicPath).constData());
            m_encoding = QByteArray::fromStdString(m_hunspell->get_dict_encoding());
            // A dictionary that names no encoding, or one Qt has no encoder for, is read as UTF-8.
            if (m_encoding.isEmpty() || !QStringEncoder(m_encoding.constData()).isValid())
                m_encoding = "UTF-8";
            m_usable = true;
            QString reason;
            // A user file that cannot be read still leaves the dictionary usable; only the reason
            // is kept for error.
            if (!m_user.load(&reason))
                m_loadError = m_user.path() + QStringLiteral("\r\n") + reason;
            // The user's words are also put into the running dictionary; a word the dictionary's
            // encoding cannot carry is skipped here, though isCorrect still accepts it through
            // m_user.
            for (const QString &w : m_user.words()) {
                bool ok = false;
                const std::string bytes = encode(w, &ok);
                if (ok)
                    m_hunspell->add(bytes);
            }
        }
    }
    // m_loadError stays set after loading, so every later call that passes error hears the same
    // reason.
    if (error && !m_loadError.isEmpty())
        *error = m_loadError;
    return m_usable;
}

bool TSpellChecker::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return loadLocked(nullptr);
}

spelllanguages::TDictionary TSpellChecker::dictionary() const
{
    QMutexLocker lock(&m_mutex);
    return m_dictionary;
}

void TSpellChecker::setOptions(int bits)
{
    QMutexLocker lock(&m_mutex);
    m_options = bits;
}

int TSpellChecker::options() const
{
    QMutexLocker lock(&m_mutex);
    return m_options;
}

std::string TSpellChecker::encode(const QString &word, bool *ok) const
{
    // Needs m_encoding, so it is only called once loadLocked has made a Hunspell; an encoder error
    // turns ok false and the caller leaves the word out.
    QStringEncoder encoder(m_encoding.constData());
    const QByteArray bytes = encoder.encode(word);
    *ok = !encoder.hasError();
    return bytes.toStdString();
}

QString TSpellChecker::decode(const std::string &bytes) const
{
    QStringDecoder decoder(m_encoding.constData());
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool TSpellChecker::isCorrect(const QString &word) const
{
    QMutexLocker lock(&m_mutex);
    // The option bits are tried before loading, so a skipped word never causes the files to be
    // read.
    if (spellwords::skippedByOptions(word, m_options))
        return true;
    // Without a usable dictionary every word counts as correct, so nothing is reported.
    if (!loadLocked(nullptr))
        return true;
    const QString form = spellwords::lookupForm(word);
    if (m_user.contains(word) || m_user.contains(form))
        return true;
    // The length is counted in UTF-16 units of the lookup form.
    if (form.size() > kMaxWordLength)
        return false;
    bool ok = false;
    const std::string bytes = encode(form, &ok);
    // A word that cannot be encoded is reported as misspelt.
    return ok && m_hunspell->spell(bytes);
}

QStringList TSpellChecker::suggest(const QString &word) const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    const QString form = spellwords::lookupForm(word);
    if (!loadLocked(nullptr) || form.size() > kMaxWordLength)
        return out;
    bool ok = false;
    const std::string bytes = encode(form, &ok);
    if (!ok)
        return out;
    for (const std::string &s : m_hunspell->suggest(bytes)) {
        const QString suggestion = decode(s);
        // Duplicates that appear after decoding are dropped, and the dictionary's order is kept.
        if (!(m_options & spellwords::SuggestFromUserDict) && m_user.contains(suggestion))
            continue;
        if (!out.contains(suggestion))
            out << suggestion;
    }
    return out;
}

bool TSpellChecker::addToUserDictionary(const QString &word, QString *error)
{
    QMutexLocker lock(&m_mutex);
    // Loads first so that, with a usable dictionary, the running Hunspell exists to take the new
    // word.
    loadLocked(nullptr);
    if (!m_user.add(word, error))
        return false;
    bool ok = false;
    const std::string bytes = encode(spellwords::lookupForm(word.trimmed()), &ok);
    // When the dictionary is missing the word is still saved, and isCorrect accepts it through
    // m_user.
    if (m_hunspell && ok)
        m_hunspell->add(bytes);
    return true;
}

QStringList TSpellChecker::userWords() const
{
    QMutexLocker lock(&m_mutex);
    loadLocked(nullptr);
    return m_user.words();
}
