/*
 * Holds the rule of each plug-in kind in a table indexed by kind number, so ruleOf is a bounds
 * check and one lookup. listText strips a caption with plainCaption and then adds the suffix from
 * that kind's rule.
 */
#include "PluginKinds.h"

#include <array>

namespace plugins {

namespace {

constexpr const char *kPlugin = " (Plug-in)";

// Each entry sits at the index equal to its kind field; ruleOf relies on kRules[kind] being the
// rule for kind.
const std::array<KindRule, 9> kRules = {{
    {0, MenuPlace::PlugIns, Argument::Selection, Result::ReplaceSelection, kPlugin},
    {1, MenuPlace::PlugIns, Argument::Clipboard, Result::Ignored, kPlugin},
    {2, MenuPlace::Import, Argument::Empty, Result::NewDocument, " (Import)"},
    {3, MenuPlace::Export, Argument::WholeText, Result::Ignored, " (Export)"},
    {4, MenuPlace::Export, Argument::Rtf, Result::Ignored, " (Export)"},
    {5, MenuPlace::PlugIns, Argument::FileName, Result::Reload, kPlugin},
    {6, MenuPlace::PlugIns, Argument::Empty, Result::Ignored, kPlugin},
    {7, MenuPlace::PlugIns, Argument::WholeText, Result::ReplaceWholeText, kPlugin},
    {8, MenuPlace::PlugIns, Argument::WindowId, Result::Ignored, kPlugin},
}};

// Returned for any kind outside 0..8, such as -1 or 9. It has no menu place and Argument::Nothing,
// yet listText still adds " (Plug-in)".
const KindRule kOther = {-1, MenuPlace::None, Argument::Nothing, Result::Ignored, kPlugin};

} // namespace

const KindRule &ruleOf(int kind)
{
    return kind >= 0 && kind < int(kRules.size()) ? kRules[std::size_t(kind)] : kOther;
}

QString plainCaption(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    // Only the first "..." goes: "A...B..." gives "AB...", and "...." leaves ".".
    const qsizetype dots = text.indexOf(QLatin1String("..."));
    if (dots >= 0)
        text.remove(dots, 3);
    return text;
}

QString listText(const QString &caption, int kind)
{
    return plainCaption(caption) + QLatin1String(ruleOf(kind).listSuffix);
}

} // namespace plugins
