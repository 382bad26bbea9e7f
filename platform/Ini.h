#pragma once

#include "base/Result.h"

#include <QString>

// Reading and writing one key of an INI file at a time, as Preferences.ini and the profile
// files need it. Every call opens the file afresh and caches nothing, so a hand edit made while
// the program runs is seen by the next read.
//
// Rules:
// - section and key names match without regard to letter case or to blanks (spaces and tabs)
//   around them;
// - on reading, blanks around a value are dropped, then one pair of double quotes around it;
//   at most 2047 characters of a value are returned;
// - a missing file, section or key gives the default; a key present with an empty value gives
//   the empty text;
// - only the first section of a name is looked at, and in it the first key of a name;
// - a write replaces the value of the first matching key of the first matching section, or adds
//   the key at the end of that section, or adds the section at the end of the file; every other
//   byte of the file (other sections, unknown keys, comment lines, line ends) stays as it was;
//   a replaced key keeps its spelling from the file, an added line takes the file's line end;
// - a value is one line: a written value is cut at its first line break;
// - a written value reads back as it was written: one with blanks at either end, or with a pair
//   of double quotes around it, is written inside one more pair of quotes;
// - the file is UTF-8.
namespace platform::ini {

inline constexpr int kMaxValueLength = 2047;

// The reason of a write that the system refuses: "Unable to write to <full path>".
QString WriteFailure(const QString &filePath);

QString readString(const QString &filePath,
                   const QString &section,
                   const QString &key,
                   const QString &defaultValue);

// Decimal with an optional minus sign, or hexadecimal after "0x"/"0X" when the text is longer
// than two characters; anything else (missing, empty, not a number, blanks around it, a number
// outside the range of int) gives the default.
int readInteger(const QString &filePath,
                const QString &section,
                const QString &key,
                int defaultValue);

// An integer read with the default counting as 1 for true and 0 for false; true when not 0.
bool readBool(const QString &filePath,
              const QString &section,
              const QString &key,
              bool defaultValue);

// The integer rule on its own, for values that are already in hand.
int parseInteger(const QString &text, int defaultValue);

// A refused write fails with WriteFailure(filePath) and leaves the file as it was.
Result<void> writeString(const QString &filePath,
                         const QString &section,
                         const QString &key,
                         const QString &value);
Result<void> writeInteger(const QString &filePath,
                          const QString &section,
                          const QString &key,
                          int value);
Result<void> writeBool(const QString &filePath,
                       const QString &section,
                       const QString &key,
                       bool value);

}  // namespace platform::ini
