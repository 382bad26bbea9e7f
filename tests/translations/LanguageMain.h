#pragma once

#include <QByteArray>

// The LANG the test program runs under: "de_DE.UTF-8" or "C".
QByteArray TestLanguage();
