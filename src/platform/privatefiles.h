#pragma once

#include <QFileDevice>
#include <QString>

// The app's files hold personal questions: whatever it creates is for the user alone, files 0600 and folders 0700.
namespace PrivateFiles {

inline constexpr QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions folderMode = fileMode | QFileDevice::ExeOwner;

// Makes the folder and every missing one above it, each new one with folderMode; folders already there are left as
// they are. True when `path` is a folder afterwards.
bool makeFolder(const QString& path);

// Gives the file at `path` fileMode; false when that failed.
bool restrict(const QString& path);

// From now on, files and folders the process creates without naming a mode (the settings, pictures, anything a
// library writes) are for the user alone. Call once at start.
void restrictNewFiles();

}
