#pragma once

#include "prefs/Preferences.h"

#include <ostream>

// Lets a failing comparison of preferences show every value.
namespace prefs {
inline void PrintTo(const Preferences &p, std::ostream *os) {
    *os << "{output \"" << p.outputFile.toStdString() << "\", temp \"" << p.tempDir.toStdString()
        << "\", open " << p.openDir << ", exit " << p.exit << ", off " << p.turnOff << ", ask "
        << p.policy.ask << ", overwrite " << p.policy.overwrite << ", rename " << p.policy.rename
        << ", one pass " << p.onePass << ", even loudness " << p.evenLoudness << "}";
}
}  // namespace prefs
