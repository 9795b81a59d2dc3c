// Saves a file's bytes as ETF, or opens an ETF file and writes its body out,
// through the container alone: what the ETF benchmark sets against bzip2.
//   quillora_etf_bench save MODE PASSFILE IN OUT
//   quillora_etf_bench open PASSFILE IN OUT
#include "common/ByteIO.h"
#include "formats/Etf.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    const QString cmd = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QByteArray pass;
    if (cmd == QLatin1String("save") && argc == 6) {
        byteio::readFile(QString::fromLocal8Bit(argv[3]), pass);
        pass = pass.trimmed();
        QByteArray body;
        if (!byteio::readFile(QString::fromLocal8Bit(argv[4]), body))
            return 1;
        return etf::writeEtfFile(QString::fromLocal8Bit(argv[5]), quint8(atoi(argv[2])), pass, body) ? 0 : 1;
    }
    if (cmd == QLatin1String("open") && argc == 5) {
        byteio::readFile(QString::fromLocal8Bit(argv[2]), pass);
        pass = pass.trimmed();
        const etf::ReadResult r = etf::readEtfFile(QString::fromLocal8Bit(argv[3]), [&] { return pass; });
        if (!r.ok())
            return 1;
        return byteio::writeFileAtomically(QString::fromLocal8Bit(argv[4]), r.body) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: quillora_etf_bench save MODE PASSFILE IN OUT | open PASSFILE IN OUT\n");
    return 2;
}
