#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts program with arguments and environment in a session of its own, its output
// and errors to /dev/null, and does not wait for it. Safe in a program with threads:
// posix_spawn runs nothing in the child before exec that could wait on a lock
// another thread held at the fork (as a fork-based start can, e.g. under a
// sanitizer's allocator). False if it could not be started.
bool spawn_detached(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment);
