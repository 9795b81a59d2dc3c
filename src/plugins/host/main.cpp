// quillora-plugin-host LIBRARY
//
// Loads one plug-in library and calls it on the program's behalf, so that a
// plug-in that crashes, hangs or scribbles over memory takes only this
// process with it. The program speaks to it over standard input and output
// (plugins/PluginWire.h); whatever the plug-in itself prints goes to
// standard error, never into the messages.

#include "plugins/PluginTrust.h"
#include "plugins/PluginWire.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace plugins;

using InfoFn = void (*)(const char **, const char **, std::int32_t *);
using RunFn = std::intptr_t (*)(std::intptr_t);
using VoidFn = void (*)();
using ShortCutFn = std::uint16_t (*)();

int g_in = -1;
int g_out = -1;

bool writeAll(const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(g_out, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool readAll(char *into, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(g_in, into + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool readMessage(std::string &body)
{
    unsigned char head[4];
    if (!readAll(reinterpret_cast<char *>(head), 4))
        return false;
    const std::uint32_t size = head[0] | head[1] << 8 | head[2] << 16 | std::uint32_t(head[3]) << 24;
    if (size == 0 || size > wire::kMaxMessage)
        return false;
    body.resize(size);
    return readAll(body.data(), size);
}

bool send(const std::string &body)
{
    return writeAll(wire::frame(body));
}

int refuse(wire::Status status, const std::string &reason)
{
    std::string body(1, 'H');
    body.push_back(char(status));
    wire::putStr(body, reason);
    send(body);
    return 1;
}

std::string copyOf(const char *text)
{
    return text ? std::string(text) : std::string();
}

} // namespace

int main(int argc, char **argv)
{
    // The messages get descriptors of their own; the plug-in's standard
    // output goes where its errors go, and it reads nothing from ours.
    g_in = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    g_out = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (g_in < 0 || g_out < 0)
        return 2;
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
        ::dup2(nothing, 0);
        ::close(nothing);
    }
    ::dup2(2, 1);
    std::signal(SIGPIPE, SIG_IGN);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillora-plugin-host LIBRARY\n");
        return refuse(wire::NotLoaded, "no library named");
    }

    // The file checked is the file loaded: opened once, judged by what it is
    // now, and loaded through the same descriptor.
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return refuse(wire::NotLoaded, "it cannot be opened");
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(wire::NotLoaded, "it is not a file");
    if (const char *reason = untrustedReason(st, ::getuid()))
        return refuse(wire::Untrusted, reason);
    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(fd);
    void *library = ::dlopen(viaDescriptor.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *error = ::dlerror();
        return refuse(wire::NotLoaded, error ? error : "it does not load");
    }
    auto info = reinterpret_cast<InfoFn>(::dlsym(library, "PluginInfo"));
    if (!info)
        return refuse(wire::NoInfo, "it has no PluginInfo");
    auto run = reinterpret_cast<RunFn>(::dlsym(library, "PluginRun"));
    auto about = reinterpret_cast<VoidFn>(::dlsym(library, "PluginAbout"));
    auto configure = reinterpret_cast<VoidFn>(::dlsym(library, "PluginConfigure"));
    auto shortCut = reinterpret_cast<ShortCutFn>(::dlsym(library, "PluginShortCut"));

    const char *caption = nullptr;
    const char *hint = nullptr;
    std::int32_t kind = -1;
    info(&caption, &hint, &kind);
    const std::uint16_t keys = shortCut ? shortCut() : 0;

    std::string hello = {'H', char(wire::Loaded)};
    std::string number;
    wire::putU32(number, std::uint32_t(kind));
    hello += number;
    hello.push_back(char((run ? wire::HasRun : 0) | (about ? wire::HasAbout : 0) |
                         (configure ? wire::HasConfigure : 0) | (shortCut ? wire::HasShortcut : 0)));
    hello.push_back(char(keys & 0xFF));
    hello.push_back(char(keys >> 8));
    wire::putStr(hello, copyOf(caption));
    wire::putStr(hello, copyOf(hint));
    if (!send(hello))
        return 1;

    std::string request;
    while (readMessage(request)) {
        wire::Reader in(request);
        const char op = char(in.u8());
        if (op == 'R') {
            const std::int64_t windowId = in.i64();
            const std::string text = in.str();
            if (!in.ok() || !run)
                return 1;
            // Kinds 0, 2 and 7 hand back text; for the others the result is
            // not a pointer the host may read.
            const std::intptr_t argument =
                kind == 8 ? std::intptr_t(windowId) : reinterpret_cast<std::intptr_t>(text.c_str());
            const std::intptr_t result = run(argument);
            std::string answer(1, 'r');
            const bool returnsText = kind == 0 || kind == 2 || kind == 7;
            wire::putStr(answer, returnsText ? copyOf(reinterpret_cast<const char *>(result)) : std::string());
            if (!send(answer))
                return 1;
        } else if (op == 'A' || op == 'C') {
            VoidFn call = op == 'A' ? about : configure;
            if (call)
                call();
            if (!send(std::string(1, char(op + ('a' - 'A')))))
                return 1;
        } else {
            return 1;
        }
    }
    return 0;
}
