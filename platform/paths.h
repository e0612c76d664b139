#pragma once
// The installation folder and the paths formed from it. Every file the suite uses is the
// installation folder followed by a relative path; nothing uses the current directory.
#include <string>

namespace zel {

// The folder of the running executable (from /proc/self/exe): the programs, tool/, doc/ and the
// delivered data/.
const std::string& ProgramFolder();

// The folder every working path starts from: ProgramFolder() when this user can write it, else the
// user's own folder (platform/user_folder.h), unless SetInstallFolder chose another before first use
// (tests, `zelc --home`). Only a program's main reads it, to make its workspace; libraries are given
// the folder.
const std::string& InstallFolder();
void SetInstallFolder(const std::string& folder);

// InstallFolder() + relative path. Relative paths may be written with "\" as the suite's files name
// them ("\data\sd8.isd"); they become "/".
std::string InstallPath(const std::string& relative);
// The same below an explicit installation folder.
std::string InstallPath(const std::string& folder, const std::string& relative);

// Joins a folder and a name with one "/".
std::string JoinPath(const std::string& folder, const std::string& name);

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates one folder level; true when it was created.
bool MakeFolder(const std::string& path);

// A name given by a user or a file for something inside a working folder (a program, a package):
// refused when it could leave that folder or name something else ("/", "\", ".", "..", empty) or holds
// a control character (NUL, TAB, CR, LF, ...).
bool IsSafeFileName(const std::string& name);

}  // namespace zel
