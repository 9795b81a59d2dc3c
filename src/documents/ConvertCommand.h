#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// Work the program does without a window, for scripts and tests:
//   --convert-to FORMAT [--etf-mode N] [--passphrase-file F] [--outdir DIR] FILE...
//   --encrypt-file IN OUT --passphrase-file F
//   --decrypt-file IN OUT --passphrase-file F
// Errors go to stderr with the program's own message and a non-zero exit, and
// never leave a partial output file.
namespace convert {

// True when the arguments (without the program name) ask for windowless work.
bool isCommandLineJob(const QStringList &args);

// Runs the job; returns the process exit code (0 success, 1 a file failed,
// 2 the arguments were wrong).
int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace convert
