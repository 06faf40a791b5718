#pragma once

#include <QString>

class QFileDevice;

namespace zantiro {

// The profile on a shared computer: what the app writes there (its preferences with the user's
// e-mail and roles, its instance lock, its performance log, the attachments it opens) is the
// user's alone, 0600 in folders 0700, whatever the umask. On Windows the profile's folders keep the
// per-user rights they inherit, and these do nothing.

// Makes the folder and the missing ones above it, and leaves it readable by its owner only.
bool makePrivateFolder(const QString& path);
// An open file readable and writable by its owner only (before a QSaveFile's commit: its rename
// keeps them).
void keepPrivate(QFileDevice& file);
void keepPrivate(const QString& filePath);
// Files and folders the process creates from now on are its user's only.
void createPrivateFiles();

} // namespace zantiro
