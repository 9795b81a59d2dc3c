#pragma once

#include "FormatVocabulary.h"

#include <QByteArrayView>

// The control words the reader acts on, one sorted table from name to
// keyword and kind. Words not in the table are skipped.
enum class RtfKind {
    Destination, // opens a destination in the current group
    Flag,        // no parameter
    Toggle,      // no parameter or a non-zero one turns it on, 0 turns it off
    Value,       // takes a numeric parameter
    Symbol,      // stands for its value, a character, or with none for a break
    Underline,   // a toggle that sets the underline type of its value (a TUnderlineStyle)
};

// X(keyword, kind) for words whose name is the enum name; XN(keyword, "name",
// kind) where the RTF name is a C++ keyword; XV(keyword, kind, value) for
// words that carry their value. Kept in strcmp order: the lookup is a
// binary search, and a test checks the order.
#define QUILLORA_RTF_KEYWORDS(X, XN, XV) \
    X(ansi, Flag) X(ansicpg, Value) X(author, Destination) X(b, Toggle) X(background, Destination) \
    X(bin, Value) X(bkmkend, Destination) X(bkmkstart, Destination) X(blue, Value) X(brdrcf, Value) X(brdrw, Value) \
    XV(bullet, Symbol, 0x2022) X(buptim, Destination) X(caps, Toggle) X(cb, Value) X(cbpat, Value) X(cell, Symbol) \
    X(cellx, Value) X(cf, Value) X(chcbpat, Value) X(chftn, Symbol) X(clbrdrb, Flag) X(clbrdrl, Flag) \
    X(clbrdrr, Flag) X(clbrdrt, Flag) X(clcbpat, Value) X(clmgf, Flag) X(clmrg, Flag) X(clvmgf, Flag) \
    X(clvmrg, Flag) X(colorschememapping, Destination) X(colortbl, Destination) X(column, Symbol) \
    X(comment, Destination) X(company, Destination) X(cpg, Value) X(creatim, Destination) \
    X(datastore, Destination) X(deff, Value) X(deftab, Value) X(dibitmap, Value) X(dn, Value) \
    X(doccomm, Destination) X(docvar, Destination) XV(emdash, Symbol, 0x2014) X(emfblip, Flag) XV(emspace, Symbol, 0x2003) \
    XV(endash, Symbol, 0x2013) XV(enspace, Symbol, 0x2002) X(expnd, Value) X(expndtw, Value) X(f, Value) X(falt, Destination) \
    X(fchars, Destination) X(fcharset, Value) X(fi, Value) X(field, Destination) X(filetbl, Destination) \
    X(fldinst, Destination) X(fldrslt, Destination) X(fonttbl, Destination) X(footer, Destination) \
    X(footerf, Destination) X(footerl, Destination) X(footerr, Destination) X(footnote, Destination) \
    X(fs, Value) X(ftncn, Destination) X(ftnsep, Destination) X(ftnsepc, Destination) \
    X(generator, Destination) X(green, Value) X(header, Destination) X(headerf, Destination) \
    X(headerl, Destination) X(headerr, Destination) X(highlight, Value) X(i, Toggle) X(ilvl, Value) \
    X(info, Destination) X(intbl, Flag) X(itap, Value) X(jpegblip, Flag) X(keep, Flag) X(keepn, Flag) \
    X(keywords, Destination) X(latentstyles, Destination) X(lchars, Destination) XV(ldblquote, Symbol, 0x201C) \
    X(levelnfc, Value) X(levelnfcn, Value) X(levelnumbers, Destination) X(levelstartat, Value) \
    X(leveltext, Destination) X(li, Value) XV(line, Symbol, 0x2028) X(list, Destination) X(listid, Value) \
    X(listlevel, Destination) X(listname, Destination) X(listoverride, Destination) \
    X(listoverridetable, Destination) X(listpicture, Destination) X(listtable, Destination) \
    X(listtext, Destination) XV(lquote, Symbol, 0x2018) X(ls, Value) XV(ltrmark, Symbol, 0x200E) X(mac, Flag) X(macpict, Flag) \
    X(manager, Destination) X(mmathPr, Destination) X(nestcell, Symbol) X(nestrow, Symbol) \
    X(nesttableprops, Destination) X(nonesttables, Destination) X(nonshppict, Destination) X(nosupersub, Flag) \
    X(objdata, Destination) X(object, Destination) XN(operator_, "operator", Destination) X(outl, Toggle) \
    X(page, Symbol) X(pagebb, Flag) X(par, Symbol) X(pard, Flag) X(pc, Flag) X(pca, Flag) \
    X(pgdsctbl, Destination) X(pich, Value) X(pichgoal, Value) X(picscalex, Value) X(picscaley, Value) \
    X(pict, Destination) X(picw, Value) X(picwgoal, Value) X(plain, Flag) X(pmmetafile, Value) \
    X(pn, Destination) X(pndec, Flag) X(pngblip, Flag) X(pnlcltr, Flag) X(pnlcrm, Flag) X(pnlvlblt, Flag) \
    X(pnlvlbody, Flag) X(pnlvlcont, Flag) X(pnseclvl, Destination) X(pnstart, Value) X(pntext, Destination) \
    X(pntxta, Destination) X(pntxtb, Destination) X(pnucltr, Flag) X(pnucrm, Flag) X(printim, Destination) \
    XN(private_, "private", Destination) X(protect, Toggle) X(qc, Flag) X(qj, Flag) X(ql, Flag) \
    XV(qmspace, Symbol, 0x2005) X(qr, Flag) XV(rdblquote, Symbol, 0x201D) X(red, Value) X(result, Destination) \
    X(revtbl, Destination) X(revtim, Destination) X(ri, Value) X(row, Symbol) XV(rquote, Symbol, 0x2019) \
    X(rsidtbl, Destination) X(rtf, Value) XV(rtlmark, Symbol, 0x200F) X(rxe, Destination) X(sa, Value) X(sb, Value) \
    X(scaps, Toggle) X(sect, Symbol) X(shad, Toggle) X(shp, Destination) X(shpinst, Destination) \
    X(shppict, Destination) X(shprslt, Destination) X(shptxt, Destination) X(sl, Value) X(slmult, Value) \
    XV(softline, Symbol, 0x2028) X(strike, Toggle) X(striked, Toggle) X(stylesheet, Destination) X(sub, Flag) \
    X(subject, Destination) X(super, Flag) XV(tab, Symbol, u'\t') X(tb, Value) X(tc, Destination) \
    XN(template_, "template", Destination) X(themedata, Destination) X(title, Destination) X(tldot, Flag) \
    X(tleq, Flag) X(tlhyph, Flag) X(tlmdot, Flag) X(tlth, Flag) X(tlul, Flag) X(tqc, Flag) X(tqdec, Flag) \
    X(tqr, Flag) X(trgaph, Value) X(trleft, Value) X(trowd, Flag) X(tx, Value) X(txe, Destination) X(u, Value) \
    X(uc, Value) \
    XV(ul, Underline, int(TUnderlineStyle::Single)) \
    XV(uld, Underline, int(TUnderlineStyle::Dotted)) \
    XV(uldash, Underline, int(TUnderlineStyle::Dash)) \
    XV(uldashd, Underline, int(TUnderlineStyle::DashDot)) \
    XV(uldashdd, Underline, int(TUnderlineStyle::DashDotDot)) \
    XV(uldb, Underline, int(TUnderlineStyle::Double)) \
    XV(ulhair, Underline, int(TUnderlineStyle::Hairline)) \
    XV(ulhwave, Underline, int(TUnderlineStyle::HeavyWave)) \
    XV(ulldash, Underline, int(TUnderlineStyle::LongDash)) \
    XV(ulnone, Underline, int(TUnderlineStyle::None)) \
    XV(ulth, Underline, int(TUnderlineStyle::Thick)) \
    XV(ulthd, Underline, int(TUnderlineStyle::ThickDotted)) \
    XV(ulthdash, Underline, int(TUnderlineStyle::ThickDash)) \
    XV(ulthdashd, Underline, int(TUnderlineStyle::ThickDashDot)) \
    XV(ulthdashdd, Underline, int(TUnderlineStyle::ThickDashDotDot)) \
    XV(ulthldash, Underline, int(TUnderlineStyle::ThickLongDash)) \
    XV(ululdbwave, Underline, int(TUnderlineStyle::DoubleWave)) \
    XV(ulw, Underline, int(TUnderlineStyle::Words)) \
    XV(ulwave, Underline, int(TUnderlineStyle::Wave)) \
    X(up, Value) X(userprops, Destination) X(v, Toggle) X(wbitmap, Value) \
    X(wmetafile, Value) X(xe, Destination) X(xmlnstbl, Destination) XV(zwbo, Symbol, 0x200B) XV(zwj, Symbol, 0x200D) \
    X(zwnbo, Symbol) XV(zwnj, Symbol, 0x200C)

enum class RtfKeyword {
#define QUILLORA_RTF_ENUM(name, kind) name,
#define QUILLORA_RTF_ENUM_N(name, text, kind) name,
#define QUILLORA_RTF_ENUM_V(name, kind, value) name,
    QUILLORA_RTF_KEYWORDS(QUILLORA_RTF_ENUM, QUILLORA_RTF_ENUM_N, QUILLORA_RTF_ENUM_V)
#undef QUILLORA_RTF_ENUM
#undef QUILLORA_RTF_ENUM_N
#undef QUILLORA_RTF_ENUM_V
    Count
};

struct RtfControlWord
{
    const char *name;
    RtfKeyword keyword;
    RtfKind kind;
    int value = 0;
};

// The entry for a control word, or nullptr for a word the reader skips.
const RtfControlWord *lookupControlWord(QByteArrayView name);

// The word that sets an underline type (ul for Single ...).
QByteArrayView underlineWord(TUnderlineStyle underline);

// List numbers (\levelnfc) and the numbering styles they stand for;
// every number without a style of its own is a bullet.
TNumberingStyle numberingOfNfc(int nfc);
int nfcOf(TNumberingStyle numbering);

// The table in order, for tests that check it stays sorted.
const RtfControlWord *controlWordTable(int *count);
