#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

// Path rules on native separators ("/" on POSIX). The application folder and every folder that
// the program composes paths from end in one separator.
namespace platform {

// Path with a separator appended when its last character is not one; an empty path gives the
// empty text (no caller should pass one).
QString IncludeBackslash(const QString &path);

// path in full: a relative one is taken from folder (the working folder it was typed in) and
// cleaned of "." and ".."; an empty path, or an empty folder, leaves it as it is. A program given
// such a path never reads it as an option.
QString FullPath(const QString &path, const QString &folder);

// The file name without its last "." and everything after it; a name without "." comes back
// whole ("clip.part1.avi" gives "clip.part1"). It works on names: handed a path, it still cuts at
// the last "." even when that stands in a folder part ("/a.b/c" gives "/a").
QString RemoveFileExt(const QString &name);

// The order of names in a listing: without regard to letter case, then by case, so that names
// that differ only in case still come in a fixed order.
bool LessIgnoringCase(const QString &a, const QString &b);

// Names (without folder) of the plain, visible files directly inside folder whose extension, in
// lower case, equals ext in lower case; sorted by name without regard to letter case. A folder
// that cannot be listed (missing, not a folder, unreadable, or the empty text) is a failure.
Result<QStringList> ListFilesByExt(const QString &folder, const QString &ext);

// The folder part of a path: up to its last separator, without that separator unless it is the
// first character or follows another separator ("/out.avi" gives "/", "/v/out.avi" gives "/v",
// "/v/" gives "/v", "out.avi" gives "").
QString ExtractFileDir(const QString &path);

// The part after the last separator ("/v/out.avi" gives "out.avi").
QString ExtractFileName(const QString &path);

// The extension from the last "." to the end, provided no separator follows that "."; empty when
// there is none ("/a.b/c" gives "").
QString ExtractFileExt(const QString &path);

// Plain, visible files directly inside folder whose names match one of the wildcard patterns of
// mask ("*.avi;*.mpg;"), letter case ignored, blanks around a pattern ignored; names without
// folder, sorted without regard to letter case. A folder that cannot be listed gives no names.
// A file whose name is no UTF-8 is listed too, under Qt's reading of its name (U+FFFD for each
// byte that is no character): no file is opened by that name, so that whoever asked for the
// folder's files can name it as one that could not be read, where Qt's own listing passes it over.
QStringList ListFilesByMask(const QString &folder, const QString &mask);

}  // namespace platform
