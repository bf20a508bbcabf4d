#pragma once
// The temporary folder the program's own files go to.
#include <QString>

// QDir::tempPath() where it names a folder; /tmp where TMPDIR names one that does
// not exist (Qt would hand that name on, and a file made "there" would land in the
// working folder).
QString temp_folder();
