// Claims a run folder under the folder named by its argument, prints its
// path and waits to be killed: a copy of the program that never cleans up.
#include "settings/RunFolder.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    static TRunFolder folder(QFile::decodeName(argv[1]));
    if (!folder.isValid())
        return 1;
    QFile marker(folder.path() + QStringLiteral("work.txt"));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("half done") != 9)
        return 1;
    marker.close();
    std::printf("%s\n", QFile::encodeName(folder.path()).constData());
    std::fflush(stdout);
    for (;;)
        ::pause();
}
