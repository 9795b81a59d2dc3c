#pragma once

#include <QByteArray>
#include <QString>

// What the about box says of the machine: the operating system from
// /etc/os-release with the kernel release as its build, and the memory
// figures from /proc/meminfo. The texts are parsed here; reading the files
// is the caller's, so that the same text always gives the same line.
namespace systeminfo {

// "Debian GNU/Linux 12 (bookworm) (Build 6.1.0-18-amd64)": the pretty name
// (with the version when the pretty name lacks it), then the kernel release.
// Empty when the file names no system.
QString osLine(const QByteArray &osRelease, const QString &kernelRelease);

// MemTotal in KiB grouped by thousands, then " KB"; empty when unknown.
QString physicalMemory(const QByteArray &meminfo);
// The share of memory in use, "%d %": (MemTotal - MemAvailable) / MemTotal,
// rounded (halves to even); empty when unknown.
QString memoryInUse(const QByteArray &meminfo);

// The files of this machine.
QByteArray readOsRelease();
QByteArray readMeminfo();
QString kernelRelease();

} // namespace systeminfo
