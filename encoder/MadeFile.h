// What a failed run may remove: only a regular file that the run itself made. Whatever was at the
// output's path before (a file of the user's, a link, a pipe, a device such as /dev/null) stays.
#pragma once

#include <string>

namespace asapi {

// Whether nothing at all is at the path, not even a link that leads nowhere; asked just before
// the path is opened for writing, so that a file there afterwards is the run's own.
bool nothingAt(const std::string &path);

// Removes the file at the path when the run made it (`made`) and it is still a regular file.
void removeMadeFile(const std::string &path, bool made);

}  // namespace asapi
