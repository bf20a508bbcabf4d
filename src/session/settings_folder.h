#pragma once
// The folder Qt's own settings (the file dialog's history) go to for one run, in the
// temporary directory, and the sweep of those a crash left behind. A run holds a lock
// inside its folder for as long as it lasts; the kernel lets it go with the process,
// so a folder is stale exactly when nobody holds its lock, whatever PID namespace
// (a container, a sandbox sharing /tmp) its run lives in.
#include <QString>
#include <functional>

// The name for this run's folder (a QTemporaryDir template), with our process id.
QString settings_dir_template(const QString& temp_dir, qint64 pid);

// Takes the run's lock inside dir, held until the process ends; false when it could
// not be taken.
bool hold_settings_lock(const QString& dir);

// Whether a run still holds the lock inside dir. A folder without the lock (an
// older version's, or one whose run has not taken it yet) is judged by its
// process id instead, with is_running.
bool settings_folder_in_use(const QString& dir, qint64 pid,
                            const std::function<bool(qint64)>& is_running);

// Removes the settings folders of runs that are gone: only folders of ours (not
// links, not other users', not plain files), named by settings_dir_template.
void sweep_stale_settings_dirs(const QString& temp_dir,
                               const std::function<bool(qint64)>& is_running);
