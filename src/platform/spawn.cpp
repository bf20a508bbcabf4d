/*
 * Starts a program by turning Qt strings into the C arrays posix_spawn takes. The encoded bytes
 * stay in local vectors, the pointer lists refer into them, and both last until the call has
 * returned.
 */
#include "platform/spawn.h"

#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <vector>

namespace {

// Null-terminated argv or envp pointing into strings, which must outlive it.
std::vector<char*> pointers(std::vector<QByteArray>& strings)
{
    std::vector<char*> list;
    // By reference, since a copy's buffer would not outlive the loop pass.
    for (QByteArray& s : strings)
        list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

}  // namespace

bool spawn_detached(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment)
{
    std::vector<QByteArray> argv_strings{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argv_strings.push_back(QFile::encodeName(argument));
    std::vector<QByteArray> env_strings;
    for (const QString& entry : environment.toStringList())
        env_strings.push_back(entry.toLocal8Bit());
    // Pointers are taken only once both string lists are complete; changing a string afterwards
    // could leave its pointer stale.
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<char*> envp = pointers(env_strings);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are replaced in the child only; this process keeps its own.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path and does not search PATH. It returns the error number
    // itself rather than setting errno.
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0;
}
