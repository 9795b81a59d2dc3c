/*
 * Builds the Syntax Highlighting page: a folder field whose *.syn files fill the highlighter list,
 * a two-column table pairing extensions with highlighters, and a preview that loads the chosen
 * definition, reports load or syntax errors and colours a sample text with it. fill copies the
 * folder and map out of the shared settings and apply writes them back. Editing the folder reloads
 * the list, and picking a highlighter or a table row previews it. Add and Remove only edit the
 * table, so nothing reaches the settings until apply runs.
 */
#include "HighlightPage.h"

#include "highlight/Colouring.h"
#include "highlight/LexicalParser.h"
#include "settings/OptionsTable.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A built-in sample text paired with the lowercase name prefix of the definitions it suits.
struct Sample
{
    const char *stem; // the definition's name starts with it
    const char *text;
};

// The first matching prefix wins, so order matters: cpp.syn matches "cpp" before "c" is tried, and
// a name like javascript.syn matches "java" before "js".
const Sample kSamples[] = {
    {"cpp", "#include <cstdio>\n// Says hello\nint main()\n{\n    const char *s = \"hello\";\n    return std::puts(s) < 0;\n}\n"},
    {"c", "#include <stdio.h>\n/* Says hello */\nint main(void)\n{\n    return puts(\"hello\") < 0;\n}\n"},
    {"java", "// Says hello\npublic class Hello {\n    public static void main(String[] args) {\n        System.out.println(\"hello\");\n    }\n}\n"},
    {"js", "// Says hello\nfunction hello(name) {\n    return 'hello, ' + name;\n}\nconsole.log(hello(\"world\"));\n"},
    {"py", "# Says hello\ndef hello(name):\n    return \"hello, \" + name\n\nprint(hello('world'))\n"},
    {"sh", "#!/bin/sh\n# Says hello\nname=\"world\"\nif [ -n \"$name\" ]; then\n    echo \"hello, $name\"\nfi\n"},
    {"ini", "; Settings\n[Options]\nWrap=1\nFontName=Courier New\n"},
    {"sql", "-- Orders of one customer\nSELECT id, total FROM orders\nWHERE customer = 'Ann' AND total > 10\nORDER BY id;\n"},
    {"pas", "{ Says hello }\nprogram Hello;\nbegin\n  WriteLn('hello');\nend.\n"},
    {"htm", "<!-- Says hello -->\n<html>\n<body class=\"main\">\n<p>hello &amp; welcome</p>\n</body>\n</html>\n"},
    {"xml", "<?xml version=\"1.0\"?>\n<!-- Says hello -->\n<greeting lang=\"en\">hello</greeting>\n"},
    {"css", "/* Says hello */\nbody {\n    color: #333;\n    margin: 0 auto;\n}\n"},
};

} // namespace

QString THighlightPage::sampleFor(const QString &definition)
{
    // completeBaseName drops the folder and only the last suffix, and lowering lets "CPP.SYN"
    // match "cpp".
    const QString name = QFileInfo(definition).completeBaseName().toLower();
    for (const Sample &s : kSamples)
        if (name.startsWith(QLatin1String(s.stem)))
            return QString::fromUtf8(s.text);
    // Names matching no stem, an empty one included, get a C-like snippet holding a number, a
    // string and a comment.
    return QStringLiteral("// A sample\nint count = 42; /* comment */\nif (count > 0) print(\"text\");\n");
}

// Creates and lays out the widgets below the table-built controls in content(), then wires the
// signals; settings are read only by fill.
THighlightPage::THighlightPage(TOptionsContext &context, QWidget *parent)
    : TOptionsPage(options::SyntaxHighlighting, context, parent)
    , m_folder(new QLineEdit(this))
    , m_map(new QTreeWidget(this))
    , m_extension(new QComboBox(this))
    , m_highlighter(new QComboBox(this))
    , m_add(new QPushButton(QStringLiteral("Add"), this))
    , m_remove(new QPushButton(QStringLiteral("Remove"), this))
    , m_errors(new QLabel(this))
    , m_preview(new QTextEdit(this))
{
    m_folder->setObjectName(QStringLiteral("edHighlighterFolder"));
    m_map->setObjectName(QStringLiteral("lvExtensions"));
    m_extension->setObjectName(QStringLiteral("cmbExtension"));
    m_highlighter->setObjectName(QStringLiteral("cmbHighlighter"));
    m_add->setObjectName(QStringLiteral("btnAddHighlighter"));
    m_remove->setObjectName(QStringLiteral("btnRemoveHighlighter"));
    m_errors->setObjectName(QStringLiteral("lblCompileErrors"));
    m_preview->setObjectName(QStringLiteral("edPreview"));

    auto *folderLabel = new QLabel(QStringLiteral("L&ocation of syntax highlighters:"), this);
    folderLabel->setBuddy(m_folder);
    content()->addWidget(folderLabel);
    auto *folderRow = new QHBoxLayout;
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("edHighlighterFolderBrowse"));
    // Four dots' width plus 16 pixels of padding, narrower than a default button.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    content()->addLayout(folderRow);

    m_map->setColumnCount(2);
    m_map->setHeaderLabels({QStringLiteral("Extension"), QStringLiteral("Highlighter")});
    m_map->setRootIsDecorated(false);
    m_map->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Editable so any extension can be typed; NoInsert keeps typed text out of the suggestion
    // list.
    m_extension->setEditable(true);
    m_extension->setInsertPolicy(QComboBox::NoInsert);
    m_extension->addItems({"c", "cpp", "h", "htm", "html", "jav", "java", "pas", "pl", "syn"});
    // Starts blank, so Add stays disabled until an extension is typed.
    m_extension->setCurrentIndex(-1);
    // updateAdd enables Add and the table's current-item signal enables Remove.
    m_add->setEnabled(false);
    m_remove->setEnabled(false);

    auto *row = new QHBoxLayout;
    row->addWidget(m_map, 1);
    auto *side = new QGridLayout;
    auto *extLabel = new QLabel(QStringLiteral("E&xtension:"), this);
    extLabel->setBuddy(m_extension);
    auto *hlLabel = new QLabel(QStringLiteral("Highlight&er:"), this);
    hlLabel->setBuddy(m_highlighter);
    side->addWidget(extLabel, 0, 0);
    side->addWidget(m_extension, 0, 1);
    side->addWidget(hlLabel, 1, 0);
    side->addWidget(m_highlighter, 1, 1);
    side->addWidget(m_add, 2, 1);
    side->addWidget(m_remove, 3, 1);
    side->setRowStretch(4, 1);
    row->addLayout(side);
    // Stretch 2 against the preview's 1 gives most of the extra height to the map.
    content()->addLayout(row, 2);

    m_errors->setWordWrap(true);
    // Selectable so the error text can be copied.
    m_errors->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QTextEdit::NoWrap);
    m_preview->setMinimumHeight(90);
    content()->addWidget(m_errors);
    content()->addWidget(m_preview, 1);

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(window(), QStringLiteral("Syntax highlighters"), m_folder->text());
        // A cancelled folder dialog returns an empty string, which leaves the field unchanged.
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
    // Every change of the folder text, typed or browsed, rescans it and so also drops the
    // highlighter choice.
    connect(m_folder, &QLineEdit::textChanged, this, &THighlightPage::reloadHighlighters);
    connect(m_extension, &QComboBox::editTextChanged, this, &THighlightPage::updateAdd);
    // Clearing the list sends an empty text, which disables Add and blanks the preview.
    connect(m_highlighter, &QComboBox::currentTextChanged, this, [this](const QString &definition) {
        updateAdd();
        preview(definition);
    });
    // A null item, as when the table empties, only disables Remove.
    connect(m_map, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        m_remove->setEnabled(item);
        if (item)
            preview(item->text(1));
    });
    // The extension is trimmed, loses one leading dot and is lowercased, so " .CPP " is stored as
    // "cpp".
    connect(m_add, &QPushButton::clicked, this, [this] {
        QString ext = m_extension->currentText().trimmed();
        if (ext.startsWith(u'.'))
            ext.remove(0, 1);
        ext = ext.toLower();
        // Walking backwards keeps takeTopLevelItem from shifting indices still to visit; any row
        // with the same extension, compared ignoring case, is dropped, so one row per extension
        // remains.
        for (int i = m_map->topLevelItemCount() - 1; i >= 0; --i)
            if (m_map->topLevelItem(i)->text(0).toLower() == ext)
                delete m_map->takeTopLevelItem(i);
        new QTreeWidgetItem(m_map, {ext, m_highlighter->currentText()});
        // Resetting the highlighter index also fires currentTextChanged with empty text, which
        // clears the preview.
        m_extension->setEditText(QString());
        m_highlighter->setCurrentIndex(-1);
        m_add->setEnabled(false);
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // Deleting a null item does nothing; after a delete the table may make a neighbour
        // current, so Remove follows the new current item.
        delete m_map->currentItem();
        m_remove->setEnabled(m_map->currentItem());
    });
}

void THighlightPage::updateAdd()
{
    // Index -1 means no highlighter is chosen.
    m_add->setEnabled(!m_extension->currentText().trimmed().isEmpty() && m_highlighter->currentIndex() >= 0);
}

void THighlightPage::reloadHighlighters()
{
    const QString folder = options::withSeparator(m_folder->text());
    m_highlighter->clear();
    // Only plain files matching *.syn, sorted by name ignoring case; a missing folder gives an
    // empty list.
    m_highlighter->addItems(QDir(folder).entryList({QStringLiteral("*.syn")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // No highlighter stays selected, so Add remains disabled until one is picked.
    m_highlighter->setCurrentIndex(-1);
}

void THighlightPage::preview(const QString &definition)
{
    // Both outputs are cleared first, so an empty definition leaves them blank.
    m_preview->clear();
    m_errors->clear();
    if (definition.isEmpty())
        return;
    TLexicalParser parser;
    // The file is looked up in the folder field's current text, not the saved folder.
    const auto result = parser.LoadFromFile(options::withSeparator(m_folder->text()) + definition);
    QStringList problems;
    // A failed load is reported in preference to a syntax error, which is only checked once the
    // file loaded.
    if (!result.ok())
        problems << result.failureMessage();
    else if (!result.syntaxError.isEmpty())
        problems << result.syntaxMessage();
    m_errors->setText(problems.isEmpty() ? QStringLiteral("%1: no errors").arg(definition) : problems.join(u'\n'));
    QPalette p = m_errors->palette();
    // Dark red for problems; otherwise the page's normal text colour is put back, since the
    // changed palette stays on the label between previews.
    p.setColor(QPalette::WindowText, problems.isEmpty() ? palette().color(QPalette::WindowText) : QColor(128, 0, 0));
    m_errors->setPalette(p);
    m_preview->setFont(QFont(QStringLiteral("Courier New"), 10));
    m_preview->setPlainText(sampleFor(definition));
    // Only a loaded parser colours the sample; after a failed load it stays plain.
    if (result.ok())
        colouring::colourDocument(*m_preview->document(), parser);
}

void THighlightPage::fill()
{
    // setText reloads the list through textChanged only when the text changes, so the explicit
    // reload covers an unchanged folder.
    m_folder->setText(m_context.settings.HighlighterFolder);
    reloadHighlighters();
    m_map->clear();
    // The table is rebuilt in the settings map's iteration order.
    for (auto it = m_context.settings.ExtensionMap.cbegin(); it != m_context.settings.ExtensionMap.cend(); ++it)
        new QTreeWidgetItem(m_map, {it.key(), it.value()});
}

void THighlightPage::apply()
{
    TSettings &s = m_context.settings;
    s.HighlighterFolder = options::withSeparator(m_folder->text());
    // The saved map is replaced entirely, so rows removed on the page also leave the settings.
    s.ExtensionMap.clear();
    for (int i = 0; i < m_map->topLevelItemCount(); ++i)
        s.ExtensionMap.insert(m_map->topLevelItem(i)->text(0), m_map->topLevelItem(i)->text(1));
}
